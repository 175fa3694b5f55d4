#include "script/line_builder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "base/error.h"
#include "script/compiler.h"

namespace yeb {

namespace {

using namespace std::string_view_literals;

constexpr std::uint8_t GroupMarker = '(';
constexpr std::uint8_t GroupClose = ')';
constexpr std::uint8_t ExpressionEnd = 0;

// A lower rank binds tighter; equal ranks apply left to right. The ranks give stored records the layout the
// editor gives them, and game authors read them in docs/scripts.md: a change here changes that table too.
// The pairs are looked up by their first character while new and by their stored code while waiting, so
// both are set.
constexpr std::array<std::uint8_t, 256> makeOperatorRanks() {
    std::array<std::uint8_t, 256> ranks{};
    auto set = [&ranks](std::u8string_view codes, std::uint8_t rank) {
        for (char8_t c : codes) ranks[c] = rank;
    };
    set(u8"^", 1);
    set(u8"*/", 2);
    set(u8"\\", 3);
    set(u8"+-", 4);
    set(u8"&", 5);
    set(u8"=<>lgu", 6);
    set(u8"N", 7);
    set(u8"A", 8);
    set(u8"O", 9);
    set(u8"X", 10);
    set(u8"E", 11);
    set(u8"I", 12);
    ranks[GroupClose] = 255;
    ranks[ExpressionEnd] = 255;
    return ranks;
}

constexpr std::array<std::uint8_t, 256> OperatorRanks = makeOperatorRanks();

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool isExponentMark(char16_t c) {
    return c == u'E' || c == u'e';
}

// The length of the decimal number at the start of text: digits, optionally a decimal point and more digits,
// or a decimal point and digits (.5); 0 when there is none.
size_t mantissaLength(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == text.size() || text[i] != u'.') return i;
    const size_t fraction = ++i;
    while (i < text.size() && isDigit(text[i])) ++i;
    return i > fraction ? i : 0;
}

// A word that begins as a number does: with a digit, or with a point before a digit.
bool startsAsNumber(std::u16string_view text) {
    return !text.empty() && (isDigit(text[0]) || (text[0] == u'.' && text.size() > 1 && isDigit(text[1])));
}

// A decimal number, optionally followed by an exponent: E or e, an optional sign and digits (1.5E+3).
bool isDecimalNumber(std::u16string_view text) {
    size_t i = mantissaLength(text);
    if (i == 0) return false;
    if (i == text.size()) return true;
    if (!isExponentMark(text[i])) return false;
    if (++i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    const size_t digits = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    return i > digits && i == text.size();
}

// A pending token that is a decimal number and its exponent mark: a sign after it belongs to the number.
bool awaitsExponentSign(std::u16string_view text) {
    const size_t i = mantissaLength(text);
    return i > 0 && i + 1 == text.size() && isExponentMark(text[i]);
}

// Only for a text isDecimalNumber accepts. A number too large for a 64-bit float is the overflow fault, which
// fails the compilation; one too small for it is 0.
double decimalValue(std::u16string_view text) {
    // Whole numbers of up to 15 digits are below 2^53, so summing their digits is exact, the value the
    // conversion below gives them.
    if (text.size() <= 15 && mantissaLength(text) == text.size() && text.find(u'.') == std::u16string_view::npos) {
        std::uint64_t whole = 0;
        for (char16_t c : text) whole = whole * 10 + static_cast<std::uint64_t>(c - u'0');
        return static_cast<double>(whole);
    }
    std::string digits(text.begin(), text.end());
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (read.ec == std::errc::result_out_of_range) {
        // Past the range either way: the magnitude is the place of the first significant digit plus the
        // exponent (held, so that a long exponent cannot overflow the sum).
        const std::string_view mantissa(digits.data(), mantissaLength(text));
        const size_t first = mantissa.find_first_not_of("0.");
        if (first == std::string_view::npos) return 0.0;
        const size_t point = std::min(mantissa.find('.'), mantissa.size());
        const long place = first < point ? static_cast<long>(point - first) : -static_cast<long>(first - point - 1);
        long exponent = 0;
        const size_t mark = mantissa.size() + 1;
        const bool negative = mark < digits.size() && digits[mark] == '-';
        for (size_t k = mark; k < digits.size(); ++k) {
            if (digits[k] >= '0' && digits[k] <= '9') exponent = std::min(exponent * 10 + (digits[k] - '0'), 100000L);
        }
        if (place + (negative ? -exponent : exponent) > 0) raise(err::Overflow);
        return 0.0;
    }
    return value;
}

// The operator word that starts rest and is followed by a blank, with its length; 0 when there is none. Only
// the first four characters are looked at, so scanning a long text stays linear.
std::uint8_t operatorWordCode(std::u16string_view rest, size_t& length) {
    switch (rest.front()) {
        case u'A':
        case u'O':
        case u'X':
        case u'E':
        case u'I':
        case u'N':
            break;
        default:
            return 0;  // most words are names, which no operator word starts like
    }
    for (std::u16string_view word : {u"And"sv, u"Or"sv, u"Xor"sv, u"Eqv"sv, u"Imp"sv, u"Not"sv}) {
        if (rest.size() > word.size() && rest.starts_with(word) && rest[word.size()] == u' ') {
            length = word.size();
            return static_cast<std::uint8_t>(word[0]);
        }
    }
    return 0;
}

bool isOperatorCharacter(char16_t c) {
    switch (c) {
        case u'+':
        case u'-':
        case u'*':
        case u'/':
        case u'\\':
        case u'=':
        case u'<':
        case u'>':
        case u'&':
        case u'^':
            return true;
        default:
            return false;
    }
}

// The characters a call's argument list is split by.
bool isCallPunctuation(char16_t c) {
    return c == u'"' || c == u'(' || c == u')' || c == u',';
}

// A character that only extends the token it is in.
bool isPlain(char16_t c) {
    switch (c) {
        case u'"':
        case u'(':
        case u')':
        case u',':
        case u' ':
        case u'.':
            return false;
        default:
            return !isOperatorCharacter(c);
    }
}

}  // namespace

// One pass over one expression's text. Positions are 1-based, 0 meaning "none", as the token and argument
// starts are kept.
class ExpressionScan {
  public:
    ExpressionScan(LineBuilder& builder, std::u16string_view text, int nesting)
        : b_(builder), tokens_(builder.line_->tokens), text_(text), nesting_(nesting), base_(builder.lastIndex()) {}

