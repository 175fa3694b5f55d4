// Hostile item type files, matched against a few loaded sounds, statistics and bodies.
#include <cstdint>
#include <span>
#include <vector>

#include "base/error.h"
#include "game/item_type_file.h"

// Each input is parsed as one whole item type file; a yeb::Error counts as an ordinary rejection,
// while any other exception escapes and stops the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Built once and const, so every input meets the same tables and a failure can be replayed
    // alone.
    static const std::vector<yeb::SoundResource> sounds = [] {
        std::vector<yeb::SoundResource> table(2);
        table[0].name = u"a";
        table[1].name = u"B";
        return table;
    }();
    static const std::vector<yeb::StatDefinition> stats(3);
    static const std::vector<yeb::CharacterPiece> bodies(2);
    try {
        yeb::ByteBuffer::readBorrowed(std::span<const std::uint8_t>(data, size), u"0.yit", [&](yeb::ByteBuffer& file) {
            yeb::ItemType item;
            yeb::HeldNumbers held;
            yeb::readItemTypeFile(file, {sounds, stats, bodies}, item, &held);
        });
    } catch (const yeb::Error&) {
    }
    // Rejected inputs also return 0, which leaves libFuzzer free to keep them in the corpus.
    return 0;
}
