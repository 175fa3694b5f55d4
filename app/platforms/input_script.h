#pragma once
// The scripted input of a headless run: one line per event, "<pass> <what> ...", turned into the SDL events the
// player would have caused, pushed before that loop pass's event pump so they take the real path.
//   <pass> key <scancode name> down|up     <pass> text <typed text>     <pass> pad <control> <value>
//   <pass> focus on|off    <pass> minimise    <pass> restore    <pass> resize <w> <h>    <pass> close
//   <pass> step <ms>   (the clock's step for that pass)
// Blank lines and lines starting with # are skipped.
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace yeb {

struct ScriptedInput {
    enum class Kind { Key, Text, Pad, Focus, Minimise, Restore, Resize, Close, Step };
    Kind kind = Kind::Key;
    int code = 0;            // scancode; controller button or axis
    bool padAxis = false;    // the control is an axis
    std::int32_t value = 0;  // down 1 / up 0; pad value; focus 1 / 0; width; step
    std::int32_t height = 0;
    std::string text;
};

struct InputScript {
    std::map<std::uint32_t, std::vector<ScriptedInput>> byPass;
    bool usesPad = false;

    // The pass's own step, when a line sets one.
    bool stepOf(std::uint32_t pass, std::uint32_t& step) const;
};

// Raises an error naming the line that cannot be read.
InputScript readInputScript(std::istream& in);

}  // namespace yeb
