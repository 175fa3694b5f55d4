#pragma once
// Everything the start menu and its dialogs ask of the rest of the program: the graphics and input objects, the
// audio device and sound font, the speech voice, the web page and the game itself.
// The program binds the real devices; tests stand in recorders that can fail.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics_types.h"

namespace yeb {

// Audio device flag: opened with positional sound.
inline constexpr std::uint32_t AudioDeviceThreeD = 4;

class FrontEndHost {
  public:
    virtual ~FrontEndHost() = default;

    // Each answers 0 or the number of the error that stopped it.
    virtual int startVideo() = 0;
    virtual int openInputSystem() = 0;
    // The input action table filled and the first action map built.
    virtual void buildActionMap() = 0;
    virtual int openGraphicsSystem() = 0;
    virtual void closeGraphicsSystem() = 0;
    virtual void releaseInputDevices() = 0;
    virtual void closeInputSystem() = 0;
    virtual void stopVideo() = 0;

    // The adapters' descriptions, an adapter's display modes, and whether a device type (1 hardware,
    // 2 reference) can be made on it.
    virtual std::vector<std::string> adapters() = 0;
    virtual std::vector<DisplayMode> displayModes(int adapter) = 0;
    virtual bool deviceTypeAvailable(int adapter, int deviceType) = 0;
    // The largest window the desktop holds.
    virtual std::pair<int, int> desktopSize() = 0;

    // 1 while an audio device is open, -1 without one.
    virtual int audioCurrentDevice() = 0;
    virtual bool audioInit(int device, int rate, std::uint32_t flags) = 0;
    virtual std::uint32_t audioInitFlags() = 0;
    // Tells the player outside the menu that no audio device opened and the game plays without sound.
    virtual void tellWithoutSound() = 0;
    // Loads the sound font of the game in folder as every run finds it (the game's own, else the General MIDI
    // one) and makes it the default of every MIDI stream; its handle, or 0.
    virtual std::int32_t loadMidiFont(const std::filesystem::path& folder) = 0;
    virtual void midiFontFree(std::int32_t font) = 0;
    virtual void audioFree() = 0;

    virtual bool voiceExists() = 0;
    virtual std::int32_t createVoice() = 0;
    virtual void releaseVoice() = 0;
    virtual std::int32_t getVoices() = 0;
    virtual std::u16string voiceDescription(std::int32_t index) = 0;
    virtual void selectVoice(std::int32_t index) = 0;
    virtual void setVoiceRate(std::int32_t rate) = 0;
    virtual void setVoiceVolume(std::int32_t volume) = 0;
    // Flags 3 returns at once; 2 returns when the words are spoken.
    virtual void speak(std::u16string_view text, std::int32_t flags) = 0;

    // Plays a game to its window's close: saveFile empty starts a new game, else loads it.
    // Plays a game to its end; false when the program is to end with it instead of showing the menu again.
    virtual bool startGame(const std::filesystem::path& saveFile) = 0;
    // Opens a web address the caller has checked in the player's browser.
    virtual void openWebAddress(const std::string& address) = 0;
};

}  // namespace yeb
