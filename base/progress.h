#pragma once
// The game's thread's heartbeat: a count it moves wherever it makes progress toward its next look at whether the
// program is to end (each look itself, each loading step, each entry of the game file unpacked). The termination
// watchdog (platform/termination.h) ends a program that was asked to end only once the heartbeat has stood
// still while the game's thread went on working: a thread that is only slow, or starved of the processor, moves
// it sooner or later, a stuck one never does.
//
// So a mark belongs only in work that is bounded, or that looks at the end soon after: never inside a loop that
// can run without end, a frame's world update, or a script's lines between the run budget's looks. A mark there
// would keep a stuck thread alive past every signal.
#include <cstdint>

namespace yeb {

// Moves the heartbeat. Lock-free; meant for the game's thread.
void markProgress();

// The heartbeat's count so far; any thread may read it.
std::uint64_t progressMarks();

}  // namespace yeb
