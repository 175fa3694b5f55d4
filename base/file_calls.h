#pragma once
// The few calls of the operating system that open the game's files and replace a file through a new one,
// behind one seam so that a test can fail each of them, the one way such a file is replaced, and the one way
// bytes are written to a file.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace yeb {

// Each returns what the system call returns (-1 with errno set on failure).
struct FileCalls {
    std::function<int(const char* path, int flags, unsigned mode)> open;
    std::function<long(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;
    std::function<int(int fd, int operation)> lock;  // flock
};

// The system's own calls.
FileCalls systemFileCalls();

// A new file beside a target, written by one writer only: "<target>.<pid>.<n><suffix>", the process's id and a
// count of the process's own temporaries, so that two writers of one target, in one process or in two, never
// share a file. It is created exclusively (no link is followed; a name something already holds is passed over
// for the next count, never removed) and locked for as long as it is open.
struct TemporaryFile {
    std::filesystem::path path;
    int descriptor = -1;  // -1 with errno set when no file could be made
};
TemporaryFile createTemporaryBeside(const FileCalls& calls, const std::filesystem::path& target,
                                    std::string_view suffix);

// Removes what writers of target that died left behind: a name of the form above whose process no longer runs
// and whose lock nobody holds. A live writer's temporary, any other name and what a link leads to are never
// touched; what cannot be removed stays.
void removeStrayTemporaries(const FileCalls& calls, const std::filesystem::path& target, std::string_view suffix);

// How a replacement ended: step is empty when it completed, else the step that failed with the system's error
// number; replaced tells whether the new file had taken the target's name by then.
struct Replacement {
    std::string step;
    int error = 0;
    bool replaced = false;
    // In place, but the folder could not be synced after the rename: the new file is what a reader or a crash of
    // the program finds, yet a power loss may bring back the old one.
    bool unsynced() const { return replaced && !step.empty(); }
};

// Writes bytes to path, replacing it only once they are all written and synced: the strays of dead writers
// removed, a temporary beside path (suffix as above) created, written, synced, closed and renamed over path,
// then the folder synced, which makes the rename last through a power loss. A step that fails before the
// rename removes the temporary and leaves path untouched; a failing folder sync leaves the new file in place
// (unsynced). Raises nothing.
Replacement replaceFileAtomically(const FileCalls& calls, const std::filesystem::path& path,
                                  std::span<const std::uint8_t> bytes, std::string_view suffix);

// What the player is told of an unsynced replacement of path: that it is written, and why it may not last.
std::string unsyncedNotice(const std::filesystem::path& path, const Replacement& result);

// How long a FolderLock waits for a holder to let go, and how often it asks again. A writer holds the lock for
// one small file's read and replacement; one that holds it longer is stopped or stuck (a copy the player
// suspended, a folder on a hung network share), or is another program's, and is waited for no more. Each try
// but the last is followed by a retry's sleep, so a lock never held is tried at most
// FolderLockPatience / FolderLockRetry + 1 times (a try a signal interrupts aside).
inline constexpr std::chrono::seconds FolderLockPatience{2};
inline constexpr std::chrono::milliseconds FolderLockRetry{5};

// The folder of file locked against every other FolderLock on it while this lives, whatever process holds
// that: a writer that merges its keys into a file as it stands takes it from the read to the rename, so that
// two such writers at once take turns and neither loses the other's keys. Waits for the lock a few seconds at
// most (FolderLockPatience): a holder that keeps it longer (stopped, stuck, or another program) never stalls the game.
// A folder that cannot be opened or locked in that time stays unlocked and the write goes on as it would without:
// refusing it would lose the player's change for want of a lock.
class FolderLock {
  public:
    FolderLock(const FileCalls& calls, const std::filesystem::path& file);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    const FileCalls& calls_;
    int fd_ = -1;
};

// Writes all of bytes to fd, going on after a signal: 0, or the system's error number of the write that failed
// (ENOSPC for one that took nothing, which would otherwise be tried for ever).
int writeAll(const FileCalls& calls, int fd, std::span<const std::uint8_t> bytes);

}  // namespace yeb
