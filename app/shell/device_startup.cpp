/*
 * Brings up the input devices and then the graphics device, asking the player what to do when
 * input is incomplete. initDevices repeats the input steps until askAboutInput says to go on or to
 * abort. Only then does it prepare the vertices, place the window, create the device and set the
 * gamma ramp, in that order. It returns false when the player aborts or the device cannot be
 * created.
 */
#include "app/shell/device_startup.h"

#include "render/device/graphics.h"

namespace yeb {
namespace {

enum class InputStart { Go, Retry, Abort };

// Turns the share of devices acquired into the next step: 1.0 or a negative value goes on without
// a box, 0.5 brings up the partial box, and 0 the one for total failure.
InputStart askAboutInput(MessageBoxes& boxes, float fraction) {
    if (fraction == 1.0f || fraction < 0.0f) return InputStart::Go;
    if (fraction > 0.0f) {
        const MessageAnswer answer = boxes.show(
            {u"Only a partial number of input devices were registered. This may happen if Yeb did not have focus "
             u"while starting up.  It is recommended that you 'Retry'.",
             u"DirectInput Error", MessageIcon::Question, MessageButtons::AbortRetryIgnore});
        if (answer == MessageAnswer::Abort) return InputStart::Abort;
        // Ignore ends up as Go: play starts with the devices that did register.
        return answer == MessageAnswer::Retry ? InputStart::Retry : InputStart::Go;
    }
    // With no device at all there is no Ignore button, so every answer but Retry aborts.
    const MessageAnswer answer = boxes.show(
        {u"Failed to register any input devices. This may happen if Yeb did not have focus while starting up. It is "
         u"recommended that you 'Retry'.",
         u"DirectInput Error", MessageIcon::Question, MessageButtons::RetryCancel});
    return answer == MessageAnswer::Retry ? InputStart::Retry : InputStart::Abort;
}

}  // namespace

bool initDevices(DeviceStartup& startup, MessageBoxes& boxes, bool windowed) {
    for (;;) {
        // Inside the loop, so a retry rebuilds the action map as well before acquiring again.
        startup.buildActionMap();
        const float fraction = startup.acquireInputDevices();
        const InputStart next = askAboutInput(boxes, fraction);
        if (next == InputStart::Abort) return false;
        if (next == InputStart::Go) break;
    }
    startup.prepareScreenVertices();
    startup.placeWindow();
    const std::int32_t result = startup.createDevice();
    // Zero is success. A failure here gets no retry: the box only informs, and the caller receives
    // false.
    if (result != 0) {
        const std::u16string advice =
            windowed ? u"You might also try changing the colour depth to 16bit, 24bit or 32bit.  Some cards "
                       u"only support certain colour depths in windowed mode."
                     : u"Please also make sure the resolution is supported by your video card.";
        boxes.show(
            {u"Direct3D 8 Device could not be initialized.  Please make sure you have enough video memory "
             u"for the selected resolution.  " +
                 advice,
             u"Direct3D 8 Device Error", MessageIcon::Error, MessageButtons::Ok});
        return false;
    }
    // Reached only once the device has been created. All three channels get the same pair of
    // values, 256 and 0.
    startup.setGammaRamp(buildGammaRamp(256.0f, 0, 256.0f, 0, 256.0f, 0));
    return true;
}

}  // namespace yeb
