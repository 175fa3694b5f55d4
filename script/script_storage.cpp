#include "script/script_storage.h"

#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "base/error.h"
#include "base/text.h"
#include "data/byte_buffer_sync.h"
#include "data/stored_variant.h"
#include "script/compiler.h"

namespace yeb {

namespace {

// The fewest bytes each stored element can take, to refuse counts the rest of the buffer cannot hold.
constexpr std::size_t MinBlockBytes = 24;        // x, y, two empty strings, two empty lists
constexpr std::size_t MinTextVariableBytes = 8;  // empty name, empty text
constexpr std::size_t MinVariableBytes = 9;      // empty name, tagged empty text
constexpr std::size_t MinLineBytes = 5;          // opcode, token upper bound
constexpr std::size_t MinTokenBytes = 1;

constexpr std::size_t ScalarBytes = 16;

bool hasScalarValue(ScriptTokenType type) {
    return type == ScriptTokenType::Number || type == ScriptTokenType::Operator;
}

bool hasTextValue(ScriptTokenType type) {
    return type == ScriptTokenType::String || type == ScriptTokenType::Name || type == ScriptTokenType::CallClose;
}

// A token's number or operator: the 16 bytes of an automation value (type code, 6 reserved bytes, value),
// into value.
void readScalar(ByteBuffer& buffer, Variant& value) {
    std::uint16_t code;
    std::uint64_t bits;
    if (buffer.remaining() >= ScalarBytes) {
        // Two fields taken in line from a run: a call that copies the 16 bytes costs more than the value.
        const std::uint8_t* const run = buffer.readRun(ScalarBytes).data();
        std::memcpy(&code, run, sizeof(code));
        std::memcpy(&bits, run + 8, sizeof(bits));
    } else {
        std::uint8_t bytes[ScalarBytes];
        buffer.readBytes(bytes);  // raises the short read as the buffer words it
        std::memcpy(&code, bytes, sizeof(code));
        std::memcpy(&bits, bytes + 8, sizeof(bits));
    }
    if (!value.assignScalarBits(code, bits)) raise(err::Custom, u"Unsupported variant to read.");
}

void appendScalar(ByteBuffer& buffer, const Variant& value) {
    std::uint8_t bytes[ScalarBytes] = {};
    const auto code = static_cast<std::uint16_t>(value.type());
    const std::uint64_t bits = value.scalarBits();
    std::memcpy(bytes, &code, sizeof(code));
    std::memcpy(bytes + 8, &bits, sizeof(bits));
    buffer.appendBytes(bytes);
}

std::int32_t readCount(ByteBuffer& buffer, std::size_t elementBytes) {
    const auto count = FieldReader(buffer, {}).number<std::int32_t>("count", AnyValue);
    if (count < 0 || !buffer.holds(static_cast<std::size_t>(count) * elementBytes)) {
        raise(err::InputPastEnd, u"Input past end of file: a script block link count of " + toText(count) +
                                     u" does not fit the bytes left.");
    }
    return count;
}

template <class T>
T loadField(const std::uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// Each element is read first by readAt over the unread bytes with a pointer of its own, each field checked
// once against the end, and the buffer's offset moves once for the whole run: the buffer's per-field checks
// cost more than the small fields they read. readAt(at, end, element) returns the byte after the element, or
// nullptr when the element does not lie whole before end or holds what only the buffer's reader handles; the
// element is then read again from its start by read(buffer, element), which reads it or raises the error it
// names. So read defines the stored form and every error; readAt only takes a shorter way to the same result.
template <class T, class ReadAt, class Read>
void readEach(ByteBuffer& buffer, std::span<T> elements, ReadAt readAt, Read read) {
    std::span<const std::uint8_t> unread = buffer.unread();
    const std::uint8_t* start = unread.data();
    const std::uint8_t* at = start;
    const std::uint8_t* end = start + unread.size();
    for (T& element : elements) {
        if (const std::uint8_t* next = readAt(at, end, element)) {
            at = next;
            continue;
        }
        buffer.readRun(static_cast<std::size_t>(at - start));
        read(buffer, element);
        unread = buffer.unread();
        start = at = unread.data();
        end = start + unread.size();
    }
    buffer.readRun(static_cast<std::size_t>(at - start));
}

// An array (upper bound, then the elements) read into elements as readEach reads them.
template <class T, class ReadAt, class Read>
void readArrayEach(ByteBuffer& buffer, std::vector<T>& elements, std::size_t minElementBytes, ReadAt readAt,
                   Read read) {
    elements.resize(static_cast<std::size_t>(buffer.readUpperBound(minElementBytes) + 1));
    readEach(buffer, std::span<T>(elements), readAt, read);
}

// The number of elements of the array whose upper bound is at `at`, when its elements of at least
// minElementBytes each can fit before end.
std::optional<std::size_t> elementCountAt(const std::uint8_t* at, const std::uint8_t* end,
                                          std::size_t minElementBytes) {
    const auto upper = loadField<std::int32_t>(at);
    const auto left = static_cast<std::uint64_t>(end - at - 4);
    if (upper < -1 || static_cast<std::uint64_t>(static_cast<std::int64_t>(upper) + 1) * minElementBytes > left) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(upper + 1);
}

// Each reader below fills a record in place, every field of it, so that a record read again over an old
// one keeps the storage the old one held.
// A block's place is where the editor drew it: nothing else reads it.
void readBlock(ByteBuffer& buffer, ScriptBlock& block) {
    FieldReader in(buffer, {});
    in.field("x", block.x, AnyValue);
    in.field("y", block.y, AnyValue);
    buffer.readString(block.command);
    buffer.readString(block.comment);
    buffer.readArrayInto(block.arguments, 4, [](ByteBuffer& b, std::u16string& text) { b.readString(text); });
    block.links.resize(static_cast<std::size_t>(readCount(buffer, 4)));
    buffer.readBytes(
        std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(block.links.data()), block.links.size() * 4));
}

const std::uint8_t* readBlockAt(const std::uint8_t* at, const std::uint8_t* end, ScriptBlock& block) {
    if (end - at < 8) return nullptr;
    block.x = loadField<std::int32_t>(at);
    block.y = loadField<std::int32_t>(at + 4);
    at += 8;
    if (!(at = readStringAt(at, end, block.command)) || !(at = readStringAt(at, end, block.comment))) return nullptr;
    if (end - at < 4) return nullptr;
    const std::optional<std::size_t> arguments = elementCountAt(at, end, 4);
    if (!arguments) return nullptr;
    at += 4;
    block.arguments.resize(*arguments);
    for (std::u16string& argument : block.arguments) {
        if (!(at = readStringAt(at, end, argument))) return nullptr;
    }
    if (end - at < 4) return nullptr;
    const auto links = loadField<std::int32_t>(at);  // a count, not an upper bound
    at += 4;
    if (links < 0 || static_cast<std::size_t>(links) > static_cast<std::size_t>(end - at) / 4) return nullptr;
    block.links.resize(static_cast<std::size_t>(links));
    if (links > 0) std::memcpy(block.links.data(), at, block.links.size() * 4);
    return at + block.links.size() * 4;
}

void appendBlock(ByteBuffer& buffer, const ScriptBlock& block) {
    buffer.appendInt32(block.x);
    buffer.appendInt32(block.y);
    buffer.appendString(block.command);
    buffer.appendString(block.comment);
    buffer.appendArray<std::u16string>(block.arguments,
                                       [](ByteBuffer& b, const std::u16string& text) { b.appendString(text); });
    buffer.appendInt32(static_cast<std::int32_t>(block.links.size()));
    buffer.appendBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(block.links.data()),
                                                     block.links.size() * 4));
}

