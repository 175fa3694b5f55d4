#pragma once
// Plays an input script into SDL: before each loop pass's event pump, that pass's lines become the events a
// player would have caused, and the stepped clock takes the step of the coming pass.
#include <cstdint>

#include "app/platforms/input_script.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace yeb {

class HeadlessInput {
  public:
    // Attaches a virtual game controller when the script uses one, so it is there when devices are mapped.
    HeadlessInput(const InputScript& script, Window& window, SteppedClock& clock, std::uint32_t defaultStep);
    ~HeadlessInput();
    HeadlessInput(const HeadlessInput&) = delete;
    HeadlessInput& operator=(const HeadlessInput&) = delete;

    void pushPass(std::uint32_t pass);

  private:
    const InputScript& script_;
    Window& window_;
    SteppedClock& clock_;
    std::uint32_t defaultStep_;
    int padIndex_ = -1;
};

}  // namespace yeb
