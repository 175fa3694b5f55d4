#pragma once
// The report a fault that ends a script run leaves in the error log: which script, which compiled line, what
// the line holds and what went wrong. Scripts are stored compiled, so the line is rebuilt from its tokens in
// a fixed notation rather than shown as source.
#include <optional>
#include <string>
#include <string_view>

#include "script/runtime_records.h"
#include "script/script_records.h"

namespace yeb {

// The line's tokens in the report's notation, after the opcode's prefix ("Call ", "Set ", "Condition ",
// "Lerp "; none for the other opcodes): Call ("main")[Char].X + 1
std::u16string describeLine(const CompiledLine& line);

struct ScriptFault {
    ScriptOwnerKind ownerKind = ScriptOwnerKind::system;
    std::u16string_view ownerName;  // the owner record's name; not used for system scripts
    std::int32_t ownerIndex = 0;
    std::int32_t event = 0;
    std::int32_t lineIndex = 0;
    const CompiledLine* line = nullptr;  // the line at lineIndex; none when the run failed outside its lines
    std::u16string_view description;
    bool stoppedByBudget = false;  // the run's budget was spent (see RunBudget)
};

// The four lines of the report, joined by CR LF. A field's script runs every 40 ms, and a fault there may only
// mean that what it shows is not there yet (a character not on the map): its faults are not reported (nullopt),
// but for a stop by the budget, which its engine reports once, as the script then runs no more.
std::optional<std::u16string> scriptErrorReport(const ScriptFault& fault);

}  // namespace yeb
