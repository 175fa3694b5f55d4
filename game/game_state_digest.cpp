#include "game/game_state_digest.h"

#include <cstdio>

#include "base/text.h"

namespace yeb {
namespace {

// One line per record, "name value" pairs separated by spaces; nested records indent by their path.
class Writer {
  public:
    std::string text;

    void line(const std::string& path) {
        text += '\n';
        text += path;
    }
    // Starts a pair: " name=".
    void key(const char* name) {
        text += ' ';
        text += name;
        text += '=';
    }
    void number(const char* name, long long value) {
        key(name);
        text += std::to_string(value);
    }
    void real(const char* name, float value) { real(name, static_cast<double>(value)); }
    void real(const char* name, double value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, " %s=%a", name, value);
        text += buffer;
    }
    void rect(const char* name, const Rect& rect) {
        key(name);
        text += std::to_string(rect.left) + ',' + std::to_string(rect.top) + ',' + std::to_string(rect.right) + ',' +
                std::to_string(rect.bottom);
    }
    void text16(const char* name, std::u16string_view value) {
        key(name);
        text += '"' + toUtf8(value) + '"';
    }
    void value(const char* name, const Variant& value) {
        key(name);
        variant(value);
    }

  private:
    void variant(const Variant& value) {
        text += std::to_string(static_cast<int>(value.type())) + ':';
        if (value.isArray()) {
            text += '[';
            for (const Variant& element : value.elements()) {
                variant(element);
                text += ';';
            }
            text += ']';
        } else if (value.isString()) {
            text += '"' + toUtf8(value.stringValue()) + '"';
        } else {
            char buffer[24];
            std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(value.scalarBits()));
            text += buffer;
        }
    }
};

void describeVariables(Writer& out, const std::string& path, const std::vector<ScriptVariable>& variables) {
    for (std::size_t i = 0; i < variables.size(); ++i) {
        out.line(path + '[' + std::to_string(i) + ']');
        out.text16("name", variables[i].name);
        out.value("value", variables[i].value);
    }
}

void describeFrame(Writer& out, const std::string& path, const CallFrame& frame) {
    out.line(path);
    out.number("map", frame.map);
    out.number("relateCharacter", frame.relateCharacter);
    out.number("relateVehicle", frame.relateVehicle);
    out.number("relateTurret", frame.relateTurret);
    out.number("relateItem", frame.relateItem);
    out.number("thisZone", frame.thisZone);
    out.number("thisCharacter", frame.thisCharacter);
    out.number("thisVehicle", frame.thisVehicle);
    out.number("thisDoor", frame.thisDoor);
    out.number("thisTurret", frame.thisTurret);
    out.number("thisSpawn", frame.thisSpawn);
    out.number("thisItem", frame.thisItem);
    describeVariables(out, path + ".static", frame.staticVariables);
    describeVariables(out, path + ".local", frame.localVariables);
}

void describeScriptValue(Writer& out, const char* name, const ScriptValue& value) {
    out.number(name, static_cast<long long>(value.kind));
    out.value("value", value.value);
    out.value("owner", value.owner);
}

void describeScripts(Writer& out, const ScriptRuntime& scripts) {
    out.line("scripts");
    out.number("callFrames", static_cast<long long>(scripts.callFrames.size()));
    out.number("resumingFromWait", scripts.resumingFromWait);
    out.number("lerpDuration", scripts.lerpDuration);
    out.number("applyingLerp", scripts.applyingLerp);
    for (std::size_t i = 0; i < scripts.waitRecords.size(); ++i) {
        const WaitRecord& wait = scripts.waitRecords[i];
        const std::string path = "wait[" + std::to_string(i) + ']';
        out.line(path);
        out.number("ownerKind", static_cast<long long>(wait.ownerKind));
        out.number("ownerIndex", wait.ownerIndex);
        out.number("event", wait.event);
        out.number("resumeLine", wait.resumeLine);
        out.number("mode", static_cast<long long>(wait.mode));
        out.number("waitMs", wait.waitMs);
        out.number("inputBits", wait.inputBits);
        out.number("waitCharacter", wait.waitCharacter);
        out.number("waitCharacterMap", wait.waitCharacterMap);
        out.number("conditionBits", wait.conditionBits);
        out.number("resumeArgument", wait.resumeArgument);
        describeFrame(out, path + ".frame", wait.frame);
    }
    for (std::size_t i = 0; i < scripts.lerpRecords.size(); ++i) {
        const LerpRecord& lerp = scripts.lerpRecords[i];
        out.line("lerp[" + std::to_string(i) + ']');
        out.text16("property", lerp.property);
        describeScriptValue(out, "object", lerp.object);
        out.number("arguments", static_cast<long long>(lerp.arguments.size()));
        for (const ScriptValue& argument : lerp.arguments) describeScriptValue(out, "argument", argument);
        out.number("isColour", lerp.isColour);
        out.value("startValue", lerp.startValue);
        out.value("targetValue", lerp.targetValue);
        out.number("elapsedMs", lerp.elapsedMs);
        out.number("durationMs", lerp.durationMs);
    }
}