    void run() {
        const size_t length = text_.size();
        size_t i = 1;
        while (i <= length) {
            i = skipQuiet(i);
            if (i > length) break;
            i = handle(i, text_[i - 1]);
        }
        if (tokenStart_ != 0) writePendingToken(length + 1);
        if (pendingNegate_) b_.append(ScriptToken::plain(ScriptTokenType::Negate));
        b_.flushOperators(ExpressionEnd, base_);
        b_.dropOpenGroups(base_);
    }

  private:
    // The position of the first character from i on that handle would act on; the ones before it would each
    // be passed over. Inside a string only its closing quote counts (at depth 0 a string is always part of a
    // pending token); inside a call's brackets only quotes, brackets and commas; within a token outside both,
    // every character but a plain one.
    size_t skipQuiet(size_t i) const {
        const size_t length = text_.size();
        if (inString_) {
            while (i <= length && text_[i - 1] != u'"') ++i;
        } else if (callDepth_ > 0) {
            while (i <= length && !isCallPunctuation(text_[i - 1])) ++i;
        } else if (tokenStart_ != 0) {
            while (i <= length && isPlain(text_[i - 1])) ++i;
        }
        return i;
    }

    std::u16string_view piece(size_t from, size_t to) const {
        return to < from ? std::u16string_view() : text_.substr(from - 1, to - from + 1);
    }

    // Handles the character at i and gives the position of the next one to look at.
    size_t handle(size_t i, char16_t c) {
        switch (c) {
            case u'"':
                inString_ = !inString_;
                if (tokenStart_ == 0 && callDepth_ == 0) tokenStart_ = i;
                return i + 1;
            case u'(':
                openParenthesis(i);
                return i + 1;
            case u')':
                closeParenthesis(i);
                return i + 1;
            case u',':
                if (!inString_ && callDepth_ == 1) {
                    b_.append(ScriptToken::plain(ScriptTokenType::ArgumentSeparator));
                    compileArgument(i);
                    argumentStart_ = i + 1;
                }
                return i + 1;
            case u' ':
                if (!inString_ && tokenStart_ != 0 && callDepth_ == 0) writePendingToken(i);
                return i + 1;
            case u'.':
                if (inString_ || callDepth_ > 0) return i + 1;
                // A dot after a number is its decimal point; after anything else it joins the parts of a name.
                // With nothing before it, a dot before a digit starts a number (.5 is a half).
                if (tokenStart_ != 0) {
                    if (!isDecimalNumber(piece(tokenStart_, i - 1))) writePendingToken(i);
                } else if (i < text_.size() && isDigit(text_[i])) {
                    tokenStart_ = i;
                }
                return i + 1;
            default:
                if (isOperatorCharacter(c)) return operatorCharacter(i, c);
                if (tokenStart_ == 0 && callDepth_ == 0) return wordStart(i);
                return i + 1;
        }
    }

    void openParenthesis(size_t i) {
        if (inString_) return;
        if (callDepth_ > 0) {
            ++callDepth_;
        } else if (tokenStart_ != 0) {
            callOpen_ = true;
            writePendingToken(i);
            callDepth_ = 1;
            argumentStart_ = i + 1;
        } else {
            b_.appendOperator(GroupMarker);
        }
    }

