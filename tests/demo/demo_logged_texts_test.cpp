// Texts as long as a script makes them, on their way to the message log and ERROR.LOG in the program's own session
// on copies of the demo: an item's name in the header of its script's report, a member's name in the error a
// lead that cannot be given makes, an item's name picked up, and a report made on every hit. Each reaches the
// player and the file cut to its start with its length said, laid out no further than the screen shows, and a
// report repeated is counted rather than written again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/bounded_text.h"
#include "demo_testing.h"
#include "game/error_log.h"
#include "story_keys.h"

namespace yeb::test {
namespace {

// Lines that set t to "ab " doubled sixteen times: 196,608 characters.
const std::string LongText = "LOCAL t\nSET t = \"ab \"\n" + [] {
    std::string lines;
    for (int i = 0; i < 16; ++i) lines += "SET t = t & t\n";
    return lines;
}();
constexpr std::size_t LongTextLength = 3 << 16;

std::string length(std::size_t characters) {
    return "... (" + std::to_string(characters) + " characters)";
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The texts of the message log's lines, as the state's digest quotes them.
std::vector<std::string> messages(const std::string& state) {
    std::vector<std::string> texts;
    std::istringstream lines(state);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("message[")) texts.push_back(line.substr(line.find(" text=\"") + 7));
    }
    return texts;
}

// The new game names the sling, whose equipped script fails, "sling " and t as the party takes it up, and the
// draught lying west of the party t and sixty breaks; Ayla walks over the draught, and the new game ends giving the
// lead to Bram, named t and gone from the party.
TEST(DemoLoggedTexts, LongNamesReachTheLogsCutWithTheirLength) {
    DemoSourcesCopy copy;
    std::string breaks;
    for (int i = 0; i < 60; ++i) breaks += "\u00B6";
    EXPECT_TRUE(copy.replace("scripts/new_game.txt", "Char(\"P0\").Equip(\"Hand\", \"Sling\", 1)",
                             "SET TalkedToElder = 1\n" + LongText + "SET Item(\"Sling\").Name = \"sling \" & t\n" +
                                 "Char(\"P0\").Equip(\"Hand\", \"sling \" & t, 1)"));
    EXPECT_TRUE(copy.replace("scripts/new_game.txt", "Char(\"P0\")." + NewGamePlacement,
                             "SET Item(\"Healing draught\").Name = t & \"" + breaks +
                                 "\"\nChar(\"P0\").Position(\"village\", 576, 960, 0, \"west\")\n" +
                                 "SET Main.Member(1).Name = t\nSET Char(\"P1\").NonExistent = 1\n"
                                 "SET Main.PrimaryMember = 1"));
    EXPECT_TRUE(copy.replace("data/items.json", "\"accuracy\": 0.97}",
                             "\"accuracy\": 0.97, \"scripts\": {\"equipped\": \"scripts/sling_equipped.txt\"}}"));
    std::ofstream(copy.path / "scripts/sling_equipped.txt") << "Return(1 / 0)\n";
    DemoGame game;
    game.pack(copy.path);
    game.startNewGame();  // the font, whose line height the message log's lines keep to
    ASSERT_FALSE(game.data.fonts.empty());
    Story story;
    story.add(partyKeys().wait(5).walk("Left", 40).wait(5));
    const DemoRun run = game.play(story.script, story.ends);
    ASSERT_EQ(run.snapshots.size(), 1u) << run.lastDigest;
    const std::string& state = run.snapshots[0].state;

    const std::string log = fileText(game.folder / ErrorLogName);
    EXPECT_LT(log.size(), 3 * MaxShownLineLength) << "the file holds no whole name";
    EXPECT_NE(log.find("Script Error in Item: sling ab ab"), std::string::npos);
    EXPECT_NE(log.find(length(22 + 6 + LongTextLength) + "\r\nEvent: 0 Compiled Line: 0\r\n"), std::string::npos)
        << "the header's length is said, and the report goes on";
    EXPECT_NE(log.find("Error: Party member \"1\" (ab ab"), std::string::npos);
    EXPECT_NE(log.find(length(25 + LongTextLength + 67) + "\r\n"), std::string::npos);

    std::string pickedUp;
    for (const std::string& text : messages(state)) {
        EXPECT_LT(text.size(), MaxShownLines * (MaxShownLineLength + 2)) << text.substr(0, 40);
        if (text.starts_with(" *** You picked up an ab ab")) pickedUp = text;
    }
    ASSERT_FALSE(pickedUp.empty()) << state;
    EXPECT_NE(pickedUp.find(length(22 + LongTextLength) + "\u00B6\u00B6"), std::string::npos);
    EXPECT_TRUE(pickedUp.ends_with("... (61 lines)\"")) << pickedUp.substr(pickedUp.size() - 40);
    // Of the 60 lines kept and the ten or more the first wraps to, the screen shows what fits its height.
    const int lineHeight = game.data.fonts.front().lineHeight;
    const int screenHeight = run.snapshots[0].screen.height;
    ASSERT_GT(screenHeight, 0);
    const std::string line = state.substr(state.find(" *** You picked up") - 300, 300);
    EXPECT_NE(line.find(" lineCount=" + std::to_string((screenHeight + lineHeight - 1) / lineHeight) + " "),
              std::string::npos)
        << line;
}

// The bandit by Ayla shoots arrows as fast as a frame or two and has hundreds, and the damage script fails on
// every hit naming a long text: its report, and the world's note that the hit does no damage, are each written and
// shown once, then again at their tenth time, and with their total when the game ends.
TEST(DemoLoggedTexts, AReportMadeOnEveryHitIsCountedNotWrittenAgain) {
    DemoSourcesCopy copy;
    EXPECT_TRUE(copy.replace("scripts/new_game.txt", NewGamePlacement, "Position(\"woods\", 608, 208, 0, \"east\")"));
    EXPECT_TRUE(copy.replace("data/items.json", "\"interval\": 1400, \"projectileSpeed\": 0.35, \"accuracy\": 0.8",
                             "\"interval\": 30, \"projectileSpeed\": 0.35, \"accuracy\": 1"));
    EXPECT_TRUE(copy.replace("maps/woods.json", "\"item\": \"Arrow\",\n          \"count\": 6,",
                             "\"item\": \"Arrow\",\n          \"count\": 600,"));
    EXPECT_TRUE(copy.replace("scripts/damage.txt", "LOCAL hit\n",
                             "LOCAL hit\n" + LongText + "SET hit = Char(\"This\").Stat(t)\n"));
    DemoGame game;
    game.pack(copy.path);
    const DemoRun run = game.play("", {90});
    ASSERT_EQ(run.snapshots.size(), 1u) << run.lastDigest;

    int reportsShown = 0;
    for (const std::string& text : messages(run.snapshots[0].state)) {
        if (text.find("Script Error in System Script") != std::string::npos) ++reportsShown;
    }
    EXPECT_EQ(reportsShown, 2) << "the first report and its tenth";

    const std::string log = fileText(game.folder / ErrorLogName);
    EXPECT_LT(log.size(), 4 * 4 * MaxShownLineLength);
    const std::string report = "Script Error in System Script\r\nEvent: ";
    const std::string note = "The damage script returned no number; the hit does no damage.\r\n";
    EXPECT_TRUE(log.starts_with(report)) << log.substr(0, 100);
    EXPECT_NE(log.find(length(7 + 11 + LongTextLength + 17) + "\r\n" + note + "10 times so far:\r\n" + report),
              std::string::npos);
    EXPECT_NE(log.find("10 times so far:\r\n" + note), std::string::npos);
    const std::size_t total = log.find(" times in all:\r\n" + report);
    ASSERT_NE(total, std::string::npos);
    EXPECT_GT(std::stoi(log.substr(log.rfind('\n', total) + 1)), 10);
    EXPECT_TRUE(log.ends_with(" times in all:\r\n" + note));
}

}  // namespace
}  // namespace yeb::test
