#pragma once
// Shared by the object member tests: two maps written by the test-side map writer and read by the real
// loader ("town" 0 and "cave" 1, 3 x 3 cells each), with objects placed on them in memory, and the world's
// script calls recorded in order.
#include <string>
#include <string_view>
#include <vector>

#include "script_fixture.h"

namespace yeb::test {

struct ObjectFixture : ScriptFixture {
    std::vector<ScriptRun>& worldScripts = worldServices.scripts;  // what the world operations asked to run

    ObjectFixture();

    // Runs the lines as system script 1: "ok", or "fault <n>: <description>".
    std::string run(std::string_view lines);

    Map& town() { return state.maps[0]; }
    Map& cave() { return state.maps[1]; }
};

struct MemberCase {
    const char* line;  // a statement run first; "" for none
    const char* read;  // the expression read afterwards
    const char* outcome;
};

// Runs each case's line, then reads its expression, and expects the outcome of the read (or the line's
// fault, when the line fails).
void expectCases(ObjectFixture& fixture, std::initializer_list<MemberCase> cases);

}  // namespace yeb::test
