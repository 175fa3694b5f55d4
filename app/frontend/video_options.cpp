/*
 * Fills the Video Options dialog from the host's adapters and display modes and puts the player's
 * choice back into the shared settings. Loading picks an adapter, which rebuilds the device and
 * mode lists, and then lays the stored choice over the defaults that this leaves. A display mode
 * is kept only as its label, so the same text serves for showing it, for finding the stored mode
 * and for reading the numbers back on OK. Changes to the label's form must therefore be made in
 * the reading code as well.
 */
#include "app/frontend/video_options.h"

#include <algorithm>

#include "base/text.h"

namespace yeb {

namespace {

// The part of text between from and the first of until after it.
std::u16string_view between(std::u16string_view text, size_t from, std::u16string_view until) {
    // Without the end mark, the rest of the text is returned.
    const size_t end = text.find(until, from);
    return text.substr(from, end == std::u16string_view::npos ? std::u16string_view::npos : end - from);
}

}  // namespace

std::u16string formatLabel(std::uint32_t format) {
    // The upper bound is tested on the unsigned value, before the cast could turn a large one
    // negative.
    if (format > 30 || !offeredFormat(static_cast<std::int32_t>(format))) return {};
    const char16_t* bits = format == 20 ? u"24bit" : format <= 22 ? u"32bit" : u"16bit";
    // The parentheses make a string first; two bare literals cannot be added.
    return bits + (u" ID:" + toText(format));
}

std::u16string modeLabel(std::int32_t width, std::int32_t height, std::int32_t refresh, std::uint32_t format) {
    return toText(width) + u"x" + toText(height) + u"x" + toText(refresh) + u"Hz " + formatLabel(format);
}

int sizeBoxValue(std::u16string_view text) {
    // Four digits keep the value at 9999 or less, so the sum below cannot overflow. Signs and
    // spaces give -1, while "0600" gives 600.
    if (text.empty() || text.size() > 4) return -1;
    int value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool VideoOptions::load() {
    FrontEndHost& host = context_.host;
    const Settings& settings = context_.settings;
    for (const std::string& description : host.adapters()) adapters.push_back(fromAnsi(description.substr(0, 512)));
    if (adapters.empty()) {
        context_.boxes.show(
            {u"DirectX 8 : Direct3D 8 wasn't able to detect any display adapters.  You probably "
             u"don't have the latest drivers for your video card.  Could you please try to download "
             u"them.  We do not offer any support on this subject at this time.",
             u"DirectX 8 : Direct3D 8 General Error", MessageIcon::Information});
        return false;
    }
    // A stored adapter that is no longer in the list offers the first one's choices, not empty lists.
    const bool listed = settings.renderAdapter >= 0 && settings.renderAdapter < static_cast<int>(adapters.size());
    // Must come before the stored device and mode are looked up, because it rebuilds both lists
    // and sets both choices to their first entry.
    selectAdapter(listed ? settings.renderAdapter : 0);
    for (size_t i = 0; i < devices.size(); ++i) {
        if (devices[i].value == settings.renderDeviceType) device = static_cast<int>(i);
    }
    // Compared as text, so size, refresh rate and format must all agree. If none matches, the
    // first mode stays chosen.
    const std::u16string stored = modeLabel(settings.screenWidth, settings.screenHeight, settings.screenRefresh,
                                            static_cast<std::uint32_t>(settings.screenFormat));
    const auto found = std::find(modes.begin(), modes.end(), stored);
    if (found != modes.end()) mode = static_cast<int>(found - modes.begin());
    // The size boxes offer the stored size as far as the desktop holds it, so that OK can take it as shown.
    const auto [desktopWidth, desktopHeight] = host.desktopSize();
    // The minimum is applied last and wins over a smaller desktop. On a desktop 1280 wide, a
    // stored 1600 becomes 1280 and a stored 200 becomes 320.
    widthText = toText(std::max(MinimumWindowWidth, std::min(settings.screenWidth, desktopWidth)));
    heightText = toText(std::max(MinimumWindowHeight, std::min(settings.screenHeight, desktopHeight)));
    windowed_ = settings.windowed != 0;
    const GameConfig& config = context_.config;
    // A key the game leaves out reads as -1, which allows the change; 0 forbids it.
    windowCheckEnabled = config.readInt(u"Fullscreen Change", -1) != 0;
    sizeBoxesEnabled = config.readInt(u"Resolution Change", -1) != 0;
    if (settings.voiceEnabled != 0) host.speak(u"Video Options", 3);
    return true;
}

void VideoOptions::selectAdapter(int index) {
    // An index outside the list leaves the present adapter and its lists untouched.
    if (index < 0 || index >= static_cast<int>(adapters.size())) return;
    adapter = index;
    FrontEndHost& host = context_.host;
    devices.clear();
    modes.clear();
    if (host.deviceTypeAvailable(index, 1)) devices.push_back({u"Hardware Accelerated Rendering", 1});
    if (host.deviceTypeAvailable(index, 2)) devices.push_back({u"Software Rendering", 2});
    // -1 stands for no choice, here and for mode below, and okEnabled tests for it.
    device = devices.empty() ? -1 : 0;
    const GameConfig& config = context_.config;
    // A game that forbids changing the resolution gets only the modes of its own configured size,
    // in whatever refresh rates and formats the adapter offers.
    const bool filtered = config.readInt(u"Resolution Change", -1) == 0;
    // Checked as the menu's showing checks it, which has reported a bad value already.
    const ValueReport quiet = [](std::u16string_view) {};
    const auto size = [&](std::u16string_view key, std::int32_t defaultValue, std::int32_t low) {
        return static_cast<std::uint32_t>(readChecked(config, key, defaultValue, {low, MaximumScreenSize}, quiet));
    };
    const std::uint32_t filterWidth = filtered ? size(u"Video Width", 800, MinimumScreenWidth) : 0;
    const std::uint32_t filterHeight = filtered ? size(u"Video Height", 600, MinimumScreenHeight) : 0;
    for (const DisplayMode& each : host.displayModes(index)) {
        if (each.width < 800 || each.width > 1024 || each.height < 600 || each.height > 768) continue;
        if (filtered && (each.width != filterWidth || each.height != filterHeight)) continue;
        if (formatLabel(each.format).empty()) continue;
        // Modes skipped above leave no gap, so a position in this list is not a position in the
        // host's list; only the label tells which mode it is.
        modes.push_back(modeLabel(static_cast<std::int32_t>(each.width), static_cast<std::int32_t>(each.height),
                                  static_cast<std::int32_t>(each.refreshRate), each.format));
    }
    mode = modes.empty() ? -1 : 0;
}

bool VideoOptions::okEnabled() const {
    if (adapter < 0 || device < 0) return false;
    // Full screen needs only a chosen mode; the size boxes are not looked at.
    if (!windowed_) return mode >= 0;
    const int width = sizeBoxValue(widthText);
    const int height = sizeBoxValue(heightText);
    const auto [desktopWidth, desktopHeight] = context_.host.desktopSize();
    // Text that is no number arrives as -1 and fails the minimum, so it needs no test of its own.
    return width >= MinimumWindowWidth && height >= MinimumWindowHeight && width <= desktopWidth &&
           height <= desktopHeight;
}

bool VideoOptions::ok() {
    // Also guards the indexing below: past this point device is not -1, and neither is mode in
    // full screen.
    if (!okEnabled()) return false;
    Settings& settings = context_.settings;
    settings.renderAdapter = adapter;
    settings.renderDeviceType = devices[static_cast<size_t>(device)].value;
    if (windowed_) {
        // The refresh rate and format keep their stored values, as a window does not choose them.
        settings.screenWidth = sizeBoxValue(widthText);
        settings.screenHeight = sizeBoxValue(heightText);
        settings.windowed = -1;
    } else {
        // The label is read back as it was made: width x height x refresh Hz, the format in its last two digits.
        const std::u16string_view label = modes[static_cast<size_t>(mode)];
        // In "1024x768x75Hz 16bit ID:23" the two x stand at 4 and 8, which gives 1024, 768, then
        // 75 up to "Hz", and 23 from the end.
        const size_t first = label.find(u'x');
        const size_t second = label.find(u'x', first + 1);
        settings.screenWidth = sizeBoxValue(label.substr(0, first));
        settings.screenHeight = sizeBoxValue(label.substr(first + 1, second - first - 1));
        settings.screenRefresh = sizeBoxValue(between(label, second + 1, u"Hz"));
        settings.screenFormat = sizeBoxValue(label.substr(label.size() - 2));
        settings.windowed = 0;
    }
    // Called once the settings hold the new choice, with the copy taken when the dialog was
    // constructed to compare against.
    writeVideoSettings(settings, shown_);
    return true;
}

}  // namespace yeb
