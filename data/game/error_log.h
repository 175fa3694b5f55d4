#pragma once
// The one sink for faults a game survives: a line in "ERROR.LOG" beside the program, and the same text on the
// screen's message log.
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace yeb {

// Shows one text on the on-screen message log; "¶" breaks its lines.
using PostMessage = std::function<void(std::u16string_view text)>;

// The files a game writes without being asked (its error log) may sit in a folder the player cannot write.
// Each such file that fails is told once for the run, naming it and the system's reason, and then passed
// over: play goes on without it.
class WriteFailures {
  public:
    explicit WriteFailures(PostMessage tell) : tell_(std::move(tell)) {}
    void report(const std::filesystem::path& file, std::u16string_view reason);

  private:
    PostMessage tell_;
    std::vector<std::filesystem::path> told_;
};

struct ErrorLog {
    std::filesystem::path folder;  // the program folder
    PostMessage postMessage;
    WriteFailures* failures = nullptr;  // where a failed write goes; none: it raises
};

inline constexpr const char* ErrorLogName = "ERROR.LOG";

// Appends text and CR LF to ERROR.LOG in the 8-bit code page (the file only ever grows), then posts the
// text with every CR LF turned into "¶". A log that cannot be opened or written goes to the log's failures
// and the text is still posted; a log without failures raises error 75 naming it and the reason, and nothing
// is posted.
void logError(const ErrorLog& log, std::u16string_view text);

}  // namespace yeb
