// Every data-file kind against the damage files suffer: a newer version, truncation and hostile counts.
#include <cstring>

#include "game/game_data.h"
#include "support/data_file_writer.h"
#include "type_file_testing.h"

namespace yeb {
namespace {

using namespace test;

// One row of the table the damage tests walk. The write function builds a well-formed file stamped
// with the given version. The read function runs the matching reader and drops its result, so a
// row reports success or failure purely by whether an exception leaves it. The entry name is
// passed to the reader and is looked for in its error text.
struct Kind {
    const char* entry;
    std::function<Bytes(std::int32_t version)> write;
    std::function<void(Bytes, std::u16string)> read;
};

std::vector<Kind> everyKind() {
    // These two locals are captured by value in the lambdas below. The returned std::function
    // objects outlive this call, so capturing them by reference would leave the readers with
    // dangling references.
    const std::vector<CharacterPiece> bodies(2);
    const ItemTypeTables noTables{};
    return {
        {"1.yt0",
         [](std::int32_t v) {
             TilesetSpec s;
             s.version = v;
             s.animations = {{100, {1, 2}}};
             return writeTilesetFile(s);
         },
         [](Bytes b, std::u16string n) { readTilesetFile(std::move(b), std::move(n)); }},
        {"1.yc0",
         [](std::int32_t v) {
             CharacterPieceSpec s;
             s.version = v;
             return writeCharacterPieceFile(s);
         },
         [](Bytes b, std::u16string n) { readCharacterPieceFile(std::move(b), std::move(n), 0, {}); }},
        {"1.yc1",
         [](std::int32_t v) {
             CharacterPieceSpec s;
             s.version = v;
             s.kind = 1;
             // A wearable gives the file list content that can be cut, and the kind of 1 set above
             // matches the 1 handed to the reader below.
             s.wearables = {{makeIdentifier(1), 1}};
             return writeCharacterPieceFile(s);
         },
         [bodies](Bytes b, std::u16string n) { readCharacterPieceFile(std::move(b), std::move(n), 1, bodies); }},
        {"1.ydo",
         [](std::int32_t v) {
             DoorTypeSpec s;
             s.version = v;
             return writeDoorTypeFile(s);
         },
         [](Bytes b, std::u16string n) { readDoorTypeFile(std::move(b), std::move(n)); }},
        {"1.yve",
         [](std::int32_t v) {
             VehicleTypeSpec s;
             s.version = v;
             s.outline = {{1, 2}, {3, 4}};
             return writeVehicleTypeFile(s);
         },
         [](Bytes b, std::u16string n) { readVehicleTypeFile(std::move(b), std::move(n)); }},
        {"1.yro",
         [](std::int32_t v) {
             SceneryTypeSpec s;
             s.version = v;
             return writeSceneryTypeFile(s);
         },
         [](Bytes b, std::u16string n) { readSceneryTypeFile(std::move(b), std::move(n)); }},
        {"1.ytu",
         [](std::int32_t v) {
             TurretTypeSpec s;
             s.version = v;
             return writeTurretTypeFile(s);
         },
         [](Bytes b, std::u16string n) { readTurretTypeFile(std::move(b), std::move(n)); }},
        {"1.yfo",
         [](std::int32_t v) {
             FontSpec s;
             s.version = v;
             return writeFontFile(s);
         },
         [](Bytes b, std::u16string n) { readFontFile(std::move(b), std::move(n)); }},
        {"1.yso",
         [](std::int32_t v) {
             SoundSpec s;
             s.version = v;
             return writeSoundFile(s);
         },
         [](Bytes b, std::u16string n) { readSoundFile(std::move(b), std::move(n)); }},
        {"1.ydy",
         [](std::int32_t v) {
             DynamicObjectTypeSpec s;
             s.version = v;
             // Two keyframes, the first with one default step and the second with none, so an
             // empty keyframe is read too.
             s.keyframes = {{{}}, {}};
             return writeDynamicObjectTypeFile(s);
         },
         [](Bytes b, std::u16string n) { readDynamicObjectTypeFile(std::move(b), std::move(n), firstColour); }},
        {"1.yit",
         [](std::int32_t v) {
             ItemTypeSpec s;
             s.version = v;
             s.scripts[2] = scriptCalling(u"Off");
             return writeItemTypeFile(s);
         },
         [noTables](Bytes b, std::u16string n) { readItemTypeFile(std::move(b), std::move(n), noTables); }},
    };
}

TEST(TypeFileDamage, EveryKindReadsTheCurrentVersionAndRefusesANewerOne) {
    for (const Kind& kind : everyKind()) {
        SCOPED_TRACE(kind.entry);
        // The pair pins the limit exactly: 100445 must load and 100446, one higher, must not. Both
        // literals have to move together when the accepted version does.
        EXPECT_NO_THROW(kind.read(kind.write(100445), fromUtf8(kind.entry)));
        expectError([&] { kind.read(kind.write(100446), fromUtf8(kind.entry)); }, err::Custom, TooNew);
    }
}

TEST(TypeFileDamage, EveryTruncationFailsNamingTheFile) {
    for (const Kind& kind : everyKind()) {
        SCOPED_TRACE(kind.entry);
        const Bytes whole = kind.write(100445);
        // The length runs from 0 to one byte short of the whole, so the empty file is tried and
        // the complete one is not. Every cut must raise an Error; another exception type, such as
        // std::bad_alloc, is not caught here and fails the test.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            try {
                kind.read(cut, fromUtf8(kind.entry));
                // A cut that reads without an error is recorded as a failure, but the loop goes
                // on, so one run lists every bad length.
                ADD_FAILURE() << "a file cut to " << length << " of " << whole.size() << " bytes was read";
            } catch (const Error& error) {
                // Cuts of 0 to 3 bytes just have to raise an Error. From 4 bytes on, its text must
                // also name the entry.
                if (length >= 4) {
                    EXPECT_NE(error.description().find(fromUtf8(kind.entry)), std::u16string::npos)
                        << length << ": " << toUtf8(error.description());
                }
            }
        }
    }
}

TEST(TypeFileDamage, AHugeCountFailsBeforeAnythingIsAllocated) {
    // A tile set whose animation list claims two billion entries.
    TilesetSpec plan;
    // With no animations in the plan, the list's count is the last four bytes of the file, which
    // is why the overwrite below aims at size() - 4.
    Bytes file = writeTilesetFile(plan);
    // As a signed 32-bit number this is 2147483632, still positive, so a check for negative counts
    // alone would let it through.
    const std::int32_t huge = 0x7FFFFFF0;
    std::memcpy(file.data() + file.size() - 4, &huge, 4);
    // Nothing follows the count, so the reader must report the end of input. A failed allocation
    // would not pass for this, because expectError catches nothing but Error.
    expectError([&] { readTilesetFile(file, u"0.yt0"); }, err::InputPastEnd, u"0.yt0");
}

}  // namespace
}  // namespace yeb
