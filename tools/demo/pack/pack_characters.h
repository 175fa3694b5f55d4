#pragma once
// Characters as the demo writes them, in a map or as a party member: pieces by kind, facing, team, carried
// and equipped items, statistics and event scripts, all by name.
#include "demo_sources.h"
#include "support/map_writer.h"

namespace yeb::demo {

// The character record of a JSON character. Statistics not named in "stats" get 0; a party member's are set
// from its level table when the game starts.
test::CharacterSpec characterSpec(const DemoSources& sources, const Json& record, const std::string& file);

// The event slot of a script word of the given owner ("zone", "character", "door", "map", "system"), or of a
// number written as text.
int eventNumber(const std::string& owner, const std::string& word, const std::string& file);

// Scripts of an owner from a JSON object of event word to script file.
template <std::size_t N>
std::array<Script, N> ownerScripts(const DemoSources& sources, const Json& record, const std::string& owner,
                                   const std::string& file) {
    std::array<Script, N> scripts;
    for (const auto& [word, path] : objectField(record, "scripts").items()) {
        const int event = eventNumber(owner, word, file);
        if (event < 0 || static_cast<std::size_t>(event) >= N)
            throw SourceError(file + ": no " + owner + " event " + word);
        scripts[static_cast<std::size_t>(event)] = sources.script(path.template get<std::string>());
    }
    return scripts;
}

}  // namespace yeb::demo
