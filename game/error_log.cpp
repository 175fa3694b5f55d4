#include "game/error_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "base/paths.h"
#include "base/text.h"

namespace yeb {

namespace {

std::u16string joinedWithPilcrows(std::u16string_view text) {
    std::u16string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            joined += u'\u00B6';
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

ErrorLog::ErrorLog(std::filesystem::path folder, PostMessage tell)
    : folder_(std::move(folder)), tell_(tell), failures_(std::move(tell)) {}

void ErrorLog::write(std::u16string_view text, ErrorShown shown) {
    const std::filesystem::path path = folder_ / ErrorLogName;
    const std::string line = toAnsi(text) + "\r\n";
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (file) file.write(line.data(), static_cast<std::streamsize>(line.size()));
    if (file) file.flush();
    if (!file) failures_.report(path, fromUtf8(errno != 0 ? std::strerror(errno) : "the file could not be written"));
    if (shown == ErrorShown::OnScreen) tell_(joinedWithPilcrows(text));
}

}  // namespace yeb
