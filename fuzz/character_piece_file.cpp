// Hostile character-piece files, read as a body, a wearable piece and a shirt against two loaded bodies.
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "data/game/character_piece_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::vector<yeb::CharacterPiece> bodies(2);
    bodies[1].id.bytes.fill(0x41);
    for (int kind : {yeb::BodyPiece, yeb::HatPiece, yeb::ShirtPiece}) {
        try {
            yeb::readCharacterPieceFile(std::vector<std::uint8_t>(data, data + size), u"0.yc", kind, bodies);
        } catch (const yeb::Error&) {
        }
    }
    return 0;
}
