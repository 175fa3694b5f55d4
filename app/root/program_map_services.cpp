/*
 * Answers the map readers' questions about floors, doors and text by calling the world's and the
 * renderer's functions, keeping nothing but a reference to the fonts.
 */
#include "app/root/program_map_services.h"

#include "render/text/message_log_view.h"
#include "world/character_steps.h"
#include "world/doors.h"

namespace yeb {

void ProgramMapServices::updateCharacterFloor(Character& character, const Map& map) const {
    yeb::updateCharacterFloor(character, map);
}

Rect ProgramMapServices::computeDoorRect(const Door& door, const Map&, float opening) const {
    // Works on a copy, so the door's own rectangle stays unchanged.
    Rect rect = door.rect;
    yeb::computeDoorRect(door, opening, rect);
    return rect;
}

LaidOutText ProgramMapServices::layoutText(std::int32_t font, std::u16string_view text, std::int32_t wrapWidth) const {
    return layoutInFonts(fonts_, font, text, wrapWidth);
}

}  // namespace yeb
