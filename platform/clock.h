#pragma once
// The one source of time of the program. Nothing else reads time: the frame loop measures each pass with it
// and hands the frame time down. SdlClock runs on the system's millisecond counter; SteppedClock moves only when
// the loop sleeps, by a step the caller sets, so a headless run measures the same frames every time.
#include <cstdint>

namespace yeb {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps after 2^32 ms.
    virtual std::uint32_t tickCount() = 0;
    virtual void sleep(std::uint32_t ms) = 0;
    // Gives up the rest of the time slice.
    virtual void yield() = 0;
};

// The time of day on the system's clock in milliseconds, wrapped to 32 bits: the seed of the program's random
// source, taken once as a player's run starts. Nothing of the game reads it.
std::uint32_t wallClockSeed();

class SdlClock final : public Clock {
  public:
    std::uint32_t tickCount() override;
    void sleep(std::uint32_t ms) override;
    void yield() override;
};

// Time moves only in sleep, by the step in force whatever the sleep asked for, so each loop pass (one sleep)
// measures exactly its step; a step of 0 gives passes of no time. Never goes back.
class SteppedClock final : public Clock {
  public:
    explicit SteppedClock(std::uint32_t start = 0, std::uint32_t step = DefaultStep) : now_(start), step_(step) {}
    static constexpr std::uint32_t DefaultStep = 16;

    std::uint32_t tickCount() override { return now_; }
    void sleep(std::uint32_t) override { now_ += step_; }
    void yield() override {}

    void setStep(std::uint32_t step) { step_ = step; }
    std::uint32_t step() const { return step_; }

  private:
    std::uint32_t now_;
    std::uint32_t step_;
};

}  // namespace yeb
