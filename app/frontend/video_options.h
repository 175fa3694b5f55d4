#pragma once
// The Video Options dialog: adapter, device type, and a full-screen display mode or a window size. OK stays
// disabled until the choice makes a usable screen.
#include <cstdint>
#include <string>
#include <vector>

#include "app/frontend/start_menu.h"

namespace yeb {

struct DeviceEntry {
    std::u16string text;
    std::int32_t value = 0;
};

// "24bit ID:20" .. "16bit ID:30", or empty for a format that is not offered.
std::u16string formatLabel(std::uint32_t format);
// "1024x768x75Hz 16bit ID:23".
std::u16string modeLabel(std::int32_t width, std::int32_t height, std::int32_t refresh, std::uint32_t format);

// Window sizes the dialog accepts.
inline constexpr int MinimumWindowWidth = 320, MinimumWindowHeight = 240;

class VideoOptions {
  public:
    explicit VideoOptions(const FrontEndContext& context) : context_(context), shown_(context.settings) {}

    // False when no adapter is found (after its box): the dialog closes at once.
    bool load();
    void selectAdapter(int index);
    void setWindowed(bool windowed) { windowed_ = windowed; }
    // Settings, and the [Render] keys the player changed (or the file holds unreadably) into SETTINGS.INI, when
    // okEnabled().
    bool ok();

    bool okEnabled() const;

    std::vector<std::u16string> adapters;
    std::vector<DeviceEntry> devices;
    std::vector<std::u16string> modes;
    int adapter = -1, device = -1, mode = -1;
    std::u16string widthText, heightText;  // at most 4 characters each
    bool windowCheckEnabled = true;
    bool sizeBoxesEnabled = true;

    bool windowed() const { return windowed_; }

  private:
    FrontEndContext context_;
    const Settings shown_;  // as the dialog opened: of what the file reads well, OK writes only what the player changed
    bool windowed_ = false;
};

// The whole number a size box holds, or -1 for any other text.
int sizeBoxValue(std::u16string_view text);

}  // namespace yeb
