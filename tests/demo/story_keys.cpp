/*
 * Builds timed input scripts for demo runs. Each call on a key sequence adds events at passes
 * counted from that sequence's own start and moves its length on, so chained calls play in order.
 * A story then lays sequences end to end, shifting each by where the last one ended.
 */
#include "story_keys.h"

#include <cmath>

namespace yeb::test {

StoryKeys& StoryKeys::hold(const std::string& key, std::int64_t passes) {
    events_.push_back({length_, "key " + key + " down"});
    events_.push_back({length_ + passes, "key " + key + " up"});
    // The extra pass keeps the next event off the release: held at 20 for 10 passes, the key rises
    // at 30 and the next event falls at 31.
    length_ += passes + 1;
    return *this;
}

StoryKeys& StoryKeys::walk(const std::string& key, float pixels) {
    // Rounding up keeps the walk from falling short: at 2 pixels a pass, 41 pixels take 21 passes.
    return hold(key, static_cast<std::int64_t>(std::ceil(pixels / (speed_ * static_cast<float>(stepMs_)))));
}

StoryKeys& StoryKeys::leap(const std::string& key, std::int64_t passes, std::int64_t jumpAt) {
    events_.push_back({length_, "key " + key + " down"});
    events_.push_back({length_ + jumpAt, "key Left Shift down"});
    // Events are never sorted, so jumpAt + 4 must not exceed passes.
    events_.push_back({length_ + jumpAt + 4, "key Left Shift up"});
    events_.push_back({length_ + passes, "key " + key + " up"});
    length_ += passes + 1;
    return *this;
}

StoryKeys& StoryKeys::press(const std::string& key, int times, std::int64_t down, std::int64_t up) {
    for (int i = 0; i < times; ++i) {
        events_.push_back({length_, "key " + key + " down"});
        events_.push_back({length_ + down, "key " + key + " up"});
        length_ += down + up;
    }
    return *this;
}

StoryKeys& StoryKeys::type(const std::string& text) {
    events_.push_back({length_, "text " + text});
    ++length_;
    return *this;
}

StoryKeys& StoryKeys::wait(std::int64_t passes) {
    length_ += passes;
    return *this;
}

StoryKeys& StoryKeys::resize(int width, int height) {
    events_.push_back({length_, "resize " + std::to_string(width) + ' ' + std::to_string(height)});
    ++length_;
    return *this;
}

StoryKeys& StoryKeys::saveInFirstSlot() {
    return press("Up", 3).wait(30).press("Return").wait(20).press("Return").wait(20).press("Return").wait(20);
}

StoryKeys& StoryKeys::loadFirstSlot() {
    return press("Up", 2).wait(30).press("Return").wait(20).press("Return").wait(20);
}

std::string StoryKeys::scriptFrom(std::int64_t start) const {
    std::string script;
    for (const Event& e : events_) script += std::to_string(start + e.pass) + ' ' + e.what + '\n';
    return script;
}

void Story::add(const StoryKeys& step) {
    // Pass 1 is the first; later steps start on the pass the previous one ended at.
    const std::int64_t start = ends.empty() ? 1 : ends.back();
    script += step.scriptFrom(start);
    ends.push_back(start + step.length());
}

}  // namespace yeb::test
