#pragma once
// Writes the game information from its layout, for fixtures: "INTRO.yst" of a new game and the global block
// that starts a saved game, at any stored version from 100396 up.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "script/script_records.h"
#include "support/buffer_writer.h"
#include "support/container_writer.h"

namespace yeb::test {

inline constexpr std::int32_t GameInformationVersion = 100445;

struct AreaSpec {
    Identifier id;
    Bytes icon;
    std::u16string name;
};

struct PlayerItemSpec {
    Identifier itemId;
    std::int32_t count = 1;
};

struct StoredStatSpec {
    Identifier id;
    std::vector<std::int32_t> values;  // lowest level first; as many as the member has levels
};

struct MemberSpec {
    std::int32_t character = 0;
    std::u16string name = u"Hero";
    std::int32_t level = 1;
    std::int32_t minimumLevel = 1;
    std::int32_t maximumLevel = 1;
    std::int32_t experience = 0;
    std::int32_t experienceBase = 0;
    std::int32_t experienceStep = 0;
    std::vector<StoredStatSpec> stats;
    std::vector<std::int32_t> valueList;
    Bytes characterRecord;  // "INTRO.yst" only: the stored character, in the file's version
};

struct PlayerSpec {
    std::int64_t money = 0;  // scaled by 10000
    std::vector<PlayerItemSpec> inventory;
    std::int32_t controlledMember = 0;
    std::vector<MemberSpec> party;
    std::int32_t mapIndex = -1;  // saved games only
};

struct VariableSpec {
    std::u16string name;
    std::int32_t value = 0;  // a stored 32-bit integer from 100406, its decimal text before
};

struct SwitchSpec {
    std::u16string name;
    std::int16_t value = 0;
};

struct TeamSpec {
    std::u16string name;
    std::vector<std::int32_t> relations;  // one per team
};

struct GameInformationSpec {
    std::int32_t version = GameInformationVersion;
    std::array<std::int16_t, 4> displaySwitches{};
    std::array<std::int32_t, 14> interfaceColours{};
    std::vector<AreaSpec> areas;
    std::array<Script, 11> systemScripts;  // slots 0 and 8 to 10, and 5 to 7 after 100408, are written
    std::vector<PlayerSpec> players;
    std::vector<VariableSpec> variables;
    std::vector<SwitchSpec> switches;
    std::vector<TeamSpec> teams;
    std::int32_t unusedTableUpper = -1;      // "INTRO.yst" before 100423: that many + 1 unused 32-byte records
    std::optional<std::int32_t> areasUpper;  // in place of areas.size() - 1
};

// What a saved game keeps of the running game before its tables.
struct RunningGameSpec {
    std::int32_t gameClockMs = 0;
    std::int32_t saveCount = 0;
    std::int32_t stepsWalked = 0;
    std::uint8_t hudWanted = 0;
    std::uint8_t cameraPanActive = 0;
    std::uint8_t freeCamera = 0;  // after 100415
    std::array<std::int32_t, 6> pan{};
    std::array<std::int32_t, 3> follow{};
    std::uint8_t saveDisabled = 0;
    std::int32_t fadeColour = 0;
    std::uint8_t fadeMode = 0;
    std::int32_t fadeKind = 0;
    std::int32_t fadeElapsed = 0;
    std::int32_t fadeDuration = 0;
    float cameraAngle = 0.0f;  // from 100418
    float cameraDistance = 0.0f;
    Identifier musicId{};      // from 100405
    std::u16string musicName;  // before
};

Bytes writeGameInformation(const GameInformationSpec& plan);
Bytes writeSavedGlobalBlock(const GameInformationSpec& plan, const RunningGameSpec& running);

}  // namespace yeb::test
