#pragma once
// The compiler's work on one line: appends expression tokens and keeps, beside the line, the operators still
// waiting for their Apply, so that placing Apply tokens costs no rescan of the line.
#include <cstdint>
#include <string_view>
#include <vector>

#include "script/script_records.h"
#include "script/token_texts.h"

namespace yeb {

class LineBuilder {
  public:
    // A builder to be started on a line; one builder serves many lines in turn, its list of waiting operators
    // keeping its storage.
    LineBuilder() = default;
    explicit LineBuilder(CompiledLine& line) { start(line); }

    // Continues line, whose tokens may already hold earlier parts of it; the line before is done with.
    void start(CompiledLine& line);

    void compileExpression(std::u16string_view text) { compileExpression(text, 0); }
    void append(ScriptToken token);
    // A String or Name token holding text, made where it is kept.
    void appendText(ScriptTokenType type, std::u16string_view text);

  private:
    struct PendingOperator {
        std::int32_t index;
        std::uint8_t code;
    };
    friend class ExpressionScan;

    void compileExpression(std::u16string_view text, int nesting);
    void appendOperator(std::uint8_t code);
    // Appends one Apply for each waiting operator above base that binds at least as tightly as code, from
    // the last one back, stopping at a group marker.
    void flushOperators(std::uint8_t code, std::int32_t base);
    void closeGroup(std::int32_t base);
    void dropOpenGroups(std::int32_t base);
    std::int32_t lastIndex() const { return upperBound(line_->tokens); }

    CompiledLine* line_ = nullptr;
    std::vector<PendingOperator> pending_;  // in line order; group markers included
    TokenTexts texts_;                      // of every line this builder has served
    int openGroups_ = 0;
};

}  // namespace yeb
