/*
 * Turns scripts into byte records with storedScript or writeScript, reads them back with
 * readScript and compares the results. The fromSave flag picks the save form, which brings back
 * the stored lines but no source. In the data file form, a version other than 100004 gets its
 * lines by compiling the source, unless noSource keeps the stored ones. Round trips go through
 * readWithSentinel, which also shows that the reader stopped where the record ends. Later tests
 * cut or damage records and accept only Error as the way to refuse them.
 */
#include "script/script_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "base/error.h"
#include "base/text.h"
#include "describe_tokens.h"
#include "script/compiler.h"
#include "support/read_number.h"
#include "support/script_writer.h"

namespace yeb {
namespace {

using test::BufferWriter;
using test::describe;
using test::storedScript;
using test::StoredScriptForm;

// Appended behind a record as a marker: reading it back shows that the reader took neither too few
// bytes nor too many.
constexpr std::int32_t Sentinel = 0x5EED;

// A script that uses every stored shape: blocks with arguments and links, variables of every stored kind,
// every token type, GOTO targets as 32-bit integers and empty.
Script richScript() {
    Script script;
    // Two blocks are needed, because writing a script whose chart has a single block clears its
    // blocks, variables and lines.
    script.blocks = {
        {10, -20, u"SET a = 1", u"", {1, -1}, {u"a", u"", u"1"}},
        {0, 0, u"", u"a comment", {}, {}},
    };
    script.localVariables = {
        {u"count", Variant::fromLong(0)},
        {u"name", Variant::fromString(u"Yeb")},
        {u"empty", Variant()},
        {u"words", Variant::fromArray(VarType::Variant, {Variant::fromString(u"a"), Variant::fromString(u"")})},
    };
    script.staticVariables = {
        {u"seen", Variant::fromBoolean(true)},
        {u"ratio", Variant::fromDouble(0.1)},
        {u"ids", Variant::fromArray(VarType::Variant, {Variant::fromLong(7), Variant::fromLong(-1)})},
        {u"", Variant::fromCurrency(Currency{12345})},
    };
    using T = ScriptTokenType;
    script.lines = {
        {ScriptOpcode::Set,
         {ScriptToken::number(2.5), ScriptToken::op('*'), ScriptToken::text(T::String, u"x"),
          ScriptToken::plain(T::Negate), ScriptToken::plain(T::Apply), ScriptToken::plain(T::SetSeparator),
          ScriptToken::plain(T::CallOpen), ScriptToken::plain(T::ArgumentSeparator), ScriptToken::text(T::Name, u""),
          ScriptToken::text(T::String, u""), ScriptToken::text(T::CallClose, u"Char"),
          ScriptToken::text(T::Name, u"X")}},
        {ScriptOpcode::GOTO, {ScriptToken::lineNumber(3)}},
        {ScriptOpcode::GOTO, {ScriptToken::plain(T::Number)}},
        {ScriptOpcode::ELSE, {}},
    };
    script.running = ScriptRunning;
    return script;
}

struct ReadResult {
    Script script;
    bool endedOnTheRecord;  // the reader stopped exactly where the record ends
};

// The script parameter is what the reader fills, so passing one with content shows which parts a
// record replaces and which it leaves alone. The bytes are taken by value, so a caller can change
// its own copy and read again.
ReadResult readWithSentinel(std::vector<std::uint8_t> bytes, bool fromSave, bool noSource, Script script = {}) {
    const std::vector<std::uint8_t> sentinel = BufferWriter().int32(Sentinel).data();
    bytes.insert(bytes.end(), sentinel.begin(), sentinel.end());
    ByteBuffer buffer(std::move(bytes), u"fixture");
    readScript(buffer, script, fromSave, noSource);
    // The count is checked first, so the marker is read only when exactly its 4 bytes are left.
    // After a stop elsewhere the result is simply false.
    const bool ended = buffer.remaining() == 4 && test::readNumber<std::int32_t>(buffer) == Sentinel;
    return {std::move(script), ended};
}

// Writes the save form. The parameter is not const because writeScript may change the script: a
// chart of a single block comes back emptied.
std::vector<std::uint8_t> written(Script& script) {
    ByteBuffer buffer;
    writeScript(buffer, script, true);
    return buffer.bytes();
}

// Lists are stored by upper bound, the count less one, so -1 stands for no blocks, no LOCAL
// variables, no STATIC variables and, at the end, no lines. The 4 is the length of the lines
// section, which then holds only its own bound. Six 4-byte integers and the running byte give 6 *
// 4 + 1 = 25 bytes.
std::vector<std::uint8_t> emptyScriptBytes(std::uint8_t running) {
    BufferWriter bytes;
    for (std::int32_t field : {100004, -1, -1, -1, 4, -1}) bytes.int32(field);
    return bytes.byte(running).data();
}

TEST(ScriptStorage, AnEmptyScriptIsTwentyFiveBytes) {
    Script script;
    EXPECT_EQ(written(script), emptyScriptBytes(0));
}

TEST(ScriptStorage, AChartOfOnlyTheStartBlockIsSavedAsAnEmptyScript) {
    Script script = richScript();
    // The script still has four lines here, yet canRun refuses it. Writing then drops the lines
    // and variables from the script itself as well as from the bytes, while the running flag is
    // kept.
    script.blocks.resize(1);
    EXPECT_FALSE(canRun(script));
    EXPECT_EQ(written(script), emptyScriptBytes(ScriptRunning));
    EXPECT_TRUE(script.blocks.empty());
    EXPECT_TRUE(script.localVariables.empty());
    EXPECT_TRUE(script.staticVariables.empty());
    EXPECT_TRUE(script.lines.empty());
    EXPECT_FALSE(canRun(script));
}

// With one line present, a chart of 0 or 2 blocks can run and a chart of exactly 1 cannot.
TEST(ScriptStorage, RunsUnlessWithoutLinesOrWithAnEmptyChart) {
    Script script;
    script.lines.resize(1);
    EXPECT_TRUE(canRun(script));  // never edited in the chart
    script.blocks.resize(2);
    EXPECT_TRUE(canRun(script));
    script.blocks.resize(1);
    EXPECT_FALSE(canRun(script));
}

TEST(ScriptStorage, TheSaveFormRoundTripsByteForByte) {
    const Script rich = richScript();
    const auto bytes = storedScript(rich, {.fromSave = true});
    ReadResult read = readWithSentinel(bytes, true, false);
    EXPECT_TRUE(read.endedOnTheRecord);
    EXPECT_EQ(read.script, rich);
    EXPECT_EQ(read.script.lines[1].tokens[0].value.type(), VarType::Long);
    EXPECT_EQ(read.script.lines[0].tokens[1].value.type(), VarType::Byte);
    // Writing what was read must give the stored bytes again, which also catches a loss that the
    // comparison of scripts would overlook.
    EXPECT_EQ(written(read.script), bytes);
}

TEST(ScriptStorage, ACurrentRecordFromADataFileKeepsItsStoredTokens) {
    Script rich = richScript();
    rich.source = u"LOCAL other\r\nSET y = 2";  // compiling it would give other lines and variables
    rich.running = 0;
    ReadResult read = readWithSentinel(storedScript(rich, {}), false, false);
    EXPECT_TRUE(read.endedOnTheRecord);
    EXPECT_EQ(read.script, rich);
    EXPECT_EQ(written(read.script), storedScript(rich, {.fromSave = true}));
}

// The record an old data file stores: the stored lines and variables differ from what its source gives.
Script oldRecord() {
    Script script;
    // Compiling this declares x and s and gives a SET line. The stored side has x, gone and a call
    // instead, so the result tells which of the two was used.
    script.source = u"LOCAL x\r\nSTATIC s\r\nSET x = 1";
    script.blocks = {{1, 2, u"cmd", u"", {}, {}}, {3, 4, u"", u"", {0}, {}}};
    script.localVariables = {{u"x", Variant::fromString(u"12")}, {u"gone", Variant::fromString(u"abc")}};
    script.lines = {{ScriptOpcode::Call, {ScriptToken::text(ScriptTokenType::Name, u"stored")}}};
    return script;
}

struct VersionCase {
    std::int32_t version;
    bool blocksRead;
    bool variablesStored;  // else only what the source declares
    bool compiled;         // else the stored lines
};

class ReadVersionTest : public testing::TestWithParam<VersionCase> {};

TEST_P(ReadVersionTest, GivesTheRecordOfItsVersion) {
    const VersionCase& c = GetParam();
    const Script stored = oldRecord();
    Script before;
    // A block already in the script tells the outcomes apart: versions 99999 and 100000 leave it
    // in place, the others in the table replace it with the two stored blocks.
    before.blocks = {{9, 9, u"kept", u"", {}, {}}};
    ReadResult read = readWithSentinel(storedScript(stored, {.version = c.version}), false, false, before);
    EXPECT_TRUE(read.endedOnTheRecord);
    const Script& script = read.script;
    EXPECT_EQ(script.source, stored.source);
    EXPECT_EQ(script.blocks, c.blocksRead ? stored.blocks : before.blocks);
    if (c.compiled) {
        Script fromSource;
        fromSource.source = stored.source;
        compileScript(fromSource);
        EXPECT_EQ(script.lines, fromSource.lines);
        EXPECT_EQ(script.localVariables, fromSource.localVariables);
        EXPECT_EQ(script.staticVariables, fromSource.staticVariables);
    } else {
        EXPECT_EQ(script.lines, stored.lines);
    }
    if (c.variablesStored) {
        EXPECT_EQ(script.localVariables, stored.localVariables);
    }
}

// 100004 is the one version here whose stored lines and variables are used. 100005 compiles the
// source like the older ones, so a reader that asked for "at least 100004" would fail the last
// row.
INSTANTIATE_TEST_SUITE_P(Versions, ReadVersionTest,
                         testing::Values(VersionCase{99999, false, false, true},
                                         VersionCase{100000, false, false, true},
                                         VersionCase{100001, true, false, true}, VersionCase{100002, true, false, true},
                                         VersionCase{100003, true, false, true}, VersionCase{100004, true, true, false},
                                         VersionCase{100005, true, false, true}));

TEST(ScriptStorage, AVersion100003RecordWithoutLinesIsSkippedByItsFourBytes) {
    Script script;
    script.source = u"x";
    // With no stored lines the section is 4 bytes long. The reader must pass over it by that
    // length, and the one line expected below comes from compiling the source x.
    const auto bytes = storedScript(script, {.version = 100003});
    ReadResult read = readWithSentinel(bytes, false, false);
    EXPECT_TRUE(read.endedOnTheRecord);
    ASSERT_EQ(read.script.lines.size(), 1u);
    EXPECT_EQ(describe(read.script.lines[0]), "Name x");
}

TEST(ScriptStorage, OlderSaveFormsKeepTheirLinesAndReadTextValues) {
    Script stored = oldRecord();
    stored.running = ScriptRunning;
    // The save form has no source to compile, so the stored lines stay even at an older version.
    // The stored variables hold texts here, and reading turns a numeric one into a Double: "12"
    // becomes 12.0, while "abc" stays a string.
    ReadResult read = readWithSentinel(storedScript(stored, {.version = 100002, .fromSave = true}), true, false);
    EXPECT_TRUE(read.endedOnTheRecord);
    EXPECT_EQ(read.script.lines, stored.lines);
    EXPECT_EQ(read.script.source, u"");
    EXPECT_EQ(read.script.running, ScriptRunning);
    ASSERT_EQ(read.script.localVariables.size(), 2u);
    EXPECT_EQ(read.script.localVariables[0].value.type(), VarType::Double);
    EXPECT_EQ(read.script.localVariables[0].value.toDouble(), 12.0);
    EXPECT_EQ(read.script.localVariables[1].value.stringValue(), u"abc");
}

TEST(ScriptStorage, WithoutSourceTheStoredLinesAreKept) {
    Script stored = oldRecord();
    stored.running = ScriptRunning;
    for (std::int32_t version : {100000, 100001, 100003, 100004}) {
        for (bool fromSave : {false, true}) {
            ReadResult read = readWithSentinel(
                storedScript(stored, {.version = version, .fromSave = fromSave, .noSource = true}), fromSave, true);
            EXPECT_TRUE(read.endedOnTheRecord) << version;
            EXPECT_EQ(read.script.lines, stored.lines) << version;
            // The stored script had the flag set. With noSource it comes back as 0, even from the
            // save form.
            EXPECT_EQ(read.script.running, 0) << version;
        }
    }
}

TEST(ScriptStorage, ASourceThatFailsToCompileLeavesNoLinesAndTheLoadGoesOn) {
    Script stored = oldRecord();
    // The third line does not compile. By then LOCAL kept has taken effect and stays, the line
    // made from x is thrown away, and LOCAL late is not reached, which leaves one variable and no
    // lines.
    stored.source = u"LOCAL kept\r\nx\r\nSET = 1\r\nLOCAL late";
    for (std::int32_t version : {100001, 100003}) {
        ReadResult read = readWithSentinel(storedScript(stored, {.version = version}), false, false);
        EXPECT_TRUE(read.endedOnTheRecord) << version;
        EXPECT_TRUE(read.script.lines.empty()) << version;
        ASSERT_EQ(read.script.localVariables.size(), 1u) << version;
        EXPECT_EQ(read.script.localVariables[0].name, u"kept");
        EXPECT_FALSE(canRun(read.script));
        // The failure is recorded in the script instead of being thrown, so whatever follows this
        // record can still be read.
        ASSERT_TRUE(read.script.compileFault.has_value()) << version;
        EXPECT_EQ(read.script.compileFault->number, err::InvalidArgument);
    }
}

TEST(ScriptStorage, TheFullFormIsNeverWritten) {
    Script script = richScript();
    ByteBuffer buffer;
    try {
        writeScript(buffer, script, false);
        ADD_FAILURE() << "wrote the full form";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::Custom);
        EXPECT_EQ(e.description(), u"Trying to save full script within engine.");
    }
    // The refusal has to come before the first byte, or the buffer would be left with the start of
    // a record.
    EXPECT_EQ(buffer.size(), 0u);
}

TEST(ScriptStorage, UnknownTokenTypesCarryNoValueAndUnknownValueKindsAreRefused) {
    Script script;
    // Type 12 is stored as its type byte alone. The number behind it checks the position: had the
    // reader taken a value for the unknown type, the number would be misread.
    script.lines = {{ScriptOpcode::Call, {ScriptToken::plain(ScriptTokenType{12}), ScriptToken::number(1)}}};
    auto bytes = storedScript(script, {.fromSave = true});
    ReadResult read = readWithSentinel(bytes, true, false);
    EXPECT_TRUE(read.endedOnTheRecord);
    EXPECT_EQ(read.script.lines, script.lines);

    // The number's value type code starts the 16 bytes before the running flag: make it a string.
    bytes[bytes.size() - 1 - 16] = 8;
    try {
        readWithSentinel(bytes, true, false);
        ADD_FAILURE() << "read a string as a token value";
    } catch (const Error& e) {
        EXPECT_EQ(e.description(), u"Unsupported variant to read.");
    }
}

TEST(ScriptStorage, TruncatedRecordsRaiseAnError) {
    const auto bytes = storedScript(richScript(), {.fromSave = true});
    // Tries every length from no bytes to one byte short. The full length is left out because it
    // reads without an error.
    for (size_t length = 0; length < bytes.size(); ++length) {
        ByteBuffer buffer(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + length));
        Script script;
        EXPECT_THROW(readScript(buffer, script, true, false), Error) << length;
    }
}

