// Turrets: the shared properties on whole-pixel coordinates, the barrel's direction, the side it fights for,
// and its gunner, who is put at it or taken away through the world's boarding operations.
#include "members/object_names.h"
#include "members/objects/object_fields.h"
#include "members/objects/object_members.h"
#include "members/table_names.h"
#include "script/value_words.h"
#include "world/boarding.h"

namespace yeb {
namespace {

// Empty text vacates the turret: -1 goes in place of a character and the turret's index says which
// one is meant. Other text is resolved to a character with the turret's map as context. mannedBy
// is not written here; that is left to the boarding operations.
void setGunner(const ScriptContext& context, std::int32_t map, std::int32_t turret, const Variant& value) {
    const std::u16string text = value.toText();
    if (text.empty()) {
        exitTurret(context.world, map, -1, turret);
        return;
    }
    const ObjectNames names(context.data, context.state, context.runtime, context.maps);
    const std::int32_t character = names.resolveCharacter(text, map, true).value.toLong();
    enterTurret(context.world, map, character, turret);
}

void serveTurret(const ScriptContext& context, MemberCall& call, const ObjectMember<Turret>& member) {
    const std::int32_t map = member.map;
    const std::int32_t index = member.index;
    const Map& onMap = context.state.maps[map];
    Turret& turret = member.record;
    const std::u16string_view word = member.word;
    if (word == u"Direction") {
        if (call.assign) {
            // Converted as an angle first and then parsed from its text, the same path a vehicle's
            // Direction takes.
            turret.direction = parseRotation(call.assigned().number(Quantity::Angle).toText(), true);
        } else {
            call.pending = Variant::fromSingle(turret.direction);
        }
    } else if (word == u"Team") {
        if (call.assign) {
            // The record holds the team's index, so an assignment turns a name into an index and a
            // read turns it back.
            turret.team = findTeam(context.state, call.assigned().text(), true);
            return;
        }
        const auto& teams = context.state.teams;
        // Unlike an empty gunner's seat, a team index outside the list is an error on a read.
        if (turret.team < 0 || static_cast<std::size_t>(turret.team) >= teams.size()) raise(err::Subscript);
        call.pending = Variant::fromString(teams[static_cast<std::size_t>(turret.team)].name);
    } else if (word == u"Child") {
        if (call.assign) {
            setGunner(context, map, index, call.assigned().passOn());
            return;
        }
        // The gunner is an index into the characters of the turret's own map; one outside that
        // list, such as -1, reads as empty text.
        const std::int32_t gunner = turret.mannedBy;
        const bool present = gunner >= 0 && static_cast<std::size_t>(gunner) < onMap.characters.size();
        call.pending = Variant::fromString(present ? onMap.characters[static_cast<std::size_t>(gunner)].name : u"");
    } else if (word == u"Exit") {
        // Makes the same call as assigning empty text to Child.
        exitTurret(context.world, map, -1, index);
    } else {
        unknownMember(call);
    }
}

constexpr NumericInput TurretInputs[] = {
    {u"Direction", AssignedValue, Quantity::Angle},
};

}  // namespace

void registerTurretMembers(ScriptEngine& engine) {
    const ScriptContext& context = engine.context();
    engine.members().addObjectTable(ScriptValueKind::turret, [&context](MemberCall& call) {
        // With Turret as the record type, serveObject picks the turret overloads of checkPlacement
        // and placedByScript, so a moved turret has its rectangle tested before the coordinate is
        // stored.
        serveObject(context.world, call, &Map::turrets,
                    [&](const ObjectMember<Turret>& member) { serveTurret(context, call, member); });
    });
    // X, Y and Z are served by serveCommon, so their inputs come from the shared list and
    // TurretInputs names only the turret's own word.
    engine.members().declareInputs(ScriptValueKind::turret, CoordinateInputs);
    engine.members().declareInputs(ScriptValueKind::turret, TurretInputs);
}

}  // namespace yeb
