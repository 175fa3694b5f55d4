#pragma once
// The environment of a run without a screen (the headless runner, the tests, the fuzzer, the benchmarks): offscreen
// video, no sound card, controllers read without a focused window, and the software rasterizer drawing on the
// calling thread. Set before SDL or the driver starts; the driver reads it once per process.
//
// The rasterizer keeps no threads of its own because the software driver's threads corrupt the heap: a draw made
// after a fence it signalled was waited on can meet a thread still finishing that fence's scene. Nothing of ours
// runs on those threads, so no lock of ours can keep them apart; on one thread the race cannot happen.
namespace yeb {

void useHeadlessEnvironment();

}  // namespace yeb
