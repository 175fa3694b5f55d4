#pragma once
// Character pieces: a character is drawn from up to twelve pieces, one per kind, each with pictures for four
// facings and three poses. Arms and sleeves have no files of their own: they ride behind the body and the
// shirt of the same index.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "data/record_id.h"
#include "game/type_common.h"

namespace yeb {

enum PieceKind : int {
    BodyPiece = 0,
    FacePiece = 1,
    HairPiece = 2,
    MaskPiece = 3,
    HatPiece = 4,
    ShoesPiece = 5,
    PantsPiece = 6,
    BeltPiece = 7,
    ShirtPiece = 8,
    ArmsPiece = 9,
    SleevesPiece = 10,
    AccessoryPiece = 11,
};
inline constexpr int PieceKindCount = 12;

struct FramePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    float angle = 0.0f;  // radians
};

// One pose picture: eight slices side by side, and the points the drawing places things at.
struct PieceFrame {
    TextureRef texture;
    ImageBytes image;
    std::array<FramePoint, 8> points{};
    std::int32_t sliceWidth = 0;  // set with the texture: an eighth of its width
    std::int32_t sliceHeight = 0;
};

inline constexpr int PiecePoseCount = 3;  // plain, aiming, swinging

struct PieceDirection {
    std::array<PieceFrame, PiecePoseCount> frames;
    std::uint8_t mirrored = 0;  // 1: its frames are the opposite direction's, drawn mirrored
};

// Pixels each side of a piece's portrait picture; a character's portrait is its pieces' pictures layered.
inline constexpr std::int32_t PortraitSize = 96;

// Bits of CharacterPiece::bodyFlags.
inline constexpr std::uint8_t FloatingBody = 2;  // gravity leaves a normal character with this body alone
inline constexpr std::uint8_t LongShadowBit = 4;

struct CharacterPiece {
    RecordId id;  // zero in arms and sleeves records
    std::u16string name;
    std::array<PieceDirection, 4> directions;
    Picture portrait;
    Picture portraitOverlay;
    std::uint8_t bodyFlags = 0;               // bodies only
    std::vector<std::uint8_t> allowedBodies;  // not bodies: 1 where the body of that index may wear it
    std::int32_t shadowOffset = 0;            // bodies only: pixels added to the y of the piece shadows
};

struct CharacterPieceFile {
    CharacterPiece piece;
    std::optional<CharacterPiece> trailing;  // the arms behind a body, the sleeves behind a shirt
};

// One piece file of the given kind (0 to 8 or 11; entry "<index>.yc<kind>"). bodies are the loaded body
// records, against whose identifiers the wearable list is matched. The file's numbers are read as
// game/data_file.h says.
CharacterPieceFile readCharacterPieceFile(std::vector<std::uint8_t> file, std::u16string name, int kind,
                                          std::span<const CharacterPiece> bodies);
// The same into fresh records, in place: a piece holds twelve frames, which a move into a table would move
// one by one. The trailing record goes into trailing (read and dropped when null); returns whether the file
// carries one. After an error the records hold part of the file.
bool readCharacterPieceFile(ByteBuffer& file, int kind, std::span<const CharacterPiece> bodies, CharacterPiece& piece,
                            CharacterPiece* trailing, HeldNumbers* held);

}  // namespace yeb
