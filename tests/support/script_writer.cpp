#include "support/script_writer.h"

#include <algorithm>
#include <cstring>

namespace yeb::test {

namespace {

void appendByte(std::vector<std::uint8_t>& out, std::uint8_t value) { out.push_back(value); }

void appendRaw(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// The 16-byte automation value: type code, six reserved zero bytes, eight value bytes.
void appendScalar(std::vector<std::uint8_t>& out, const Variant& value) {
    const auto code = static_cast<std::uint16_t>(value.type());
    const std::uint64_t bits = value.scalarBits();
    appendRaw(out, &code, 2);
    out.insert(out.end(), 6, 0);
    appendRaw(out, &bits, 8);
}

// The tagged form: 0 text, 1 scalar, 8 array of texts, 3 array of 32-bit integers.
void appendTagged(std::vector<std::uint8_t>& out, const Variant& value) {
    if (value.isString()) {
        appendByte(out, 0);
        appendText(out, value.stringValue());
    } else if (value.isArray()) {
        // An array of dynamic values is stored as texts when it holds only texts.
        bool texts = value.elementType() == VarType::String;
        if (value.elementType() == VarType::Variant) {
            texts = std::all_of(value.elements().begin(), value.elements().end(),
                                [](const Variant& element) { return element.isString(); });
        }
        appendByte(out, texts ? 8 : 3);
        appendInt32(out, value.upperBound());
        for (const Variant& element : value.elements()) {
            if (texts) {
                appendText(out, element.stringValue());
            } else {
                appendInt32(out, element.toLong());
            }
        }
    } else {
        appendByte(out, 1);
        appendScalar(out, value);
    }
}

void appendVariables(std::vector<std::uint8_t>& out, const std::vector<ScriptVariable>& variables, bool tagged) {
    appendInt32(out, static_cast<std::int32_t>(variables.size()) - 1);
    for (const ScriptVariable& variable : variables) {
        appendText(out, variable.name);
        if (tagged) {
            appendTagged(out, variable.value);
        } else {
            appendText(out, variable.value.toText());
        }
    }
}

void appendBlocks(std::vector<std::uint8_t>& out, const std::vector<ScriptBlock>& blocks) {
    appendInt32(out, static_cast<std::int32_t>(blocks.size()) - 1);
    for (const ScriptBlock& block : blocks) {
        appendInt32(out, block.x);
        appendInt32(out, block.y);
        appendText(out, block.command);
        appendText(out, block.comment);
        appendInt32(out, static_cast<std::int32_t>(block.arguments.size()) - 1);
        for (const auto& argument : block.arguments) appendText(out, argument);
        appendInt32(out, static_cast<std::int32_t>(block.links.size()));
        for (std::int32_t link : block.links) appendInt32(out, link);
    }
}

std::vector<std::uint8_t> compiledLines(const std::vector<CompiledLine>& lines) {
    std::vector<std::uint8_t> out;
    appendInt32(out, static_cast<std::int32_t>(lines.size()) - 1);
    for (const CompiledLine& line : lines) {
        appendByte(out, static_cast<std::uint8_t>(line.opcode));
        appendInt32(out, static_cast<std::int32_t>(line.tokens.size()) - 1);
        for (const ScriptToken& token : line.tokens) {
            const auto type = static_cast<std::uint8_t>(token.type);
            appendByte(out, type);
            if (type == 0 || type == 6) {
                appendScalar(out, token.value);
            } else if (type == 1 || type == 2 || type == 5) {
                appendText(out, token.value.stringValue());
            }
        }
    }
    return out;
}

}  // namespace

void appendText(std::vector<std::uint8_t>& out, std::u16string_view text) {
    appendInt32(out, static_cast<std::int32_t>(text.size() * 2));
    appendRaw(out, text.data(), text.size() * 2);
}

void appendStoredScript(std::vector<std::uint8_t>& out, const Script& script, const StoredScriptForm& form) {
    if (!form.fromSave && !form.noSource) appendText(out, script.source);
    appendInt32(out, form.version);
    if (form.version > 100000) appendBlocks(out, script.blocks);
    if (form.version >= 100002) {
        appendVariables(out, script.localVariables, form.version >= 100004);
        appendVariables(out, script.staticVariables, form.version >= 100004);
    }
    const std::vector<std::uint8_t> lines = compiledLines(script.lines);
    appendInt32(out, static_cast<std::int32_t>(lines.size()));
    out.insert(out.end(), lines.begin(), lines.end());
    if (form.fromSave && !form.noSource) appendByte(out, script.running);
}

std::vector<std::uint8_t> storedScript(const Script& script, const StoredScriptForm& form) {
    std::vector<std::uint8_t> out;
    appendStoredScript(out, script, form);
    return out;
}

}  // namespace yeb::test
