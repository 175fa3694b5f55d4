/*
 * Lookups in a digest text by plain string search, with nothing parsed ahead or kept between
 * calls. A value is found in two steps: the record's line is cut out by its path, then the name is
 * sought within that line alone. Finding a path by its quoted name and counting list entries each
 * scan the whole text again.
 */
#include "demo_digest.h"

#include <regex>
#include <sstream>

namespace yeb::test {

namespace {

// The line of the digest whose path is path, without its path; none when absent.
std::optional<std::string> lineOf(const std::string& digest, const std::string& path) {
    // The newline and the space pin the path at both ends, so "map[0]" does not match the line of
    // "map[0].character[1]".
    const std::string head = '\n' + path + ' ';
    const std::size_t at = ('\n' + digest).find(head);
    if (at == std::string::npos) return std::nullopt;
    const std::size_t start = at + head.size() - 1;  // the leading newline was added for the search
    const std::size_t end = digest.find('\n', start);
    return digest.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::optional<std::string> digestValue(const std::string& digest, const std::string& path, const std::string& name) {
    const std::optional<std::string> line = lineOf(digest, path);
    if (!line) return std::nullopt;
    // The space before the name keeps "current" from matching inside "stat[0].current="; the line
    // gets one in front too, so its first pair is found.
    const std::string key = ' ' + name + '=';
    const std::size_t at = (' ' + *line).find(key);
    if (at == std::string::npos) return std::nullopt;
    std::size_t start = at + key.size() - 1;
    if (start < line->size() && (*line)[start] == '"') {
        const std::size_t close = line->find('"', start + 1);
        return line->substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
    }
    // A stored text keeps its type before it ("8:\"two words\""): the value runs to the text's closing quote.
    const std::size_t tag = line->find_first_not_of("0123456789", start);
    // At least one digit must precede the colon; 8:"two words" comes back whole, tag and quotes
    // included, while a plain 30 falls through to the next space.
    if (tag != start && tag != std::string::npos && line->compare(tag, 2, ":\"") == 0) {
        const std::size_t close = line->find('"', tag + 2);
        return line->substr(start, close == std::string::npos ? std::string::npos : close + 1 - start);
    }
    const std::size_t end = line->find(' ', start);
    return line->substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::optional<std::string> digestPathNamed(const std::string& digest, const std::string& prefix,
                                           const std::string& text) {
    // Matched right after the path, so the name must be the record's first pair; the closing quote
    // keeps "P1" from matching "P10".
    const std::string name = " name=\"" + text + '"';
    for (std::size_t at = digest.find('\n' + prefix); at != std::string::npos;
         at = digest.find('\n' + prefix, at + 1)) {
        const std::size_t end = digest.find('\n', at + 1);
        const std::string line = digest.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        const std::size_t space = line.find(' ');
        if (space != std::string::npos && line.compare(space, name.size(), name) == 0) return line.substr(0, space);
    }
    return std::nullopt;
}

std::map<std::string, int> movableListLengths(const std::string& digest) {
    // Deeper paths such as "map[1].character[0].stat[0]" are not counted, as a space or the line's
    // end must follow the index. A list without entries gets no key.
    static const std::regex Entry(R"(^(map\[-?\d+\]\.(?:character|vehicle|light))\[\d+\](?: |$))");
    std::map<std::string, int> lengths;
    std::istringstream lines(digest);
    std::smatch found;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, found, Entry)) ++lengths[found[1]];
    }
    return lengths;
}

}  // namespace yeb::test
