// The scripts of a map record, read through the record's script table.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "game/map_io.h"
#include "script/script_storage.h"
#include "support/data_file_writer.h"

namespace yeb {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes savedForm(const Script& script) {
    ByteBuffer out;
    writeScript(out, script, true);
    return out.takeBytes();
}

// A slot that already holds a script of every part, so that a part the read leaves alone shows.
Script heldScript() {
    Script script = test::scriptCalling(u"Step");
    script.source = u"Step";
    script.localVariables = {{u"I", Variant::fromLong(1)}};
    script.staticVariables = {{u"N", Variant::fromLong(3)}};
    script.running = 1;
    return script;
}

struct ReadOutcome {
    Script script;
    std::size_t offset = 0;
    std::string error;
};

template <class Read>
ReadOutcome readOver(const Bytes& bytes, Read read) {
    ReadOutcome outcome{heldScript(), 0, {}};
    ByteBuffer buffer(bytes, u"scripts");
    try {
        read(buffer, outcome.script);
    } catch (const Error& e) {
        outcome.error = toUtf8(e.description());
    }
    outcome.offset = buffer.offset();
    return outcome;
}

// Most scripts of a save are empty and have their own short way in; whatever the bytes, a record's script
// ends as the script reader leaves it, in the saved and in the map-file form: the empty form, with either
// running flag, forms that only start like it, and the empty form cut short.
TEST(MapScripts, ARecordsScriptReadsAsTheScriptReaderReadsIt) {
    Script running;
    running.running = 1;
    const Bytes empty = savedForm(Script{});
    Bytes otherLength = empty;
    otherLength[16] = 99;  // the lines' section length, which the reader does not rely on
    Bytes olderVersion = empty;
    olderVersion[0] = static_cast<std::uint8_t>(CurrentScriptVersion - 1);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", empty},
        {"empty and running", savedForm(running)},
        {"with blocks, variables and lines", savedForm(heldScript())},
        {"empty with another section length", otherLength},
        {"empty of an older version", olderVersion},
        {"empty without its running flag", Bytes(empty.begin(), empty.end() - 1)},
        {"cut inside the empty form", Bytes(empty.begin(), empty.begin() + 10)},
    };
    constexpr StoredScript order[] = {{0, 0}};
    for (const auto& c : cases) {
        for (const bool saved : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (saved ? ", saved" : ", map file"));
            const ReadOutcome viaRecord = readOver(c.bytes, [saved, &order](ByteBuffer& buffer, Script& script) {
                FieldReader sync(buffer, StoredForm{CurrentMapVersion, saved});
                syncScripts(sync, std::span<Script>(&script, 1), order);
            });
            const ReadOutcome viaReader = readOver(
                c.bytes, [saved](ByteBuffer& buffer, Script& script) { readScript(buffer, script, saved, false); });
            EXPECT_EQ(viaRecord.error, viaReader.error);
            EXPECT_EQ(viaRecord.offset, viaReader.offset);
            EXPECT_TRUE(viaRecord.script == viaReader.script);
        }
    }
}

}  // namespace
}  // namespace yeb
