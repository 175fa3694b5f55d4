#pragma once
// The one sink for faults a game survives: a line in "ERROR.LOG" beside the program, and, where its caller asks,
// the same text on the screen's message log.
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
    // A file that was written, but whose folder could not be synced: notice (unsyncedNotice) told once for it.
    void reportUnsynced(const std::filesystem::path& file, std::u16string_view notice);

  private:
    PostMessage tell_;
    std::vector<std::filesystem::path> told_;
    std::vector<std::filesystem::path> toldUnsynced_;
};

inline constexpr const char* ErrorLogName = "ERROR.LOG";

// Whether a line of the error log also reaches the player, or is kept in the file only.
enum class ErrorShown { InFileOnly, OnScreen };

class ErrorLog {
  public:
    // The log in folder (the program folder). tell is where the player hears of it: the message log in play, a
    // box before play begins.
    ErrorLog(std::filesystem::path folder, PostMessage tell);

    // Appends text, kept to the bound of a shown text (base/bounded_text.h), and CR LF to ERROR.LOG in the 8-bit
    // code page (the file only ever grows). A log that cannot be opened or written is told once for the run,
    // naming it and the reason, and loses the line; nothing raises. A line shown goes to tell with every CR LF
    // turned into "¶", written or not.
    void write(std::u16string_view text, ErrorShown shown);

  private:
    std::filesystem::path folder_;
    PostMessage tell_;
    WriteFailures failures_;
};

}  // namespace yeb
