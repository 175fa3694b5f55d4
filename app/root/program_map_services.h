#pragma once
// The map readers' services in the program: a character's floor and a door's rectangle are the world's own,
// and a field's text is laid out in the game's fonts.
#include <vector>

#include "game/font_sound_files.h"
#include "game/map.h"

namespace yeb {

class ProgramMapServices final : public MapServices {
  public:
    // The fonts are the game data's: a font loaded later lays out from then on.
    explicit ProgramMapServices(const std::vector<GlyphTable>& fonts) : fonts_(fonts) {}

    void updateCharacterFloor(Character& character, const Map& map) const override;
    Rect computeDoorRect(const Door& door, const Map& map, float opening) const override;
    LaidOutText layoutText(std::int32_t font, std::u16string_view text, std::int32_t wrapWidth) const override;

  private:
    const std::vector<GlyphTable>& fonts_;
};

}  // namespace yeb
