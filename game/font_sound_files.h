#pragma once
// Bitmap fonts (a 256 x 256 glyph picture for character codes 32 to 255 and the glyph tables) and sound
// resources (one sound file carried whole, with its playback settings).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "data/record_id.h"
#include "game/type_common.h"

namespace yeb {

inline constexpr int GlyphCount = 224;  // character codes 32 to 255

struct Font {
    std::u16string name;
    RecordId id;
    ImageBytes image;
    std::int32_t lineHeight = 0;  // pixels per text line
    std::u16string face;          // the system type face the editor drew the font from
    std::int32_t size = 0;        // its point size
    std::array<std::uint8_t, 5> styleBytes{};
};

// Entry c - 32 for character code c, in units of the picture size (1.0 = 256 pixels).
struct GlyphTable {
    TextureRef texture;
    std::array<float, GlyphCount> glyphU{};
    std::array<float, GlyphCount> glyphV{};
    std::array<float, GlyphCount> glyphWidth{};
    std::array<float, GlyphCount> glyphHeight{};
};

struct FontFile {
    Font font;
    GlyphTable glyphs;
};

enum SoundKind : std::uint8_t { SoundSample = 0, SoundStream = 1, SoundModule = 2, SoundMidi = 3, SoundWma = 4 };

struct SoundResource {
    std::int32_t handle = 0;  // made at resource initialisation; 0 none
    std::vector<std::uint8_t> data;
    std::int16_t noData = 0;  // -1 when the file carried no sound
    RecordId id;
    std::u16string name;
    std::uint8_t kind = SoundSample;
    std::int32_t maxPlaybacks = 0;
    std::uint8_t loop = 0;
    std::uint8_t positional = 0;
};

// Entries "<index>.yfo" and "<index>.yso"; errors name the entry. The file's numbers are read as
// game/data_file.h says.
FontFile readFontFile(std::vector<std::uint8_t> file, std::u16string name);
// The same into a fresh font and glyph table, in place: a glyph table holds four columns of floats, which a
// move copies. After an error they hold part of the file.
void readFontFile(ByteBuffer& file, Font& font, GlyphTable& glyphs, HeldNumbers* held);
SoundResource readSoundFile(std::vector<std::uint8_t> file, std::u16string name);
SoundResource readSoundFile(ByteBuffer& file, HeldNumbers* held);

}  // namespace yeb
