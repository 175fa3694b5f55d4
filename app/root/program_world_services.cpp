#include "app/root/program_world_services.h"

#include "app/shell/view_camera.h"
#include "render/objects/weather.h"
#include "render/text/glyph_layout.h"
#include "render/text/message_log_view.h"
#include "script/run_budget.h"

namespace yeb {

void ProgramWorldServices::reachLaterParts(ScriptEngine& scripts, ShellServices& shell) {
    scripts_ = &scripts;
    shell_ = &shell;
}

Variant ProgramWorldServices::runScript(const ScriptRun& run) {
    return scripts_->runScript(run);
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
    yeb::recalcView(parts_.state, parts_.view, *shell_, fillWindowContents, playMapMusic);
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

// The line stays on the log until it has aged out: a script that posts line after line is charged each.
void ProgramWorldServices::postMessage(std::u16string_view text) {
    yeb::postMessage(parts_.state.messageLog, parts_.data, parts_.view, text);
    parts_.state.workDone += AppendUnits;
}

void ProgramWorldServices::logError(std::u16string_view text) {
    parts_.errorLog.write(text, ErrorShown::OnScreen);
}

// A script that changes a map's clouds or rain spreads them anew from the shared sequence, and its run is
// charged for every particle placed.
void ProgramWorldServices::placeWeather(std::int32_t map) {
    GameState& state = parts_.state;
    const std::int32_t placed =
        yeb::placeWeather(state.maps[map], parts_.data.dynamicObjectTypes, [this] { return parts_.random.draw(); });
    state.workDone += placed * ParticleUnits;
}

}  // namespace yeb
