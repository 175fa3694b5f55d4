// Spawns: their timing and limits, which never go below 0, their counters, a restart, and their point.
// The linked character can be read by name but not replaced.
#include <algorithm>

#include "members/objects/object_fields.h"
#include "members/objects/object_members.h"
#include "script/value_words.h"

namespace yeb {
namespace {

// Gets only the words serveCommon turned down. Name is one of them: the record has a name, but
// commonFieldsOf leaves it out for spawns, so the word ends at unknownMember.
void serveSpawn(const WorldContext& world, MemberCall& call, const ObjectMember<Spawn>& member) {
    Spawn& spawn = member.record;
    const std::u16string_view word = member.word;
    struct Counter {
        std::u16string_view word;
        std::int32_t* field;
        bool time;  // milliseconds, taken as every time a script gives is
    };
    for (const Counter& counter :
         {Counter{u"Born", &spawn.born, false}, Counter{u"Count", &spawn.count, false},
          Counter{u"Delay", &spawn.delay, true}, Counter{u"Died", &spawn.died, false},
          Counter{u"Interval", &spawn.interval, true}, Counter{u"Simultaneous", &spawn.simultaneous, false},
          Counter{u"Time", &spawn.time, true}}) {
        if (word != counter.word) continue;
        // An assigned time has to pass through heldMilliseconds, which a plain binding would not
        // do, so it is stored here with its own floor of 0 and the call is marked finished.
        // Reading a time takes the binding below like any other counter.
        if (counter.time && call.assign) {
            *counter.field = std::max(heldMilliseconds(call.assigned().number(Quantity::Time)), 0);
            call.finished = true;
        } else {
            // The minimum of 0 clamps instead of refusing: an assigned -3 is stored as 0.
            bindLong(call, *counter.field, Quantity::Count, 0);
        }
        return;
    }
    if (word == u"Paused") {
        bindFlag(call, spawn.paused);
    } else if (word == u"Reset") {
        // Clears the running values only; Count, Simultaneous, Delay, Interval and Paused keep
        // their settings.
        spawn.time = 0;
        spawn.born = 0;
        spawn.died = 0;
    } else if (word == u"Child") {
        refuseAssignment(
            call, u"You cannot change the child of the spawn. This was attempted on spawn \"" + spawn.name + u"\".");
        const std::vector<Character>& characters = world.state.maps[member.map].characters;
        const std::int32_t linked = spawn.linkedCharacter;
        const bool present = linked >= 0 && static_cast<std::size_t>(linked) < characters.size();
        // A link of -1, or one past the end of the map's character list, reads as empty text and
        // raises no error.
        call.pending = Variant::fromString(present ? characters[static_cast<std::size_t>(linked)].name : u"");
    } else {
        unknownMember(call);
    }
}

// The quantities match those serveSpawn asks for, so a numeric word added there needs a row here
// as well.
constexpr NumericInput SpawnInputs[] = {
    {u"Born", AssignedValue, Quantity::Count},    {u"Count", AssignedValue, Quantity::Count},
    {u"Delay", AssignedValue, Quantity::Time},    {u"Died", AssignedValue, Quantity::Count},
    {u"Interval", AssignedValue, Quantity::Time}, {u"Simultaneous", AssignedValue, Quantity::Count},
    {u"Time", AssignedValue, Quantity::Time},
};

}  // namespace

void registerSpawnMembers(ScriptEngine& engine) {
    const WorldContext& world = engine.context().world;
    engine.members().addObjectTable(ScriptValueKind::spawn, [&world](MemberCall& call) {
        // The inner lambda borrows the call by reference, which holds because serveObject runs it
        // before returning.
        serveObject(world, call, &Map::spawns,
                    [&](const ObjectMember<Spawn>& member) { serveSpawn(world, call, member); });
    });
    engine.members().declareInputs(ScriptValueKind::spawn, CoordinateInputs);
    engine.members().declareInputs(ScriptValueKind::spawn, SpawnInputs);
}

}  // namespace yeb