void describeEntries(Writer& out, const char* name, const std::vector<InventoryEntry>& entries) {
    out.key(name);
    for (const InventoryEntry& e : entries) {
        out.text +=
            std::to_string(e.itemType) + 'x' + std::to_string(e.count) + '/' + std::to_string(e.dropChance) + ';';
    }
}

void describePlayer(Writer& out, std::size_t index, const Player& player) {
    out.line("player[" + std::to_string(index) + ']');
    out.number("mapIndex", player.mapIndex);
    out.number("controlledMember", player.controlledMember);
    out.number("partySize", static_cast<long long>(player.party.size()));
    out.number("money", player.money.scaled);
    out.real("buyPriceFactor", player.buyPriceFactor);
    out.real("sellPriceFactor", player.sellPriceFactor);
    describeEntries(out, "inventory", player.inventory);
    for (std::size_t m = 0; m < player.party.size(); ++m) {
        out.line("player[" + std::to_string(index) + "].party[" + std::to_string(m) + ']');
        out.number("level", player.party[m].level);
        out.number("experience", player.party[m].experience);
    }
    out.line("player[" + std::to_string(index) + "].input");
    out.number("actionButton", player.actionButton);
    out.number("menuButton", player.menuButton);
    out.number("directionBits", player.directionBits);
    out.number("itemSwitchAny", player.itemSwitchAny);
    out.number("itemPrevButton", player.itemPrevButton);
    out.number("itemNextButton", player.itemNextButton);
    out.number("partySwitchAny", player.partySwitchAny);
    out.number("partyPrevButton", player.partyPrevButton);
    out.number("partyNextButton", player.partyNextButton);
    out.number("useItemButton", player.useItemButton);
    out.number("remoteMineButton", player.remoteMineButton);
    out.number("actionLatch", player.actionLatch);
    out.number("menuLatch", player.menuLatch);
    out.number("moveLatch", player.moveLatch);
    out.number("itemSwitchLatch", player.itemSwitchLatch);
    out.number("partySwitchLatch", player.partySwitchLatch);
    out.number("useItemLatch", player.useItemLatch);
    out.number("remoteMineLatch", player.remoteMineLatch);
    out.number("keypadMap", player.keypadMap);
    out.number("keypadDoor", player.keypadDoor);
    out.rect("probeRect", player.probeRect);
    out.rect("farProbeRect", player.farProbeRect);
    out.number("farProbeValid", player.farProbeValid);
}

// Describes each entry of a list under path.list[i], in list order.
template <class T, class Describe>
void describeEach(Writer& out, const std::string& path, const char* list, const std::vector<T>& entries,
                  Describe describe) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        describe(out, path + '.' + list + '[' + std::to_string(i) + ']', entries[i]);
    }
}

