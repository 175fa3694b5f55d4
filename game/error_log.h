#pragma once
// The one sink for faults a game survives: a line in "ERROR.LOG" beside the program, and, where its caller asks,
// the same text on the screen's message log. Neither grows without bound: each text is kept to the bound of a
// shown text, a line repeated is counted rather than written again, and the file starts afresh past its size.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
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
// The log's part before its latest start afresh, beside it.
inline constexpr const char* OlderErrorLogName = "ERROR.OLD";
// The size of the log past which it starts afresh: the line that would take it past moves it to
// OlderErrorLogName first (in place of the copy there), so that the two never hold much more than twice this,
// however long or often the game is played.
inline constexpr std::uint64_t ErrorLogLimit = std::uint64_t{1} << 20;
// How many different lines a log keeps in mind to count their repeats; past it, the one asked the longest ago is
// forgotten.
inline constexpr std::size_t RememberedLines = 64;

// Whether a line of the error log also reaches the player, or is kept in the file only.
enum class ErrorShown { InFileOnly, OnScreen };

class ErrorLog {
  public:
    // The log in folder (the program folder). tell is where the player hears of it: the message log in play, a
    // box before play begins.
    ErrorLog(std::filesystem::path folder, PostMessage tell);
    // Writes the count of each line repeated since its count was last written, in the file only.
    ~ErrorLog();
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    // Appends text, kept to the bound of a shown text (base/bounded_text.h), and CR LF to ERROR.LOG in the 8-bit
    // code page. A log that cannot be opened or written is told once for the run, naming it and the reason, and
    // loses the line; nothing raises. A line shown goes to tell with every CR LF turned into "¶", written or not.
    // A line the log already wrote, asked again with the same shown, is counted rather than written: at its
    // 10th, 100th, 1000th... time it is written (and shown) again under "N times so far:", and once more under
    // "N times in all:" when the log forgets it or closes.
    void write(std::u16string_view text, ErrorShown shown);

  private:
    struct Remembered {
        std::u16string text;
        std::size_t hash = 0;  // of text: most lines asked differ from most kept in it
        ErrorShown shown = ErrorShown::InFileOnly;
        std::uint64_t count = 1;    // times asked
        std::uint64_t written = 1;  // the count when it was last written
        std::uint64_t lastAsked = 0;
    };
    struct Failure {
        std::filesystem::path file;
        std::string why;
    };

    // Appends text and CR LF, moving a full log aside first; what failed, if anything.
    std::optional<Failure> append(std::u16string_view text) const;
    // Appends text, shown as shown asks; a failure is told once.
    void record(std::u16string_view text, ErrorShown shown);
    Remembered& remember(std::u16string text, std::size_t hash, ErrorShown shown);
    void writeTotal(const Remembered& line) const;

    std::filesystem::path folder_;
    PostMessage tell_;
    WriteFailures failures_;
    std::vector<Remembered> remembered_;
    std::uint64_t asked_ = 0;
};

}  // namespace yeb
