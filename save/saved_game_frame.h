#pragma once
// The frame of a saved-game file: the int32 size of the raw stream, then the raw stream compressed by zlib at
// level 9. Bytes after the end of the compressed stream are ignored, as older files carry a stale tail there.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/inflated_stream.h"

namespace yeb {

std::vector<std::uint8_t> frameSavedGame(std::vector<std::uint8_t> raw);

// The same frame for a raw stream handed over in parts as it is written, so that the stream is compressed
// while it is made and never held whole: the file is byte for byte what frameSavedGame gives for the parts
// joined.
class SavedGameFramer {
  public:
    SavedGameFramer();
    ~SavedGameFramer();
    SavedGameFramer(const SavedGameFramer&) = delete;
    SavedGameFramer& operator=(const SavedGameFramer&) = delete;

    void add(std::span<const std::uint8_t> raw);
    // The framed file; the framer takes no more parts after it.
    std::vector<std::uint8_t> finish();

  private:
    struct Stream;
    // Runs the compressor over what add gave it, finishing at the end.
    void deflateInput(bool finishing);

    std::unique_ptr<Stream> stream_;
    std::vector<std::uint8_t> file_;
    std::uint64_t rawSize_ = 0;
};

// No saved game comes near this many raw bytes; a larger claim is damage or an attack.
inline constexpr std::uint64_t MaxSavedGameRawSize = std::uint64_t{256} << 20;

// The raw stream of a saved-game file's bytes, inflated as it is read. source names the file in errors: a
// file too short for its size, and a negative or impossible size, are errors naming it; a raw size above
// rawLimit is error 7. Nothing is inflated here, so a small file cannot make the program take gigabytes on
// its word.
InflatedStream savedGameStream(std::vector<std::uint8_t> file, const std::u16string& source, std::uint64_t rawLimit);
// With the bound every load uses: the process's memory limit or MaxSavedGameRawSize, whichever is smaller.
InflatedStream savedGameStream(std::vector<std::uint8_t> file, const std::u16string& source);

}  // namespace yeb
