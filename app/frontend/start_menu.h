#pragma once
// The start menu: its captions and layout from the game's configuration, the first-time set-up of the settings
// and the graphics and input objects, the audio device and voice at each showing, its buttons, and the release
// of every device object when the player quits.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/frontend/front_end_host.h"
#include "app/frontend/game_config.h"
#include "app/frontend/settings.h"
#include "app/frontend/start_menu_layout.h"
#include "base/message_box.h"
#include "game/error_log.h"

namespace yeb {

// What the front end shows next.
enum class FrontEndForm {
    Menu,
    Game,
    LoadSavedGame,
    VideoOptions,
    DetailOptions,
    SoundOptions,
    VoiceOptions,
    InputOptions,
    Closed
};

// The menu's buttons.
enum MenuButtonIndex : int {
    StartNewGameButton = 0,
    LoadSavedGameButton = 1,
    MultiplayerButton = 2,
    VideoOptionsButton = 3,
    DetailOptionsButton = 4,
    InputOptionsButton = 5,
    SoundOptionsButton = 6,
    VoiceOptionsButton = 7,
    WebsiteButton = 8,
    QuitButton = 9
};

struct MenuButton {
    std::u16string caption;
    bool shown = false;
    bool enabled = true;
    int top = 0;
};

// Only http and https addresses may reach the browser: game data must not start other programs.
bool isWebAddress(std::u16string_view address);

// The caption with its access-key markers removed ("&&" stays as one "&").
std::u16string withoutAccessMarkers(std::u16string_view caption);
// The letter or digit after the caption's single "&", lower-cased ("&Video" gives u'v'); 0 without one.
char16_t accessKey(std::u16string_view caption);
// Where that letter stands in the caption as shown (withoutAccessMarkers): "S&ound" gives 1; -1 without one.
int accessKeyPosition(std::u16string_view caption);

struct FrontEndContext {
    Settings& settings;
    const GameConfig& config;
    FrontEndHost& host;
    MessageBoxes& boxes;
    std::filesystem::path programFolder;
    ErrorLog& errorLog;  // the refused values' notes
};

class StartMenu {
  public:
    explicit StartMenu(const FrontEndContext& context) : context_(context) {}

    // Captions and layout; the first time also the settings and the device objects. False when the set-up
    // failed after its box: everything is released and the program ends.
    bool load();
    // The screen settings, the audio device (once per run) and the voice.
    void activate();
    // A button's press: the form to show next (Menu keeps the menu, Game plays a new game and then shows the
    // menu again, Closed ends the program).
    FrontEndForm click(int index);
    // The window's close command: as Quit.
    void close();

    const std::u16string& title() const { return title_; }
    const std::u16string& footer() const { return footer_; }
    const std::array<MenuButton, MenuButtonCount>& buttons() const { return buttons_; }
    const StartMenuLayout& layout() const { return layout_; }
    std::int32_t midiSoundFont() const { return midiSoundFont_; }
    std::uint32_t audioInitFlags() const { return audioInitFlags_; }
    // No audio device opened at the last showing: the run plays without sound, and the menu says why.
    bool withoutSound() const { return withoutSound_; }

  private:
    bool firstTimeSetUp();
    void openAudio();
    void setUpVoice();
    void shutdownFrontEnd();
    // Leaving the menu: MULTI.TMP goes.
    void unload();
    void speakIfOn(std::u16string_view text, std::int32_t flags);

    FrontEndContext context_;
    std::u16string title_, footer_, websiteUrl_;
    std::array<MenuButton, MenuButtonCount> buttons_;
    StartMenuLayout layout_;
    std::int32_t midiSoundFont_ = 0;
    std::uint32_t audioInitFlags_ = 0;
    bool withoutSound_ = false;
};

}  // namespace yeb
