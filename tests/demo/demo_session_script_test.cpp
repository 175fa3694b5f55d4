// What a caller at the head of a pass may ask of the session, as the frames fuzzer does: a script run as the new
// game's, or put into another owner's, neither replaced while it waits, and a saved game loaded as a load at the
// start loads it. And what the fuzzer found with them: lines after which a save loads back as another game, and
// windows a load left open.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "base/text.h"
#include "demo_digest.h"
#include "demo_testing.h"

namespace yeb::test {
namespace {

// The packed demo, played on a platform whose calls reach the session while it runs.
struct SessionDemo {
    DemoGame game;
    ConsoleMessageBoxes console;
    GameSession* session = nullptr;

    SessionDemo() { game.pack(); }
    void play(CallingPlatform& platform) {
        game.playOn(platform, [this](GameSession& running) { session = &running; });
        session = nullptr;
    }
};

TEST(DemoSessionScript, TheNewGamesScriptIsReplacedOnlyWhenIdleAndALoadSwapsTheGame) {
    SessionDemo demo;
    const std::filesystem::path saved = demo.game.folder / "before.YSV";
    std::vector<std::string> seen;
    // TalkedToElder, as the pass's call left it.
    auto talked = [&] { return toUtf8(demo.session->state().variables.at(0).value.toText()); };
    // The run comes first and the variable is read after it: the operands of one expression have no order.
    auto run = [&](const char16_t* source) {
        const bool ran = demo.session->runScript(source);
        return std::string(ran ? "ran " : "busy ") + talked();
    };
    CallingPlatform calling(demo.console, {.frames = 6}, [&](std::uint32_t pass, PlayedGame& played) {
        if (pass == 2) {
            played.save(saved);
            seen.push_back(run(u"SET TalkedToElder = 7\r\nPause(100000)"));
        } else if (pass == 3) {
            seen.push_back(run(u"SET TalkedToElder = 8"));
        } else if (pass == 4) {
            const LoadResult loaded = demo.session->load(saved);
            seen.push_back("load " + std::to_string(loaded.number) + " " + talked());
            seen.push_back(run(u"SET TalkedToElder = 9"));
        }
    });
    demo.play(calling);
    EXPECT_EQ(seen, (std::vector<std::string>{"ran 7", "busy 7", "load 0 0", "ran 9"}));
}

// Lines a caller puts into another owner's script, as the game's files give it its own: the woods' arrival runs them
// as the party arrives there, and keeps them while it waits.
TEST(DemoSessionScript, LinesPutIntoAnOwnersScriptRunAtItsEventAndStayWhileItWaits) {
    SessionDemo demo;
    std::vector<std::string> seen;
    const auto talked = [&] { return toUtf8(demo.session->state().variables.at(0).value.toText()); };
    const auto arrival = [&] {
        const Maps& maps = demo.session->state().maps;
        std::int32_t woods = 0;
        while (woods < maps.upper() && maps[woods].name != u"woods") ++woods;
        return ScriptRun{.ownerKind = ScriptOwnerKind::map, .map = woods};
    };
    const auto put = [&](const char16_t* source) {
        return demo.session->putScript(arrival(), source) ? "put" : "busy";
    };
    CallingPlatform calling(demo.console, {.frames = 6}, [&](std::uint32_t pass, PlayedGame&) {
        if (pass == 2) {
            ASSERT_TRUE(demo.session->runScript(u"Map(\"woods\")"));
        } else if (pass == 3) {
            seen.push_back(put(u"SET TalkedToElder = 5\r\nPause(100000)"));
            ASSERT_TRUE(demo.session->runScript(u"Char(\"P0\").Position(\"woods\", 224, 32, 0, \"south\")"));
        } else if (pass == 5) {
            seen.push_back(talked());
            seen.push_back(put(u"SET TalkedToElder = 6"));
        }
    });
    demo.play(calling);
    EXPECT_EQ(seen, (std::vector<std::string>{"put", "5", "busy"}));
}

// A load begins the game from the save as a game loaded at the start does: no window the game before it showed
// stays open over it, so that every load of one save plays alike (an inn a line opened would take the keys).
TEST(DemoSessionScript, ALoadLeavesNoWindowOfTheGameBeforeItOpen) {
    SessionDemo demo;
    const std::filesystem::path saved = demo.game.folder / "before.YSV";
    std::string opened;
    std::string loaded;
    const auto shownWindows = [](const std::string& state) {
        std::string shown;
        std::istringstream lines(state);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("window[") && line.find(" shown=-1 ") != std::string::npos) {
                shown += line.substr(0, line.find(' ')) + " ";
            }
        }
        return shown + "screen " + digestValue(state, "game", "currentScreen").value_or("?");
    };
    CallingPlatform calling(demo.console, {.frames = 6}, [&](std::uint32_t pass, PlayedGame& played) {
        if (pass == 2) {
            played.save(saved);
            ASSERT_TRUE(demo.session->runScript(u"Inn.Show(\"Rest?\", 5, \"Stay\", \"Go\", \"Rested.\", \"Poor.\")"));
        } else if (pass == 3) {
            opened = shownWindows(played.describeState());
            ASSERT_EQ(demo.session->load(saved).number, 0);
        } else if (pass == 5) {
            loaded = shownWindows(played.describeState());
        }
    });
    demo.play(calling);
    EXPECT_NE(opened.find("screen 37"), std::string::npos) << opened;
    EXPECT_EQ(loaded, "screen 0");
}

