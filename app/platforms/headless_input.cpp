/*
 * Turns the script's entries for one pass into SDL events for the game's window, and sets the
 * stepped clock one pass ahead. The constructor sets the step of pass 0; each pushPass then
 * prepares the step of the pass after its own and queues its own events in script order. The
 * script, window and clock are held by reference and must outlive the object.
 */
#include "app/platforms/headless_input.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace yeb {
namespace {

void pushWindowEvent(Window& window, std::uint8_t what, std::int32_t data1 = 0, std::int32_t data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window.sdl());
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    SDL_PushEvent(&event);
}

void pushKey(Window& window, int scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(window.sdl());
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    // The key code is looked up from the scancode, so a handler reading either field sees the same
    // key.
    event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    SDL_PushEvent(&event);
}

// Text goes in pieces that fit the event, never splitting a character.
void pushText(Window& window, const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(window.sdl());
        // One byte is kept back for the terminating zero, which the zeroed event already holds.
        std::size_t length = std::min(text.size() - at, sizeof event.text.text - 1);
        // Backs up while the first byte left out is a UTF-8 continuation byte (binary 10xxxxxx).
        // With room for 31 bytes, 30 letters followed by a two-byte character would be cut inside
        // it, so 30 bytes go now and 2 in the next event.
        while (at + length < text.size() && length > 0 &&
               (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
            --length;
        }
        // Reached only when malformed text has no character start to cut at; the rest is dropped,
        // as a zero length would loop forever.
        if (length == 0) break;
        std::memcpy(event.text.text, text.data() + at, length);
        SDL_PushEvent(&event);
        at += length;
    }
}

}  // namespace

HeadlessInput::HeadlessInput(const InputScript& script, Window& window, SteppedClock& clock, std::uint32_t defaultStep)
    : script_(script), window_(window), clock_(clock), defaultStep_(defaultStep) {
    std::uint32_t step = defaultStep_;
    // stepOf leaves the default in place when pass 0 has no step line.
    script_.stepOf(0, step);
    clock_.setStep(step);
    if (script_.usesPad) {
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        // A negative result means no controller was attached; pushPass then skips the pad entries.
        padIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
    }
}

HeadlessInput::~HeadlessInput() {
    if (padIndex_ >= 0) {
        SDL_JoystickDetachVirtual(padIndex_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void HeadlessInput::pushPass(std::uint32_t pass) {
    std::uint32_t step = defaultStep_;
    // A step line for pass 5 is applied here during pass 4. This comes before the early return
    // below, because a pass without entries must still put the clock back to the default step.
    script_.stepOf(pass + 1, step);
    clock_.setStep(step);
    const auto found = script_.byPass.find(pass);
    if (found == script_.byPass.end()) return;
    using Kind = ScriptedInput::Kind;
    for (const ScriptedInput& input : found->second) {
        switch (input.kind) {
            case Kind::Key:
                pushKey(window_, input.code, input.value != 0);
                break;
            case Kind::Text:
                pushText(window_, input.text);
                break;
            case Kind::Pad: {
                if (padIndex_ < 0) break;
                SDL_Event event{};
                // Controller events name a device by its instance ID, not by the device index that
                // attaching returned.
                const SDL_JoystickID which = SDL_JoystickGetDeviceInstanceID(padIndex_);
                if (input.padAxis) {
                    event.type = SDL_CONTROLLERAXISMOTION;
                    event.caxis.which = which;
                    event.caxis.axis = static_cast<std::uint8_t>(input.code);
                    // The cast loses nothing: readPad has refused axis values outside -32768 to
                    // 32767.
                    event.caxis.value = static_cast<std::int16_t>(input.value);
                } else {
                    event.type = input.value != 0 ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
                    event.cbutton.which = which;
                    event.cbutton.button = static_cast<std::uint8_t>(input.code);
                    event.cbutton.state = input.value != 0 ? SDL_PRESSED : SDL_RELEASED;
                }
                SDL_PushEvent(&event);
                break;
            }
            case Kind::Focus:
                pushWindowEvent(window_, input.value != 0 ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
                break;
            case Kind::Minimise:
                pushWindowEvent(window_, SDL_WINDOWEVENT_MINIMIZED);
                break;
            case Kind::Restore:
                pushWindowEvent(window_, SDL_WINDOWEVENT_RESTORED);
                break;
            case Kind::Resize:
                SDL_SetWindowSize(window_.sdl(), input.value, input.height);
                // The frame host takes its client size from this event's two data fields, so they
                // must carry the same width and height as the call above.
                pushWindowEvent(window_, SDL_WINDOWEVENT_SIZE_CHANGED, input.value, input.height);
                break;
            case Kind::Close:
                pushWindowEvent(window_, SDL_WINDOWEVENT_CLOSE);
                break;
            case Kind::Step:
                break;  // taken when the pass before it ended
        }
    }
}

}  // namespace yeb
