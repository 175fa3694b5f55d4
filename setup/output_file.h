#pragma once
// Writing one payload entry into the temporary folder.
#include <filesystem>

#include "setup/own_file.h"
#include "setup/payload.h"

namespace yeb::setup {

// Copies the entry's bytes to `target` through a fresh temporary name in the same folder, then renames it
// over `target`: a failure leaves no half-written file under the final name, and an existing link at
// `target` is replaced, never followed. The installer gets its execute bit. False on any failure.
bool writeEntry(const OwnFile& file, const PayloadEntry& entry, const std::filesystem::path& target, bool executable);

}  // namespace yeb::setup
