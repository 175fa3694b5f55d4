// The numbers of an author's data files are read as a map file's are: a finite one beyond its kind plays, held at
// the kind's bound and told in the error log; NaN and the infinities are refused as the game starts, with a box
// that names the file and the field. The demo is packed, one number of one of its type files replaced in the
// container as an editor would have stored it, and played headless with the player's keys: the leader slings at
// the bandits, or drives the cart in circles.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "demo_digest.h"
#include "demo_testing.h"

namespace yeb::test {
namespace {

std::vector<std::uint8_t> floatBytes(float value) {
    std::vector<std::uint8_t> bytes(sizeof(value));
    std::memcpy(bytes.data(), &value, sizeof(value));
    return bytes;
}

// What the leader does once the new game has placed the party in the woods, with the keys held from the start,
// and how a state shows it done.
struct Scene {
    std::string lines;  // in place of the new game's placement of the party
    std::string keys;   // an input script
    bool (*shows)(const std::string& state);
};

// The leader's index among the woods' characters, as the digest writes it.
std::string leader(const std::string& state) {
    const std::optional<std::string> path = digestPathNamed(state, "map[0].character[", "P0");
    if (!path) return "none";
    return path->substr(path->find('[', 4) + 1, path->size() - path->find('[', 4) - 2);
}

// The leader has a shot of the sling in flight.
bool slings(const std::string& state) {
    for (int k = 0; k < 32; ++k) {
        if (digestValue(state, "map[0].projectile[" + std::to_string(k) + "]", "shooter") == leader(state)) return true;
    }
    return false;
}

bool drives(const std::string& state) {
    const std::optional<std::string> cart = digestPathNamed(state, "map[0].vehicle[", "Hand cart");
    return cart.has_value() && digestValue(state, *cart, "driver") == leader(state);
}

const Scene Slinging{R"(Position("woods", 608, 208, 0, "east"))", "1 key Left Ctrl down\n", slings};
const Scene Driving{"Position(\"woods\", 224, 32, 0, \"north\")\nSET Char(\"P0\").InVehicle = \"Hand cart\"",
                    "1 key Up down\n1 key Right down\n", drives};

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// One number of a type file: the entry, the value the demo's sources give it and the one the row stores, and
// what the game must say: the error-log line of a number held (the game plays), or the start of a box's reason
// for a number refused (play never begins).
struct Row {
    const char* entry;
    float packed;
    float stored;
    const Scene& scene;
    const char* held;
    const char* refused;
};

TEST(DemoDataFileNumbers, AFiniteNumberPastItsKindIsHeldAndOneThatIsNoNumberIsRefusedByName) {
    const Row rows[] = {
        // The sling: its accuracy 0.97, its shot's speed 0.4.
        {"3.yit", 0.97f, Infinity, Slinging, nullptr, "3.yit: accuracy is out of range at offset "},
        {"3.yit", 0.97f, NaN, Slinging, nullptr, "3.yit: accuracy is out of range at offset "},
        {"3.yit", 0.4f, Infinity, Slinging, nullptr, "3.yit: projectileSpeed is out of range at offset "},
        {"3.yit", 0.97f, 4294967296.0f, Slinging,
         "3.yit: accuracy 4294967296 is out of range, held at 2147483647, at offset ", nullptr},
        {"3.yit", 0.4f, -1073741824.0f, Slinging,
         "3.yit: projectileSpeed -1073741824 is out of range, held at -1048576, at offset ", nullptr},
        // The cart: its turn rate 0.0025.
        {"0.yve", 0.0025f, NaN, Driving, nullptr, "0.yve: turnRate is out of range at offset "},
        {"0.yve", 0.0025f, 1073741824.0f, Driving,
         "0.yve: turnRate 1073741824 is out of range, held at 1048576, at offset ", nullptr},
    };
    const std::vector<std::int64_t> passes{20, 40, 60};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.entry) + " storing " + std::to_string(row.stored));
        const DemoSourcesCopy copy;
        ASSERT_TRUE(copy.replace("scripts/new_game.txt", NewGamePlacement, row.scene.lines));
        DemoGame game;
        game.pack(copy.path);
        ASSERT_TRUE(game.replaceInEntry(fromUtf8(row.entry), floatBytes(row.packed), floatBytes(row.stored)));
        const DemoRun run = game.play(row.scene.keys, passes);
        if (row.refused != nullptr) {
            EXPECT_TRUE(run.snapshots.empty()) << "the game began";
            EXPECT_NE(run.lastDigest.find("box caption=\"State Error\""), std::string::npos) << run.lastDigest;
            EXPECT_NE(run.lastDigest.find(row.refused), std::string::npos) << run.lastDigest;
            continue;
        }
        if (run.snapshots.size() != passes.size()) {
            ADD_FAILURE() << "play ended early:\n" << run.lastDigest;
            continue;
        }
        EXPECT_EQ(run.lastDigest.find("box caption"), std::string::npos) << run.lastDigest;
        bool shown = false;
        for (const SessionSnapshot& snapshot : run.snapshots) shown = shown || row.scene.shows(snapshot.state);
        EXPECT_TRUE(shown) << "the leader did not play the scene:\n" << run.snapshots.back().state;
        EXPECT_TRUE(errorLogSays(game.folder / "ERROR.LOG", row.held));
    }
}

// The font's line height is its space glyph's height in texels of the sheet: one past what a pen reaches plays, the
// text's lines spaced by the farthest a pen goes, as the text's drawing spaces them. The demo's font stores every
// glyph 14 texels high and its last glyph 8 wide: the space's height is the one that follows that width.
TEST(DemoDataFileNumbers, ASpaceGlyphTallerThanAnyLinePlays) {
    const struct {
        float stored;
        const char* held;  // the error-log line of a height past its kind, or none
    } rows[] = {
        {1.0e9f, nullptr},
        {4294967296.0f, "0.yfo: glyphHeight 4294967296 is out of range, held at 2147483647, at offset "},
        {-1.0e9f, nullptr},
    };
    const std::vector<std::int64_t> passes{20, 40};
    for (const auto& row : rows) {
        SCOPED_TRACE("a space glyph " + std::to_string(row.stored) + " high");
        DemoGame game;
        game.pack();
        std::vector<std::uint8_t> from = floatBytes(8.0f / 256.0f), to = from;
        for (const std::uint8_t byte : floatBytes(14.0f / 256.0f)) from.push_back(byte);
        for (const std::uint8_t byte : floatBytes(row.stored)) to.push_back(byte);
        ASSERT_TRUE(game.replaceInEntry(u"0.yfo", from, to));
        const DemoRun run = game.play(Slinging.keys, passes);
        ASSERT_EQ(run.snapshots.size(), passes.size()) << "play ended early:\n" << run.lastDigest;
        EXPECT_EQ(run.lastDigest.find("box caption"), std::string::npos) << run.lastDigest;
        if (row.held != nullptr) {
            EXPECT_TRUE(errorLogSays(game.folder / "ERROR.LOG", row.held));
        }
    }
}

}  // namespace
}  // namespace yeb::test