void readVariables(ByteBuffer& buffer, bool storedVariants, std::vector<ScriptVariable>& variables) {
    if (storedVariants) {
        readArrayEach(
            buffer, variables, MinVariableBytes,
            [](const std::uint8_t* at, const std::uint8_t* end, ScriptVariable& variable) -> const std::uint8_t* {
                at = readStringAt(at, end, variable.name);
                return at ? readVariantAt(at, end, variable.value) : nullptr;
            },
            [](ByteBuffer& b, ScriptVariable& variable) {
                b.readString(variable.name);
                readVariant(b, variable.value);
            });
        return;
    }
    buffer.readArrayInto(variables, MinTextVariableBytes, [](ByteBuffer& b, ScriptVariable& variable) {
        b.readString(variable.name);
        variable.value = valueFromText(b.readString());
    });
}

// A token type outside the known ones carries no value bytes.
void readToken(ByteBuffer& buffer, ScriptToken& token) {
    token.type = static_cast<ScriptTokenType>(buffer.readByte());
    if (hasScalarValue(token.type)) {
        readScalar(buffer, token.value);
    } else if (!hasTextValue(token.type)) {
        if (!token.value.isEmpty()) token.value = Variant();
    } else if (token.value.isString()) {
        buffer.readString(token.value.stringToChange());
    } else {
        token.value = Variant::fromString(buffer.readString());
    }
}

