#include <algorithm>
#include <cstring>
#include <fstream>

#include "base/error.h"
#include "base/text.h"
#include "data/byte_buffer.h"
#include "save/saved_game_frame.h"
#include "saved_game_testing.h"
#include "script/saved_script_state.h"
#include "support/data_file_writer.h"
#include "support/game_information_writer.h"
#include "support/map_writer.h"
#include "support/saved_game_writer.h"

namespace yeb::test {
namespace {

TEST(SavedScriptState, WaitsAndInterpolationsAreWrittenAsTheirLayoutGivesThem) {
    WaitRecord wait;
    wait.ownerKind = ScriptOwnerKind::door;
    wait.ownerIndex = 3;
    wait.event = 1;
    wait.resumeLine = 12;
    wait.mode = WaitMode::all;
    wait.waitMs = 0;
    wait.inputBits = 6;
    wait.waitCharacter = -1;
    wait.conditionBits = 2;
    wait.resumeArgument = -9;
    wait.frame.map = 2;
    wait.waitCharacterMap = 1;
    wait.frame.relateCharacter = -3;
    wait.frame.relateItem = 4;
    wait.frame.thisDoor = 3;  // not saved
    wait.frame.localVariables = {{u"Text", Variant::fromString(u"hi")}, {u"", Variant::fromLong(1)}};
    wait.frame.staticVariables = {
        {u"N", Variant::fromDouble(2.5)},
        {u"Texts", Variant::fromArray(VarType::String, {Variant::fromString(u"a")})},
        {u"Longs", Variant::fromArray(VarType::Long, {Variant::fromLong(3), Variant::fromLong(-4)})}};
    WaitSpec plan;
    plan.ownerKind = 5;
    plan.ownerIndex = 3;
    plan.event = 1;
    plan.resumeLine = 12;
    plan.mode = 1;
    plan.inputBits = 6;
    plan.conditionBits = 2;
    plan.resumeArgument = -9;
    plan.frame = {2, -3, -1, -1, 4};
    plan.waitCharacterMap = 1;
    plan.locals = {{u"Text", BufferWriter().variantString(u"hi").data()}, {u"", BufferWriter().variantLong(1).data()}};
    plan.statics = {{u"N", BufferWriter().variantDouble(2.5).data()},
                    {u"Texts", BufferWriter().variantStringArray({u"a"}).data()},
                    {u"Longs", BufferWriter().variantLongArray({3, -4}).data()}};
    BufferWriter expected;
    writeWaitEntry(expected, plan, 100446);
    ByteBuffer out;
    writeWaitRecord(out, wait);
    EXPECT_EQ(out.bytes(), expected.data());

    LerpRecord lerp;
    lerp.property = u"Alpha";
    lerp.object = {ScriptValueKind::light, Variant::fromLong(1), Variant::fromLong(0)};
    lerp.arguments = {ScriptValue::plain(Variant::fromString(u"x"))};
    lerp.isColour = 1;
    lerp.startValue = Variant::fromLong(0);
    lerp.targetValue = Variant::fromDouble(255.0);
    lerp.elapsedMs = 5;
    lerp.durationMs = 500;
    LerpSpec lerpPlan;
    lerpPlan.property = u"Alpha";
    lerpPlan.object = {14, BufferWriter().variantLong(1).data(), BufferWriter().variantLong(0).data()};
    lerpPlan.arguments = {
        {0, BufferWriter().variantString(u"x").data(), BufferWriter().variantScalar(code::Empty, 0).data()}};
    lerpPlan.isColour = 1;
    lerpPlan.start = BufferWriter().variantLong(0).data();
    lerpPlan.target = BufferWriter().variantDouble(255.0).data();
    lerpPlan.elapsedMs = 5;
    lerpPlan.durationMs = 500;
    BufferWriter lerpExpected;
    writeLerpEntry(lerpExpected, lerpPlan);
    ByteBuffer lerpOut;
    writeLerpRecord(lerpOut, lerp);
    EXPECT_EQ(lerpOut.bytes(), lerpExpected.data());
}

TEST(SavedScriptState, OlderWaitsReadWithoutTheirVariablesAndTheirCharactersMap) {
    WaitSpec plan;
    plan.waitMs = 0;
    plan.locals = {{u"L", BufferWriter().variantLong(1).data()}};
    plan.waitCharacterMap = 3;
    for (const std::int32_t version : {100425, 100426, 100445, 100446}) {
        BufferWriter stored;
        writeWaitEntry(stored, plan, version);
        ByteBuffer buffer(stored.data(), u"SAVE");
        const WaitRecord wait = readWaitRecord(buffer, version);
        EXPECT_EQ(buffer.remaining(), 0u) << version;
        EXPECT_EQ(wait.waitCharacter, -1) << version;
        EXPECT_EQ(wait.frame.localVariables.size(), version >= 100426 ? 1u : 0u) << version;
        EXPECT_EQ(wait.waitCharacterMap, version >= 100446 ? 3 : WaitOnFrameMap) << version;
    }
}

// What a reader that takes bytes bytes of file's raw stream, within limit, finds: the bytes, and the bytes the
// stream had made by then. A load whose records take the whole stream also has its end checked.
struct StreamRead {
    Bytes bytes;
    std::size_t made = 0;
};
StreamRead readStream(const Bytes& file, std::size_t bytes, std::uint64_t limit = MaxSavedGameRawSize) {
    InflatedStream stream = savedGameStream(file, u"SAVE0.YSV", limit);
    return ByteBuffer::readSupplied(stream, u"SAVE0.YSV", [&](ByteBuffer& raw) {
        const std::span<const std::uint8_t> read = raw.readRun(bytes);
        stream.finishRead(raw.offset());
        return StreamRead{Bytes(read.begin(), read.end()), stream.made(0).size()};
    });
}

// The whole raw stream of file, as a load whose records take all of it reads it.
Bytes unframed(const Bytes& file) {
    std::int32_t claimed = 0;
    std::memcpy(&claimed, file.data(), sizeof(claimed));
    return readStream(file, static_cast<std::size_t>(claimed)).bytes;
}

TEST(SavedGameFrame, TheFrameIsTheRawSizeAndTheLevelNineStream) {
    Bytes raw(5000);
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 7 % 13);
    const Bytes file = frameSavedGame(raw);
    EXPECT_EQ(file, writeSavedGameFile(raw));
    EXPECT_EQ(unframed(file), raw);
}

// The inflated bytes come back whole, however many blocks of the inflater they take.
TEST(SavedGameFrame, AStreamReadWholeGivesItsBytes) {
    const auto patterned = [](std::size_t size) {
        Bytes raw(size);
        for (std::size_t i = 0; i < raw.size(); ++i)
            raw[i] = static_cast<std::uint8_t>(i % 64 != 0 ? i * 7 % 13 + i / 4099 : i * 31);
        return raw;
    };
    const struct {
        const char* what;
        Bytes raw;
    } cases[] = {
        {"nothing", {}},
        {"less than a block", patterned(1000)},
        {"many blocks", patterned(3 << 20)},
        {"zeros, at deflate's highest ratio", Bytes(5 << 20, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(unframed(frameSavedGame(c.raw)), c.raw);
    }
}

// A reader that stops before the stream's end has the stream inflated no further than a block past what it
// read, and what follows is not checked: a load ignores whatever a file holds behind its records.
TEST(SavedGameFrame, AStreamIsInflatedNoFurtherThanItIsRead) {
    Bytes raw(std::size_t{64} << 20, 0);
    std::fill_n(raw.begin(), 1000, std::uint8_t{7});
    Bytes file = frameSavedGame(raw);
    for (const std::size_t bytes : {std::size_t{0}, std::size_t{1000}, std::size_t{3} << 20}) {
        SCOPED_TRACE(bytes);
        const StreamRead read = readStream(file, bytes);
        EXPECT_EQ(read.bytes, Bytes(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(bytes)));
        EXPECT_LE(read.made, bytes + (std::size_t{1} << 20));
    }
    // The check value closes the stream: read whole, a damaged one is refused; read in part, it is never reached.
    file.back() ^= 0x01;
    EXPECT_EQ(readStream(file, 1000).bytes, Bytes(1000, 7));
    EXPECT_THROW(readStream(file, raw.size()), Error);
}

// However the stream is cut into parts, and whatever the parts' sizes, the framer gives the frame of the
// whole: parts of nothing, of one byte, and longer than the framer's first room for compressed bytes.
TEST(SavedGameFrame, AStreamFramedInPartsIsTheFrameOfTheWhole) {
    Bytes raw(1 << 20);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // Runs that repeat with variations, as records of a game do, and bytes the compressor cannot shorten.
        raw[i] =
            i % 4096 < 3000 ? static_cast<std::uint8_t>(i % 97 + (seed >> 30)) : static_cast<std::uint8_t>(seed >> 24);
    }
    const Bytes whole = frameSavedGame(raw);
    for (const std::vector<std::size_t>& cuts : std::vector<std::vector<std::size_t>>{
             {}, {0, 0, 1, 2, 700000}, {131072, 262144, 393216, 524288, 655360}, {5, 300000, 300001, 1048575}}) {
        SavedGameFramer framer(raw.size());
        std::size_t from = 0;
        for (std::size_t cut : cuts) {
            framer.add(std::span<const std::uint8_t>(raw).subspan(from, cut - from));
            from = cut;
        }
        framer.add(std::span<const std::uint8_t>(raw).subspan(from));
        EXPECT_EQ(framer.finish(), whole) << cuts.size() << " cuts";
    }
    SavedGameFramer empty(0);
    EXPECT_EQ(empty.finish(), frameSavedGame({}));
}

// The frame of raw with another raw size claimed in front and tail stale bytes behind the stream.
Bytes reframed(const Bytes& raw, std::int32_t claimed, std::size_t tail = 0) {
    Bytes file = writeSavedGameFile(raw);
    for (int i = 0; i < 4; ++i) file[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(claimed >> (8 * i));
    file.resize(file.size() + tail, 0xEE);
    return file;
}

// The frame of raw with the last bytes of its stream cut off.
Bytes truncatedFrame(const Bytes& raw, std::int32_t claimed) {
    Bytes file = reframed(raw, claimed);
    file.resize(file.size() - 6);
    return file;
}

// The frame of raw with the last byte of its stream's check value changed.
Bytes damagedCheckFrame(const Bytes& raw) {
    Bytes file = writeSavedGameFile(raw);
    file.back() ^= 0x01;
    return file;
}

// The error text of reading bytes bytes of file's stream within limit, empty when they read.
std::u16string readError(const Bytes& file, std::size_t bytes, std::uint64_t limit) {
    try {
        readStream(file, bytes, limit);
    } catch (const Error& e) {
        return e.description();
    }
    return {};
}

TEST(SavedGameFrame, AStreamThatCannotGiveWhatIsReadIsRefused) {
    const Bytes zeros(6000, 0);
    struct Case {
        const char* what;
        Bytes file;
        std::size_t read;
        std::uint64_t limit;
        std::u16string error;
    };
    const Case cases[] = {
        {"within the bound", reframed(zeros, 6000), 6000, 6000, u""},
        {"the claim past the bound, before anything is inflated", reframed(zeros, 6001), 0, 6000,
         u"SAVE0.YSV, offset 4: Out of memory (the data claims to inflate to 6001 bytes; at most 6000 are taken)"},
        {"a claim no stream of the stored bytes can inflate to", reframed(zeros, 400'000'000), 0,
         std::uint64_t{1} << 32, u"SAVE0.YSV, offset 4: Raw size 400000000 cannot come from 29 compressed bytes"},
        {"the stream past its claim, read to the claim", reframed(zeros, 100), 100, 6000,
         u"Compressed data inflates to more than 100 bytes"},
        {"the stream past its claim, read in part", reframed(zeros, 100), 50, 6000, u""},
        {"a claim the stream falls short of, read past the stream", reframed(zeros, 6500), 6001, 6500,
         u"SAVE0.YSV: Compressed data inflates to 6000 bytes, not 6500 at offset 0."},
        {"a claim the stream falls short of, read within it", reframed(zeros, 6500), 6000, 6500, u""},
        {"a stream cut off, read to its claim", truncatedFrame(zeros, 6000), 6000, 6000,
         u"SAVE0.YSV: Compressed data is truncated at offset 0."},
        {"a stream whose check value does not hold, read to its claim", damagedCheckFrame(zeros), 6000, 6000,
         u"SAVE0.YSV: Compressed data is not valid (zlib -3) at offset 0."},
        // A tiny stream with a long stale tail may claim a huge size: only what it delivers is inflated.
        {"a claim the stream never delivers", reframed(zeros, 400'000'000, 400'000), 6004, std::uint64_t{1} << 32,
         u"SAVE0.YSV: Compressed data inflates to 6000 bytes, not 400000000 at offset 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toUtf8(readError(c.file, c.read, c.limit)), toUtf8(c.error));
    }
    // The bound every load uses holds no real save's size, so a claim past it is never inflated.
    const Bytes huge = reframed(zeros, static_cast<std::int32_t>(MaxSavedGameRawSize + 1), 400'000);
    try {
        savedGameStream(huge, u"SAVE0.YSV", savedGameRawLimit());
        ADD_FAILURE() << "a claim past the bound was taken";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::OutOfMemory);
    }
}

// A saved game of the given version holding only the party slot, from the test-side writers: one party
// character, a field in the slot's field list, a wait with a LOCAL and an interpolation.
Bytes partySlotSave(std::int32_t version) {
    BufferWriter out;
    out.int32(version);
    GameInformationSpec block;
    block.version = std::max(version, 100396);
    MemberSpec member;
    member.minimumLevel = 1;
    member.maximumLevel = 1;
    member.character = 0;
    PlayerSpec player;
    player.party = {member};
    block.players = {player};
    RunningGameSpec running;
    running.follow = {0, -1, -1};  // the camera follows nothing
    out.bytes(writeSavedGlobalBlock(block, running));
    out.int32(-1);  // only the party slot
    const MapFormat format{version, true};
    out.int32(-1).int32(-1).int32(-1).int32(-1);  // dynamic objects, doors, zones, blocking rects
    out.int32(0);
    CharacterSpec character;
    character.player = 0;
    character.member = 0;
    writeCharacterEntry(out, character, format);
    for (int list = 0; list < 8; ++list) out.int32(-1);  // vehicles .. spawns
    if (version >= 100433) {
        out.int32(0);
        writeFieldEntry(out, FieldSpec{}, format);
    }
    out.int32(0);
    WaitSpec wait;
    wait.locals = {{u"L", BufferWriter().variantLong(7).data()}};
    writeWaitEntry(out, wait, version);
    if (version >= 100427) {
        out.int32(0);
        LerpSpec lerp;
        lerp.object = {0, BufferWriter().variantLong(0).data(), BufferWriter().variantLong(0).data()};
        lerp.start = lerp.target = BufferWriter().variantLong(0).data();
        writeLerpEntry(out, lerp);
    }
    return out.data();
}

class OldSaves : public SavedGameFixture {};

TEST_F(OldSaves, EachVersionGateReadsWhatTheVersionStored) {
    struct Case {
        std::int32_t version;
        std::size_t locals;
        std::size_t lerps;
        std::size_t fields;
    };
    const Case cases[] = {
        {100400, 0, 0, 0}, {100425, 0, 0, 0}, {100426, 1, 0, 0}, {100427, 1, 1, 0}, {100432, 1, 1, 0},
        {100433, 1, 1, 1}, {100445, 1, 1, 1}, {100446, 1, 1, 1}, {100500, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const Bytes raw = partySlotSave(c.version);
        {
            const Bytes file = writeSavedGameFile(raw);
            std::ofstream out(slot(0), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        }
        Game game;
        startGame(game);
        const LoadResult result = loadGame(games(game), slot(0));
        ASSERT_EQ(result.number, 0) << c.version << ": " << toUtf8(result.description);
        const GameState& state = game.state;
        EXPECT_EQ(state.maps.upper(), -1) << c.version;
        ASSERT_EQ(state.maps[-1].characters.size(), 1u) << c.version;
        EXPECT_EQ(state.maps[-1].characters[0].member, 0) << c.version;
        EXPECT_EQ(state.maps[-1].fields.size(), c.fields) << c.version;
        ASSERT_EQ(state.scripts.waitRecords.size(), 1u) << c.version;
        EXPECT_EQ(state.scripts.waitRecords[0].frame.localVariables.size(), c.locals) << c.version;
        EXPECT_EQ(state.scripts.lerpRecords.size(), c.lerps) << c.version;
    }
}

// A save before slots left behind were marked holds such a slot's copy index where a character keeps its spawn.
// Loaded, the slot (out of the world, unnamed) holds no spawn, so that a script bringing it back makes no save
// that is refused or a fall that counts a spawn; a named character out of the world keeps its own.
TEST_F(OldSaves, ASlotLeftBehindInAnOlderSaveHoldsNoSpawn) {
    BufferWriter out;
    out.int32(100446);
    GameInformationSpec block;
    block.version = 100446;
    RunningGameSpec running;
    running.follow = {0, -1, -1};
    out.bytes(writeSavedGlobalBlock(block, running));
    out.int32(-1);  // only the party slot
    const MapFormat format{100446, true};
    out.int32(-1).int32(-1).int32(-1).int32(-1);  // dynamic objects, doors, zones, blocking rects
    out.int32(1);
    CharacterSpec left;
    left.name = u"";
    left.nonExistent = 1;
    left.spawn = 1;  // its copy's index on the map it went to
    writeCharacterEntry(out, left, format);
    CharacterSpec named = left;
    named.name = u"Hermit";
    writeCharacterEntry(out, named, format);
    for (int list = 0; list < 8; ++list) out.int32(-1);  // vehicles .. spawns
    out.int32(-1);                                       // fields
    out.int32(-1).int32(-1);                             // waits, interpolations
    {
        const Bytes file = writeSavedGameFile(out.data());
        std::ofstream stream(slot(0), std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    Game game;
    startGame(game);
    const LoadResult result = loadGame(games(game), slot(0));
    ASSERT_EQ(result.number, 0) << toUtf8(result.description);
    const std::vector<Character>& characters = game.state.maps[-1].characters;
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_EQ(characters[0].spawnIndex, -1);
    EXPECT_EQ(characters[1].spawnIndex, 1);
}

}  // namespace
}  // namespace yeb::test
