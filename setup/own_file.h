#pragma once
// The stub's own program file, read by position: the payload is located and copied without holding more
// than one block of it in memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace yeb::setup {

class OwnFile {
  public:
    // An unopened file when `path` cannot be opened for reading.
    explicit OwnFile(const std::filesystem::path& path);
    ~OwnFile();
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    std::uint64_t size() const { return size_; }
    // Reads exactly `count` bytes at `offset`; false when the file cannot give them all.
    bool readAt(std::uint64_t offset, unsigned char* buffer, std::size_t count) const;
    void close();

  private:
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace yeb::setup
