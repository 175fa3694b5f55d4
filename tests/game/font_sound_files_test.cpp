/*
 * Writes sound and font files from small specs with the test writer, reads them back with
 * readSoundFile and readFontFile, and compares the records. The sound tests cover flags that
 * depend on the file version and the marker for missing data. The font tests cover values derived
 * on reading, the order of the glyph columns, and the errors for cut or overflowing input.
 */
#include "game/font_sound_files.h"

#include "support/data_file_writer.h"
#include "type_file_testing.h"

namespace yeb {
namespace {

using namespace test;

TEST(SoundFile, OldFilesTakeTheirFlagsFromTheKind) {
    struct Case {
        std::int32_t version;
        std::uint8_t kind;
        std::uint8_t loop;
        std::uint8_t positional;
    };
    // Up to 100410 the kind decides: a sample gives loop 0 and positional 1, MIDI and stream the
    // reverse. The 100411 rows return the stored pair instead.
    for (const Case& c :
         {Case{100410, SoundSample, 0, 1}, Case{100410, SoundMidi, 1, 0}, Case{100410, SoundStream, 1, 0},
          Case{100411, SoundSample, 1, 0}, Case{100411, SoundMidi, 0, 1}}) {
        SoundSpec plan;
        plan.version = c.version;
        plan.kind = c.kind;
        // Stored flags opposite to what the kind gives.
        plan.loop = c.kind == SoundSample ? 1 : 0;
        plan.positional = c.kind == SoundSample ? 0 : 1;
        const SoundResource sound = readSoundFile(writeSoundFile(plan), u"0.yso");
        EXPECT_EQ(sound.loop, c.loop) << c.version << " kind " << int(c.kind);
        EXPECT_EQ(sound.positional, c.positional) << c.version << " kind " << int(c.kind);
    }
}

TEST(SoundFile, KeepsStoredFlagsFrom100411AndTheRestAsStored) {
    SoundSpec plan;
    plan.kind = SoundWma;
    plan.loop = 1;
    // Both flags set is a pair that neither the sample nor the MIDI and stream rule of old files
    // gives, so it can only come from the stored bytes.
    plan.positional = 1;
    plan.maxPlaybacks = 9;
    plan.name = u"Rain";
    const SoundResource sound = readSoundFile(writeSoundFile(plan), u"0.yso");
    EXPECT_EQ(sound.loop, 1);
    EXPECT_EQ(sound.positional, 1);
    EXPECT_EQ(sound.maxPlaybacks, 9);
    EXPECT_EQ(sound.name, u"Rain");
    EXPECT_EQ(sound.id, recordId(makeIdentifier(8)));
    EXPECT_EQ(sound.data, (std::vector<std::uint8_t>{'R', 'I', 'F', 'F'}));
    EXPECT_EQ(sound.noData, 0);
    EXPECT_EQ(sound.handle, 0);
}

TEST(SoundFile, WithoutSoundDataTheRecordSaysSo) {
    SoundSpec plan;
    plan.data.clear();
    const SoundResource sound = readSoundFile(writeSoundFile(plan), u"0.yso");
    // The marker uses -1 for true; with data present it is 0, as the test above shows.
    EXPECT_EQ(sound.noData, -1);
    EXPECT_TRUE(sound.data.empty());
}

TEST(FontFile, LineHeightIsTheSpaceGlyphsHeightRoundedHalfToEven) {
    struct Case {
        float pixels;
        std::int32_t lineHeight;
    };
    // The height is stored as a fraction of 256. Dividing by a power of two is exact, so 22.5
    // comes back as a true half and goes to the even 22, while 23.5 goes to 24.
    for (const Case& c : {Case{22.0f, 22}, Case{22.5f, 22}, Case{23.5f, 24}, Case{21.6f, 22}}) {
        FontSpec plan;
        plan.glyphs[3][0] = c.pixels / 256.0f;
        plan.glyphs[3][1] = 99.0f;  // only the space counts
        EXPECT_EQ(readFontFile(writeFontFile(plan), u"0.yfo").font.lineHeight, c.lineHeight) << c.pixels;
    }
}

TEST(FontFile, TheFourByteStyleFieldCoversThreeOfTheSingleBytes) {
    FontSpec plan;
    plan.singleStyleBytes = {1, 0, 0, 0};
    plan.styleField = {2, 0, 0, 1};
    EXPECT_EQ(readFontFile(writeFontFile(plan), u"0.yfo").font.styleBytes,
              (std::array<std::uint8_t, 5>{2, 0, 0, 1, 0}));
    // Of 9, 8, 7, 6 only the 8 survives, as the fifth byte; the four-byte field supplies the first
    // four.
    plan.singleStyleBytes = {9, 8, 7, 6};
    EXPECT_EQ(readFontFile(writeFontFile(plan), u"0.yfo").font.styleBytes,
              (std::array<std::uint8_t, 5>{2, 0, 0, 1, 8}));
}

TEST(FontFile, ReadsTheGlyphTablesAndTheFace) {
    FontSpec plan;
    plan.image = pictureBytes(6);
    plan.face = u"Tahoma";
    plan.size = 14;
    for (std::size_t c = 0; c < 224; ++c) {
        // Each cell gets its own exactly representable value, at most 895/1024, so a swapped table
        // or shifted glyph shows.
        for (std::size_t t = 0; t < 4; ++t) plan.glyphs[t][c] = static_cast<float>(c * 4 + t) / 1024.0f;
    }
    const FontFile file = readFontFile(writeFontFile(plan), u"0.yfo");
    EXPECT_EQ(file.font.image, pictureBytes(6));
    EXPECT_EQ(file.font.face, u"Tahoma");
    EXPECT_EQ(file.font.size, 14);
    EXPECT_EQ(file.font.name, u"Font");
    EXPECT_EQ(file.glyphs.glyphU[223], (223.0f * 4 + 0) / 1024.0f);
    EXPECT_EQ(file.glyphs.glyphV[1], (1.0f * 4 + 1) / 1024.0f);
    EXPECT_EQ(file.glyphs.glyphWidth[100], (100.0f * 4 + 2) / 1024.0f);
    EXPECT_EQ(file.glyphs.glyphHeight[33], (33.0f * 4 + 3) / 1024.0f);
}

TEST(FontFile, AFileEndingAmongTheGlyphColumnsNamesTheColumnItStopsIn) {
    FontSpec plan;
    const Bytes file = writeFontFile(plan);
    // The float just above 1 has 1 in its lowest byte, which comes first in the file, so the first
    // difference is the exact start of the columns. Plain 1.0 would differ only at its third byte.
    plan.glyphs[0][0] = 1.0000001f;  // its lowest byte differs from that of 0
    const std::size_t columns = firstDifference(file, writeFontFile(plan));
    constexpr std::size_t ColumnBytes = 224 * sizeof(float);
    ASSERT_EQ(file.size(), columns + 4 * ColumnBytes) << "the columns close the file";
    struct Case {
        std::size_t column;
        std::size_t left;  // bytes of it in the file
    };
    // A column is 896 bytes and is requested whole. Case{1, 100} therefore reports 896 wanted and
    // 100 left at the start of the second column; 0 left means a cut exactly between columns.
    for (const Case& c : {Case{0, 0}, Case{0, 1}, Case{1, 100}, Case{2, 895}, Case{3, 0}, Case{3, 895}}) {
        const std::size_t at = columns + c.column * ColumnBytes;
        Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(at + c.left));
        expectError([&] { readFontFile(std::move(cut), u"4.yfo"); }, err::InputPastEnd,
                    pastEnd(ColumnBytes, c.left, at));
    }
}

TEST(FontFile, ALineHeightPastThe32BitRangeIsAnOverflow) {
    FontSpec plan;
    // 1e30 times 256 cannot be a 32-bit line height.
    plan.glyphs[3][0] = 1e30f;
    EXPECT_THROW(readFontFile(writeFontFile(plan), u"0.yfo"), Error);
}

}  // namespace
}  // namespace yeb