void describeCharacter(Writer& out, const std::string& path, const Character& character) {
    out.line(path);
    out.text16("name", character.name);
    out.real("x", character.x);
    out.real("y", character.y);
    out.real("z", character.z);
    out.real("floorHeight", character.floorHeight);
    out.real("verticalSpeed", character.verticalSpeed);
    out.number("direction", character.direction);
    out.number("state", character.state);
    out.number("characterFlags", character.characterFlags);
    out.number("nonExistent", character.nonExistent);
    out.number("canMove", character.canMove);
    out.number("vehicleIndex", character.vehicleIndex);
    out.number("turretIndex", character.turretIndex);
    out.number("commandQueueTop", character.commandQueueTop);
    for (const std::int32_t word : character.commandQueue) out.number("command", word);
    out.number("movePathIndex", character.movePathIndex);
    out.number("aiTimer", character.aiTimer);
    out.number("walkFrame", character.walkFrame);
    out.number("stepDirection", character.stepDirection);
    out.real("stepDistance", character.stepDistance);
    out.rect("reservedBox", character.reservedBox);
    out.number("aiEnabled", character.aiEnabled);
    out.number("aiBehaviour", character.aiBehaviour);
    out.rect("collisionBox", character.collisionBox);
    out.number("homeCellX", character.homeCellX);
    out.number("homeCellY", character.homeCellY);
    out.number("homeDirection", character.homeDirection);
    out.number("zoneInside", character.zoneInside);
    out.line(path + ".combat");
    for (const StatValue& stat : character.stats) {
        out.number("max", stat.maximum);
        out.number("current", stat.current);
    }
    out.number("hurtTimer", character.hurtTimer);
    out.number("aiState", character.aiState);
    out.number("attackTarget", character.attackTarget);
    out.number("weaponCooldown", character.weaponCooldown);
    out.number("damageNumberTimer", character.damageNumberTimer);
    out.real("damageNumberSpeed", character.damageNumberSpeed);
    out.real("damageNumberHeight", character.damageNumberHeight);
    out.number("damageNumberValue", character.damageNumberValue);
    describeEntries(out, "inventory", character.inventory);
    describeEntries(out, "equipment", character.equipment);
}

void describeProjectile(Writer& out, const std::string& path, const Projectile& p) {
    out.line(path);
    out.real("speed", p.speed);
    out.number("look", p.look);
    out.number("explosionLook", p.explosionLook);
    out.number("kind", p.kind);
    out.number("triggerMode", p.triggerMode);
    out.number("weapon", p.weapon);
    out.number("damage", p.damage);
    out.number("hitInterval", p.hitInterval);
    out.number("passMode", p.passMode);
    out.number("holdLastFrame", p.holdLastFrame);
    out.number("ageMs", p.ageMs);
    out.real("angle", p.angle);
    out.number("shooter", p.shooter);
    out.number("turret", p.turret);
    out.real("x", p.x);
    out.real("y", p.y);
    out.real("z", p.z);
    out.real("scaleX", p.scaleX);
    out.real("scaleY", p.scaleY);
    out.real("scaleZ", p.scaleZ);
    out.number("hitState", p.hitState);
    out.number("lastZone", p.lastZone);
    out.real("range", p.range);
    out.real("verticalSpeed", p.verticalSpeed);
}

// What fights, pick-ups and the drawing change on a map besides its characters.
void describeCombat(Writer& out, const std::string& path, const Map& map) {
    describeEach(out, path, "mapItem", map.mapItems, [](Writer& out, const std::string& at, const MapItem& item) {
        out.line(at);
        out.number("x", item.x);
        out.number("y", item.y);
        out.rect("rect", item.rect);
        describeEntries(out, "items", {item.items.begin(), item.items.end()});
        out.number("money", item.money.scaled);
        out.number("experience", item.experience);
        out.number("respawnCounter", item.respawnCounter);
        out.number("lookClock", item.lookClock);
        out.number("passable", item.passable);
        out.number("look", item.look);
    });
    describeEach(out, path, "projectile", map.projectiles, describeProjectile);
    describeEach(out, path, "vehicle", map.vehicles, [](Writer& out, const std::string& at, const Vehicle& v) {
        out.line(at);
        out.real("x", v.x);
        out.real("y", v.y);
        out.real("z", v.z);
        out.real("angle", v.angle);
        out.number("nonExistent", v.nonExistent);
        out.number("canMove", v.canMove);
        out.number("hp", v.hp);
        out.number("maxHp", v.maxHp);
        out.real("gas", v.gas);
        out.real("maxGas", v.maxGas);
        out.number("steer", v.steer);
        out.number("throttle", v.throttle);
        out.number("climb", v.climb);
        out.number("wrecked", v.wrecked);
        out.number("movedByScript", v.movedByScript);
        out.number("hurtTimer", v.hurtTimer);
        out.number("driver", v.driver);
        out.number("vehicleZone", v.vehicleZone);
        out.real("velocity", v.velocity);
        out.number("extensionActive", v.extensionActive);
        out.real("extensionSpeed", v.extensionSpeed);  // the spin the drawing keeps
        out.real("extensionAngle", v.extensionAngle);
    });
    describeEach(out, path, "turret", map.turrets, [](Writer& out, const std::string& at, const Turret& t) {
        out.line(at);
        out.real("direction", t.direction);
        out.number("sweepState", t.sweepState);
        out.number("turretTarget", t.turretTarget);
        out.number("cooldown", t.cooldown);
    });
}

