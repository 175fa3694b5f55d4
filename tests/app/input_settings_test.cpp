// The controls dialog's model and the player's controls in INPUT.INI.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "app/frontend/input_settings.h"
#include "base/text.h"
#include "data/ini_file.h"
#include "platform/input/sdl_input.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

using A = ActionNumber;

// A slot indexes the keys or controls array of ActionBindings, and the same number ends the
// entry's name in INPUT.INI, so Key29 is keys[29].
constexpr std::int32_t ActionKeySlot = 29;  // Return
constexpr std::int32_t MenuKeySlot = 30;    // Escape
constexpr std::int32_t ActionButtonSlot = 12;
constexpr std::int32_t MoveVerticalSlot = 1;

TEST(InputConfiguration, TheNextPressedControlMovesToTheChosenAction) {
    InputConfiguration dialog(defaultBindings(), true);
    EXPECT_FALSE(dialog.keyPressed(0x39)) << "nothing chosen";
    dialog.chooseAction(ActionKeySlot);
    EXPECT_TRUE(dialog.keyPressed(0x01));  // Escape, Menu's key until now
    EXPECT_EQ(dialog.bindings().keys[ActionKeySlot], 0x01);
    // Taking Escape leaves Menu with 0, meaning no key. The two actions do not swap, so Menu does
    // not inherit Return.
    EXPECT_EQ(dialog.bindings().keys[MenuKeySlot], 0) << "a key serves one action";
    // An accepted press ends the choice and resets it to -1, so each rebinding needs its own
    // chooseAction call.
    EXPECT_EQ(dialog.chosenAction(), -1);

    dialog.chooseAction(ActionButtonSlot);
    // A refused press keeps the choice open: the button below is accepted without choosing the
    // action again.
    EXPECT_FALSE(dialog.keyPressed(0x39)) << "a key does not fit a controller action";
    EXPECT_FALSE(dialog.controlPressed(ControllerAxis | SDL_CONTROLLER_AXIS_LEFTX)) << "nor an axis a button";
    EXPECT_TRUE(dialog.controlPressed(ControllerButton | SDL_CONTROLLER_BUTTON_Y));
    EXPECT_EQ(dialog.bindings().controls[ActionButtonSlot], ControllerButton | SDL_CONTROLLER_BUTTON_Y);

    dialog.chooseAction(MoveVerticalSlot);
    EXPECT_TRUE(dialog.controlPressed(ControllerAxis | SDL_CONTROLLER_AXIS_RIGHTY));
    dialog.restoreDefaults();
    EXPECT_EQ(dialog.bindings(), defaultBindings());
}

TEST(InputConfiguration, ViewingOnlyChangesNothing) {
    InputConfiguration dialog(defaultBindings(), false);
    dialog.chooseAction(ActionKeySlot);
    EXPECT_FALSE(dialog.keyPressed(0x39));
    EXPECT_EQ(dialog.bindings(), defaultBindings());
}

TEST(InputSettings, BindingsGoThroughTheFileAndAMissingOneKeepsItsDefault) {
    test::TempFolder folder;
    // The folder is still empty here, so this covers a missing INPUT.INI.
    EXPECT_EQ(readInputSettings(folder.path(), [](std::u16string_view) {}), defaultBindings());
    InputConfiguration dialog(defaultBindings(), true);
    dialog.chooseAction(ActionKeySlot);
    dialog.keyPressed(0x39);
    writeInputSettings(folder.path(), dialog.bindings(), defaultBindings());
    EXPECT_EQ(readInputSettings(folder.path(), [](std::u16string_view) {}), dialog.bindings());
    // Values no device has keep their defaults, each with one line in the report.
    writeIniKeys(folder / "INPUT.INI", {{u"DIActionMapYeb-09", u"Key29", u"999"}});
    // This second write keeps the Key29 entry from the first, so one read meets both bad values.
    writeIniKeys(folder / "INPUT.INI", {{u"DIActionMapYeb-09", u"Control8", u"20480"}});  // 0x5000: no such kind
    std::vector<std::u16string> reports;
    const ActionBindings read =
        readInputSettings(folder.path(), [&](std::u16string_view line) { reports.emplace_back(line); });
    // The fallback is the default, 0x1C for Return, and not the 0x39 saved earlier, which 999 has
    // overwritten in the file.
    EXPECT_EQ(read.keys[ActionKeySlot], 0x1C) << "no key has that code";
    EXPECT_EQ(read.controls[8], defaultBindings().controls[8]);
    // The assertion stops the test on a wrong count, before the lines below index into the vector.
    ASSERT_EQ(reports.size(), 2u);
    // Control8 is reported first although it was written last, so the reports do not follow the
    // order of writing.
    EXPECT_NE(reports[0].find(u"Control8=20480"), std::u16string::npos) << toUtf8(reports[0]);
    EXPECT_NE(reports[1].find(u"Key29=999"), std::u16string::npos) << toUtf8(reports[1]);
}

TEST(InputSettings, ARebindingReachesTheKeyboard) {
    SDL_Init(SDL_INIT_EVENTS);
    SdlInput input;
    ActionBindings bindings = defaultBindings();
    bindings.keys[ActionKeySlot] = 0x39;  // Space
    input.setBindings(bindings);
    InputDevices devices = input.enumerateDevices();
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_SPACE;
    input.handleEvent(event);
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    input.handleEvent(event);
    std::vector<InputEntry> entries;
    devices[0]->read(entries, 16);
    // Entries come in the order of the events. Space now gives Action, while Return no longer does
    // and gives only Chat; 0x80 marks a key as down.
    EXPECT_EQ(entries, (std::vector<InputEntry>{{A::Action, 0x80}, {A::Chat, 0x80}}));
    EXPECT_EQ(controlNamesFor(devices, A::Action), "Space");
    SDL_Quit();
}

}  // namespace
}  // namespace yeb
