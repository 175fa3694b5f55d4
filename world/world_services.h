#pragma once
// What world operations need from the layers above them: event scripts, the random source, speech, the
// camera and view, sound, text layout, the message log and the error log. The program implements it once
// (app/root/program_world_services.h); each test implements it with a fake that decides every answer. Nothing is
// optional: a world that raises an event, draws a number or posts a notice always reaches the layer above.
#include <cstdint>
#include <string_view>

#include "base/variant.h"
#include "game/map.h"
#include "script/runtime_records.h"

namespace yeb {

// Speech flags: speak asynchronously, cutting off what the voice was still saying.
inline constexpr std::int32_t SpeakInterrupting = 3;

class WorldServices {
  public:
    // Runs the script within the call, from line 0, and gives its RETURN value (empty when it returned nothing).
    virtual Variant runScript(const ScriptRun& run) = 0;
    virtual float random() = 0;  // the program's one source: [0, 1)
    virtual void speak(std::u16string_view text, std::int32_t flags) = 0;
    virtual bool voiceEnabled() = 0;
    virtual void updateCameraTarget() = 0;
    virtual void recalcView(bool fillWindowContents, bool playMapMusic) = 0;
    virtual void playChannel(std::int32_t channel) = 0;
    virtual void playSound(std::int32_t soundIndex) = 0;  // SoundResources; a sound not loaded stays silent
    virtual LaidOutText layoutText(std::int32_t font, std::u16string_view text, std::int32_t wrapWidth) = 0;
    virtual void postMessage(std::u16string_view text) = 0;  // a line in the message log
    virtual void logError(std::u16string_view text) = 0;     // a line in the error log and on the screen
    // Adds or drops the map's cloud and rain particles to match its densities; each particle placed adds
    // ParticleUnits to the game state's workDone.
    virtual void placeWeather(std::int32_t map) = 0;

  protected:
    ~WorldServices() = default;
};

// For code that reads the world but never changes it (the drawing, tools): raising an event or a notice
// through it is a fault of the caller, so every method that would reach the game raises.
class ReadOnlyWorld final : public WorldServices {
  public:
    Variant runScript(const ScriptRun& run) override;
    float random() override;
    void speak(std::u16string_view text, std::int32_t flags) override;
    bool voiceEnabled() override { return false; }
    void updateCameraTarget() override;
    void recalcView(bool fillWindowContents, bool playMapMusic) override;
    void playChannel(std::int32_t channel) override;
    void playSound(std::int32_t soundIndex) override;
    LaidOutText layoutText(std::int32_t font, std::u16string_view text, std::int32_t wrapWidth) override;
    void postMessage(std::u16string_view text) override;
    void logError(std::u16string_view text) override;
    void placeWeather(std::int32_t map) override;
};

// One for the whole program: it holds nothing.
ReadOnlyWorld& readOnlyWorld();

}  // namespace yeb