    void closeParenthesis(size_t i) {
        if (inString_) return;
        if (callDepth_ > 0) {
            if (--callDepth_ == 0) {
                compileArgument(i);
                b_.append(ScriptToken::text(ScriptTokenType::CallClose, std::move(callName_)));
                callName_.clear();
            }
            return;
        }
        if (tokenStart_ != 0) writePendingToken(i);
        b_.flushOperators(GroupClose, base_);
        b_.closeGroup(base_);
    }

    // The argument that ends just before position i; the blank before it is part of its text.
    void compileArgument(size_t i) { b_.compileExpression(piece(argumentStart_, i - 1), nesting_ + 1); }

    size_t operatorCharacter(size_t i, char16_t c) {
        if (inString_ || callDepth_ > 0) return i + 1;
        // The sign of a number's exponent (1E-30) stays in the number's token.
        if ((c == u'+' || c == u'-') && tokenStart_ != 0 && awaitsExponentSign(piece(tokenStart_, i - 1))) return i + 1;
        if (pendingNegate_) {
            b_.append(ScriptToken::plain(ScriptTokenType::Negate));
            pendingNegate_ = false;
        }
        if (expectOperand_) {
            // Where a value belongs only a sign may stand; an operator there would lose what it was written
            // to apply to. One that touches a pending word becomes part of that word.
            if (c == u'-') {
                pendingNegate_ = true;
            } else if (c != u'+' && tokenStart_ == 0) {
                raise(err::InvalidArgument);
            }
            return i + 1;
        }
        b_.flushOperators(static_cast<std::uint8_t>(c), base_);
        std::uint8_t code = static_cast<std::uint8_t>(c);
        size_t width = 1;
        char16_t next = i < text_.size() ? text_[i] : u'\0';
        if (c == u'<' && next == u'=') {
            code = 'l';
        } else if (c == u'>' && next == u'=') {
            code = 'g';
        } else if (c == u'<' && next == u'>') {
            code = 'u';
        }
        if (code != c) width = 2;
        b_.appendOperator(code);
        expectOperand_ = true;
        // The character after the operator is taken to be the blank that the editor always writes there.
        return i + width + 1;
    }

    size_t wordStart(size_t i) {
        size_t length = 0;
        std::uint8_t code = operatorWordCode(text_.substr(i - 1), length);
        if (code == 0) {
            tokenStart_ = i;
            return i + 1;
        }
        // Only Not may stand where a value belongs: the others need one before them.
        if (expectOperand_ && code != 'N') raise(err::InvalidArgument);
        if (pendingNegate_) {
            b_.append(ScriptToken::plain(ScriptTokenType::Negate));
            pendingNegate_ = false;
        }
        // Not has no left operand: an operator waiting when it comes still lacks its right one, and applying
        // it here would fail, as in a = Not b. Not waits above it and applies first.
        if (code != 'N') b_.flushOperators(code, base_);
        b_.appendOperator(code);
        expectOperand_ = code != 'N';
        return i + length + 1;
    }

    void writePendingToken(size_t i) {
        std::u16string_view t = piece(tokenStart_, i - 1);
        const bool joins = joinsLastName();
        // A word that begins as a number is one whole number (2x, 1E+ and 1.5.3 are not), and no number is
        // called; a word after a name's dot stays part of that name.
        const bool number = startsAsNumber(t);
        if (number && (!isDecimalNumber(t) || (callOpen_ && !joins))) raise(err::InvalidArgument);
        if (joins) {
            joinLastName(t);
        } else if (callOpen_) {
            callOpen_ = false;
            callName_ = t;
            b_.append(ScriptToken::plain(ScriptTokenType::CallOpen));
        } else if (!t.empty() && t.front() == u'"' && t.back() == u'"') {
            if (t.size() < 2) raise(err::InvalidArgument);
            b_.appendText(ScriptTokenType::String, t.substr(1, t.size() - 2));
        } else if (number) {
            b_.append(ScriptToken::number(decimalValue(t)));
        } else {
            b_.appendText(ScriptTokenType::Name, t);
        }
        tokenStart_ = 0;
        expectOperand_ = false;
    }

    // The last name grows by a dot and t, in place, so that a long run of names costs no more than its text.
    // The joined text is then classified again; it is never a number, as a name is no number and a number
    // has at most one dot.
    void joinLastName(std::u16string_view t) {
        ScriptToken& last = tokens_.back();
        std::u16string& text = last.value.stringToChange();
        text += u'.';
        text += t;
        if (callOpen_) {
            callOpen_ = false;
            callName_ = std::move(text);
            last = ScriptToken::plain(ScriptTokenType::CallOpen);
        } else if (text.front() == u'"' && text.back() == u'"') {
            last = ScriptToken::text(ScriptTokenType::String, text.substr(1, text.size() - 2));
        }
    }