// Every stored particle, those past the upper bound too: a list that grows again reuses their records.
void describeWeather(Writer& out, const std::string& path, const Map& map) {
    out.line(path + ".clouds");
    out.number("cloudParticlesUpper", map.cloudParticlesUpper);
    describeEach(out, path, "cloud", map.cloudParticles,
                 [](Writer& out, const std::string& at, const CloudParticle& c) {
                     out.line(at);
                     out.real("x", c.x);
                     out.real("y", c.y);
                     out.real("speed", c.speed);
                     out.number("animationMs", c.animationMs);
                     out.number("look", c.look);
                     out.number("colour", c.colour);
                     out.number("flipY", c.flipY);
                     out.number("flipX", c.flipX);
                 });
    out.line(path + ".rain");
    out.number("rainParticlesUpper", map.rainParticlesUpper);
    describeEach(out, path, "rain", map.rainParticles, [](Writer& out, const std::string& at, const RainParticle& r) {
        out.line(at);
        out.real("x", r.x);
        out.real("y", r.y);
        out.real("speed", r.speed);
        out.number("animationMs", r.animationMs);
        out.number("colour", r.colour);
    });
}

void describeDoor(Writer& out, const std::string& path, const Door& door) {
    out.line(path);
    out.real("openAmount", door.openAmount);
    out.real("openFuture", door.openFuture);
    out.number("operatedBy", door.operatedBy);
    out.rect("rect", door.rect);
}

void describeLight(Writer& out, const std::string& path, const Light& light) {
    out.line(path);
    out.number("on", light.on);
    out.number("flickerClockMs", light.flickerClockMs);
    out.real("brightness", light.brightness);
}

void describeSpawn(Writer& out, const std::string& path, const Spawn& spawn) {
    out.line(path);
    out.number("paused", spawn.paused);
    out.number("time", spawn.time);
    out.number("born", spawn.born);
    out.number("died", spawn.died);
    out.number("linkedCharacter", spawn.linkedCharacter);
}

void describeField(Writer& out, const std::string& path, const Field& field) {
    out.line(path);
    out.number("width", field.width);  // a picture field's default size is written back when drawn
    out.number("height", field.height);
    out.number("animationTime", field.animationTime);
    out.value("value", field.value);
    out.value("maximum", field.maximum);
    out.number("lineCount", field.lineCount);
    out.number("glyphs", static_cast<long long>(field.glyphs.size()));
}

void describeMap(Writer& out, std::int32_t index, const Map& map) {
    const std::string path = "map[" + std::to_string(index) + ']';
    out.line(path);
    out.text16("name", map.name);
    out.number("gridWidth", map.gridWidth);
    out.number("gridHeight", map.gridHeight);
    out.number("isInterface", map.isInterface);
    out.number("shown", map.shown);
    out.real("cloudDensity", map.cloudDensity);
    out.real("rainDensity", map.rainDensity);
    out.number("fogOn", map.fogOn);
    out.number("fogColour", map.fogColour);
    out.real("fogStart", map.fogStart);
    out.real("fogEnd", map.fogEnd);
    out.number("alarm", map.alarm);
    out.number("doors", static_cast<long long>(map.doors.size()));
    out.number("vehicles", static_cast<long long>(map.vehicles.size()));
    out.number("turrets", static_cast<long long>(map.turrets.size()));
    out.number("projectiles", static_cast<long long>(map.projectiles.size()));
    out.number("mapItems", static_cast<long long>(map.mapItems.size()));
    describeEach(out, path, "door", map.doors, describeDoor);
    describeEach(out, path, "light", map.lights, describeLight);
    describeEach(out, path, "spawn", map.spawns, describeSpawn);
    describeEach(out, path, "dynamicObject", map.dynamicObjects,
                 [](Writer& out, const std::string& at, const DynamicObject& object) {
                     out.line(at);
                     out.number("animationTime", object.animationTime);
                 });
    describeEach(out, path, "field", map.fields, describeField);
    describeEach(out, path, "character", map.characters, describeCharacter);
    describeCombat(out, path, map);
    describeWeather(out, path, map);
}

