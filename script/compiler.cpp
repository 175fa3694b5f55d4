#include "script/compiler.h"

#include <bit>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/error.h"
#include "script/line_builder.h"

namespace yeb {

namespace {

// Keywords as views with their lengths known when compiled, not counted at every compare.
using namespace std::string_view_literals;

// The position of the first CR LF in text; npos when there is none. The byte search of the C library looks
// for the low byte of LF many units at a time, where a loop over units would look at one.
size_t findLineBreak(std::u16string_view text) {
    constexpr size_t LowByte = std::endian::native == std::endian::little ? 0 : 1;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size() * sizeof(char16_t);
    size_t from = sizeof(char16_t) + LowByte;  // a LF first in the text has no CR before it
    while (from < size) {
        const void* hit = std::memchr(bytes + from, u'\n', size - from);
        if (hit == nullptr) break;
        const size_t at = static_cast<size_t>(static_cast<const unsigned char*>(hit) - bytes);
        const size_t unit = at / sizeof(char16_t);
        if (at % sizeof(char16_t) == LowByte && text[unit] == u'\n' && text[unit - 1] == u'\r') return unit - 1;
        from = at + 1;
    }
    return std::u16string_view::npos;
}

// The source's lines in order; a CR or LF on its own stays part of its line.
class SourcePieces {
  public:
    explicit SourcePieces(std::u16string_view source) : rest_(source), done_(false) {}

    bool next(std::u16string_view& piece) {
        if (done_) return false;
        size_t end = findLineBreak(rest_);
        if (end == std::u16string_view::npos) {
            piece = rest_;
            done_ = true;
        } else {
            piece = rest_.substr(0, end);
            rest_.remove_prefix(end + 2);
        }
        return true;
    }

  private:
    std::u16string_view rest_;
    bool done_;
};

enum class PieceKind { Skipped, Label, Declaration, Line };

struct Piece {
    std::u16string_view text;  // without its leading blanks; a tab is not a blank here
    std::u16string_view firstWord;
    PieceKind kind;
};

Piece classify(std::u16string_view raw) {
    size_t start = raw.find_first_not_of(u' ');
    std::u16string_view text = start == std::u16string_view::npos ? std::u16string_view() : raw.substr(start);
    std::u16string_view firstWord = text.substr(0, text.find(u' '));
    PieceKind kind = PieceKind::Line;
    if (text.empty() || text[0] == u'\'') {
        kind = PieceKind::Skipped;
    } else if (text[0] == u':') {
        kind = PieceKind::Label;
    } else if (firstWord == u"LOCAL"sv || firstWord == u"STATIC"sv) {
        kind = PieceKind::Declaration;
    }
    return {text, firstWord, kind};
}

// The text from 1-based character n to the end; empty when the text is shorter.
std::u16string_view from(std::u16string_view text, size_t n) {
    return n - 1 < text.size() ? text.substr(n - 1) : std::u16string_view();
}

struct SourceOutline {
    // The pieces the compile pass looks at (declarations and lines), in order, so that it neither splits nor
    // classifies the source again.
    std::vector<Piece> pieces;
    // Where each label points: the index of the line after it. The first label of a name wins.
    std::unordered_map<std::u16string_view, std::int32_t> labels;
    std::int32_t lineCount = 0;
};

SourceOutline outlineSource(std::u16string_view source) {
    SourceOutline outline;
    SourcePieces pieces(source);
    std::u16string_view raw;
    while (pieces.next(raw)) {
        Piece piece = classify(raw);
        if (piece.kind == PieceKind::Label) {
            outline.labels.try_emplace(piece.text.substr(1), outline.lineCount);
        } else if (piece.kind != PieceKind::Skipped) {
            if (piece.kind == PieceKind::Line) ++outline.lineCount;
            outline.pieces.push_back(piece);
        }
    }
    return outline;
}

// The scan of SET lines for their "=" keeps its quote and bracket state from one SET line to the next, so
// an unbalanced line affects the lines after it, as it does in the editor's own records.
struct SetScan {
    bool inQuotes = false;
    int depth = 0;

