// The SDL input layer: its own key states and device queues from events, key repeats ignored, releases on focus
// loss and unplugging, typed text in the 8-bit code page, the controller defaults and the control names.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/input/key_codes.h"
#include "platform/input/sdl_input.h"

namespace yeb {
namespace {

using A = ActionNumber;

// Fields not set here stay zero, the key symbol among them, so these tests reach a key by its
// scancode alone.
SDL_Event keyEvent(SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = scancode;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// Reading takes the entries out of the queue, so a second call returns only what has changed since
// the first. The limit of 100 is far above what the tests using this helper queue.
std::vector<InputEntry> readAll(InputDevice& device) {
    std::vector<InputEntry> entries;
    device.read(entries, 100);
    return entries;
}

// The fixture outlives the locals of a test body, so SDL is running before an SdlInput is made and
// stops only after it is gone.
struct SdlInputTest : ::testing::Test {
    SdlInputTest() { SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
    ~SdlInputTest() override { SDL_Quit(); }
};

TEST_F(SdlInputTest, KeysFeedTheKeyboardQueueAndTheKeyStates) {
    SdlInput input;
    auto devices = input.enumerateDevices();
    // At least two, not exactly two: a controller plugged into the machine may add a device after
    // the keyboard and mouse.
    ASSERT_GE(devices.size(), 2u);
    InputDevice& keyboard = *devices[0];
    EXPECT_EQ(keyboard.deviceType(), KeyboardDevice);
    EXPECT_EQ(devices[1]->deviceType(), MouseDevice);

    input.handleEvent(keyEvent(SDL_SCANCODE_RETURN, true));
    input.handleEvent(keyEvent(SDL_SCANCODE_RETURN, true, true));  // a repeat is no new press
    input.handleEvent(keyEvent(SDL_SCANCODE_UP, true));
    input.handleEvent(keyEvent(SDL_SCANCODE_W, true));
    EXPECT_EQ(input.keyStates()[KeyReturn], 0x80);
    KeyStates polled{};
    pollKeyboard(&input, polled);
    EXPECT_EQ(polled[0xC8], 0x80);
    // Up and W are both bound to MoveUp, and the queue keeps one entry per key change instead of
    // merging them by action.
    EXPECT_EQ(readAll(keyboard), (std::vector<InputEntry>{{A::Action, 0x80}, {A::MoveUp, 0x80}, {A::MoveUp, 0x80}}));

    input.handleEvent(keyEvent(SDL_SCANCODE_RETURN, false));
    EXPECT_EQ(readAll(keyboard), (std::vector<InputEntry>{{A::Action, 0}}));
    // Without an input the states are cleared, not left as they were: Up was still held in the
    // last poll.
    pollKeyboard(nullptr, polled);
    EXPECT_EQ(polled, KeyStates{});
}

TEST_F(SdlInputTest, AFloodedQueueKeepsOnlyItsNewestChanges) {
    SdlInput input;
    auto devices = input.enumerateDevices();
    input.handleEvent(keyEvent(SDL_SCANCODE_UP, true));  // the oldest change, pushed out by the flood
    // Two changes a turn make twice the limit, plus the Up press before them, so more than half
    // must be dropped.
    for (std::size_t i = 0; i < WaitingInputLimit; ++i) {
        input.handleEvent(keyEvent(SDL_SCANCODE_RETURN, true));
        input.handleEvent(keyEvent(SDL_SCANCODE_RETURN, false));
    }
    std::vector<InputEntry> waiting;
    // Asks for more than the queue may hold, so that the size checked next is the queue's own
    // limit and not that of the request.
    devices[0]->read(waiting, 4 * WaitingInputLimit);
    ASSERT_EQ(waiting.size(), WaitingInputLimit);
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        // The newest change is a release, so the oldest one kept is a press only because
        // WaitingInputLimit is even.
        EXPECT_EQ(waiting[i], (InputEntry{A::Action, i % 2 == 0 ? 0x80 : 0})) << i;
    }
}

TEST_F(SdlInputTest, LosingFocusReleasesEveryHeldKey) {
    SdlInput input;
    auto devices = input.enumerateDevices();
    input.handleEvent(keyEvent(SDL_SCANCODE_LSHIFT, true));
    input.handleEvent(keyEvent(SDL_SCANCODE_LCTRL, true));
    // Empties the queue of the two presses, so that what is read after the focus loss can only be
    // releases.
    readAll(*devices[0]);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.handleEvent(focus);
    auto released = readAll(*devices[0]);
    EXPECT_EQ(released.size(), 2u);
    for (const InputEntry& entry : released) EXPECT_EQ(entry.value, 0);
    EXPECT_EQ(input.keyStates(), KeyStates{});
}

TEST_F(SdlInputTest, TypedTextInTheCodePageAndBackspaceWithRepeats) {
    SdlInput input;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The bytes are UTF-8: C3 A9 is U+00E9, which keeps its value as the single code 0xE9, while
    // C5 82 is U+0142, which the code page lacks and which becomes a question mark.
    std::strcpy(text.text.text, "a\xc3\xa9\xc5\x82");  // a, e acute, l with stroke
    input.handleEvent(text);
    input.handleEvent(keyEvent(SDL_SCANCODE_BACKSPACE, true));
    // Repeats count for typed text, unlike for key states and the device queue: a held backspace
    // goes on deleting, hence two codes of 8.
    input.handleEvent(keyEvent(SDL_SCANCODE_BACKSPACE, true, true));
    EXPECT_EQ(input.takeTypedCodes(), (std::vector<std::int32_t>{'a', 0xE9, '?', 8, 8}));
    EXPECT_TRUE(input.takeTypedCodes().empty());
}

TEST_F(SdlInputTest, KeyNamesComeFromSdlAndJoinAcrossDevices) {
    SdlInput input;
    InputDevices devices = input.enumerateDevices();
    EXPECT_EQ(controlNamesFor(devices, A::Action), "Return");
    EXPECT_EQ(controlNamesFor(devices, A::MoveLeft), "Left or A");
    EXPECT_EQ(controlNamesFor(devices, A::Chat), "Space");
}

TEST_F(SdlInputTest, AVirtualControllerHasTheDefaultsAndReleasesWhenUnplugged) {
    // The fixture starts only video and events, and the virtual controller needs the joystick
    // support that this brings in.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0);
    {
        // The scope ends the input and its devices before the virtual controller under them is
        // detached.
        SdlInput input;
        InputDevices devices = input.enumerateDevices();
        ASSERT_EQ(devices.size(), 3u);
        InputDevice& pad = *devices[2];
        EXPECT_EQ(pad.deviceType(), GameControllerDevice);
        // The controller's name comes before the keyboard's, although the keyboard is first in the
        // list of devices.
        EXPECT_EQ(controlNamesFor(devices, A::Action), "Button A or Return");
        EXPECT_EQ(acquireInputDevices(devices, 6), 1.0f);

        // Controller events name their device by instance id, which is not the index that
        // attaching returned.
        const SDL_JoystickID which = SDL_JoystickGetDeviceInstanceID(index);
        const auto button = [&](SDL_GameControllerButton b, bool down) {
            SDL_Event event{};
            event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            event.cbutton.which = which;
            event.cbutton.button = static_cast<std::uint8_t>(b);
            input.handleEvent(event);
        };
        const auto axis = [&](SDL_GameControllerAxis a, std::int16_t value) {
            SDL_Event event{};
            event.type = SDL_CONTROLLERAXISMOTION;
            event.caxis.which = which;
            event.caxis.axis = static_cast<std::uint8_t>(a);
            event.caxis.value = value;
            input.handleEvent(event);
        };
        button(SDL_CONTROLLER_BUTTON_A, true);
        button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
        button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
        axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
        // Move is a direction in hundredths of a degree, clockwise from up: up alone is 0, and
        // adding right makes 4500. The stick's full upward push of -32767 is scaled to -100, and
        // the trigger, though an axis, is reported as a pressed button.
        EXPECT_EQ(readAll(pad),
                  (std::vector<InputEntry>{
                      {A::Action, 0x80}, {A::Move, 0}, {A::Move, 4500}, {A::MoveVertical, -100}, {A::UseItem, 0x80}}));

        SDL_Event removed{};
        removed.type = SDL_CONTROLLERDEVICEREMOVED;
        removed.cdevice.which = which;
        input.handleEvent(removed);
        // The held controls are let go one at a time: with up released, right alone remains and
        // gives 9000, then releasing right leaves no direction, which is -1. Button, stick and
        // trigger go back to 0.
        EXPECT_EQ(readAll(pad),
                  (std::vector<InputEntry>{
                      {A::Action, 0}, {A::Move, 9000}, {A::Move, -1}, {A::MoveVertical, 0}, {A::UseItem, 0}}));
        // The device object outlives the unplugging and can still be asked, but it can no longer
        // be acquired.
        EXPECT_EQ(pad.acquire(6), AcquireResult::Other);
    }
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
}  // namespace yeb
