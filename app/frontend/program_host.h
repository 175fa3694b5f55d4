#pragma once
// The front end's host in the program: the graphics objects, SDL's controller subsystem, the mixer with its
// sound font, the espeak-ng voice, the browser, and the game through the caller's MenuGame.
#include <filesystem>
#include <string>

#include "app/frontend/front_end_host.h"
#include "base/message_box.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/midi_font.h"
#include "platform/speech/voice.h"
#include "render/device/graphics.h"

namespace yeb {

// The game the start menu plays, chosen by the caller before the host is made.
class MenuGame {
  public:
    virtual ~MenuGame() = default;
    // Plays a game from saveFile (empty: a new one) on the display host offers; the menu's window is hidden
    // around it. False when the program is to end.
    virtual bool play(const std::filesystem::path& saveFile, FrontEndHost& host) = 0;
};

class ProgramHost final : public FrontEndHost {
  public:
    ProgramHost(audio::AudioSystem& audio, Voice& voice, MenuGame& game);

    int startVideo() override;
    int openInputSystem() override;
    void buildActionMap() override;
    int openGraphicsSystem() override;
    void closeGraphicsSystem() override;
    void releaseInputDevices() override;
    void closeInputSystem() override;
    void stopVideo() override;

    std::vector<std::string> adapters() override;
    std::vector<DisplayMode> displayModes(int adapter) override;
    bool deviceTypeAvailable(int adapter, int deviceType) override;
    std::pair<int, int> desktopSize() override;

    int audioCurrentDevice() override { return audio_.currentDevice(); }
    bool audioInit(int device, int rate, std::uint32_t flags) override { return audio_.init(device, rate, flags); }
    std::uint32_t audioInitFlags() override { return audio_.info().initFlags; }
    // One line on stderr with SDL's reason.
    void tellWithoutSound() override;
    std::int32_t loadMidiFont(const std::filesystem::path& folder) override {
        return audio::loadMidiFont(audio_, folder);
    }
    void midiFontFree(std::int32_t font) override { audio_.midiFontFree(font); }
    void audioFree() override { audio_.free(); }

    bool voiceExists() override { return voice_.exists(); }
    std::int32_t createVoice() override { return voice_.createVoice(); }
    void releaseVoice() override { voice_.releaseVoice(); }
    std::int32_t getVoices() override { return voice_.getVoices({}, {}); }
    std::u16string voiceDescription(std::int32_t index) override;
    void selectVoice(std::int32_t index) override;
    void setVoiceRate(std::int32_t rate) override { voice_.setVoiceRate(rate); }
    void setVoiceVolume(std::int32_t volume) override { voice_.setVoiceVolume(volume); }
    void speak(std::u16string_view text, std::int32_t flags) override;

    bool startGame(const std::filesystem::path& saveFile) override { return game_.play(saveFile, *this); }
    void openWebAddress(const std::string& address) override;

  private:
    audio::AudioSystem& audio_;
    Voice& voice_;
    MenuGame& game_;
    Graphics graphics_;
    bool controllers_ = false;
};

}  // namespace yeb