    // The 1-based position of the "=" that splits the line, or the length plus 1 when there is none.
    size_t splitPosition(std::u16string_view text) {
        for (size_t p = 5; p <= text.size(); ++p) {
            char16_t c = text[p - 1];
            if (c == u'"') {
                inQuotes = !inQuotes;
            } else if (!inQuotes) {
                if (c == u'(') {
                    ++depth;
                } else if (c == u')') {
                    --depth;
                } else if (c == u'=' && depth == 0) {
                    return p;
                }
            }
        }
        return text.size() + 1;
    }
};

void compileSet(LineBuilder& builder, std::u16string_view text, SetScan& scan) {
    size_t p = scan.splitPosition(text);
    // One blank is taken to stand on each side of the "=".
    if (p < 6) raise(err::InvalidArgument);
    builder.compileExpression(from(text, p + 2));
    builder.append(ScriptToken::plain(ScriptTokenType::SetSeparator));
    builder.compileExpression(text.substr(4, p - 6));
}

void compileLines(Script& script, std::size_t& count) {
    script.localVariables.clear();
    script.staticVariables.clear();
    const std::u16string_view source = script.source;
    const SourceOutline outline = outlineSource(source);
    script.lines.reserve(static_cast<std::size_t>(outline.lineCount));

    // A line is built in place over the script's earlier line of its index, whose list keeps its storage, by
    // one builder whose waiting operators keep theirs. A new line is built in a scratch list and then moved
    // over, so that it takes one allocation of its own size rather than growing step by step. A line that
    // fails stays beyond count and is cut.
    LineBuilder builder;
    CompiledLine scratch;
    scratch.tokens.reserve(64);
    SetScan setScan;
    for (const Piece& piece : outline.pieces) {
        const std::u16string_view word = piece.firstWord;
        if (piece.kind == PieceKind::Declaration) {
            auto& list = word == u"LOCAL"sv ? script.localVariables : script.staticVariables;
            list.push_back({std::u16string(from(piece.text, word.size() + 2)), Variant::fromLong(0)});
            continue;
        }
        CompiledLine& stored = count < script.lines.size() ? script.lines[count] : script.lines.emplace_back();
        const bool isNew = stored.tokens.capacity() == 0;
        CompiledLine& line = isNew ? scratch : stored;
        line.tokens.clear();
        builder.start(line);
        if (word == u"GOTO"sv) {
            line.opcode = ScriptOpcode::GOTO;
            auto label = outline.labels.find(from(piece.text, 6));
            line.tokens.push_back(label == outline.labels.end() ? ScriptToken::plain(ScriptTokenType::Number)
                                                                : ScriptToken::lineNumber(label->second));
        } else if (word == u"LERP"sv) {
            line.opcode = ScriptOpcode::LERP;
            builder.compileExpression(from(piece.text, 6));
        } else if (word == u"SET"sv) {
            line.opcode = ScriptOpcode::Set;
            compileSet(builder, piece.text, setScan);
        } else if (word == u"IF"sv) {
            line.opcode = ScriptOpcode::IF;
            builder.compileExpression(from(piece.text, 4));
        } else if (word == u"ELSEIF"sv) {
            line.opcode = ScriptOpcode::ELSEIF;
            builder.compileExpression(from(piece.text, 8));
        } else if (word == u"ELSE"sv) {
            line.opcode = ScriptOpcode::ELSE;
        } else if (word == u"ENDIF"sv) {
            line.opcode = ScriptOpcode::ENDIF;
        } else {
            line.opcode = ScriptOpcode::Call;
            builder.compileExpression(piece.text);
        }
        if (isNew) {
            stored.opcode = line.opcode;
            stored.tokens.assign(std::make_move_iterator(line.tokens.begin()),
                                 std::make_move_iterator(line.tokens.end()));
        }
        ++count;
    }
}

}  // namespace

void compileScript(Script& script) {
    // The lines compiled so far, over the old ones: a failure leaves those, as a compilation from none would.
    std::size_t count = 0;
    try {
        compileLines(script, count);
    } catch (...) {
        script.lines.resize(count);
        throw;
    }
    script.lines.resize(count);
}

}  // namespace yeb
