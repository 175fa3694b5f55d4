#pragma once
// How much memory the running process can have at the most, so that a reader can refuse a file whose
// contents could never fit before it starts allocating, instead of being killed by the system half-way.
#include <cstdint>

namespace yeb {

// The smaller of the machine's physical memory and the process's address-space limit, in bytes.
std::uint64_t processMemoryLimit();

}  // namespace yeb
