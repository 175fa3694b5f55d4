#pragma once
// Names of entries of the game-wide tables (teams, statistics, sounds, equipment areas, texture pieces,
// effects) turned into indices. Names match trimmed and without regard to case; the lowest index wins.
// A miss gives -1, or with raiseError the lookup's message as error -1, quoting the text as given.
#include <cstdint>
#include <string_view>

#include "game/game_data.h"
#include "game/game_state.h"
#include "script/runtime_records.h"

namespace yeb {

// The one comparison of names scripts give: trimmed of spaces and lower-cased.
bool sameName(std::u16string_view given, std::u16string_view stored);

std::int32_t findTeam(const GameState& state, std::u16string_view text, bool raiseError);
std::int32_t findStatistic(const GameData& data, std::u16string_view text, bool raiseError);
std::int32_t findSound(const GameData& data, std::u16string_view text, bool raiseError);
std::int32_t findEquipmentArea(const GameData& data, std::u16string_view text, bool raiseError);
// Within one piece type 0 to 11 (another is the subscript fault); "(none)" is -1 without an error.
std::int32_t findTexturePiece(const GameData& data, std::u16string_view text, std::int32_t pieceType, bool raiseError);
// An effect is named by its dynamic-object look: kind effect, value the look's index.
ScriptValue resolveEffect(const GameData& data, std::u16string_view text, bool raiseError);

}  // namespace yeb
