#pragma once
// The one way the program opens a file of the player's, the game's or the machine's: only a regular file is
// ever used, and it is read no further than the size it had when opened. A named pipe put where a settings file
// belongs would otherwise stall the start for ever, and a link to a device would give bytes until memory runs
// out; a file only read as far as its size can neither. Nothing here waits: the file is opened without blocking
// and its kind is taken from the descriptor itself, so that a name changed between a check and the open cannot
// slip anything else in.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_calls.h"

namespace yeb {

// What opening a file found: its descriptor and the size it had then, or -1 and why it was not opened (the
// system's reason, or the file's kind; empty when nothing is there at all, a link that leads nowhere too).
struct FileOpening {
    int descriptor = -1;
    std::uint64_t size = 0;
    std::string why;
};

// Opens path with flags (a file made by the open gets mode 0644) when it is a regular file; the caller closes
// what it opened.
FileOpening openRegularFile(const std::filesystem::path& path, int flags, const FileCalls& calls = systemFileCalls());

// A regular file, open. The descriptor is closed with the object.
class RegularFile {
  public:
    // Opens path with flags (O_RDONLY unless said) as openRegularFile does. Raises error 53 naming path when
    // nothing is there, and error 75 naming path and the reason when something else is there (a folder, a named
    // pipe, a device) or the system refuses it.
    explicit RegularFile(const std::filesystem::path& path, int flags = 0, const FileCalls& calls = systemFileCalls());
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    int descriptor() const { return fd_; }
    // The size the file had when it was opened.
    std::uint64_t size() const { return size_; }
    // The file from its start to the size it had when opened, or less when it has shrunk since. Raises error 7
    // before anything is allocated for a size the process could never hold, and error 75 when a read fails.
    std::vector<std::uint8_t> readAll() const;

  private:
    std::filesystem::path path_;
    FileCalls calls_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// The whole regular file at path, as RegularFile::readAll reads it (and raising as it and the opening do).
std::vector<std::uint8_t> readRegularFile(const std::filesystem::path& path,
                                          const FileCalls& calls = systemFileCalls());

// Why a file of this kind (a stat mode) is not read: empty for a regular file.
std::string whyNotRead(unsigned mode);

}  // namespace yeb
