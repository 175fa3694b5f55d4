/*
 * Appends error texts to a log file and shows those meant for the screen, without letting a
 * repeated error flood either. A text goes from write through record to append the first time; a
 * repeat is only counted, and recorded again when its count reaches a power of ten. A count not
 * yet logged is written as a total when its line is displaced from the remembered ones or the log
 * is destroyed. A failed append in record is told through WriteFailures, once per file.
 */
#include "game/error_log.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <span>
#include <string>

#include "base/bounded_text.h"
#include "base/file_calls.h"
#include "base/paths.h"
#include "base/regular_file.h"
#include "base/text.h"

namespace yeb {

namespace {

std::u16string joinedWithPilcrows(std::u16string_view text) {
    std::u16string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the pair counts as a line end: "a\r\nb" becomes a, the mark, b, while a lone \r or
        // \n is copied as it is.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            joined += ParagraphMark;
            ++i;
        } else {
            joined += text[i];
        }
    }
    return joined;
}

// Strips trailing zeros: 100 goes to 10, then 1, and passes; 20 stops at 2 and fails, as does 0.
bool isPowerOfTen(std::uint64_t n) {
    while (n >= 10 && n % 10 == 0) n /= 10;
    return n == 1;
}

}  // namespace

void WriteFailures::report(const std::filesystem::path& file, std::u16string_view reason) {
    if (std::find(told_.begin(), told_.end(), file) != told_.end()) return;
    told_.push_back(file);
    tell_(u"Could not write " + fromPath(file) + u" (" + std::u16string(reason) + u"); the game goes on.");
}

// Keeps a list apart from report's, so a file with this notice can still have a failed write told.
void WriteFailures::reportUnsynced(const std::filesystem::path& file, std::u16string_view notice) {
    if (std::find(toldUnsynced_.begin(), toldUnsynced_.end(), file) != toldUnsynced_.end()) return;
    toldUnsynced_.push_back(file);
    tell_(notice);
}

// tell must be copied into tell_ before it is moved into failures_; the members' declaration order
// in the class decides that, not this list.
ErrorLog::ErrorLog(std::filesystem::path folder, PostMessage tell)
    : folder_(std::move(folder)), tell_(tell), failures_(std::move(tell)) {}

ErrorLog::~ErrorLog() {
    try {
        for (const Remembered& line : remembered_) writeTotal(line);
    } catch (...) {
        // A count that cannot be written at the end is lost with the log; the program ends either way.
    }
}

void ErrorLog::write(std::u16string_view text, ErrorShown shown) {
    ++asked_;
    std::u16string bounded = boundedText(text);
    const std::size_t hash = std::hash<std::u16string>{}(bounded);
    // The same text with another shown value is counted as a line of its own.
    const auto same = std::find_if(remembered_.begin(), remembered_.end(), [&](const Remembered& line) {
        return line.hash == hash && line.shown == shown && line.text == bounded;
    });
    if (same == remembered_.end()) {
        // bounded is moved away here, so the text to record is read from the kept line.
        const Remembered& line = remember(std::move(bounded), hash, shown);
        record(line.text, shown);
        return;
    }
    same->lastAsked = asked_;
    ++same->count;
    if (!isPowerOfTen(same->count)) return;
    // Marks this count as logged: a line displaced at 10 adds no total, one displaced at 37 adds
    // "37 times in all".
    same->written = same->count;
    record(toText(static_cast<long long>(same->count)) + u" times so far:\r\n" + same->text, shown);
}

ErrorLog::Remembered& ErrorLog::remember(std::u16string text, std::size_t hash, ErrorShown shown) {
    Remembered line{.text = std::move(text), .hash = hash, .shown = shown, .lastAsked = asked_};
    if (remembered_.size() < RememberedLines) return remembered_.emplace_back(std::move(line));
    const auto oldest =
        std::min_element(remembered_.begin(), remembered_.end(),
                         [](const Remembered& a, const Remembered& b) { return a.lastAsked < b.lastAsked; });
    // The total must go out before the slot asked for longest ago is overwritten.
    writeTotal(*oldest);
    *oldest = std::move(line);
    return *oldest;
}

void ErrorLog::writeTotal(const Remembered& line) const {
    if (line.count == line.written) return;
    append(toText(static_cast<long long>(line.count)) + u" times in all:\r\n" + line.text);
}

void ErrorLog::record(std::u16string_view text, ErrorShown shown) {
    if (const std::optional<Failure> failure = append(text)) failures_.report(failure->file, fromUtf8(failure->why));
    if (shown == ErrorShown::OnScreen) tell_(joinedWithPilcrows(text));
}

std::optional<ErrorLog::Failure> ErrorLog::append(std::u16string_view text) const {
    const std::filesystem::path path = folder_ / ErrorLogName;
    const std::string line = toAnsi(text) + "\r\n";
    // Only a regular file is written: a named pipe in its place would hold the game until something read it.
    const FileCalls calls = systemFileCalls();
    constexpr int Appending = O_WRONLY | O_APPEND | O_CREAT;
    FileOpening file = openRegularFile(path, Appending, calls);
    // An empty file is not moved aside, so a single line longer than the limit is still written.
    if (file.descriptor >= 0 && file.size > 0 && file.size + line.size() > ErrorLogLimit) {
        calls.close(file.descriptor);
        const std::filesystem::path older = folder_ / OlderErrorLogName;
        // The line is lost rather than the bound: a log that cannot be moved aside is not written past it.
        if (calls.rename(path.c_str(), older.c_str()) != 0) return Failure{older, std::strerror(errno)};
        file = openRegularFile(path, Appending, calls);
    }
    // Nothing there after all: the folder itself is missing.
    if (file.descriptor < 0) return Failure{path, file.why.empty() ? std::strerror(ENOENT) : file.why};
    const int error =
        writeAll(calls, file.descriptor, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
    // The descriptor is closed even after a failed write, whose error is reported first; close can
    // itself report a delayed write error.
    const int closed = calls.close(file.descriptor) != 0 ? errno : 0;
    if (error != 0) return Failure{path, std::strerror(error)};
    if (closed != 0) return Failure{path, std::strerror(closed)};
    return std::nullopt;
}

}  // namespace yeb
