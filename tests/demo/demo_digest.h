#pragma once
// Reading the game-state text a headless run keeps: one line per record, "name=value" pairs after the record's
// path, strings in double quotes.
#include <map>
#include <optional>
#include <string>

namespace yeb::test {

// The value of name on the line whose path is path ("player[0]", "map[0].character[1]"), quotes stripped;
// none when the run has no such line or the line no such name.
std::optional<std::string> digestValue(const std::string& digest, const std::string& path, const std::string& name);

// The path of the first line whose name is text (a character, a variable, a map by its quoted name), or none.
std::optional<std::string> digestPathNamed(const std::string& digest, const std::string& prefix,
                                           const std::string& text);

// How many characters, vehicles and lights each map holds ("map[1].character" to its count), from the stored line
// the state gives each entry: the kinds a script moves between maps.
std::map<std::string, int> movableListLengths(const std::string& digest);

}  // namespace yeb::test