TEST(ScriptStorage, AValueCutShortNamesItsStartAndTheBytesItWanted) {
    Script script;
    script.lines = {{ScriptOpcode::Call, {ScriptToken::number(1)}}};
    // In bytes, the fields before the value take 4 + 12 + 4 + 4 + 1 + 4 + 1 = 30.
    auto bytes = storedScript(script, {.fromSave = true});
    // Version, three empty lists, the section length, the line bound, opcode, token bound, token type: the
    // value starts at offset 30. Five of its 16 bytes are left.
    bytes.resize(35);
    ByteBuffer buffer(std::move(bytes), u"fixture");
    Script read;
    try {
        readScript(buffer, read, true, false);
        ADD_FAILURE() << "read a value cut short";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::InputPastEnd);
        EXPECT_EQ(e.description(), u"fixture: Input past end of file: 16 bytes wanted, 5 left, at offset 30.");
    }
}

// Where each field of a small save-form record lies: one block with an argument and a link, one LOCAL
// variable, one line of a name and a number.
namespace at {
// Byte offsets that hold for smallRecord alone. A text is a 4-byte length and 2 bytes per
// character, so the argument "ab" at 28 takes 8 bytes and the link count follows at 36. A
// variable's value takes 16 bytes behind its tag, and a number token's value also takes 16, from
// 98 up to the running byte at 114.
constexpr std::size_t ArgumentLength = 28, LinkCount = 36, VariableTag = 54, VariableValue = 55, TokenBound = 84,
                      TextLength = 89, NumberValue = 98, Running = 114, End = 115;
}  // namespace at