// An item's price is the game's data, which a load leaves as a line set it: a caller that starts again from one
// game puts back the item types it kept.
TEST(DemoSessionScript, ItemTypesALineChangedArePutBackAsTheCallerKeptThem) {
    SessionDemo demo;
    const std::filesystem::path saved = demo.game.folder / "before.YSV";
    std::vector<ItemType> kept;
    std::vector<std::string> prices;
    const auto stonePrice = [&] {
        for (const ItemType& item : demo.session->data().itemTypes) {
            if (item.name == u"Stone") return std::to_string(item.price.scaled);
        }
        return std::string("no stone");
    };
    CallingPlatform calling(demo.console, {.frames = 5}, [&](std::uint32_t pass, PlayedGame& played) {
        if (pass == 2) {
            played.save(saved);
            kept = demo.session->data().itemTypes;
            ASSERT_TRUE(demo.session->runScript(u"SET Item(\"Stone\").Price = 7"));
        } else if (pass == 3) {
            ASSERT_EQ(demo.session->load(saved).number, 0);
            prices.push_back(stonePrice());
            demo.session->putItemTypes(kept);
            prices.push_back(stonePrice());
        }
    });
    demo.play(calling);
    EXPECT_EQ(prices, (std::vector<std::string>{"70000", "10000"}));
}

// After each line a save made then loads back as the game it was made from, in the part a saved game keeps.
TEST(DemoSessionScript, SavesAfterTheseLinesLoadBackAsTheGameTheyWereMadeFrom) {
    const char16_t* const lines[] = {
        // A party member out of the world still follows the one before it, and does again once back.
        u"SET Char(\"P1\").NonExistent = 1",
        // A wait kept as a value, its word beside its numbers, in a variable and as an interpolation's start.
        u"STATIC kept\r\nSET kept = Main.Load",
        u"LERP 1\r\nSET Main.Save = 1",
        // A picture reference, whose empty elements are not zeros, as an interpolation's start and in a variable.
        u"LERP 2\r\nSET Item(\"Stone\").Graphic = 2",
        u"STATIC picture\r\nSET picture = Item(\"Stone\").Graphic",
        // An array of integers a member gives, which a save keeps as its elements.
        u"STATIC portrait\r\nSET portrait = Char(\"Elder\").Portrait",
        // A standing word whose direction bits round past the last direction: the facing it gives still saves.
        u"SET Char(\"Elder\").AutoMoveStyle = 770",
        // A word's value that holds an array, kept in a variable: a wait or a return of a picture reference.
        u"STATIC returned\r\nSET returned = Return(Item(\"Stone\").Graphic)",
        u"STATIC paused\r\nSET paused = Pause(Char(\"Elder\").Portrait)",
        // A value wrapped again and again, until the script is told it nests too deep: what it kept still saves.
        u"STATIC deep\r\n"
        u"SET deep = Return(deep)\r\nSET deep = Return(deep)\r\nSET deep = Return(deep)\r\nSET deep = Return(deep)\r\n"
        u"SET deep = Return(deep)\r\nSET deep = Return(deep)\r\nSET deep = Return(deep)\r\nSET deep = Return(deep)\r\n"
        u"SET deep = Return(deep)\r\nSET deep = Return(deep)\r\nSET deep = Return(deep)\r\nSET deep = Return(deep)\r\n"
        u"SET deep = Return(deep)\r\nSET deep = Return(deep)\r\nSET deep = Return(deep)\r\nSET deep = Return(deep)\r\n"
        u"SET deep = Return(deep)\r\nSET deep = Return(deep)\r\nSET deep = Return(deep)\r\nSET deep = Return(deep)",
    };
    SessionDemo demo;
    const std::filesystem::path file = demo.game.folder / "after.YSV";
    std::vector<std::string> failures;
    std::size_t saved = 0;
    CallingPlatform calling(demo.console, {.frames = static_cast<std::int64_t>(std::size(lines)) + 3},
                            [&](std::uint32_t pass, PlayedGame& played) {
                                if (pass < 2 || pass - 2 >= std::size(lines)) return;
                                const std::u16string line = lines[pass - 2];
                                ASSERT_TRUE(demo.session->runScript(line)) << toUtf8(line);
                                // A save refused here is what the frame after the line before left.
                                try {
                                    played.save(file);
                                } catch (const std::exception& refused) {
                                    failures.push_back(toUtf8(line) + ": " + refused.what());
                                    return;
                                }
                                ++saved;
                                const std::string before = played.describeStoredState();
                                ASSERT_EQ(demo.session->load(file).number, 0) << toUtf8(line);
                                if (played.describeStoredState() != before) failures.push_back(toUtf8(line));
                            });
    demo.play(calling);
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(saved, std::size(lines)) << "every line was followed by a save";
}

}  // namespace
}  // namespace yeb::test
