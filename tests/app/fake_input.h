/*
 * Stands in for a real input device with plain public fields that a test sets before the code
 * under test calls in. Reading uses up the queue, while the names and assignments can be asked for
 * repeatedly. The flags of the latest acquisition are kept for the test to check.
 */
#pragma once
// An input device for tests: answers acquisition as told and hands over the entries queued in it.
#include <deque>
#include <memory>

#include "platform/input/input_device.h"

namespace yeb::test {

class FakeInputDevice final : public InputDevice {
  public:
    explicit FakeInputDevice(std::int32_t type = 20, AcquireResult answer = AcquireResult::Ok)
        : type(type), answer(answer) {}

    std::int32_t deviceType() const override { return type; }
    AcquireResult acquire(std::uint32_t flags) override {
        acquiredWith = flags;
        return answer;
    }
    void unacquire() override {}
    // Appends to out without clearing it. With three entries queued and a max of 2, two are handed
    // over and one waits for the next call; an empty queue still counts as success.
    bool read(std::vector<InputEntry>& out, std::size_t max) override {
        if (!readable) return false;
        for (std::size_t n = 0; n < max && !queued.empty(); ++n) {
            out.push_back(queued.front());
            queued.pop_front();
        }
        return true;
    }
    std::vector<ControlName> controls() const override { return names; }
    std::uint32_t assignedControl(std::int32_t slot) const override {
        // The first pair for a slot wins, and a slot without one gives 0.
        for (const auto& [s, control] : assignments) {
            if (s == slot) return control;
        }
        return 0;
    }

    std::int32_t type;
    AcquireResult answer;
    std::uint32_t acquiredWith = 0;
    // When false, read fails and leaves the queue untouched.
    bool readable = true;
    std::deque<InputEntry> queued;
    std::vector<ControlName> names;
    std::vector<std::pair<std::int32_t, std::uint32_t>> assignments;
};

}  // namespace yeb::test
