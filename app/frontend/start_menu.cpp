/*
 * Runs the start menu from the reading of its captions to the release of the devices. Loading
 * fills the buttons from the game's configuration and, while settingsLoaded is still 0, goes on to
 * the device set-up. Each showing then readies audio and voice, and a click turns a button index
 * into the next form. The context holds the settings by reference, so sound or voice switched off
 * here is off for other holders of the same settings. A failed set-up and a normal close share one
 * release path.
 */
#include "app/frontend/start_menu.h"

#include <system_error>

#include "base/text.h"

namespace yeb {

namespace {

// Indexed by MenuButtonIndex, like CaptionDefaults, buttons_ and the layout's arrays: a new order
// has to be made in all of them together.
constexpr std::array<std::u16string_view, MenuButtonCount> CaptionKeys = {
    u"Start New Game", u"Load Saved Game", u"Start Multiplayer Game", u"Video Options", u"Detail Options",
    u"Input Options",  u"Sound Options",   u"Voice Options",          u"Website",       u"Quit"};
// The "#" entries make a button optional: of buttons 2 to 8, one the game gives no caption is
// hidden by layoutStartMenu.
constexpr std::array<std::u16string_view, MenuButtonCount> CaptionDefaults = {
    u"Start New Game", u"Load Saved Game", u"#", u"#", u"#", u"#", u"#", u"#", u"#", u"#"};

constexpr std::u16string_view HelpSentence = u"The README of RunTimeYeb says where to find help.";

std::u16string noneToEmpty(std::u16string text) {
    return isNoneCaption(text) ? std::u16string() : text;
}

MessageBoxRequest graphicsFailure(int number) {
    return {
        u"DirectX 8 couldn't initialize properly.  This could be that you do not have the required DirectX 8 "
        u"libraries, or you do not have DirectX 8 installed at all.  Most likely it is the later case, if so, "
        u"please see the README of RunTimeYeb to download the latest version of DirectX.  If it is the first "
        u"case, then you must install this program properly using the setup program provided.\n" +
            std::u16string(HelpSentence),
        u"DirectX 8 Initialization Error " + toText(number), MessageIcon::Error};
}

// The part's name goes into both text and title: u"DirectInput" with number 5 gives the title
// "DirectX 8 : DirectInput 8 Initialization Error 5".
MessageBoxRequest objectFailure(std::u16string_view part, int number) {
    const std::u16string name = u"DirectX 8 : " + std::u16string(part) + u" 8";
    return {name +
                u" couldn't initialize properly.  Although DirectX 8 itself initialized perfectly.  This is a major "
                u"error and is beyond our control to fix this problem, please contact the maker of your graphics "
                u"drivers.  " +
                std::u16string(HelpSentence),
            name + u" Initialization Error " + toText(number), MessageIcon::Error};
}

}  // namespace

bool isWebAddress(std::u16string_view address) {
    const auto startsWith = [&](std::u16string_view scheme) {
        return address.size() > scheme.size() && equalsNoCase(address.substr(0, scheme.size()), scheme);
    };
    if (!startsWith(u"http://") && !startsWith(u"https://")) return false;
    for (const char16_t c : address) {
        if (c <= u' ' || c == 0x7F) return false;  // one plain address, nothing for a program to read as options
    }
    return true;
}

// A single "&" is dropped, also at the end of the caption, and a pair becomes one: "Save && &Quit"
// gives "Save & Quit".
std::u16string withoutAccessMarkers(std::u16string_view caption) {
    std::u16string text;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') {
            text.push_back(caption[i]);
        } else if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            text.push_back(u'&');
            // Steps over the pair's second "&", which would otherwise be taken for a marker of its
            // own.
            ++i;
        }
    }
    return text;
}

// Counts shown characters in step with withoutAccessMarkers, because accessKey uses the result as
// an index into that text. In "A && &B" the pair counts as one character, so B is found at 4, its
// place in "A & B".
int accessKeyPosition(std::u16string_view caption) {
    int shown = 0;
    // Stopping one short of the end keeps caption[i + 1] in range; a lone "&" at the very end
    // marks nothing.
    for (size_t i = 0; i + 1 < caption.size(); ++i, ++shown) {
        if (caption[i] != u'&') continue;
        const char16_t next = caption[i + 1];
        if (next == u'&') {
            ++i;
            continue;
        }
        const bool usable =
            (next >= u'A' && next <= u'Z') || (next >= u'a' && next <= u'z') || (next >= u'0' && next <= u'9');
        // The first single "&" decides: before a space or a sign the answer is -1, even if a
        // usable marker follows later.
        return usable ? shown : -1;
    }
    return -1;
}

