#pragma once
// The Detail, Sound and Voice Options dialogs: each copies its fields of the settings into its controls when it
// opens and, on OK, back into the settings and the keys the player changed (and those SETTINGS.INI holds in a value
// the menu refuses) into SETTINGS.INI. Slider positions are kept within their ranges, so a stored value outside one
// opens clamped and OK stores the clamped position.
#include <cstdint>
#include <string>
#include <vector>

#include "app/frontend/start_menu.h"

namespace yeb {

struct Slider {
    int minimum = 0, maximum = 0, position = 0;
    void set(int value) { position = value < minimum ? minimum : value > maximum ? maximum : value; }
};

class DetailOptions {
  public:
    explicit DetailOptions(const FrontEndContext& context);
    void ok();
    // "Text Interval : 15ms per character" for the slider's position.
    std::u16string intervalLabel() const;

    bool translucent, shade, specular, gamma;
    Slider textInterval{1, 50, 0};

  private:
    FrontEndContext context_;
    const Settings shown_;  // as the dialog opened: of what the file reads well, OK writes only what the player changed
};

class SoundOptions {
  public:
    explicit SoundOptions(const FrontEndContext& context);
    void ok();

    bool enabled;
    Slider tempo{1, 11, 0};  // hidden
    Slider volume{0, 100, 0};

  private:
    FrontEndContext context_;
    Settings shown_;  // as the dialog opened: of what the file reads well, OK writes only what the player changed
};

class VoiceOptions {
  public:
    explicit VoiceOptions(const FrontEndContext& context);
    void ok();

    bool enabled;
    std::vector<std::u16string> voices;
    int selected = 0;
    Slider rate{-10, 10, 0};
    Slider volume{0, 100, 0};

  private:
    FrontEndContext context_;
    const Settings shown_;  // as the dialog opened: of what the file reads well, OK writes only what the player changed
};

}  // namespace yeb
