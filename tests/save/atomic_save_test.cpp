#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "base/text.h"
#include "saved_game_testing.h"

namespace yeb::test {
namespace {

enum class Step { create, write, sync, folderSync, rename };

// The system's calls, but for one step that fails with the given reason.
FileCalls failingAt(Step step, int reason) {
    FileCalls calls = systemFileCalls();
    const FileCalls real = calls;
    auto folders = std::make_shared<std::vector<int>>();
    calls.open = [=](const char* path, int flags, unsigned mode) {
        if (step == Step::create && (flags & O_CREAT) != 0) {
            errno = reason;
            return -1;
        }
        const int fd = real.open(path, flags, mode);
        if ((flags & O_DIRECTORY) != 0) folders->push_back(fd);
        return fd;
    };
    calls.write = [=](int fd, const void* data, std::size_t size) -> long {
        if (step == Step::write) {
            errno = reason;
            return -1;
        }
        return real.write(fd, data, size);
    };
    calls.fsync = [=](int fd) {
        const bool folder = std::find(folders->begin(), folders->end(), fd) != folders->end();
        if ((step == Step::sync && !folder) || (step == Step::folderSync && folder)) {
            errno = reason;
            return -1;
        }
        return real.fsync(fd);
    };
    calls.close = [=](int fd) {
        std::erase(*folders, fd);
        return real.close(fd);
    };
    calls.rename = [=](const char* from, const char* to) {
        if (step == Step::rename) {
            errno = reason;
            return -1;
        }
        return real.rename(from, to);
    };
    return calls;
}

class AtomicSave : public SavedGameFixture {};

TEST_F(AtomicSave, AFailingStepLeavesTheOldSaveTheGameAndItsCount) {
    struct Case {
        const char* what;
        Step step;
        int reason;
    };
    const Case cases[] = {
        {"create", Step::create, EACCES},       {"write", Step::write, ENOSPC},  {"sync", Step::sync, EIO},
        {"folder sync", Step::folderSync, EIO}, {"rename", Step::rename, EXDEV},
    };
    for (const Case& c : cases) {
        Game game;
        startGame(game);
        saveGame(games(game), slot(0));
        const Bytes before = fileBytes(slot(0));
        playGame(game);
        const std::int32_t count = game.state.saveCount;
        try {
            saveGame(games(game, failingAt(c.step, c.reason)), slot(0));
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), 75) << c.what;
            EXPECT_NE(e.description().find(fromUtf8(slot(0).string())), std::u16string::npos) << c.what;
            EXPECT_NE(e.description().find(fromUtf8(std::strerror(c.reason))), std::u16string::npos) << c.what;
        }
        EXPECT_EQ(fileBytes(slot(0)), before) << c.what;
        EXPECT_FALSE(std::filesystem::exists(partialSavePath(slot(0)))) << c.what;
        EXPECT_EQ(game.state.saveCount, count) << c.what;
        Game loaded;
        startGame(loaded);
        EXPECT_EQ(loadGame(games(loaded), slot(0)).number, 0) << c.what;
        EXPECT_TRUE(loaded.state.scripts.waitRecords.empty()) << c.what << ": the old game, not the played one";
    }
}

// The save and the load take one bound: a game whose stream would pass it is not saved, and the slot keeps its
// previous save; one whose stream comes just to it is saved and loads back.
TEST_F(AtomicSave, ASaveTheLoadWouldRefuseIsNotWritten) {
    Game game;
    startGame(game);
    saveGame(games(game), slot(0));
    const Bytes before = fileBytes(slot(0));
    playGame(game);
    const std::uint64_t rawSize = writeSavedGameStream(game.data, game.state, readers).size();
    const std::int32_t count = game.state.saveCount;
    SavedGames saving = games(game);
    saving.rawBound = rawSize - 1;
    try {
        saveGame(saving, slot(0));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::Overflow);
        EXPECT_EQ(toUtf8(e.description()), "Saved game too large: the game takes more than " +
                                               std::to_string(rawSize - 1) + " bytes, more than a saved game may hold");
    }
    EXPECT_EQ(fileBytes(slot(0)), before);
    EXPECT_FALSE(std::filesystem::exists(partialSavePath(slot(0))));
    EXPECT_EQ(game.state.saveCount, count);

    saving.rawBound = rawSize;
    saveGame(saving, slot(0));
    EXPECT_EQ(rawStreamOf(slot(0)).size(), rawSize);
    Game loaded;
    startGame(loaded);
    SavedGames loading = games(loaded);
    loading.rawBound = rawSize;
    EXPECT_EQ(loadGame(loading, slot(0)).number, 0);
    loading.rawBound = rawSize - 1;
    EXPECT_EQ(loadGame(loading, slot(0)).number, err::OutOfMemory);
}

// A folder where the save writes its partial file stops the save; the reason names that folder, since the slot
// itself is not what is in the way.
TEST_F(AtomicSave, AFolderInThePartialFilesPlaceIsNamed) {
    Game game;
    startGame(game);
    saveGame(games(game), slot(0));
    const Bytes before = fileBytes(slot(0));
    ASSERT_TRUE(std::filesystem::create_directory(partialSavePath(slot(0))));
    try {
        saveGame(games(game), slot(0));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.description(), u"Cannot save " + fromUtf8(slot(0).string()) + u" (create " +
                                       fromUtf8(partialSavePath(slot(0)).string()) + u"): " +
                                       fromUtf8(std::strerror(EEXIST)));
    }
    EXPECT_EQ(fileBytes(slot(0)), before);
}

TEST_F(AtomicSave, ASaveKilledBeforeTheRenameLeavesTheOldSaveLoadable) {
    Game game;
    startGame(game);
    saveGame(games(game), slot(0));
    const Bytes before = fileBytes(slot(0));
    playGame(game);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileCalls calls = systemFileCalls();
        calls.rename = [](const char*, const char*) {
            kill(getpid(), SIGKILL);
            return -1;
        };
        try {
            saveGame(games(game, calls), slot(0));
        } catch (...) {
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(fileBytes(slot(0)), before);
    // The leftover is ignored by a load and removed by the next save of the slot.
    EXPECT_TRUE(std::filesystem::exists(partialSavePath(slot(0))));
    Game loaded;
    startGame(loaded);
    EXPECT_EQ(loadGame(games(loaded), slot(0)).number, 0);
    saveGame(games(game), slot(0));
    EXPECT_FALSE(std::filesystem::exists(partialSavePath(slot(0))));
    Game again;
    startGame(again);
    ASSERT_EQ(loadGame(games(again), slot(0)).number, 0);
    EXPECT_EQ(again.state.scripts.waitRecords.size(), 2u);
}

}  // namespace
}  // namespace yeb::test
