#include "game/error_log.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            joined += ParagraphMark;
            ++i;
        } else {
            joined += text[i];
        }
    }
    return joined;
}

}  // namespace

void WriteFailures::report(const std::filesystem::path& file, std::u16string_view reason) {
    if (std::find(told_.begin(), told_.end(), file) != told_.end()) return;
    told_.push_back(file);
    tell_(u"Could not write " + fromPath(file) + u" (" + std::u16string(reason) + u"); the game goes on.");
}

void WriteFailures::reportUnsynced(const std::filesystem::path& file, std::u16string_view notice) {
    if (std::find(toldUnsynced_.begin(), toldUnsynced_.end(), file) != toldUnsynced_.end()) return;
    toldUnsynced_.push_back(file);
    tell_(notice);
}

ErrorLog::ErrorLog(std::filesystem::path folder, PostMessage tell)
    : folder_(std::move(folder)), tell_(tell), failures_(std::move(tell)) {}

void ErrorLog::write(std::u16string_view text, ErrorShown shown) {
    const std::u16string bounded = boundedText(text);
    const std::filesystem::path path = folder_ / ErrorLogName;
    const std::string line = toAnsi(bounded) + "\r\n";
    // Only a regular file is written: a named pipe in its place would hold the game until something read it.
    const FileCalls calls = systemFileCalls();
    const FileOpening file = openRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, calls);
    // Nothing there after all: the folder itself is missing.
    std::string why = file.descriptor < 0 && file.why.empty() ? std::strerror(ENOENT) : file.why;
    if (file.descriptor >= 0) {
        const int error = writeAll(calls, file.descriptor,
                                   std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
        if (calls.close(file.descriptor) != 0 && error == 0) why = std::strerror(errno);
        if (error != 0) why = std::strerror(error);
    }
    if (!why.empty()) failures_.report(path, fromUtf8(why));
    if (shown == ErrorShown::OnScreen) tell_(joinedWithPilcrows(bounded));
}

}  // namespace yeb
