/*
 * Moves settings into the dialogs' controls and back. Each constructor fills the controls, keeps
 * the opening settings in shown_ and has the dialog's name spoken when the voice is on. Each ok
 * stores the controls in the settings first and then passes those with shown_ to the writer, so
 * the assignments must come before the write. A dialog closed without ok leaves the settings
 * alone.
 */
#include "app/frontend/option_dialogs.h"

#include <cmath>

#include "base/text.h"

namespace yeb {

namespace {

void speakName(const FrontEndContext& context, std::u16string_view name) {
    if (context.settings.voiceEnabled != 0) context.host.speak(name, 3);
}

// True is stored as -1, not 1, while the constructors take any nonzero value as true: a stored 1
// opens as true and goes back as -1.
std::int16_t boolean(bool value) {
    return value ? std::int16_t{-1} : std::int16_t{0};
}

}  // namespace

DetailOptions::DetailOptions(const FrontEndContext& context)
    : translucent(context.settings.detailTranslucent != 0),
      shade(context.settings.detailShade != 0),
      specular(context.settings.detailSpecular != 0),
      gamma(context.settings.detailGamma != 0),
      context_(context),
      shown_(context.settings) {
    // Clamped to 1 to 50 before the label can show it: a stored 0 opens at 1, and 80 at 50.
    textInterval.set(context.settings.textInterval);
    speakName(context, u"Deetail Options");
}

std::u16string DetailOptions::intervalLabel() const {
    return u"Text Interval : " + toText(textInterval.position) + u"ms per character";
}

void DetailOptions::ok() {
    Settings& settings = context_.settings;
    settings.detailTranslucent = boolean(translucent);
    settings.detailShade = boolean(shade);
    settings.detailSpecular = boolean(specular);
    settings.detailGamma = boolean(gamma);
    settings.textInterval = textInterval.position;
    writeDetailSettings(settings, shown_);
}

SoundOptions::SoundOptions(const FrontEndContext& context)
    : enabled(context.settings.soundEnabled != 0), context_(context), shown_(context.settings) {
    const float stored = context.settings.soundTempo;
    // lround gives no defined result for a NaN, an infinity or a value too large for its type, so
    // these and anything from 1e6 up in size become 0, which set then raises to 1. A stored 4.6
    // opens at 5.
    tempo.set(std::isfinite(stored) && std::fabs(stored) < 1e6f ? static_cast<int>(std::lround(stored)) : 0);
    volume.set(context.settings.soundVolume);
    // The tempo is 0 until the first OK, which no position of its slider shows: what the dialog shows is the
    // position the slider opened at, which no player can move (the slider is hidden), so an OK never writes it.
    shown_.soundTempo = static_cast<float>(tempo.position);
    speakName(context, u"Sound Options");
}

void SoundOptions::ok() {
    Settings& settings = context_.settings;
    settings.soundEnabled = boolean(enabled);
    // The settings in memory take the rounded, clamped position, so a tempo of 0 becomes 1 there.
    settings.soundTempo = static_cast<float>(tempo.position);
    settings.soundVolume = volume.position;
    writeSoundSettings(settings, shown_);
}

VoiceOptions::VoiceOptions(const FrontEndContext& context)
    : enabled(context.settings.voiceEnabled != 0), context_(context), shown_(context.settings) {
    // Without a voice the count is 0 and the host is not asked for a list, so voices stays empty.
    const std::int32_t count = context.host.voiceExists() ? context.host.getVoices() : 0;
    for (std::int32_t i = 0; i < count; ++i) voices.push_back(context.host.voiceDescription(i));
    const std::int32_t index = context.settings.voiceIndex;
    // An index outside the list falls back to the first voice: 7 with three voices gives 0. With
    // an empty list selected is 0 as well, so it must not be used as an index before voices is
    // checked.
    selected = index >= 0 && index < count ? index : 0;
    rate.set(context.settings.voiceRate);
    volume.set(context.settings.voiceVolume);
    speakName(context, u"Voice Options");
}

void VoiceOptions::ok() {
    Settings& settings = context_.settings;
    settings.voiceEnabled = boolean(enabled);
    // Stores the index as checked at opening or chosen since, so an out-of-range one is replaced
    // on OK.
    settings.voiceIndex = selected;
    settings.voiceRate = rate.position;
    settings.voiceVolume = volume.position;
    writeVoiceSettings(settings, shown_);
}

}  // namespace yeb
