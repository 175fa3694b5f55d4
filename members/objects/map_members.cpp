// Maps: an interface map is only shown or hidden; a world map has its weather, fog and alarm, and places
// explosions and other effects that the frame update then ages, moves and strikes with.
#include "data/record_id.h"
#include "members/objects/object_fields.h"
#include "members/objects/object_members.h"
#include "members/table_names.h"
#include "script/value_words.h"

namespace yeb {
namespace {

constexpr RecordId ExplosionLookId{
    {0xFF, 0x36, 0x4A, 0x94, 0x18, 0x96, 0x72, 0x89, 0x33, 0x98, 0xAB, 0x60, 0x67, 0x10, 0x4B, 0xA7}};
constexpr float LookSizePixels = 64.0f;  // an explosion this wide draws its look at its own size

// An effect entry that strikes with damage every interval and hurts nobody in particular's name.
Projectile effectEntry(std::int32_t look, const GameData& data, std::int32_t damage) {
    Projectile entry;
    entry.look = look;
    entry.explosionLook = -1;
    entry.kind = EffectProjectileKind;
    entry.weapon = -1;
    entry.damage = damage;
    entry.hitInterval = data.dynamicObjectTypes[static_cast<std::size_t>(look)].frameMs;
    entry.passMode = PassesThroughAll;
    entry.shooter = -1;
    entry.turret = -1;
    entry.lastZone = -1;
    entry.range = 1.0f;
    return entry;
}

// Every argument is read before the entry is appended, so a missing one leaves no half-made entry behind.
// Without the explosion look in the game data nothing is added: an entry needs a look to end by.
void addExplosion(const ScriptContext& context, const MemberCall& call, std::int32_t map) {
    const float x = positionOf(call.argument(0));
    const float y = positionOf(call.argument(1));
    const float scale = static_cast<float>(call.argument(2).number(Quantity::Size).toDouble() / LookSizePixels);
    const std::int32_t damage = call.argument(3).number(Quantity::Amount).toLong();
    const std::int32_t look = findById(context.data.dynamicObjectTypes, ExplosionLookId);
    if (look < 0) return;
    Projectile entry = effectEntry(look, context.data, damage);
    entry.x = x;
    entry.y = y;
    entry.scaleX = entry.scaleY = entry.scaleZ = scale;
    context.state.maps[map].projectiles.push_back(entry);
    chargeDrawnRecord(context.state, map);
}

void playEffect(const ScriptContext& context, const MemberCall& call, std::int32_t map) {
    const std::int32_t look = resolveEffect(context.data, call.argument(0).text(), true).value.toLong();
    Projectile entry = effectEntry(look, context.data, call.argument(9).number(Quantity::Amount).toLong());
    entry.angle = call.argument(8).number(Quantity::Angle).toSingle();
    entry.holdLastFrame = call.argument(10).flag() ? 1 : 0;
    entry.x = positionOf(call.argument(1));
    entry.y = positionOf(call.argument(2));
    entry.z = positionOf(call.argument(3));
    entry.scaleX = call.argument(4).number(Quantity::Size).toSingle();
    entry.scaleY = call.argument(5).number(Quantity::Size).toSingle();
    entry.scaleZ = call.argument(6).number(Quantity::Size).toSingle();
    entry.speed = call.argument(7).number(Quantity::Speed).toSingle();
    context.state.maps[map].projectiles.push_back(entry);
    chargeDrawnRecord(context.state, map);
}

void setDensity(const ScriptContext& context, MemberCall& call, std::int32_t index, float& density) {
    if (!call.assign) {
        call.pending = Variant::fromSingle(density);
        return;
    }
    density = call.assigned().number(Quantity::Amount).toSingle();
    context.world.services.placeWeather(index);
}

void serveMap(const ScriptContext& context, MemberCall& call) {
    const std::int32_t index = call.object.value.toLong();
    Map& map = context.state.maps[index];  // the subscript fault outside the loaded maps
    const std::u16string_view word = call.parts.front();
    if (map.isInterface != 0) {
        // The hud is shown by the renderer's own flag, which loads it when it is wanted.
        if (word == u"On") {
            bindFlag(call, map.name == u"hud" ? context.state.hudWanted : map.shown);
        } else {
            unknownMember(call);
        }
        return;
    }
    if (word == u"Alarm") {
        bindFlag(call, map.alarm);
    } else if (word == u"Fog") {
        bindFlag(call, map.fogOn);
    } else if (word == u"FogColor") {
        bindBits(call, map.fogColour);
    } else if (word == u"FogStart") {
        bindSingle(call, map.fogStart, Quantity::Size);
    } else if (word == u"FogEnd") {
        bindSingle(call, map.fogEnd, Quantity::Size);
    } else if (word == u"Clouds") {
        setDensity(context, call, index, map.cloudDensity);
    } else if (word == u"Rain") {
        setDensity(context, call, index, map.rainDensity);
    } else if (word == u"AddExplosion") {
        addExplosion(context, call, index);
    } else if (word == u"PlayEffect") {
        playEffect(context, call, index);
    } else {
        unknownMember(call);
    }
}

constexpr NumericInput MapInputs[] = {
    {u"FogStart", AssignedValue, Quantity::Size}, {u"FogEnd", AssignedValue, Quantity::Size},
    {u"Clouds", AssignedValue, Quantity::Amount}, {u"Rain", AssignedValue, Quantity::Amount},
    {u"AddExplosion", 0, Quantity::Coordinate},   {u"AddExplosion", 1, Quantity::Coordinate},
    {u"AddExplosion", 2, Quantity::Size},         {u"AddExplosion", 3, Quantity::Amount},
    {u"PlayEffect", 1, Quantity::Coordinate},     {u"PlayEffect", 2, Quantity::Coordinate},
    {u"PlayEffect", 3, Quantity::Coordinate},     {u"PlayEffect", 4, Quantity::Size},
    {u"PlayEffect", 5, Quantity::Size},           {u"PlayEffect", 6, Quantity::Size},
    {u"PlayEffect", 7, Quantity::Speed},          {u"PlayEffect", 8, Quantity::Angle},
    {u"PlayEffect", 9, Quantity::Amount},
};

}  // namespace

void registerMapMembers(ScriptEngine& engine) {
    const ScriptContext& context = engine.context();
    engine.members().addObjectTable(ScriptValueKind::map, [&context](MemberCall& call) { serveMap(context, call); });
    engine.members().declareInputs(ScriptValueKind::map, MapInputs);
}

}  // namespace yeb
