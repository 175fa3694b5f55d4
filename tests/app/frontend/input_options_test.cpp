// The controls dialog's model: what each action shows, the next control pressed moving to the waiting action,
// Defaults, and OK writing the game folder's INPUT.INI (or failing quietly where it cannot).
#include "app/frontend/input_options.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/frontend/input_settings.h"
#include "base/text.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

// Drops reports of refused values, for tests that are not about them.
const ValueReport quiet = [](std::u16string_view) {};

TEST(InputOptionsTest, EachActionShowsItsNameAndTheControlBoundToIt) {
    test::TempFolder folder;
    // The folder is empty, so the dialog shows the default bindings. The second argument lets the
    // player change them; false makes the dialog view-only.
    const InputOptions dialog(folder.path(), true, quiet);
    // Slot 38 is the last with a name; 39 gives an empty text instead of failing.
    const std::pair<int, const char16_t*> names[] = {{0, u"Move"}, {29, u"Action"}, {38, u"Jump"}, {39, u""}};
    for (const auto& [slot, name] : names) EXPECT_EQ(InputOptions::actionName(slot), name);
    const std::pair<int, const char16_t*> controls[] = {{0, u"D-pad"},   {1, u"Left Stick Y"}, {12, u"Button A"},
                                                        {29, u"Return"}, {38, u"Left Shift"},  {-1, u""}};
    for (const auto& [slot, control] : controls) EXPECT_EQ(dialog.controlOf(slot), control) << slot;
}

TEST(InputOptionsTest, TheNextFittingControlMovesToTheWaitingAction) {
    struct Case {
        const char* name;
        int slot;
        std::uint32_t control;
        bool moved;
        // A fitting control ends the waiting, so -1; one of the wrong kind leaves the same slot
        // waiting for another try.
        int waitingAfter;
    };
    // Slot 29 takes keys, 12 buttons and 1 axes. The kind alone decides: button 3 is refused where
    // axis 3 is taken, although the number is the same.
    const Case cases[] = {
        {"a key for a key action", 29, KeyboardKey | 0x39, true, -1},
        {"a button for a key action", 29, ControllerButton | 1, false, 29},
        {"a key for a button action", 12, KeyboardKey | 0x39, false, 12},
        {"an axis for an axis action", 1, ControllerAxis | 3, true, -1},
        {"a button for an axis action", 1, ControllerButton | 3, false, 1},
        {"nothing waits", -1, KeyboardKey | 0x39, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        InputOptions dialog(folder.path(), true, quiet);
        dialog.choose(c.slot);
        EXPECT_EQ(dialog.pressed(c.control), c.moved);
        EXPECT_EQ(dialog.waiting(), c.waitingAfter);
    }
}

TEST(InputOptionsTest, AMovedKeyLeavesItsOldActionAndDefaultsBringItBack) {
    test::TempFolder folder;
    InputOptions dialog(folder.path(), true, quiet);
    dialog.choose(29);
    ASSERT_TRUE(dialog.pressed(KeyboardKey | 0x39));  // Space, Chat's key
    EXPECT_EQ(dialog.controlOf(29), u"Space");
    EXPECT_EQ(dialog.controlOf(37), u"");
    // Leaves an action waiting on purpose, to show that restoring the defaults ends the wait as
    // well.
    dialog.choose(12);
    dialog.restoreDefaults();
    EXPECT_EQ(dialog.waiting(), -1);
    // Comparing the whole table covers both sides of the move: Action gets Return back and Chat
    // gets Space.
    EXPECT_EQ(dialog.bindings(), defaultBindings());
}

TEST(InputOptionsTest, OkWritesTheFileAndAViewOnlyDialogChangesNothing) {
    test::TempFolder folder;
    {
        InputOptions dialog(folder.path(), false, quiet);
        dialog.choose(29);
        EXPECT_EQ(dialog.waiting(), -1);
        dialog.restoreDefaults();
        // A view-only dialog reports success with nothing written, so its caller can close it as
        // usual.
        EXPECT_TRUE(dialog.ok());
        EXPECT_FALSE(std::filesystem::exists(folder / InputSettingsName));
    }
    InputOptions dialog(folder.path(), true, quiet);
    dialog.choose(38);
    dialog.pressed(KeyboardKey | 0x2D);  // X, Next Item's key
    EXPECT_TRUE(dialog.ok());
    const ActionBindings stored = readInputSettings(folder.path(), quiet);
    EXPECT_EQ(stored, dialog.bindings());
    EXPECT_EQ(InputOptions(folder.path(), true, quiet).controlOf(38), u"X") << "a new dialog reads what OK wrote";
}

TEST(InputOptionsTest, AFileThatCannotBeWrittenKeepsTheChoicesInTheDialog) {
    test::TempFolder folder;
    // A path below a plain file cannot be created whatever the user's rights, so the write fails
    // even for root, which a read-only folder would not ensure.
    std::ofstream(folder / "plain") << "a file where the game folder should be";
    std::vector<std::u16string> told;
    WriteFailures failures{[&](std::u16string_view text) { told.emplace_back(text); }};
    // The failure record is passed by pointer and remembers across calls that the player was told;
    // it is declared first so that it outlives the dialog.
    InputOptions dialog(folder / "plain", true, quiet, &failures);
    dialog.choose(29);
    dialog.pressed(KeyboardKey | 0x39);
    EXPECT_FALSE(dialog.ok());
    EXPECT_FALSE(dialog.ok());
    // The failed write does not roll the binding back, so the player keeps the choice.
    EXPECT_EQ(dialog.controlOf(29), u"Space");
    ASSERT_EQ(told.size(), 1u) << "told once, however often OK fails";
    EXPECT_NE(told[0].find(u"INPUT.INI"), std::u16string::npos) << toUtf8(told[0]);
}

}  // namespace
}  // namespace yeb