// The token at `at`, read from bytes that end at end; returns the byte after it. Returns nullptr, having
// changed nothing the token's reader would not change, when the token's bytes run past end or its value is of
// an unknown kind: readToken then reads it again from the buffer and raises the error it names.
const std::uint8_t* readTokenAt(const std::uint8_t* at, const std::uint8_t* end, ScriptToken& token) {
    if (at == end) return nullptr;
    const auto type = static_cast<ScriptTokenType>(*at);
    const std::size_t left = static_cast<std::size_t>(end - at) - 1;
    ++at;
    if (hasScalarValue(type)) {
        if (left < ScalarBytes ||
            !token.value.assignScalarBits(loadField<std::uint16_t>(at), loadField<std::uint64_t>(at + 8))) {
            return nullptr;
        }
        token.type = type;
        return at + ScalarBytes;
    }
    token.type = type;
    if (!hasTextValue(type)) {
        if (!token.value.isEmpty()) token.value = Variant();
        return at;
    }
    if (!token.value.isString()) token.value = Variant::fromString({});
    return readStringAt(at, end, token.value.stringToChange());
}

void readLine(ByteBuffer& buffer, CompiledLine& line) {
    line.opcode = static_cast<ScriptOpcode>(buffer.readByte());
    buffer.readArrayInto(line.tokens, MinTokenBytes, readToken);
}

const std::uint8_t* readLineAt(const std::uint8_t* at, const std::uint8_t* end, CompiledLine& line) {
    if (static_cast<std::size_t>(end - at) < MinLineBytes) return nullptr;
    const std::optional<std::size_t> tokens = elementCountAt(at + 1, end, MinTokenBytes);
    if (!tokens) return nullptr;
    line.opcode = static_cast<ScriptOpcode>(*at);
    at += MinLineBytes;
    line.tokens.resize(*tokens);
    for (ScriptToken& token : line.tokens) {
        if (!(at = readTokenAt(at, end, token))) return nullptr;
    }
    return at;
}

void readLines(ByteBuffer& buffer, std::vector<CompiledLine>& lines) {
    readArrayEach(buffer, lines, MinLineBytes, readLineAt, readLine);
}

const std::u16string& tokenText(const ScriptToken& token, std::u16string& scratch) {
    if (token.value.isString()) return token.value.stringValue();
    scratch = token.value.toText();
    return scratch;
}

// The bytes the lines take after the compiled section's length field.
std::int32_t compiledSectionLength(const std::vector<CompiledLine>& lines) {
    std::size_t length = 4;
    std::u16string scratch;
    for (const CompiledLine& line : lines) {
        length += MinLineBytes + line.tokens.size();
        for (const ScriptToken& token : line.tokens) {
            if (hasScalarValue(token.type)) {
                length += ScalarBytes;
            } else if (hasTextValue(token.type)) {
                length += 4 + 2 * tokenText(token, scratch).size();
            }
        }
    }
    return static_cast<std::int32_t>(length);
}

