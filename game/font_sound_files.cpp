#include "game/font_sound_files.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "base/stored_flag.h"
#include "data/quantities.h"
#include "game/data_file.h"

namespace yeb {

namespace {

// Older sound files store flags that did not mean anything yet; the kind decides them.
constexpr std::int32_t SoundFlagsFrom = 100411;

constexpr std::size_t ColumnBytes = sizeof(GlyphTable::glyphU);
constexpr std::size_t GlyphBytes = 4 * ColumnBytes;
// The four columns lie one after the other in the file as in the table, so they are taken in one copy.
static_assert(offsetof(GlyphTable, glyphV) == offsetof(GlyphTable, glyphU) + ColumnBytes &&
                  offsetof(GlyphTable, glyphWidth) == offsetof(GlyphTable, glyphU) + 2 * ColumnBytes &&
                  offsetof(GlyphTable, glyphHeight) == offsetof(GlyphTable, glyphU) + 3 * ColumnBytes,
              "the glyph columns lie together");

// The floats lie in the file as in memory: read straight into the columns, then checked, each a share of the
// picture. The copy goes through the buffer's own reader, out of line: a copy of a size known here would be
// made in line, at twice the cost per byte. A file that ends among the columns is read column by column, so
// that the error names the column it stops in.
void readGlyphColumns(FieldReader& in, GlyphTable& glyphs) {
    ByteBuffer& buffer = in.buffer();
    const std::size_t first = buffer.offset();
    const std::array<std::pair<const char*, std::array<float, GlyphCount>*>, 4> columns{
        {{"glyphU", &glyphs.glyphU},
         {"glyphV", &glyphs.glyphV},
         {"glyphWidth", &glyphs.glyphWidth},
         {"glyphHeight", &glyphs.glyphHeight}}};
    if (buffer.remaining() >= GlyphBytes) {
        std::uint8_t* const bytes = reinterpret_cast<std::uint8_t*>(&glyphs) + offsetof(GlyphTable, glyphU);
        buffer.readBytes(std::span<std::uint8_t>(bytes, GlyphBytes));
    } else {
        for (const auto& [name, column] : columns) {
            buffer.readBytes(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(column->data()), ColumnBytes));
        }
    }
    std::size_t at = first;
    for (const auto& [name, column] : columns) {
        for (float& value : *column) {
            in.taken(name, value, Quantity::Amount, at);
            at += sizeof(float);
        }
    }
}

}  // namespace

FontFile readFontFile(std::vector<std::uint8_t> file, std::u16string name) {
    ByteBuffer buffer(std::move(file), std::move(name));
    FontFile result;
    readFontFile(buffer, result.font, result.glyphs, nullptr);
    return result;
}

void readFontFile(ByteBuffer& file, Font& font, GlyphTable& glyphs, HeldNumbers* held) {
    DataFile data = openDataFile(file, held);
    ByteBuffer& buffer = data.buffer;
    font.id = buffer.readIdentifier();
    readBlobInto(buffer, font.image);
    buffer.readString(font.name);
    buffer.readString(font.face);
    data.in.field("size", font.size, Quantity::Size);
    // Five stored style fields share the record's bytes; the four-byte field comes last and covers three of
    // the single bytes.
    for (int index : {3, 4, 1, 2}) font.styleBytes[static_cast<std::size_t>(index)] = buffer.readByte();
    buffer.readBytes(std::span<std::uint8_t>(font.styleBytes.data(), 4));
    readGlyphColumns(data.in, glyphs);
    // The space character's height in texels of the sheet. A taller one spaces lines no farther than anything may
    // be placed, as the text's drawing holds a pen: an author's huge glyph plays.
    const double lineHeight = std::nearbyint(glyphs.glyphHeight[0] * 256.0f);
    font.lineHeight =
        static_cast<std::int32_t>(std::clamp(lineHeight, -double{FarthestPosition}, double{FarthestPosition}));
}

SoundResource readSoundFile(std::vector<std::uint8_t> file, std::u16string name) {
    ByteBuffer buffer(std::move(file), std::move(name));
    return readSoundFile(buffer, nullptr);
}

SoundResource readSoundFile(ByteBuffer& file, HeldNumbers* held) {
    DataFile data = openDataFile(file, held);
    ByteBuffer& buffer = data.buffer;
    SoundResource sound;
    sound.id = buffer.readIdentifier();
    sound.data = buffer.readBlob();
    sound.noData = storedFlag(sound.data.empty());
    buffer.readString(sound.name);
    sound.kind = buffer.readByte();
    data.in.field("maxPlaybacks", sound.maxPlaybacks, Quantity::Count);
    sound.loop = buffer.readByte();
    sound.positional = buffer.readByte();
    if (data.version < SoundFlagsFrom) {
        sound.loop = sound.kind != SoundSample ? 1 : 0;
        sound.positional = sound.kind == SoundSample ? 1 : 0;
    }
    return sound;
}

}  // namespace yeb
