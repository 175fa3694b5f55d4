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

// No saved game comes near this many raw bytes; a larger claim is damage or an attack.
inline constexpr std::uint64_t MaxSavedGameRawSize = std::uint64_t{256} << 20;

// The most raw bytes a saved game may hold in this process: bound, or the process's memory limit when that is
// smaller. The save that writes a file and the load that reads it both take this one limit, so the game never
// writes a save it would refuse to load; a bound other than MaxSavedGameRawSize is for tests.
std::uint64_t savedGameRawLimit(std::uint64_t bound = MaxSavedGameRawSize);

// Raises error 6 for a raw stream longer than savedGameRawLimit().
std::vector<std::uint8_t> frameSavedGame(std::vector<std::uint8_t> raw);

// The same frame for a raw stream handed over in parts as it is written, so that the stream is compressed
// while it is made and never held whole: the file is byte for byte what frameSavedGame gives for the parts
// joined.
class SavedGameFramer {
  public:
    // add raises error 6 as soon as the parts come to more than rawLimit bytes (or more than the frame can
    // state), before compressing the part that passes it: a save too large to load again is given up before
    // it is made whole.
    explicit SavedGameFramer(std::uint64_t rawLimit);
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
    std::uint64_t rawLimit_;
};

// The raw stream of a saved-game file's bytes, inflated as it is read. source names the file in errors: a
// file too short for its size, and a negative or impossible size, are errors naming it; a raw size above
// rawLimit is error 7. Nothing is inflated here, so a small file cannot make the program take gigabytes on
// its word.
InflatedStream savedGameStream(std::vector<std::uint8_t> file, const std::u16string& source, std::uint64_t rawLimit);

}  // namespace yeb
