#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "base/text.h"
#include "game/game_state_digest.h"
#include "saved_game_testing.h"
#include "support/program_run.h"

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
        {"create", Step::create, EACCES},
        {"write", Step::write, ENOSPC},
        {"sync", Step::sync, EIO},
        {"rename", Step::rename, EXDEV},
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
        EXPECT_EQ(folderListing(saveFolder), std::vector<std::string>{"SAVE0.YSV"}) << c.what;
        EXPECT_EQ(game.state.saveCount, count) << c.what;
        Game loaded;
        startGame(loaded);
        EXPECT_EQ(loadGame(games(loaded), slot(0)).number, 0) << c.what;
        EXPECT_TRUE(loaded.state.scripts.waitRecords.empty()) << c.what << ": the old game, not the played one";
    }
}

// A folder that cannot be synced after the rename leaves the game saved: the slot holds the new save, the count
// goes up, and what the player is told says the save is in place but may not survive a power loss (it used to
// say the game could not be saved, with the slot already replaced). Before the rename nothing syncs the folder,
// so a file system that cannot sync one at all (EINVAL) saves as well.
TEST_F(AtomicSave, AFolderThatCannotBeSyncedKeepsTheSaveAndSaysItMayNotLast) {
    for (const int reason : {EIO, EINVAL}) {
        SCOPED_TRACE(std::strerror(reason));
        Game game;
        startGame(game);
        playGame(game);
        const std::int32_t count = game.state.saveCount;
        std::optional<std::u16string> notice;
        ASSERT_NO_THROW(notice = saveGame(games(game, failingAt(Step::folderSync, reason)), slot(0)));
        EXPECT_EQ(game.state.saveCount, count + 1);
        EXPECT_EQ(folderListing(saveFolder), std::vector<std::string>{"SAVE0.YSV"});
        ASSERT_TRUE(notice);
        const std::string text = toUtf8(*notice);
        EXPECT_NE(text.find(slot(0).string() + " is written"), std::string::npos) << text;
        EXPECT_NE(text.find(std::strerror(reason)), std::string::npos) << text;
        EXPECT_NE(text.find("may not survive a power loss"), std::string::npos) << text;
        Game loaded;
        startGame(loaded);
        ASSERT_EQ(loadGame(games(loaded), slot(0)).number, 0);
        EXPECT_EQ(describeStoredState(loaded.data, loaded.state), describeStoredState(game.data, game.state));
        EXPECT_EQ(saveGame(games(game), slot(0)), std::nullopt) << "a save whose folder syncs says nothing";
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
    EXPECT_EQ(game.state.saveCount, count);
    EXPECT_EQ(folderListing(saveFolder), std::vector<std::string>{"SAVE0.YSV"});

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

// A save whose file the load would refuse is not written: here a character names a vehicle its map does not
// have, which the writer stores as it stands and the load's checks refuse. The refusal says why, and the slot,
// the game, its data and its save count stay as they were.
TEST_F(AtomicSave, ASaveTheLoadRefusesLeavesTheSlotTheGameAndItsData) {
    Game game;
    startGame(game);
    saveGame(games(game), slot(0));
    const Bytes before = fileBytes(slot(0));
    playGame(game);
    game.state.maps[0].characters[0].vehicleIndex = 7;
    const View view;
    const std::string running = describeGameState(game.data, game.state, view);
    try {
        saveGame(games(game), slot(0));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(toUtf8(e.description()),
                  "Cannot save " + slot(0).string() +
                      " (read back): SAVE0.YSV: Saved game: maps[0].characters[0].vehicleIndex is 7, "
                      "which names nothing");
    }
    EXPECT_EQ(fileBytes(slot(0)), before);
    EXPECT_EQ(describeGameState(game.data, game.state, view), running);
    EXPECT_EQ(folderListing(saveFolder), std::vector<std::string>{"SAVE0.YSV"});
}

// A saved game holding a number no frame could work with (NaN, an infinity, a coordinate beyond the world) is
// refused as a load, so it is not written either: the reason names the field,
// and the slot stays as it was.
TEST_F(AtomicSave, ASaveHoldingANumberBeyondItsKindIsRefused) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    const struct {
        void (*spoil)(GameState&);
        const char* field;
    } cases[] = {
        {[](GameState& s) { s.maps[0].vehicles[0].angle = Infinity; }, "maps[0].vehicles[0].angle"},
        {[](GameState& s) { s.maps[0].characters[0].x = 1.5e9f; }, "maps[0].characters[0].x"},
        {[](GameState& s) { s.maps[0].vehicles[0].gas = NaN; }, "maps[0].vehicles[0].gas"},
        {[](GameState& s) { s.maps[0].doors[0].openFuture = NaN; }, "maps[0].doors[0].openFuture"},
        {[](GameState& s) { s.maps[0].turrets[0].direction = NaN; }, "maps[0].turrets[0].direction"},
        {[](GameState& s) { s.maps[0].projectiles[0].speed = 1e30f; }, "maps[0].projectiles[0].speed"},
        {[](GameState& s) { s.players[0].party[0].experience = -2147483647 - 1; },
         "globalBlock.players[0].party[0].experience"},
        {[](GameState& s) { s.players[0].party[0].level = -2147483647 - 1; }, "globalBlock.players[0].party[0].level"},
        {[](GameState& s) { s.players[0].party[0].statTable.at(2, 0) = -2147483647 - 1; },
         "globalBlock.players[0].party[0].statTable"},
        {[](GameState& s) { s.players[0].inventory[0].count = -2147483647 - 1; },
         "globalBlock.players[0].inventory[0].count"},
        {[](GameState& s) { s.cameraAngle = NaN; }, "globalBlock.cameraAngle"},
    };
    Game game;
    startGame(game);
    playGame(game);
    saveGame(games(game), slot(0));
    const Bytes before = fileBytes(slot(0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Game spoilt;
        startGame(spoilt);
        playGame(spoilt);
        c.spoil(spoilt.state);
        try {
            saveGame(games(spoilt), slot(0));
            ADD_FAILURE() << "saved";
        } catch (const Error& e) {
            EXPECT_NE(toUtf8(e.description()).find(std::string("Saved game: ") + c.field + " is out of range"),
                      std::string::npos)
                << toUtf8(e.description());
        }
        EXPECT_EQ(fileBytes(slot(0)), before);
    }
}

// A save writes a file of its own beside the slot: what stands under another writer's name (a live writer's
// file, a folder under the name saves once shared) is passed over and never removed. When the system refuses
// the new file, the reason names it, since the slot itself is not what is in the way.
TEST_F(AtomicSave, ASaveWritesAFileOfItsOwnAndNamesItWhenRefused) {
    Game game;
    startGame(game);
    const std::string live = "SAVE0.YSV." + std::to_string(getppid()) + ".0.part";
    writeFileBytes(saveFolder / live, Bytes{1, 2, 3});
    ASSERT_TRUE(std::filesystem::create_directory(saveFolder / "SAVE0.YSV.part"));
    saveGame(games(game), slot(0));
    std::vector<std::string> kept = {"SAVE0.YSV", "SAVE0.YSV.part", live};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(folderListing(saveFolder), kept);
    EXPECT_EQ(fileBytes(saveFolder / live), (Bytes{1, 2, 3}));

    const Bytes before = fileBytes(slot(0));
    try {
        saveGame(games(game, failingAt(Step::create, EACCES)), slot(0));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        const std::string prefix =
            "Cannot save " + slot(0).string() + " (create " + slot(0).string() + "." + std::to_string(getpid()) + ".";
        const std::string text = toUtf8(e.description());
        EXPECT_TRUE(text.starts_with(prefix)) << text;
        EXPECT_TRUE(text.ends_with(".part): " + std::string(std::strerror(EACCES)))) << text;
    }
    EXPECT_EQ(fileBytes(slot(0)), before);
}

// Two copies of the game saving one slot at once, each holding its new file until the other has written its
// own: both are told the game was saved, each by its own bytes in the slot, and the slot holds the whole file
// of one of them.
TEST_F(AtomicSave, TwoCopiesSavingOneSlotAtOnceEachWriteTheirOwnFile) {
    Game games2[2];
    startGame(games2[0]);
    startGame(games2[1]);
    playGame(games2[1]);
    std::vector<Bytes> files;
    for (const Game& game : games2)
        files.push_back(writeFramedSavedGame(game.data, game.state, readers, savedGameRawLimit()));
    ASSERT_NE(files[0], files[1]);
    const std::filesystem::path ready = folder.path() / "ready";
    std::filesystem::create_directories(ready);
    pid_t children[2] = {};
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] != 0) continue;
        FileCalls calls = systemFileCalls();
        const FileCalls real = calls;
        auto waited = std::make_shared<bool>(false);
        // The first sync is the new file's: the copy says it has written it and waits (bounded) for the other.
        calls.fsync = [=](int fd) {
            if (!*waited) {
                *waited = true;
                writeFileBytes(ready / std::to_string(getpid()), Bytes{});
                awaitTrue([&] {
                    return std::distance(std::filesystem::directory_iterator(ready),
                                         std::filesystem::directory_iterator()) == 2;
                });
            }
            return real.fsync(fd);
        };
        try {
            saveGame(games(games2[c], calls), slot(0));
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy was not told the game was saved";
    }
    const Bytes saved = fileBytes(slot(0));
    EXPECT_TRUE(saved == files[0] || saved == files[1]);
    EXPECT_EQ(folderListing(saveFolder), std::vector<std::string>{"SAVE0.YSV"});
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
    // The leftover is ignored by a load and removed by the next save of the slot, its writer having ended.
    const std::vector<std::string> left = folderListing(saveFolder);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(left[1].starts_with("SAVE0.YSV." + std::to_string(child) + ".") && left[1].ends_with(".part"))
        << left[1];
    Game loaded;
    startGame(loaded);
    EXPECT_EQ(loadGame(games(loaded), slot(0)).number, 0);
    saveGame(games(game), slot(0));
    EXPECT_EQ(folderListing(saveFolder), std::vector<std::string>{"SAVE0.YSV"});
    Game again;
    startGame(again);
    ASSERT_EQ(loadGame(games(again), slot(0)).number, 0);
    EXPECT_EQ(again.state.scripts.waitRecords.size(), 2u);
}

}  // namespace
}  // namespace yeb::test
