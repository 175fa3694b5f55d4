#pragma once
// The records in which every event script of a game lives: the compiled lines the interpreter runs, the
// declared variables, the source text and the editor's flow chart.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/variant.h"

namespace yeb {

enum class ScriptOpcode : std::uint8_t {
    Call = 0,
    Set = 1,
    GOTO = 2,
    IF = 3,
    ELSEIF = 4,
    ELSE = 5,
    ENDIF = 6,
    LERP = 7,
};

// Stored files may carry codes outside the named ones; they are kept as read.
enum class ScriptTokenType : std::uint8_t {
    Number = 0,
    String = 1,
    Name = 2,
    Negate = 3,
    CallOpen = 4,
    CallClose = 5,
    Operator = 6,
    Apply = 7,
    SetSeparator = 8,
    ArgumentSeparator = 9,
};

struct ScriptToken {
    ScriptTokenType type = ScriptTokenType::Number;
    Variant value;

    static ScriptToken number(double value);
    // A GOTO target: the index of the line to continue at.
    static ScriptToken lineNumber(std::int32_t line);
    static ScriptToken text(ScriptTokenType type, std::u16string text);  // String, Name or CallClose
    static ScriptToken op(std::uint8_t code);
    static ScriptToken plain(ScriptTokenType type);  // a token without a value

    friend bool operator==(const ScriptToken& a, const ScriptToken& b);
};

struct CompiledLine {
    ScriptOpcode opcode = ScriptOpcode::Call;
    std::vector<ScriptToken> tokens;

    friend bool operator==(const CompiledLine&, const CompiledLine&) = default;
};

struct ScriptVariable {
    std::u16string name;
    Variant value;

    friend bool operator==(const ScriptVariable& a, const ScriptVariable& b);
};

// One block of the editor's flow chart; the runtime only keeps and rewrites it.
struct ScriptBlock {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::u16string command;
    std::u16string comment;
    std::vector<std::int32_t> links;
    std::vector<std::u16string> arguments;

    friend bool operator==(const ScriptBlock&, const ScriptBlock&) = default;
};

inline constexpr std::uint8_t ScriptRunning = 255;

// Why a source compiled at load gave no lines: kept only while the game runs, until the first run reports it.
struct CompileFault {
    std::int32_t number = 0;
    std::u16string description;

    friend bool operator==(const CompileFault&, const CompileFault&) = default;
};

struct Script {
    std::vector<CompiledLine> lines;
    std::vector<ScriptVariable> staticVariables;
    std::vector<ScriptVariable> localVariables;  // the template every run starts from
    std::u16string source;                       // lines separated by CR LF
    std::vector<ScriptBlock> blocks;             // empty: never edited; one block: an empty chart
    std::uint8_t running = 0;
    std::optional<CompileFault> compileFault;  // never stored
    // Set when a run of this script, outermost, was stopped by its budget (script/run_budget.h): every later run
    // of it is refused, reporting nothing, so that a script run again and again (a field's, every 40 ms) is told
    // once and costs no later frame its budget. Never stored: a loaded game runs it afresh.
    bool stoppedByBudget = false;

    friend bool operator==(const Script&, const Script&) = default;
};

// A chart that holds only its start block is an empty script, whatever lines it carries.
bool canRun(const Script& script);

// Lists are spoken of by their upper bound: -1 when empty.
template <typename T>
std::int32_t upperBound(const std::vector<T>& list) {
    return static_cast<std::int32_t>(list.size()) - 1;
}

// Same type and same value; the test of records read back.
bool sameVariant(const Variant& a, const Variant& b);

}  // namespace yeb
