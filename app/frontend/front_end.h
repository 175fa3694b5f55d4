#pragma once
// The sequence of the start menu and its dialogs: one form at a time. Opening a dialog or a game leaves the
// menu; closing a dialog (OK, Cancel or its close command) or the game's end brings the menu back, loaded and
// shown afresh.
#include <optional>

#include "app/frontend/input_options.h"
#include "app/frontend/load_saved_game.h"
#include "app/frontend/option_dialogs.h"
#include "app/frontend/start_menu.h"
#include "app/frontend/video_options.h"

namespace yeb {

class FrontEnd {
  public:
    explicit FrontEnd(const FrontEndContext& context) : context_(context), menu_(context) {}

    // The menu's first load and showing; false when the set-up failed and the program ends.
    bool open();
    // The same, after the boxes kept from before the menu's window existed (the container's load) have been
    // shown through the menu's boxes; false too when a signal that ends the program closed one of them.
    bool openShowing(KeptMessageBoxes& kept);

    FrontEndForm form() const { return form_; }
    StartMenu& menu() { return menu_; }
    std::optional<VideoOptions>& video() { return video_; }
    std::optional<DetailOptions>& detail() { return detail_; }
    std::optional<SoundOptions>& sound() { return sound_; }
    std::optional<VoiceOptions>& voice() { return voice_; }
    std::optional<LoadSavedGame>& loadSavedGame() { return loadSavedGame_; }
    std::optional<InputOptions>& inputOptions() { return inputOptions_; }

    void pressMenuButton(int index);
    // The menu's close command: as Quit.
    void closeMenu();
    // An option dialog's OK (when its OK is enabled) or Cancel and close command.
    void closeDialog(bool ok);
    void pressSlot(int slot);

  private:
    void play(const std::filesystem::path& saveFile);
    void showMenu();

    FrontEndContext context_;
    StartMenu menu_;
    FrontEndForm form_ = FrontEndForm::Menu;
    std::optional<VideoOptions> video_;
    std::optional<DetailOptions> detail_;
    std::optional<SoundOptions> sound_;
    std::optional<VoiceOptions> voice_;
    std::optional<LoadSavedGame> loadSavedGame_;
    std::optional<InputOptions> inputOptions_;
};

}  // namespace yeb
