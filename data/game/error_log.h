#pragma once
// The one sink for faults a game survives: a line in "ERROR.LOG" beside the program, and the same text on the
// screen's message log.
#include <filesystem>
#include <functional>
#include <string_view>

namespace yeb {

// Shows one text on the on-screen message log; "¶" breaks its lines.
using PostMessage = std::function<void(std::u16string_view text)>;

struct ErrorLog {
    std::filesystem::path folder;  // the program folder
    PostMessage postMessage;
};

inline constexpr const char* ErrorLogName = "ERROR.LOG";

// Appends text and CR LF to ERROR.LOG in the 8-bit code page (the file only ever grows), then posts the
// text with every CR LF turned into "¶". A log that cannot be opened or written raises error 75 naming it,
// and nothing is posted.
void logError(const ErrorLog& log, std::u16string_view text);

}  // namespace yeb
