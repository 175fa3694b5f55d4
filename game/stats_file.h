#pragma once
// "STATS.ydt": the statistic definitions of a game (statistic n is column n of every level table and entry n
// of every character's statistics) and system scripts 2 and 3.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/record_id.h"
#include "game/type_common.h"
#include "script/script_records.h"

namespace yeb {

inline constexpr int GlobalScriptCount = 11;

struct StatDefinition {
    RecordId id;
    std::u16string name;  // for example "HP"
    std::u16string secondText;
    ImageBytes icon;
    TextureRef iconTexture;
};

// The bytes of "STATS.ydt" into the statistic definitions and system scripts 2 (run when a script changes a
// statistic) and 3 (gives the damage of a strike); nothing changes when the file fails to read. A version
// above 100445 raises -1 naming the expected and the required version. Up to version 100387 system script 2
// was stored but unused, so it reads as empty.
void loadStatsFile(std::vector<std::uint8_t> file, std::vector<StatDefinition>& statDefinitions,
                   std::array<Script, GlobalScriptCount>& globalScripts);

}  // namespace yeb
