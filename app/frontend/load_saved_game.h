#pragma once
// The Load Saved Game dialog: four slot buttons named from SETTINGS.INI, each usable only while its saved game
// exists and can be read (an empty file is no saved game); a slot's press hands that saved game to the game.
// With no saved game at all the dialog says so under the slots and offers Cancel.
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "app/frontend/start_menu.h"

namespace yeb {

inline constexpr int SlotButtonWidth = 305, SlotButtonHeight = 29, SlotButtonLeft = 4;
inline constexpr int LoadDialogWidth = 313, LoadDialogHeight = 133;
// The dialog with no saved game: the slots, the line that says so and Cancel.
inline constexpr int LoadDialogEmptyHeight = 196;

inline int slotButtonTop(int slot) {
    return 4 + 32 * slot;
}

struct SlotButton {
    std::u16string caption;
    bool enabled = false;
    std::filesystem::path file;
};

class LoadSavedGame {
  public:
    explicit LoadSavedGame(const FrontEndContext& context);
    // The saved game to start, or nothing for a slot that cannot be chosen.
    std::optional<std::filesystem::path> click(int slot);
    bool anySaved() const;

    std::array<SlotButton, SaveSlotCount> slots;

  private:
    FrontEndContext context_;
};

}  // namespace yeb
