// The digest as an oracle of what a saved game holds, asked nothing of the digest itself: each byte of a save
// holding a record of every kind is damaged in turn, and whenever the damaged save loads and saves again to
// other bytes than the sound one, the loaded game's digest must differ from the sound game's too. A stored
// field the digest leaves out is found here whatever the descriptions say.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "game/game_state_digest.h"
#include "game/map_lists.h"
#include "saved_game_testing.h"
#include "support/saved_game_writer.h"

namespace yeb::test {
namespace {

class DamagedByteDigest : public SavedGameFixture {
  protected:
    // Loads raw into game; the re-saved stream and the digest of what loaded, or nothing when it did not load.
    bool load(Game& game, const Bytes& raw, Bytes& saved, std::string& digest) {
        const std::filesystem::path file = slot(7);
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            const Bytes framed = writeSavedGameFile(raw, 1);
            out.write(reinterpret_cast<const char*>(framed.data()), static_cast<std::streamsize>(framed.size()));
        }
        if (loadGame(games(game), file).number != 0) return false;
        saved = writeSavedGameStream(game.data, game.state, readers);
        digest = describeGameState(game.data, game.state, View{});
        return true;
    }
};

TEST_F(DamagedByteDigest, EveryByteALoadKeepsChangesTheDigest) {
    Game played;
    startGame(played);
    playGame(played);
    const Bytes raw = writeSavedGameStream(played.data, played.state, readers);

    Game game;
    startGame(game);
    Bytes sound;
    std::string soundDigest;
    ASSERT_TRUE(load(game, raw, sound, soundDigest));
    // The save holds a record of every kind the game stores.
    const std::string lines = '\n' + soundDigest;
    std::vector<std::string> kinds = {"game",        "systemScripts",       "player[0]", "player[0].party[0]",
                                      "variable[0]", "switch[0]",           "team[1]",   "wait[1]",
                                      "lerp[1]",     "map[-1].character[0]"};
    forEachMapList([&kinds](const auto& list) { kinds.push_back("map[0]." + std::string(list.entryName) + "[0]"); });
    for (const std::string& kind : kinds) {
        EXPECT_NE(lines.find('\n' + kind + ' '), std::string::npos) << kind;
    }

    for (std::size_t at = 0; at < raw.size(); ++at) {
        Bytes damaged = raw;
        damaged[at] ^= 1;
        Bytes saved;
        std::string digest;
        if (!load(game, damaged, saved, digest) || saved == sound) continue;
        const auto parted = std::mismatch(saved.begin(), saved.end(), sound.begin(), sound.end());
        EXPECT_NE(digest, soundDigest) << "byte " << at << " damaged, saved again differing from byte "
                                       << (parted.first - saved.begin());
    }
}

}  // namespace
}  // namespace yeb::test
