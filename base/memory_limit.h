#pragma once
// How much memory the running process can have at the most, so that a reader can refuse a file whose
// contents could never fit before it starts allocating, instead of being killed by the system half-way; and how
// the process keeps what it frees.
#include <cstdint>

namespace yeb {

// The smaller of the machine's physical memory and the process's address-space limit, in bytes.
std::uint64_t processMemoryLimit();

// Keeps the memory a load frees in the process's heap, so that the next load (a saved game, a map, a game's
// scripts) builds its records from it. Without it the allocator hands large blocks out as fresh mappings and
// gives the top of the heap back after every load, and each load pays the system's first touch of every page
// again, which on a virtual machine swings a hundredfold from one minute to the next. Called once, first thing.
void keepFreedMemoryInHeap();

}  // namespace yeb
