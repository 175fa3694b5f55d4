// Hostile character-piece files, read as a body, a wearable piece and a shirt against two loaded bodies.
#include <cstdint>
#include <span>
#include <vector>

#include "base/error.h"
#include "game/character_piece_file.h"

// Reads the same input three times, once per piece kind, and drops each yeb::Error as a refusal;
// any other exception escapes and ends the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::vector<yeb::CharacterPiece> bodies(2);
    bodies[1].id.bytes.fill(0x41);
    // The try sits inside the loop, so a kind that refuses the input does not keep the next from
    // being tried.
    for (int kind : {yeb::BodyPiece, yeb::HatPiece, yeb::ShirtPiece}) {
        try {
            yeb::ByteBuffer::readBorrowed(std::span<const std::uint8_t>(data, size), u"0.yc",
                                          [&](yeb::ByteBuffer& file) {
                                              yeb::CharacterPiece piece;
                                              yeb::CharacterPiece trailing;
                                              yeb::HeldNumbers held;
                                              yeb::readCharacterPieceFile(file, kind, bodies, piece, &trailing, &held);
                                          });
        } catch (const yeb::Error&) {
        }
    }
    return 0;
}