    // A name right after a name of this same expression continues it (Main then Money is Main.Money, in a
    // call's argument too), unless the first name follows a call's close: the words after a call are members
    // of what it gave, one at a time. Names of different arguments never join.
    bool joinsLastName() const {
        const auto n = static_cast<std::int32_t>(tokens_.size());
        if (n - 1 <= base_ || tokens_[n - 1].type != ScriptTokenType::Name) return false;
        return n - 2 <= base_ || tokens_[n - 2].type != ScriptTokenType::CallClose;
    }

    LineBuilder& b_;
    std::vector<ScriptToken>& tokens_;
    std::u16string_view text_;
    int nesting_;
    std::int32_t base_;
    bool expectOperand_ = true;
    bool pendingNegate_ = false;
    bool inString_ = false;
    bool callOpen_ = false;
    size_t tokenStart_ = 0;
    size_t argumentStart_ = 0;
    int callDepth_ = 0;
    std::u16string callName_;
};

void LineBuilder::start(CompiledLine& line) {
    line_ = &line;
    pending_.clear();
    openGroups_ = 0;
    // Operators that no Apply after them answers are still waiting, whether the line was built here or not.
    int applies = 0;
    for (std::int32_t i = lastIndex(); i >= 0; --i) {
        const ScriptToken& token = line_->tokens[i];
        if (token.type == ScriptTokenType::Apply) {
            ++applies;
        } else if (token.type == ScriptTokenType::Operator) {
            if (applies > 0) {
                --applies;
            } else {
                std::uint8_t code = token.value.isString() || token.value.isArray()
                                        ? 0
                                        : static_cast<std::uint8_t>(token.value.scalarBits());
                pending_.insert(pending_.begin(), {i, code});
                if (code == GroupMarker) ++openGroups_;
            }
        }
    }
}

void LineBuilder::append(ScriptToken token) {
    line_->tokens.push_back(std::move(token));
}

void LineBuilder::appendText(ScriptTokenType type, std::u16string_view text) {
    ScriptToken& token = line_->tokens.emplace_back();
    token.type = type;
    token.value = texts_.text(text);
}

void LineBuilder::appendOperator(std::uint8_t code) {
    if (code == GroupMarker && ++openGroups_ > MaxNesting) raise(err::InvalidArgument);
    pending_.push_back({lastIndex() + 1, code});
    append(ScriptToken::op(code));
}

void LineBuilder::flushOperators(std::uint8_t code, std::int32_t base) {
    while (!pending_.empty()) {
        const PendingOperator& top = pending_.back();
        if (top.index <= base || top.code == GroupMarker) return;
        if (OperatorRanks[top.code] > OperatorRanks[code]) return;
        pending_.pop_back();
        append(ScriptToken::plain(ScriptTokenType::Apply));
    }
}

void LineBuilder::closeGroup(std::int32_t base) {
    if (pending_.empty()) return;
    const PendingOperator& top = pending_.back();
    if (top.index <= base || top.code != GroupMarker) return;
    line_->tokens.erase(line_->tokens.begin() + top.index);
    pending_.pop_back();
    --openGroups_;
}

void LineBuilder::dropOpenGroups(std::int32_t base) {
    auto& tokens = line_->tokens;
    std::int32_t write = base + 1;
    size_t next = 0;  // the first waiting operator above base
    while (next < pending_.size() && pending_[next].index <= base) ++next;
    // Without an open group above base nothing moves: the common case, which then costs no pass over the tokens.
    bool anyOpen = false;
    for (size_t k = next; k < pending_.size(); ++k) anyOpen = anyOpen || pending_[k].code == GroupMarker;
    if (!anyOpen) return;
    size_t keptPending = next;
    for (std::int32_t read = base + 1; read <= lastIndex(); ++read) {
        if (next < pending_.size() && pending_[next].index == read) {
            PendingOperator waiting = pending_[next++];
            if (waiting.code == GroupMarker) {
                --openGroups_;
                continue;
            }
            pending_[keptPending++] = {write, waiting.code};
        }
        if (write != read) tokens[write] = std::move(tokens[read]);
        ++write;
    }
    tokens.resize(write);
    pending_.resize(keptPending);
}

void LineBuilder::compileExpression(std::u16string_view text, int nesting) {
    if (nesting > MaxNesting) raise(err::InvalidArgument);
    ExpressionScan(*this, text, nesting).run();
}

void compileExpression(CompiledLine& line, std::u16string_view text) {
    LineBuilder(line).compileExpression(text);
}

}  // namespace yeb