void appendLines(ByteBuffer& buffer, const std::vector<CompiledLine>& lines) {
    buffer.appendInt32(compiledSectionLength(lines));
    std::u16string scratch;
    buffer.appendArray<CompiledLine>(lines, [&scratch](ByteBuffer& b, const CompiledLine& line) {
        b.appendByte(static_cast<std::uint8_t>(line.opcode));
        b.appendArray<ScriptToken>(line.tokens, [&scratch](ByteBuffer& tb, const ScriptToken& token) {
            tb.appendByte(static_cast<std::uint8_t>(token.type));
            if (hasScalarValue(token.type)) {
                appendScalar(tb, token.value);
            } else if (hasTextValue(token.type)) {
                tb.appendString(tokenText(token, scratch));
            }
        });
    });
}

// A source that does not compile gives a script without lines, which never runs; the load goes on, and the
// script's first run reports why, so that the game's author learns which script does nothing.
void compileKeepingLoad(Script& script) {
    try {
        compileScript(script);
    } catch (const Error& fault) {
        script.lines.clear();
        script.compileFault = CompileFault{fault.number(), fault.description()};
    }
}

}  // namespace

Variant valueFromText(std::u16string text) {
    Variant value = Variant::fromString(std::move(text));
    if (!value.isNumeric()) return value;
    try {
        return Variant::fromDouble(value.toDouble());
    } catch (const Error&) {
        return value;  // a number too large for a double stays the text it was
    }
}

void readScript(ByteBuffer& buffer, Script& script, bool fromSave, bool noSource) {
    const bool hasSource = !fromSave && !noSource;
    if (hasSource) buffer.readString(script.source);
    FieldReader in(buffer, {});
    const auto version = in.number<std::int32_t>("version", AnyValue);
    if (version > OldestScriptVersion) readArrayEach(buffer, script.blocks, MinBlockBytes, readBlockAt, readBlock);
    if (version < 100002) {
        script.localVariables.clear();
        script.staticVariables.clear();
    } else {
        const bool storedVariants = version >= CurrentScriptVersion;
        readVariables(buffer, storedVariants, script.localVariables);
        readVariables(buffer, storedVariants, script.staticVariables);
    }
    // Lines stored by versions 100002 and 100003 (and by versions newer than this reader) are not run:
    // the source is compiled instead. Without source the stored lines are all the script has.
    const bool storedLinesUsable = version == CurrentScriptVersion || version < 100002 || !hasSource;
    if (storedLinesUsable) {
        in.number<std::int32_t>("length", AnyValue);  // the lines that follow say where the section ends
        readLines(buffer, script.lines);
        if (version < 100002 && hasSource) compileKeepingLoad(script);
    } else {
        compileKeepingLoad(script);
        buffer.readBlob();
    }
    if (fromSave && !noSource) script.running = buffer.readByte();
}

void writeScript(ByteBuffer& buffer, Script& script, bool forSave) {
    writeScript(buffer, std::as_const(script), forSave);
    if (script.blocks.size() == 1) {
        script.blocks.clear();
        script.localVariables.clear();
        script.staticVariables.clear();
        script.lines.clear();
    }
}

void writeScript(ByteBuffer& buffer, const Script& script, bool forSave) {
    if (!forSave) raise(err::Custom, u"Trying to save full script within engine.");
    buffer.appendInt32(CurrentScriptVersion);
    if (script.blocks.size() == 1) {
        // An empty chart goes out as a script without blocks, variables and lines.
        buffer.appendArray<ScriptBlock>({}, appendBlock);
        writeScriptVariables(buffer, {});
        writeScriptVariables(buffer, {});
        appendLines(buffer, {});
    } else {
        buffer.appendArray<ScriptBlock>(script.blocks, appendBlock);
        writeScriptVariables(buffer, script.localVariables);
        writeScriptVariables(buffer, script.staticVariables);
        appendLines(buffer, script.lines);
    }
    buffer.appendByte(script.running);
}

void writeScriptVariables(ByteBuffer& buffer, std::span<const ScriptVariable> variables) {
    buffer.appendArray(variables, [](ByteBuffer& b, const ScriptVariable& variable) {
        b.appendString(variable.name);
        writeVariant(b, variable.value);
    });
}

}  // namespace yeb
