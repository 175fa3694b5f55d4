/*
 * Turns a script record into its stored bytes, with the version and the two flags of the form
 * choosing the parts that go out. Blocks and variables are written straight to the output, while
 * the compiled lines are built in a buffer of their own and stored as one blob. Lists are mostly
 * preceded by their highest index, with -1 for an empty one.
 */
#include "support/script_writer.h"

#include <algorithm>

namespace yeb::test {

namespace {

// The 16-byte automation value: type code, six reserved zero bytes, eight value bytes.
void writeScalar(BufferWriter& out, const Variant& value) {
    out.int16(static_cast<std::int16_t>(value.type())).bytes({0, 0, 0, 0, 0, 0});
    out.int64(static_cast<std::int64_t>(value.scalarBits()));
}

// The tagged form: 0 text, 1 scalar, 8 array of texts, 3 array of 32-bit integers.
void writeTagged(BufferWriter& out, const Variant& value) {
    if (value.isString()) {
        out.variantString(value.stringValue());
    } else if (value.isArray()) {
        const auto elements = value.elements();
        // An array of variants counts as texts only if each element is one, which an empty array
        // fulfils. Other arrays have their elements converted to 32-bit integers, so a mixed array
        // is not stored as texts.
        const bool texts =
            value.elementType() == VarType::String ||
            (value.elementType() == VarType::Variant &&
             std::all_of(elements.begin(), elements.end(), [](const Variant& e) { return e.isString(); }));
        out.byte(texts ? 8 : 3).upperBound(value.upperBound());
        for (const Variant& element : elements) {
            if (texts) {
                out.string(element.stringValue());
            } else {
                out.int32(element.toLong());
            }
        }
    } else {
        out.byte(1);
        writeScalar(out, value);
    }
}

// Untagged variables keep only their text form, so the type of the value is lost in those
// versions.
void writeVariables(BufferWriter& out, const std::vector<ScriptVariable>& variables, bool tagged) {
    out.upperBound(upperBound(variables));
    for (const ScriptVariable& variable : variables) {
        out.string(variable.name);
        if (tagged) {
            writeTagged(out, variable.value);
        } else {
            out.string(variable.value.toText());
        }
    }
}

void writeBlocks(BufferWriter& out, const std::vector<ScriptBlock>& blocks) {
    out.upperBound(upperBound(blocks));
    for (const ScriptBlock& block : blocks) {
        out.int32(block.x).int32(block.y).string(block.command).string(block.comment);
        out.upperBound(upperBound(block.arguments));
        for (const auto& argument : block.arguments) out.string(argument);
        // Links are preceded by their count, unlike the arguments above: two arguments write 1,
        // two links write 2.
        out.int32(static_cast<std::int32_t>(block.links.size()));
        for (std::int32_t link : block.links) out.int32(link);
    }
}

BufferWriter compiledLines(const std::vector<CompiledLine>& lines) {
    BufferWriter out;
    out.upperBound(upperBound(lines));
    for (const CompiledLine& line : lines) {
        out.byte(static_cast<std::uint8_t>(line.opcode)).upperBound(upperBound(line.tokens));
        for (const ScriptToken& token : line.tokens) {
            const auto type = static_cast<std::uint8_t>(token.type);
            out.byte(type);
            // The token's type decides what follows its byte: a 16-byte scalar for 0 and 6, a
            // string for 1, 2 and 5, and nothing for the other types. A reader has to make the
            // same choice to stay in step.
            if (type == 0 || type == 6) {
                writeScalar(out, token.value);
            } else if (type == 1 || type == 2 || type == 5) {
                out.string(token.value.stringValue());
            }
        }
    }
    return out;
}

}  // namespace

void writeStoredScript(BufferWriter& out, const Script& script, const StoredScriptForm& form) {
    // noSource wins over fromSave: with both set, neither the source nor the running flag is
    // written. A version 100000 script from a data file is just source, version and compiled
    // lines.
    if (!form.fromSave && !form.noSource) out.string(script.source);
    out.int32(form.version);
    if (form.version > 100000) writeBlocks(out, script.blocks);
    if (form.version >= 100002) {
        writeVariables(out, script.localVariables, form.version >= 100004);
        writeVariables(out, script.staticVariables, form.version >= 100004);
    }
    out.blob(compiledLines(script.lines).data());
    if (form.fromSave && !form.noSource) out.byte(script.running);
}

std::vector<std::uint8_t> storedScript(const Script& script, const StoredScriptForm& form) {
    BufferWriter out;
    writeStoredScript(out, script, form);
    return out.data();
}

}  // namespace yeb::test
