/*
 * Turns the outcome of a file replacement into nothing, a notice or a raised error.
 */
#include "save/file_seam.h"

#include <cstring>
#include <string>

#include "base/error.h"
#include "base/text.h"

namespace yeb {

std::optional<std::u16string> replaceSaveFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                              const FileCalls& calls) {
    const Replacement result = replaceFileAtomically(calls, path, bytes, PartialSaveSuffix);
    if (result.step.empty()) return std::nullopt;
    // Tested before raising: this outcome also carries a failed step, yet the new save already
    // stands under its name, so it must not be reported as an error.
    if (result.unsynced()) return fromUtf8(unsyncedNotice(path, result));
    raise(err::PathFileAccess, u"Cannot save " + fromUtf8(path.string()) + u" (" + fromUtf8(result.step) + u"): " +
                                   fromUtf8(std::strerror(result.error)));
}

}  // namespace yeb
