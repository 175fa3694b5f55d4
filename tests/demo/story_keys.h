#pragma once
// The player's side of one step of a scripted story: keys held, pressed and typed at passes counted from the
// step's start, so that a change to one step moves only the steps after it, by the length it gained or lost.
#include <cstdint>
#include <string>
#include <vector>

namespace yeb::test {

class StoryKeys {
  public:
    // Walks go at speed pixels a millisecond, stepMs a pass.
    StoryKeys(float speed, std::uint32_t stepMs) : speed_(speed), stepMs_(stepMs) {}

    // A key (an SDL scancode name) down for passes, then up; the next event comes a pass after the release.
    StoryKeys& hold(const std::string& key, std::int64_t passes);
    // The key held for as many passes as the walker needs to cover pixels, rounded up: a walk stopped by a
    // wall or a character simply stands for the rest.
    StoryKeys& walk(const std::string& key, float pixels);
    // The key held for passes with a jump (Left Shift, four passes) at jumpAt: a leap over what a walk cannot pass.
    StoryKeys& leap(const std::string& key, std::int64_t passes, std::int64_t jumpAt);
    // Presses of a key, each down for down passes and followed by up passes with the key released.
    StoryKeys& press(const std::string& key, int times = 1, std::int64_t down = 2, std::int64_t up = 2);
    // Typed text, given a pass of its own.
    StoryKeys& type(const std::string& text);
    StoryKeys& wait(std::int64_t passes);
    // The window's client size changed to width x height, given a pass of its own.
    StoryKeys& resize(int width, int height);
    // From the open main menu: Save Game (three entries up from the first: the menu's list runs round), the
    // first slot and the name it offers; the outcome shows.
    StoryKeys& saveInFirstSlot();
    // From the open main menu: Load Game (two entries up from the first) and the first slot; the outcome shows.
    StoryKeys& loadFirstSlot();

    std::int64_t length() const { return length_; }
    // The input script's lines with every pass moved on by start.
    std::string scriptFrom(std::int64_t start) const;

  private:
    struct Event {
        std::int64_t pass;
        std::string what;
    };
    float speed_;
    std::uint32_t stepMs_;
    std::vector<Event> events_;
    std::int64_t length_ = 0;
};

// The demo party's keys: its characters walk 0.12 pixels a millisecond, the headless clock steps 16 ms a pass.
inline StoryKeys partyKeys() {
    return StoryKeys(0.12f, 16);
}

// Steps laid end to end from the first pass: the input script of them all and the pass at which each ends.
struct Story {
    std::string script;
    std::vector<std::int64_t> ends;

    void add(const StoryKeys& step);
};

}  // namespace yeb::test
