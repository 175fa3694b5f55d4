#include "platform/sdl_message_boxes.h"

#include <SDL2/SDL.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include "base/text.h"
#include "platform/termination.h"

namespace yeb {

namespace {

Uint32 flagsOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error:
            return SDL_MESSAGEBOX_ERROR;
        case MessageIcon::Warning:
            return SDL_MESSAGEBOX_WARNING;
        default:
            return SDL_MESSAGEBOX_INFORMATION;
    }
}

struct Shown {
    int status = 0;
    int pressed = -1;
};

Shown showOnThisThread(const SDL_MessageBoxData& data) {
    Shown shown;
    shown.status = SDL_ShowMessageBox(&data, &shown.pressed);
    return shown;
}

// SDL shows a box in a process of its own, started by the thread that asks for the box. That process keeps
// the program's signal handlers, which only take a note, so it is ended with SIGKILL; SDL then returns.
void closeBoxesOf(pid_t thread) {
    if (thread == 0) return;
    std::ifstream children("/proc/self/task/" + std::to_string(thread) + "/children");
    for (pid_t child = 0; children >> child;) kill(child, SIGKILL);
}

// A box waits for its click inside SDL, where a signal that ends the program is only noted. So the box waits
// on a thread of its own while this one watches the note, and closes the box once a signal has come.
Shown showWatchingSignals(const SDL_MessageBoxData& data) {
    std::atomic<pid_t> boxThread{0};
    std::future<Shown> box;
    try {
        // The box's thread reads only the box's description, which outlives it, and writes only its own id.
        box = std::async(std::launch::async, [&data, &boxThread] {
            boxThread = gettid();
            return showOnThisThread(data);
        });
    } catch (const std::system_error&) {
        return showOnThisThread(data);  // no thread to spare: the box is shown unwatched, only a click ends it
    }
    constexpr std::chrono::milliseconds SignalCheck(50);
    while (box.wait_for(SignalCheck) != std::future_status::ready) {
        if (terminationSignal() != 0) closeBoxesOf(boxThread);
    }
    return box.get();
}

// SDL's box takes the width of its longest line and never wraps one: its lines are broken to fit the screen,
// taking each character as wide as the widest glyph of the box's font, beside the box's margins and icon.
constexpr int BoxGlyphWidth = 10, BoxSurround = 120, AssumedScreenWidth = 640;

std::size_t screenColumns() {
    SDL_DisplayMode mode{};
    const int width = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 ? mode.w : AssumedScreenWidth;
    return static_cast<std::size_t>(std::max(width - BoxSurround, BoxGlyphWidth) / BoxGlyphWidth);
}

}  // namespace

MessageAnswer SdlMessageBoxes::show(const MessageBoxRequest& request) {
    // The program is ending: no box opens to hold it up.
    if (terminationSignal() != 0) return closedAnswer(request.buttons);
    const std::vector<MessageChoice> choices = messageChoices(request.buttons);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < choices.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (choices[i].answer == MessageAnswer::Cancel || choices[i].answer == MessageAnswer::No)
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back({flags, static_cast<int>(i), choices[i].caption});
    }
    const std::string title = toUtf8(request.caption);
    const std::string text = toUtf8(wrapBoxText(request.text, screenColumns()));
    const SDL_MessageBoxData data{
        flagsOf(request.icon), parent_, title.c_str(), text.c_str(), static_cast<int>(buttons.size()),
        buttons.data(),        nullptr};
    const Shown shown = showWatchingSignals(data);
    if (terminationSignal() != 0) return closedAnswer(request.buttons);
    if (shown.status != 0) return fallback_.show(request);
    if (shown.pressed < 0 || static_cast<size_t>(shown.pressed) >= choices.size()) return closedAnswer(request.buttons);
    return choices[static_cast<size_t>(shown.pressed)].answer;
}

}  // namespace yeb
