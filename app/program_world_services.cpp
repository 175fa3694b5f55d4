#include "app/program_world_services.h"

#include "app/view_camera.h"
#include "base/error.h"
#include "data/game/error_log.h"
#include "render/objects/weather.h"
#include "render/text/glyph_layout.h"
#include "render/text/message_log_view.h"

namespace yeb {

Variant ProgramWorldServices::runScript(const ScriptRun& run) {
    return parts_.scripts.runScript(run);
}

float ProgramWorldServices::random() {
    return parts_.random.draw();
}

void ProgramWorldServices::speak(std::u16string_view text, std::int32_t flags) {
    speakGameText(parts_.sound, text, flags);
}

bool ProgramWorldServices::voiceEnabled() {
    return gameVoiceOn(parts_.sound);
}

void ProgramWorldServices::updateCameraTarget() {
    yeb::updateCameraTarget(parts_.state, parts_.view);
}

void ProgramWorldServices::recalcView(bool fillWindowContents, bool playMapMusic) {
    yeb::recalcView(parts_.state, parts_.view, parts_.shell, fillWindowContents, playMapMusic);
}

void ProgramWorldServices::playChannel(std::int32_t channel) {
    playGameChannel(parts_.sound, channel);
}

// The player's switch covers every sound of the game, the items' too.
void ProgramWorldServices::playSound(std::int32_t soundIndex) {
    playGameSample(parts_.sound, soundIndex);
}

LaidOutText ProgramWorldServices::layoutText(std::int32_t font, std::u16string_view text, std::int32_t wrapWidth) {
    return layoutInFonts(parts_.data.glyphTables, font, text, wrapWidth);
}

void ProgramWorldServices::postMessage(std::u16string_view text) {
    yeb::postMessage(parts_.state.messageLog, parts_.data.glyphTables, parts_.view.screenWidth, text);
}

void ProgramWorldServices::logError(std::u16string_view text) {
    try {
        yeb::logError(ErrorLog{parts_.programFolder, [this](std::u16string_view line) { postMessage(line); }}, text);
    } catch (const Error&) {
        // A log that cannot be written must not end the game it reports on; the screen still shows the line.
        postMessage(text);
    }
}

// A script that changes a map's clouds or rain spreads them anew from the shared sequence.
void ProgramWorldServices::placeWeather(std::int32_t map) {
    yeb::placeWeather(parts_.state.maps[map], parts_.data.dynamicObjectTypes, [this] { return parts_.random.draw(); });
}

}  // namespace yeb