std::vector<std::uint8_t> smallRecord() {
    Script script;
    script.blocks = {{1, 2, u"", u"", {7}, {u"ab"}}};
    script.localVariables = {{u"n", Variant::fromLong(5)}};
    script.lines = {{ScriptOpcode::Call, {ScriptToken::text(ScriptTokenType::Name, u"ab"), ScriptToken::number(1)}}};
    auto bytes = storedScript(script, {.fromSave = true});
    EXPECT_EQ(bytes.size(), at::End);
    return bytes;
}

// The caller must keep offset + 4 within the vector, since memcpy takes the range as given.
void putInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

TEST(ScriptStorage, ACutOrDamagedFieldIsNamedAtItsOffset) {
    // Cut inside a field, or a field made wrong, in every section; the cut ones late in their section, after
    // fields of the same kind that read whole.
    struct Case {
        const char* what;
        std::size_t cut;  // the bytes kept
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::u16string expected;
    };
    const auto none = [](std::vector<std::uint8_t>&) {};
    // A cut at 28 + 6 = 34 keeps the argument's 4-byte length and 2 of its 4 text bytes. A length
    // or bound that does not fit is reported at its own offset, 28, and not at the data behind it.
    // A value that runs out is reported at the part being read: cut at 55 + 5 = 60, the 6 bytes
    // wanted from offset 57 have 3 left.
    const Case cases[] = {
        {"argument text", at::ArgumentLength + 6, none,
         u"fixture: Length 4 does not fit the 2 bytes left, at offset 28."},
        {"link", at::LinkCount + 6, none,
         u"Input past end of file: a script block link count of 1 does not fit the bytes left."},
        {"negative link count", at::End, [](auto& b) { putInt32(b, at::LinkCount, -1); },
         u"Input past end of file: a script block link count of -1 does not fit the bytes left."},
        {"variable value", at::VariableValue + 5, none,
         u"fixture: Input past end of file: 6 bytes wanted, 3 left, at offset 57."},
        {"variable of an unknown array kind", at::End, [](auto& b) { b[at::VariableTag] = 9; },
         u"Unsupported variant to read."},
        {"variable of a refused scalar code", at::End, [](auto& b) { b[at::VariableValue] = 8; },
         u"Unsupported variant to read."},
        {"token bound", at::End, [](auto& b) { putInt32(b, at::TokenBound, 0x7FFFFFFF); },
         u"fixture: Upper bound 2147483647 does not fit the 27 bytes left, at offset 84."},
        {"token text", at::TextLength + 6, none, u"fixture: Length 4 does not fit the 2 bytes left, at offset 89."},
        {"negative text length", at::End, [](auto& b) { putInt32(b, at::TextLength, -2); },
         u"fixture: Length -2 does not fit the 22 bytes left, at offset 89."},
        {"number after a name", at::NumberValue + 7, none,
         u"fixture: Input past end of file: 16 bytes wanted, 7 left, at offset 98."},
        {"running flag", at::Running, none, u"fixture: Input past end of file: 1 bytes wanted, 0 left, at offset 114."},
    };
    for (const Case& c : cases) {
        auto bytes = smallRecord();
        // The damage goes first, while the offsets it writes to still exist. The cut follows, and
        // a cut at End changes nothing.
        c.damage(bytes);
        bytes.resize(c.cut);
        ByteBuffer buffer(std::move(bytes), u"fixture");
        Script script;
        try {
            readScript(buffer, script, true, false);
            ADD_FAILURE() << c.what << ": read";
        } catch (const Error& e) {
            EXPECT_EQ(toUtf8(e.description()), toUtf8(c.expected)) << c.what;
        }
    }
}

