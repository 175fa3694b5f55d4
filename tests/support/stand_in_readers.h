#pragma once
// The map readers' services for tests, benchmarks and fuzz targets. By default they leave what they would set
// as it was (a character's floor, a door's rectangle) and lay text out one glyph per character on one line; a
// test replaces the answer it watches. worldReaders() answers floors and doors from the world, as the program
// does, for loads whose characters and doors must stand where they would in play.
#include <cstdint>
#include <functional>
#include <string_view>

#include "game/map.h"
#include "world/character_steps.h"
#include "world/doors.h"

namespace yeb::test {

class StandInReaders final : public MapServices {
  public:
    void updateCharacterFloor(Character& character, const Map& map) const override { onFloor(character, map); }
    Rect computeDoorRect(const Door& door, const Map& map, float opening) const override {
        return onDoorRect(door, map, opening);
    }
    LaidOutText layoutText(std::int32_t font, std::u16string_view text, std::int32_t wrapWidth) const override {
        return onLayout(font, text, wrapWidth);
    }

    std::function<void(Character&, const Map&)> onFloor = [](Character&, const Map&) {};
    std::function<Rect(const Door&, const Map&, float)> onDoorRect = [](const Door& door, const Map&, float) {
        return door.rect;
    };
    std::function<LaidOutText(std::int32_t, std::u16string_view, std::int32_t)> onLayout =
        [](std::int32_t, std::u16string_view text, std::int32_t) {
            return LaidOutText{GlyphCodes(text.size(), 1), 1};
        };
};

// Stand-ins whose floors and door rectangles are the world's own, as the program reads with.
inline StandInReaders worldReaders() {
    StandInReaders readers;
    readers.onFloor = [](Character& character, const Map& map) { updateCharacterFloor(character, map); };
    readers.onDoorRect = [](const Door& door, const Map&, float opening) {
        Rect rect = door.rect;
        computeDoorRect(door, opening, rect);
        return rect;
    };
    return readers;
}

}  // namespace yeb::test
