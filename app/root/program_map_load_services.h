#pragma once
// The map load's services in the program: its draws come from the one random source, its pictures and
// progress from the loading screen, its notices go to the message log, the tiles it reads are prepared on the
// game's ground tile sets with the weather spread over them, and the view is recalculated by the world's services.
// The last refusal is kept for the start of a game, which ends with it when it leaves the party on no map.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/random_source.h"
#include "game/game_data.h"
#include "world/map_loader.h"
#include "world/world_services.h"

namespace yeb {

struct ProgramMapLoadParts {
    const GameData& data;  // the ground tile sets and the weather's looks
    RandomSource& random;
    LoadingScreenCalls& loadingScreen;
    WorldServices& world;  // the message log and the view's recalculation
};

class ProgramMapLoadServices final : public MapLoadServices {
  public:
    explicit ProgramMapLoadServices(ProgramMapLoadParts parts) : parts_(parts) {}

    float randomDraw() override;
    LoadingScreenCalls& loadingScreen() override;
    void postMessage(std::u16string_view text) override;
    void refused(std::u16string_view reason) override { refusal_ = std::u16string(reason); }
    void prepareTiles(Maps& maps, std::int32_t map) override;
    void recalcView(bool fillWindowContents, bool playMapMusic) override;

    // The reason of the last load refused since the last call, if one was.
    std::optional<std::u16string> takeRefusal() { return std::exchange(refusal_, std::nullopt); }

  private:
    ProgramMapLoadParts parts_;
    std::optional<std::u16string> refusal_;
};

}  // namespace yeb