TEST(ScriptStorage, ReadingOverAnEarlierRecordGivesWhatAFreshOneGets) {
    // The earlier record holds texts where the stored one has numbers or no value, values where it has
    // texts, and more lines and tokens than it.
    Script earlier = richScript();
    // After both reversals the empty ELSE line lies where the 12-token SET line will be read and
    // the other way round, and the GOTO without a value meets the one with target 3. A value that
    // the reader fails to reset would show up.
    for (CompiledLine& line : earlier.lines) std::reverse(line.tokens.begin(), line.tokens.end());
    std::reverse(earlier.lines.begin(), earlier.lines.end());
    earlier.lines.push_back(earlier.lines.back());
    earlier.lines[1].tokens.push_back(ScriptToken::text(ScriptTokenType::Name, u"a name longer than a few"));
    const auto bytes = storedScript(richScript(), {.fromSave = true});
    ReadResult over = readWithSentinel(bytes, true, false, earlier);
    ReadResult fresh = readWithSentinel(bytes, true, false);
    EXPECT_TRUE(over.endedOnTheRecord);
    EXPECT_EQ(over.script, fresh.script);
    EXPECT_EQ(over.script.lines, richScript().lines);
}

TEST(ScriptStorage, DamagedRecordsNeverCrash) {
    Script old = oldRecord();
    old.source = u"SET a = f(1, \"x\")\r\nIF a\r\nENDIF";
    // One current save record and one older data file record. The second has its source compiled,
    // so damaged text goes through the compiler too.
    const std::vector<std::vector<std::uint8_t>> forms = {storedScript(richScript(), {.fromSave = true}),
                                                          storedScript(old, {.version = 100002})};
    // The fixed seed repeats the same damage on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(7);
    for (const auto& original : forms) {
        std::uniform_int_distribution<size_t> position(0, original.size() - 1);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int round = 0; round < 3000; ++round) {
            auto bytes = original;
            for (int n = 0; n < 3; ++n) bytes[position(random)] = static_cast<std::uint8_t>(byte(random));
            ByteBuffer buffer(std::move(bytes));
            Script script;
            try {
                // Only the first form is a save record, so comparing addresses gives the fromSave
                // flag that fits the bytes.
                readScript(buffer, script, &original == &forms[0], false);
            } catch (const Error&) {
            } catch (const std::exception& e) {
                // Reading the record or refusing it with Error both pass. Another exception, such
                // as std::bad_alloc from a damaged count, is a failure.
                ADD_FAILURE() << e.what();
            }
        }
    }
}

TEST(ScriptStorage, CountsLargerThanTheBufferAreRefusedBeforeAllocating) {
    for (size_t field : {1u, 2u, 3u}) {  // blocks, LOCAL list, STATIC list
        BufferWriter bytes;
        std::int32_t fields[] = {100004, -1, -1, -1};
        // An upper bound of 0x7FFFFFFF means 2147483648 entries, one more than a signed 32-bit
        // integer holds, from a buffer of 16 bytes. The bound has to be checked against the bytes
        // left before space is reserved, as a failed allocation would not raise the expected
        // Error.
        fields[field] = 0x7FFFFFFF;
        for (std::int32_t value : fields) bytes.int32(value);
        ByteBuffer buffer(bytes.data());
        Script script;
        EXPECT_THROW(readScript(buffer, script, true, false), Error) << field;
    }
}

}  // namespace
}  // namespace yeb