char16_t accessKey(std::u16string_view caption) {
    const int at = accessKeyPosition(caption);
    if (at < 0) return 0;
    const char16_t key = withoutAccessMarkers(caption)[static_cast<size_t>(at)];
    return key >= u'A' && key <= u'Z' ? static_cast<char16_t>(key - u'A' + u'a') : key;
}

bool StartMenu::load() {
    const GameConfig& config = context_.config;
    title_ = noneToEmpty(config.readString(u"Caption Title", u"Title"));
    footer_ = noneToEmpty(config.readString(u"Footer", u"#"));
    std::array<std::u16string, MenuButtonCount> captions;
    for (size_t i = 0; i < captions.size(); ++i) captions[i] = config.readString(CaptionKeys[i], CaptionDefaults[i]);
    websiteUrl_ = config.readString(u"Website URL", u"about:blank");
    // Overrides whatever the configuration says, and has to come before the layout, which hides
    // the button because of this "#".
    captions[MultiplayerButton] = u"#";  // network play is absent
    layout_ = layoutStartMenu(captions);
    // The enabled flag is left as it stands, so a button that openAudio or setUpVoice switched off
    // stays off through a later load.
    for (size_t i = 0; i < captions.size(); ++i) {
        buttons_[i].caption = captions[i];
        buttons_[i].shown = layout_.shown[i];
        buttons_[i].top = layout_.tops[i];
    }
    if (context_.settings.settingsLoaded != 0) return true;
    return firstTimeSetUp();
}

bool StartMenu::firstTimeSetUp() {
    Settings& settings = context_.settings;
    FrontEndHost& host = context_.host;
    // Set before the devices are tried, so the set-up is attempted once for these settings; later
    // calls of load stop at their test of this value.
    settings.settingsLoaded = -1;
    readFirstSettings(settings, context_.config, errorLogReport(context_.errorLog));
    MessageBoxRequest failure;
    // Each step runs only if the one before returned 0; any other value is the error number for
    // the box. Video starts first, then input, then the action map, then graphics.
    if (const int number = host.startVideo(); number != 0) {
        failure = graphicsFailure(number);
    } else if (const int input = host.openInputSystem(); input != 0) {
        failure = objectFailure(u"DirectInput", input);
    } else {
        host.buildActionMap();
        const int device = host.openGraphicsSystem();
        if (device == 0) return true;
        failure = objectFailure(u"Direct3D", device);
    }
    context_.boxes.show(failure);
    // Releases everything whichever step failed, so the host's release calls must also accept
    // parts that were never opened.
    shutdownFrontEnd();
    unload();
    return false;
}

void StartMenu::activate() {
    Settings& settings = context_.settings;
    refreshScreenSettings(settings, context_.config, errorLogReport(context_.errorLog));
    // A device that is already open is kept, so returning to the menu does not open the audio
    // again.
    if (context_.host.audioCurrentDevice() == -1) openAudio();
    setUpVoice();
}

void StartMenu::openAudio() {
    FrontEndHost& host = context_.host;
    // Asks for a 3D device first and falls back to a plain one; the second call is made only when
    // the first fails.
    const bool opened = host.audioInit(-1, 44100, AudioDeviceThreeD) || host.audioInit(-1, 44100, 0);
    if (!opened) {
        context_.settings.soundEnabled = 0;
        buttons_[SoundOptionsButton].enabled = false;
        // Told once, though every showing tries the device again.
        if (!withoutSound_) host.tellWithoutSound();
    }
    // Stored after the test above, which needs the result of the previous showing. A successful
    // open clears it, so a later failure would be told again.
    withoutSound_ = !opened;
    // Two failed opens still show the menu, only without sound; with no device there is nothing to describe or
    // to give a font to.
    if (host.audioCurrentDevice() == -1) return;
    audioInitFlags_ = host.audioInitFlags();
    midiSoundFont_ = host.loadMidiFont(context_.programFolder);
}