void describeView(Writer& out, const View& view) {
    out.line("view");
    out.number("screenWidth", view.screenWidth);
    out.number("screenHeight", view.screenHeight);
    out.real("viewTilesX", view.viewTilesX);
    out.real("viewTilesY", view.viewTilesY);
    out.number("viewCellsX", view.viewCellsX);
    out.number("viewCellsY", view.viewCellsY);
    out.number("viewLastCellX", view.viewLastCellX);
    out.number("cameraLimitX", view.cameraLimitX);
    out.number("cameraLimitY", view.cameraLimitY);
    out.rect("cameraClampRect", view.cameraClampRect);
    out.rect("screenRect", view.screenRect);
    out.number("cameraOffsetX", view.cameraOffsetX);
    out.number("cameraOffsetY", view.cameraOffsetY);
    out.number("frameElapsedMs", view.frameElapsedMs);
}

}  // namespace

std::string describeGameState(const GameState& state, const View& view) {
    Writer out;
    out.text = "game";
    out.number("gameClockMs", state.gameClockMs);
    out.number("lastTickCount", state.lastTickCount);
    out.number("localPlayer", state.localPlayer);
    out.number("quitRequested", state.quitRequested);
    out.number("restartRequested", state.restartRequested);
    out.number("currentScreen", state.currentScreen);
    out.number("tickRemainderMs", state.tickRemainderMs);
    out.number("frameTicks", state.frameTicks);
    out.number("cycle40Ms", state.cycle40Ms);
    out.number("saveCount", state.saveCount);
    out.number("stepsWalked", state.stepsWalked);
    out.number("saveDisabled", state.saveDisabled);
    out.number("hudWanted", state.hudWanted);
    out.number("currentMusic", state.currentMusic);
    out.number("messageBoxSpeaker", state.messageBoxSpeaker);
    out.number("messageBoxSpeakerMap", state.messageBoxSpeakerMap);
    out.number("messageBoxPortraitRight", state.messageBoxPortraitRight);
    out.line("camera");
    out.real("cameraAngle", state.cameraAngle);
    out.real("cameraDistance", state.cameraDistance);
    out.number("freeCamera", state.freeCamera);
    out.number("cameraPanActive", state.cameraPanActive);
    out.number("cameraPanStartX", state.cameraPanStartX);
    out.number("cameraPanStartY", state.cameraPanStartY);
    out.number("cameraPanTargetX", state.cameraPanTargetX);
    out.number("cameraPanTargetY", state.cameraPanTargetY);
    out.number("cameraPanElapsed", state.cameraPanElapsed);
    out.number("cameraPanDuration", state.cameraPanDuration);
    out.number("cameraFollowKind", state.cameraFollowKind);
    out.number("cameraFollowMap", state.cameraFollowMap);
    out.number("cameraFollowIndex", state.cameraFollowIndex);
    out.line("fade");
    out.number("fadeColour", state.fadeColour);
    out.number("fadeMode", state.fadeMode);
    out.number("fadeKind", state.fadeKind);
    out.number("fadeElapsed", state.fadeElapsed);
    out.number("fadeDuration", state.fadeDuration);
    describeView(out, view);
    for (std::size_t i = 0; i < state.players.size(); ++i) describePlayer(out, i, state.players[i]);
    describeVariables(out, "variable", state.variables);
    for (std::size_t i = 0; i < state.switches.size(); ++i) {
        out.line("switch[" + std::to_string(i) + ']');
        out.text16("name", state.switches[i].name);
        out.number("value", state.switches[i].value);
    }
    for (std::int32_t m = -1; m <= state.maps.upper(); ++m) describeMap(out, m, state.maps[m]);
    describeScripts(out, state.scripts);
    out.text += '\n';
    return out.text;
}

}  // namespace yeb
