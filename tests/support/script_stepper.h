#pragma once
// What the world update does with scripts each frame, for tests and benchmarks: resumes the waiting scripts
// whose conditions are met and advances the running interpolations.
#include <cstdint>
#include <functional>

#include "members/script_engine.h"

namespace yeb::test {

// The state of the input and the screen that wait conditions test.
struct WaitInputs {
    bool action = false;
    bool cancel = false;
    bool direction = false;
    bool screenOpen = false;
    bool panRunning = false;
    // Whether the character (map, index) has finished moving; none: every character has.
    std::function<bool(std::int32_t map, std::int32_t character)> characterIdle;
};

// Waits from the last record to the first, then (for a frame time above 0) interpolations likewise.
void stepScripts(ScriptEngine& engine, std::int32_t frameMs, const WaitInputs& inputs = {});

}  // namespace yeb::test
