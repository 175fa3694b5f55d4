/*
 * Decodes one piece file in stored order: version, identifier, name, a part that depends on the
 * kind, then the pictures, and behind newer bodies and shirts a second set of pictures. The
 * helpers share one buffer and its read position, so even a value nobody wants has to be read to
 * reach the next. The version decides which fields are present and in what form.
 */
#include "game/character_piece_file.h"

#include <cstring>
#include <type_traits>

#include "base/error.h"
#include "base/text.h"
#include "game/data_file.h"

namespace yeb {

namespace {

constexpr std::int32_t NoFrameCounts = 100302;  // up to here every facing holds two frames, uncounted
constexpr std::int32_t WearableLists = 100307;
constexpr std::int32_t PortraitFrom = 100346;
constexpr std::int32_t PortraitOverlayFrom = 100348;
constexpr std::int32_t TrailingRecords = 100357;  // also: from here a wearable flag of 1 means allowed
constexpr std::int32_t BodyFlagsPadding = 100371;
constexpr std::int32_t BodyFlagsFrom = 100372;
constexpr std::int32_t ShadowOffsetByte = 100375;
constexpr std::int32_t ShadowOffsetInt = 100439;
constexpr std::int32_t OldShadowOffset = 32;

// With bodies given, the table has one entry for each, 0 until a counting entry names that body; a
// file older than the lists leaves them all 0. Without bodies the entries are still read, as the
// pictures lie behind them, and the table is not touched.
void readWearables(ByteBuffer& buffer, std::int32_t version, std::span<const CharacterPiece> bodies,
                   CharacterPiece& piece) {
    if (!bodies.empty()) piece.allowedBodies.assign(bodies.size(), 0);
    if (version < WearableLists) return;
    const std::int32_t upper = buffer.readUpperBound(17);
    for (std::int32_t i = 0; i <= upper; ++i) {
        const RecordId body = buffer.readIdentifier();
        const std::uint8_t flag = buffer.readByte();
        // Older files store the flag inverted.
        const bool counts = version >= TrailingRecords ? flag != 0 : flag == 0;
        // A stored 0 counts at version 100356 and not at 100357, where any other value does.
        if (!counts) continue;
        for (std::size_t b = 0; b < bodies.size(); ++b) {
            // An identifier that matches no loaded body is passed over without an error, and a
            // repeated one sets the same 1 again.
            if (bodies[b].id == body) {
                piece.allowedBodies[b] = 1;
                break;
            }
        }
    }
}

void readBodyHeader(FieldReader& in, CharacterPiece& piece) {
    ByteBuffer& buffer = in.buffer();
    const std::int32_t version = in.form().version;
    // Only version 100371 has this number; it is read to get past it. From 100372 a single byte of
    // flags stands in its place.
    if (version == BodyFlagsPadding) in.number<std::int32_t>("padding", AnyValue);
    if (version >= BodyFlagsFrom) piece.bodyFlags = buffer.readByte();
    // Up to 100374 nothing is stored and 32 is taken; from 100375 to 100438 the offset is one
    // byte, so 0 to 255; later files store a number the field reader checks.
    if (version < ShadowOffsetByte) {
        piece.shadowOffset = OldShadowOffset;
    } else if (version < ShadowOffsetInt) {
        piece.shadowOffset = buffer.readByte();
    } else {
        in.field("shadowOffset", piece.shadowOffset, Quantity::Coordinate);
    }
}

// What a point's numbers are: where in the picture something is placed, and turned.
constexpr StoredNumber PointPlace{Quantity::Coordinate};
constexpr StoredNumber PointTurn{Quantity::Angle};

void readFrame(FieldReader& in, PieceFrame& frame) {
    ByteBuffer& buffer = in.buffer();
    readBlobInto(buffer, frame.image);
    constexpr std::size_t PointBytes = 12;
    if (buffer.remaining() >= PointBytes * frame.points.size()) {
        // The points checked at once; a file that ends among them is read point by point below, so that its
        // error names the field it lacks.
        // A point lies in the file as in memory, so the eight are taken in one copy, then checked.
        static_assert(sizeof(FramePoint) == PointBytes && std::is_trivially_copyable_v<FramePoint>);
        // Taken before the run is read, which moves the buffer on. With at 200, the second point's
        // angle is reported at 200 + 12 + 8 = 220.
        std::size_t at = buffer.offset();
        std::memcpy(frame.points.data(), buffer.readRun(PointBytes * frame.points.size()).data(),
                    PointBytes * frame.points.size());
        for (FramePoint& point : frame.points) {
            in.taken("x", point.x, PointPlace, at);
            in.taken("y", point.y, PointPlace, at + 4);
            in.taken("angle", point.angle, PointTurn, at + 8);
            at += PointBytes;
        }
        return;
    }
    for (FramePoint& point : frame.points) {
        in.field("x", point.x, PointPlace);
        in.field("y", point.y, PointPlace);
        in.field("angle", point.angle, PointTurn);
    }
}

// The pictures: the two portrait pictures, then each facing's poses. Poses past the third are read and
// dropped.
void readPictures(FieldReader& in, CharacterPiece& piece) {
    ByteBuffer& buffer = in.buffer();
    const std::int32_t version = in.form().version;
    if (version >= PortraitFrom) readBlobInto(buffer, piece.portrait.image);
    if (version >= PortraitOverlayFrom) readBlobInto(buffer, piece.portraitOverlay.image);
    // The least a frame can take: 4 for an empty image and 96 for its eight points, 100 in all.
    constexpr std::size_t FrameBytes = 4 + 8 * 12;
    for (PieceDirection& direction : piece.directions) {
        // A file without counts fills poses 0 and 1 and leaves the third as it was.
        const std::int32_t upper = version <= NoFrameCounts ? 1 : buffer.readUpperBound(FrameBytes);
        for (std::int32_t f = 0; f <= upper; ++f) {
            if (f < PiecePoseCount) {
                readFrame(in, direction.frames[static_cast<std::size_t>(f)]);
            } else {
                // An image varies in length, so a surplus frame cannot be skipped by a fixed
                // number of bytes.
                PieceFrame dropped;
                readFrame(in, dropped);
            }
        }
    }
}

}  // namespace

CharacterPieceFile readCharacterPieceFile(std::vector<std::uint8_t> file, std::u16string name, int kind,
                                          std::span<const CharacterPiece> bodies) {
    ByteBuffer buffer(std::move(file), std::move(name));
    CharacterPieceFile result;
    CharacterPiece trailing;
    // The trailing record is handed over only when the file carries one; otherwise the optional
    // stays empty.
    if (readCharacterPieceFile(buffer, kind, bodies, result.piece, &trailing, nullptr)) {
        result.trailing = std::move(trailing);
    }
    return result;
}

bool readCharacterPieceFile(ByteBuffer& file, int kind, std::span<const CharacterPiece> bodies, CharacterPiece& piece,
                            CharacterPiece* trailing, HeldNumbers* held) {
    // Refused before anything is read, so the buffer and the records are untouched.
    if (kind < 0 || kind >= PieceKindCount || kind == ArmsPiece || kind == SleevesPiece) {
        raise(err::InvalidArgument, u"Character pieces of kind " + toText(kind) + u" have no files.");
    }
    DataFile data = openDataFile(file, held);
    ByteBuffer& buffer = data.buffer;
    piece.id = buffer.readIdentifier();
    buffer.readString(piece.name);
    if (kind == BodyPiece) {
        readBodyHeader(data.in, piece);
    } else {
        readWearables(buffer, data.version, bodies, piece);
    }
    readPictures(data.in, piece);
    // On false, trailing has not been written to. On true only its pictures were filled; its
    // identifier and name are not in the file.
    if ((kind != BodyPiece && kind != ShirtPiece) || data.version < TrailingRecords) return false;
    if (trailing != nullptr) {
        readPictures(data.in, *trailing);
    } else {
        // Reading into a discarded record still raises the errors of a damaged second set.
        CharacterPiece dropped;
        readPictures(data.in, dropped);
    }
    return true;
}

}  // namespace yeb