void StartMenu::setUpVoice() {
    Settings& settings = context_.settings;
    FrontEndHost& host = context_.host;
    if (!host.voiceExists()) {
        // Here 0 means success. A failure also clears voiceEnabled, so the function returns before
        // the voice is used below.
        if (host.createVoice() != 0) {
            settings.voiceEnabled = 0;
            buttons_[VoiceOptionsButton].enabled = false;
        } else {
            const std::int32_t count = host.getVoices();
            // The stored index must lie in 0 to count - 1. With 3 voices, index 3 fails because 3
            // < 4, and falls back to voice 0; with no voices at all, speech is switched off.
            if (count < settings.voiceIndex + 1 || settings.voiceIndex < 0) {
                if (count <= 0) {
                    settings.voiceEnabled = 0;
                    return;
                }
                settings.voiceIndex = 0;
            }
        }
    }
    if (settings.voiceEnabled == 0) return;
    host.selectVoice(settings.voiceIndex);
    host.setVoiceRate(settings.voiceRate);
    host.setVoiceVolume(settings.voiceVolume);
    host.speak(u"Main Menu", 3);
}

FrontEndForm StartMenu::click(int index) {
    if (index < 0 || index >= MenuButtonCount) return FrontEndForm::Menu;
    const MenuButton& button = buttons_[static_cast<size_t>(index)];
    // Hidden and disabled buttons are refused here too, so a caller may pass on any index, for
    // instance from an access key.
    if (!button.shown || !button.enabled) return FrontEndForm::Menu;
    FrontEndHost& host = context_.host;
    switch (index) {
        case StartNewGameButton:
            if (context_.settings.voiceEnabled != 0) {
                // Spoken without its markers, so that the voice is not given the "&" signs.
                host.speak(withoutAccessMarkers(button.caption), 2);
            } else {
                host.releaseVoice();
            }
            unload();
            return FrontEndForm::Game;
        case LoadSavedGameButton:
            unload();
            return FrontEndForm::LoadSavedGame;
        case VideoOptionsButton:
            unload();
            return FrontEndForm::VideoOptions;
        case DetailOptionsButton:
            unload();
            return FrontEndForm::DetailOptions;
        case SoundOptionsButton:
            unload();
            return FrontEndForm::SoundOptions;
        case VoiceOptionsButton:
            unload();
            return FrontEndForm::VoiceOptions;
        case InputOptionsButton:
            // The controls dialog opens over the menu, which stays loaded.
            speakIfOn(u"Input Options", 3);
            return FrontEndForm::InputOptions;
        case WebsiteButton:
            // The address comes from the game's configuration and is checked at the point of use.
            // The default "about:blank" fails the check, so a game without a website opens
            // nothing.
            if (isWebAddress(websiteUrl_)) host.openWebAddress(toUtf8(websiteUrl_));
            speakIfOn(u"Loading website.", 2);
            return FrontEndForm::Menu;
        case QuitButton:
            close();
            return FrontEndForm::Closed;
        default:
            return FrontEndForm::Menu;
    }
}

void StartMenu::close() {
    // Has to precede shutdownFrontEnd, which releases the voice.
    speakIfOn(u"Quit", 2);
    shutdownFrontEnd();
    unload();
}

void StartMenu::shutdownFrontEnd() {
    FrontEndHost& host = context_.host;
    host.releaseVoice();
    // The font is freed while the audio system still exists, and its handle is zeroed so that the
    // old value is not freed again.
    host.midiFontFree(midiSoundFont_);
    midiSoundFont_ = 0;
    host.audioFree();
    host.closeGraphicsSystem();
    host.releaseInputDevices();
    host.closeInputSystem();
    host.stopVideo();
}

void StartMenu::unload() {
    std::error_code ignored;
    // The error_code overload does not throw when the system refuses the removal, and a file that
    // is not there is no error, so leaving the menu goes on either way.
    std::filesystem::remove(context_.programFolder / "MULTI.TMP", ignored);
}

void StartMenu::speakIfOn(std::u16string_view text, std::int32_t flags) {
    if (context_.settings.voiceEnabled != 0) context_.host.speak(text, flags);
}

}  // namespace yeb
