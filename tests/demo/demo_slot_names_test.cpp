// The slot lists of a running game read as SETTINGS.INI holds the names when the screen opens: another copy of
// the game playing from the same folder may have saved into a slot and named it since this game started.
#include <gtest/gtest.h>

#include <sstream>

#include "data/ini_file.h"
#include "demo_digest.h"
#include "demo_testing.h"
#include "story_keys.h"

namespace yeb::test {
namespace {

TEST(DemoSlotNames, TheLoadScreenShowsASlotNamedByAnotherCopySinceTheGameStarted) {
    DemoGame game;
    game.pack();
    game.startNewGame();
    const std::filesystem::path save = game.saveToFirstSlot();
    // The loaded popup answered, then the main menu and, two entries up from the first, Load Game.
    Story story;
    story.add(partyKeys().wait(20).press("Return").wait(10));
    story.add(partyKeys().press("Escape").wait(20).press("Up", 2).wait(30).press("Return").wait(20));
    const std::int64_t renamedAt = story.ends[0];
    const std::int64_t shownAt = story.ends[1];

    SessionOptions options;
    options.container = game.folder / "DATA.YRC";
    options.programFolder = game.folder.path();
    options.gameFolder = game.folder.path();
    options.saveFile = save;
    ConsoleMessageBoxes console;
    std::istringstream script(story.script);
    std::string shown;
    CallingPlatform platform(console, {.input = readInputScript(script), .frames = shownAt},
                             [&](std::uint32_t pass, PlayedGame& played) {
                                 // The other copy saves into the third slot and names it while this game plays.
                                 if (pass == renamedAt) {
                                     std::filesystem::copy_file(save, game.folder / "SAVE2.YSV");
                                     writeIniKeys(game.folder / "SETTINGS.INI", {{u"Save", u"Slot2", u"At the well"}});
                                 }
                                 if (pass == shownAt) shown = played.describeState();
                             });
    audio::AudioSystem audio;  // closed: the game plays silently
    RandomSource random(2026);
    GameSession session(game.resources, std::move(options), platform, audio, random, nullptr);
    session.run();

    ASSERT_EQ(digestValue(shown, "interface", "currentScreen"), "20") << shown;
    EXPECT_EQ(digestValue(shown, "window[20]", "items"), "Slot 1\\nSlot 2\\nAt the well\\nSlot 4") << shown;
}

}  // namespace
}  // namespace yeb::test
