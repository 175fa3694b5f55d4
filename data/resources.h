#pragma once
// The resource container: every file of a game, read whole at start-up and decompressed into memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/file_calls.h"
#include "base/message_box.h"

namespace yeb {

struct ResourceEntry {
    std::u16string name;
    std::vector<std::uint8_t> data;
};

// The entries of the loaded container in container order. Filled once, then only read; lookups ignore
// letter case and the first entry of a name wins.
class Resources {
  public:
    int size() const { return static_cast<int>(entries_.size()); }
    int upperBound() const { return size() - 1; }
    const ResourceEntry& operator[](int index) const { return entries_[static_cast<size_t>(index)]; }
    const std::vector<ResourceEntry>& entries() const { return entries_; }

    // Index of the first entry named name (any letter case); -1 when there is none.
    int findResource(std::u16string_view name) const;
    // The highest n for which head0tail .. headntail all exist ("*.ydo" gives the last numbered .ydo);
    // -1 when head0tail is missing.
    int countNumberedResources(std::u16string_view pattern) const;

    void assign(std::vector<ResourceEntry> entries);
    void clear();

  private:
    // A name as asked for, in any letter case. The table keeps its names lower-cased; a lookup lower-cases
    // the name asked for unit by unit as it hashes and compares it, so that it makes no lower-cased copy.
    struct AskedName {
        std::u16string_view name;
    };
    struct NameHash {
        using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard library asks for it
        std::size_t operator()(std::u16string_view lowered) const;
        std::size_t operator()(AskedName asked) const;
    };
    struct NameEqual {
        using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard library asks for it
        bool operator()(std::u16string_view a, std::u16string_view b) const { return a == b; }
        bool operator()(AskedName asked, std::u16string_view lowered) const;
        bool operator()(std::u16string_view lowered, AskedName asked) const { return (*this)(asked, lowered); }
    };

    std::vector<ResourceEntry> entries_;
    std::unordered_map<std::u16string, int, NameHash, NameEqual> firstByLowerName_;
};

// Reads the container at path into resources. Returns 0, 53 when the path names no regular file (missing, a
// folder, a named pipe, a link that leads nowhere; the box gives the system's reason), or the number of the
// error that stopped the read (the table is then empty). Failures are shown through boxes. The file is opened
// and closed through calls.
int loadResourceFile(Resources& resources, const std::filesystem::path& path, int legacyNameLength, MessageBoxes& boxes,
                     const FileCalls& calls = systemFileCalls());

// The entries of a container file's bytes; raises an error naming fileName, the entry and the byte offset
// for anything the bytes cannot hold, and error 7 before inflating anything when the entries' raw sizes add
// up to more than memoryLimit bytes.
std::vector<ResourceEntry> parseResourceContainer(std::vector<std::uint8_t> bytes, std::u16string_view fileName,
                                                  int legacyNameLength, std::uint64_t memoryLimit);

// zlib at level 9 over whole byte arrays. Both raise an error for a stream that does not inflate to
// exactly rawSize bytes, or that zlib refuses.
void compressBytes(std::vector<std::uint8_t>& bytes);
void decompressBytes(std::vector<std::uint8_t>& bytes, std::int32_t rawSize);

}  // namespace yeb
