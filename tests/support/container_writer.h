#pragma once
// Writes resource containers from their layout, in the current or the legacy form, with switches that damage
// them in the ways hostile or broken files do.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace yeb::test {

using Bytes = std::vector<std::uint8_t>;

struct ContainerEntrySpec {
    ContainerEntrySpec(std::string entryName, Bytes entryData = {})
        : name(std::move(entryName)), data(std::move(entryData)) {}

    std::string name;  // bytes of the 8-bit code page
    Bytes data;
    std::optional<std::int32_t> rawSize;     // in place of data.size()
    std::optional<std::int32_t> storedSize;  // in place of the stream's length
    std::optional<std::int32_t> nameLength;  // current form: in place of name.size()
    bool corruptStream = false;              // flips bytes in the middle of the zlib stream
};

struct ContainerSpec {
    bool legacy = false;
    std::int32_t version = 100000;
    int legacyNameWidth = 50;
    std::optional<std::int32_t> lastIndex;  // in place of entries.size() - 1
    std::vector<ContainerEntrySpec> entries;
    std::optional<size_t> truncateTo;  // cut the file after this many bytes
};

Bytes writeContainer(const ContainerSpec& plan);

Bytes textBytes(const std::string& text);
void appendInt32(Bytes& out, std::int32_t value);

}  // namespace yeb::test
