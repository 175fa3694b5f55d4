#pragma once
// Packs the demo game: its sources (JSON records, script text, DATA.INI) and the files the art generator made
// become one resource container in the stored forms the runtime reads.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace yeb::demo {

// The container's bytes. A fault in the sources is a SourceError naming the file.
std::vector<std::uint8_t> packDemo(const std::filesystem::path& sources, const std::filesystem::path& assets);

}  // namespace yeb::demo
