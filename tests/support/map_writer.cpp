/*
 * Writes the map header and the single entries of a map's lists, field by field, as a given
 * version stores them. Each writer takes the spec, compares the version with the thresholds at
 * which fields came, went or changed type, and appends to the caller's buffer; counts in front of
 * the lists of entries are the caller's work. Where a format has fromSave set, running state is
 * added, mostly after the fields shared with map files. Small helpers handle references, script
 * groups and cell grids. Statement order is the stored order throughout.
 */
#include "support/map_writer.h"

#include "base/text.h"
#include "support/script_writer.h"

namespace yeb::test {

namespace {

// The first version whose references are identifiers; 100354 still stores indices.
constexpr std::int32_t IdsFrom = 100355;

// Only one half of the RefSpec reaches the output, so a spec used on both sides of the threshold
// must fill in both index and id. Callers pass idsFrom where a reference changed at another
// version.
void ref(BufferWriter& out, const RefSpec& r, std::int32_t version, std::int32_t idsFrom = IdsFrom) {
    if (version < idsFrom) {
        out.int32(r.index);
    } else {
        out.identifier(r.id);
    }
}

// Events go out in the order listed, which often differs from their numeric order, and without a
// count. Each must be below N. The script form stays at 100004 whatever the map's version is; only
// fromSave is taken from the format.
template <std::size_t N>
void scripts(BufferWriter& out, const std::array<Script, N>& all, std::initializer_list<int> events,
             const MapFormat& format) {
    for (int event : events) {
        writeStoredScript(out, all[static_cast<std::size_t>(event)], StoredScriptForm{100004, format.fromSave, false});
    }
}

// Writes exactly count bytes: a short grid is filled up with zeros and surplus cells are ignored.
// One cell of 7 with a count of 4 gives 7, 0, 0, 0.
void grid(BufferWriter& out, const Bytes& cells, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out.byte(i < cells.size() ? cells[i] : 0);
}

}  // namespace

// The event number goes into the variable's name, e7 for event 7, so a test can tell after reading
// which slot a script ended up in.
Script taggedScript(int event) {
    Script script;
    script.staticVariables.push_back(ScriptVariable{u"e" + toText(event), Variant::fromLong(0)});
    return script;
}

void writeMapHeader(BufferWriter& out, const MapHeaderSpec& s, const MapFormat& f) {
    const std::int32_t v = f.version;
    out.int32(s.width).int32(s.height);
    // Width and height are the highest cell indices, so 19 by 14 means 20 * 15 = 300 cells per
    // grid, and 0 by 0 still has one. If either is negative, no layer is written, not even its
    // slot count.
    if (s.width >= 0 && s.height >= 0) {
        const std::size_t cells = static_cast<std::size_t>(s.width + 1) * static_cast<std::size_t>(s.height + 1);
        for (const LayerSpec& layer : s.layers) {
            // This is a true count in a single byte, not an upper bound, so a layer can have at
            // most 255 slots.
            out.byte(static_cast<std::uint8_t>(layer.slots.size()));
            for (const RefSpec& slot : layer.slots) ref(out, slot, v);
            grid(out, layer.slotGrid, cells);
            grid(out, layer.tileGrid, cells);
        }
    }
    if (v >= 100431) out.byte(s.shown).int16(s.isInterface);
    out.byte(s.ambient[0]).byte(s.ambient[1]).byte(s.ambient[2]);
    // Music is an identifier from 100405 and a name from 100347 to 100404; earlier headers store
    // nothing here.
    if (v >= 100405) {
        out.identifier(s.musicId);
    } else if (v >= 100347) {
        out.string(s.musicName);
    }
    // The cloud block grows in steps: 100349 has one look and no variation, 100350 adds two looks,
    // the variation and the bytes, and 100429 puts a density where the count was.
    if (v >= 100349) {
        out.float32(s.cloudDirection);
        if (v >= 100429) {
            out.float32(s.cloudDensity);
        } else {
            out.int32(s.cloudCount);
        }
        ref(out, s.cloudLooks[0], v);
        if (v >= 100350) {
            ref(out, s.cloudLooks[1], v);
            ref(out, s.cloudLooks[2], v);
        }
        out.float32(s.cloudSpeedMin).float32(s.cloudSpeedMax);
        if (v >= 100350) out.float32(s.cloudVariation).bytes(s.cloudBytes);
    }
    if (v >= 100379) {
        if (v >= 100429) {
            out.float32(s.rainDensity);
        } else {
            out.int32(s.rainCount);
        }
        // No index form is needed for the look, because rain starts at 100379, after references
        // had become identifiers.
        out.identifier(s.rainLook).float32(s.rainSpeedMin).float32(s.rainSpeedMax).float32(s.rainVariation);
        out.bytes(s.rainAlpha);
    }
    if (v >= 100420) out.byte(s.fogOn).int32(s.fogColour).float32(s.fogStart).float32(s.fogEnd);
    if (v >= 100415) writeStoredScript(out, s.mapScript, StoredScriptForm{100004, f.fromSave, false});
    if (f.fromSave) out.byte(s.alarm);
}

void writeDynamicObjectEntry(BufferWriter& out, const DynamicObjectSpec& s, const MapFormat& f) {
    const std::int32_t v = f.version;
    out.string(s.name);
    ref(out, s.look, v);
    // Versions before 100390 have two extra integers, one here and one after the shadow fields;
    // both are written as 0.
    if (v < 100390) out.int32(0);
    out.byte(s.face).int32(s.color).int32(s.specular).byte(s.flipX).byte(s.flipY);
    if (v < 100421) out.byte(0);
    out.float32(s.x).float32(s.y);
    if (v >= 100421) out.float32(s.z);
    out.float32(s.scaleX).float32(s.scaleY);
    if (v >= 100421) out.float32(s.scaleZ);
    out.float32(s.rotation).byte(s.shadow).int32(s.shadowColor).int32(s.shadowSecondColour);
    // Before 100421 the height is stored here rather than after y, and as an integer: a z of 2.7
    // becomes 2.
    if (v < 100421) out.int32(static_cast<std::int32_t>(s.z)).int32(0);
    if (v < 100390) out.int32(0);
    scripts(out, s.scripts, {0, 1, 2, 3, 4, 5, 6, 7}, f);
    out.byte(s.noDraw).byte(s.noRect);
    if (v >= 100401) out.byte(s.placement);
    if (v >= 100445) out.int32(s.anchor);
}

void writeDoorEntry(BufferWriter& out, const DoorSpec& s, const MapFormat& f) {
    const std::int32_t v = f.version;
    out.string(s.name).byte(s.face).int32(s.color).int32(s.specular).byte(s.flipX).byte(s.flipY);
    out.float32(s.openAmount);
    if (f.fromSave) out.float32(s.openFuture);
    out.byte(s.openStyle);
    // Old doors have whole coordinates and no z, so fractions are cut off and s.z is lost.
    if (v < 100352) {
        out.int32(static_cast<std::int32_t>(s.x)).int32(static_cast<std::int32_t>(s.y));
    } else {
        out.float32(s.x).float32(s.y).float32(s.z);
    }
    out.byte(s.shadow).int32(s.shadowColor).int32(s.shadowSecondColour);
    // Door types turned into identifiers later than other references: a door at 100360 has an
    // index here but an identifier for its key item.
    ref(out, s.doorType, v, 100389);
    out.byte(s.tileX).byte(s.tileY);
    scripts(out, s.scripts, {0, 4, 5, 6, 7, 8, 9, 1, 2, 3}, f);
    out.byte(s.noDraw).byte(s.noRect);
    if (v >= 100360) out.string(s.accessCode).identifier(s.keyItem);
}

void writeZoneEntry(BufferWriter& out, const ZoneSpec& s, const MapFormat& f) {
    const std::int32_t v = f.version;
    out.string(s.name);
    for (std::int32_t edge : s.rect) out.int32(edge);
    if (v >= 100413) out.byte(s.block);
    scripts(out, s.scripts, {0, 1, 2, 3, 6, 7, 10, 11}, f);
    // These four events were appended behind the others instead of being sorted in, so event 4
    // follows event 11 in the output.
    if (v >= 100424) scripts(out, s.scripts, {4, 5, 8, 9}, f);
    // A saved zone has this byte at every version, a map file only from 100412.
    if (v >= 100412 || f.fromSave) out.byte(s.noRect);
}

void writeVehicleEntry(BufferWriter& out, const VehicleSpec& s, const MapFormat& f) {
    const std::int32_t v = f.version;
    out.string(s.name).byte(s.face).int32(s.color).int32(s.specular);
    scripts(out, s.scripts, {0}, f);
    // Event 1 goes between 0 and 3, while event 2 closes the group, so the three calls can't be
    // merged into one ascending list.
    if (v >= 100380) scripts(out, s.scripts, {1}, f);
    scripts(out, s.scripts, {3, 4, 5, 6, 7, 8, 2}, f);
    out.float32(s.angle).byte(s.flipX).byte(s.flipY).int32(s.hp).int32(s.maxHp);
    if (v < 100352) out.byte(s.hasFuel);
    out.float32(s.gas).float32(s.maxGas).float32(s.x).float32(s.y).float32(s.z);
    out.byte(s.shadow).int32(s.shadowColor).int32(s.shadowSecondColour);
    ref(out, s.vehicleType, v);
    out.byte(s.noDraw).byte(s.noRect);
    if (v >= 100421) out.byte(s.nonExistent);
    if (v >= 100361) out.identifier(s.keyItem);
    // What follows is running state, which map files don't store.
    if (!f.fromSave) return;
    out.int32(s.driver).int32(s.zone).byte(s.canMove);
    for (std::int16_t move : s.keyMoves) out.int16(move);
    out.byte(s.extensionActive).int32(s.wrecked);
    if (v >= 100414) out.int32(s.movedByScript);
    if (v >= 100447) out.int32(s.movedToMap).int32(s.movedToIndex);
}

void writeSceneryEntry(BufferWriter& out, const ScenerySpec& s, const MapFormat& f) {
    ref(out, s.sceneryType, f.version);
    out.int32(s.x).int32(s.y);
}

void writeMapItemEntry(BufferWriter& out, const MapItemSpec& s, const MapFormat& f) {
    const std::int32_t v = f.version;
    out.int32(s.x).int32(s.y);
    if (v >= 100308) {
        out.byte(s.face).int32(s.color).int32(s.specular).bytes(s.flags).byte(s.shadow);
        // The 20 filler bytes exist from 100308 to 100421; from 100422 an identifier for the look
        // is stored further down instead.
        if (v <= 100421) {
            for (int i = 0; i < 20; ++i) out.byte(0xEE);
        }
    }
    if (v >= 100425) out.int32(s.shadowColor).int32(s.shadowSecondColour);
    if (v >= 100422) out.identifier(s.look);
    ref(out, s.item, v);
    // Just these two versions store one currency value in place of the count and ammunition pair.
    if (v == 100306 || v == 100307) {
        out.currency(s.currencyCount);
    } else {
        out.int32(s.count).int32(s.ammunitionCount);
    }
    if (v < 100370) {
        // Only the low byte survives before 100370: a respawn of 300 is stored as 44.
        out.byte(static_cast<std::uint8_t>(s.respawn));
    } else {
        out.int32(s.respawn);
    }
    if (v >= 100428) out.currency(s.money).int32(s.experience);
    if (!f.fromSave) return;
    out.int32(s.respawnCounter);
    if (v >= 100422) {
        out.int32(s.lookClock);
    } else {
        // Older saves keep one byte of the clock, so values above 255 wrap.
        out.byte(static_cast<std::uint8_t>(s.lookClock));
    }
    if (v >= 100446) out.byte(s.dropped);
}

void writeLightEntry(BufferWriter& out, const LightSpec& s, const MapFormat& f) {
    const std::int32_t v = f.version;
    if (v >= 100358) out.string(s.name).byte(s.on);
    // As with doors, positions before 100352 are cut to whole numbers and z is left out.
    if (v < 100352) {
        out.int32(static_cast<std::int32_t>(s.x)).int32(static_cast<std::int32_t>(s.y));
    } else {
        out.float32(s.x).float32(s.y).float32(s.z);
    }
    out.int32(s.radius).float32(s.angleA).float32(s.angleB).float32(s.falloff).bytes(s.colour);
    if (v >= 100353) out.bytes(s.pattern).int32(s.periodMs);
    if (f.fromSave && v >= 100447) out.int32(s.movedToMap).int32(s.movedToIndex);
}

void writeWallBlockEntry(BufferWriter& out, const WallBlockSpec& s, const MapFormat&) {
    // The layout is the same in all versions; the format parameter is there so that the function
    // fits the common list writer.
    out.int32(s.x).int32(s.y).bytes(s.style).byte(s.doorBelow).int32(s.height).int32(s.drawnHeight);
}

void writeTurretEntry(BufferWriter& out, const TurretSpec& s, const MapFormat& f) {
    const std::int32_t v = f.version;
    out.string(s.name).byte(s.face).int32(s.color).int32(s.specular);
    // Events 1 to 3 come last, the same order as for doors.
    scripts(out, s.scripts, {0, 4, 5, 6, 7, 8, 9, 1, 2, 3}, f);
    out.float32(s.direction).byte(s.flagA).byte(s.flagB).int32(s.valueB).int32(s.valueC);
    out.int32(s.x).int32(s.y).int32(s.z).byte(s.shadow).int32(s.shadowColor).int32(s.shadowSecondColour);
    ref(out, s.turretType, v);
    out.float32(s.rotationSpeed);
    ref(out, s.weapon, v);
    out.float32(s.angleMin).float32(s.angleMax).float32(s.trackTolerance).bytes(s.flags).int32(s.team);
    if (v >= 100342) out.int32(s.range);
    // Map files end the turret here; who mans it and what it aims at exist only in saves.
    if (!f.fromSave) return;
    out.int32(s.mannedBy).int32(s.target);
    if (v >= 100407) out.byte(s.canMove);
}

void writeSpawnEntry(BufferWriter& out, const SpawnSpec& s, const MapFormat& f) {
    out.string(s.name).float32(s.x).float32(s.y).float32(s.z);
    scripts(out, s.scripts, {0, 1, 2, 3}, f);
    out.byte(s.paused).int32(s.delay).int32(s.interval).int32(s.count).int32(s.simultaneous).int32(s.radius);
    if (!f.fromSave) return;
    out.int32(s.linked).int32(s.time);
    // Both counters come together from 100441; older saves end with the time.
    if (f.version >= 100441) out.int32(s.born).int32(s.died);
}

void writeFieldEntry(BufferWriter& out, const FieldSpec& s, const MapFormat& f) {
    const std::int32_t v = f.version;
    out.string(s.name).byte(s.face).int32(s.color1).int32(s.color2).float32(s.x).float32(s.y).float32(s.z);
    out.int32(s.width).int32(s.height).int32(s.fieldValue).byte(s.shadow).int32(s.shadowColor).byte(s.noDraw);
    scripts(out, s.scripts, {0}, f);
    // The second script, the maximum, the two looks and the fill mode all arrive at 100434, but at
    // separate places in the entry, so they need separate checks.
    if (v >= 100434) scripts(out, s.scripts, {1}, f);
    out.bytes(s.value);
    if (v >= 100434) out.bytes(s.maximum);
    out.byte(s.kind).identifier(s.font);
    if (v >= 100434) out.identifier(s.fullLook).identifier(s.emptyLook).byte(s.fillMode);
    if (v >= 100435) out.byte(s.gaugeStyle);
    if (v >= 100440) out.float32(s.gaugeStart).float32(s.gaugeEnd);
    // The first alignment byte is present in every version, the other two only from 100436.
    out.byte(s.align[0]);
    if (v >= 100436) out.byte(s.align[1]).byte(s.align[2]);
    if (v >= 100445) out.int32(s.anchor);
}

void writeProjectileEntry(BufferWriter& out, const ProjectileSpec& s, std::int32_t v) {
    out.float32(s.x).float32(s.y).float32(s.z).float32(s.angle).float32(s.verticalSpeed);
    // The shooter's place exists in old versions too, but holds 0 before 100391, so the entry
    // keeps its length.
    out.int32(v >= 100391 ? s.shooter : 0).int32(s.weapon).float32(s.range).float32(s.speed);
    if (v >= 100375) out.int32(s.lastZone);
    // Older entries end here, so look, damage, scale and the rest of the spec have no effect on
    // them.
    if (v < 100400) return;
    out.int32(s.look).int32(s.explosionLook).byte(s.kind).byte(s.trigger);
    // The weapon is written a second time, cut to its low byte: 260 appears as 4 here and in full
    // further up.
    out.byte(0).byte(0).byte(static_cast<std::uint8_t>(s.weapon));
    out.int32(s.damage).int32(s.repeatMs).byte(s.hitMode).byte(s.loop).int32(s.ageMs).int32(s.turret);
    out.float32(s.scaleX).float32(s.scaleY).float32(s.scaleZ).byte(s.state);
}

void writeCharacterEntry(BufferWriter& out, const CharacterSpec& s, const MapFormat& f) {
    const std::int32_t v = f.version;
    out.string(s.name).byte(s.face);
    for (std::int32_t colour : s.pieceColors) out.int32(colour);
    out.int32(s.specular).int32(s.autoMoveStyle);
    scripts(out, s.scripts, {0, 5, 6, 7, 8, 9, 10, 3}, f);
    if (v >= 100364) scripts(out, s.scripts, {4, 1, 2}, f);
    out.int32(s.direction).byte(s.flipX).byte(s.flipY);
    // The old stats are a fixed run of integers without a count; from 100367 a counted list of
    // identifier, current and maximum replaces them.
    if (v < 100367) {
        for (std::int32_t value : s.oldStats) out.int32(value);
    } else {
        out.upperBound(static_cast<std::int32_t>(s.stats.size()) - 1);
        for (const CharacterStatSpec& stat : s.stats) out.identifier(stat.id).int32(stat.current).int32(stat.maximum);
    }
    out.float32(s.x).float32(s.y);
    if (v >= 100371) out.float32(s.z);
    if (f.fromSave) out.int32(s.home[0]).int32(s.home[1]).int32(s.home[2]);
    out.byte(s.shadow).int32(s.shadowColor).int32(s.shadowSecondColour).float32(s.speed);
    for (int kind = 0; kind <= 8; ++kind) ref(out, s.pieces[static_cast<std::size_t>(kind)], v);
    // Pieces 9 and 10 exist only before 100357; later versions go straight from piece 8 to piece
    // 11.
    if (v < 100357) {
        ref(out, s.pieces[9], v);
        ref(out, s.pieces[10], v);
    }
    ref(out, s.pieces[11], v);
    out.int32(s.aiEnabled).float32(s.fireIntervalFactor);
    // The override changes only the announced bound; the loop below still writes the entries the
    // spec really has.
    out.upperBound(s.inventoryUpper.value_or(static_cast<std::int32_t>(s.inventory.size()) - 1));
    for (const InventorySpec& entry : s.inventory) {
        ref(out, entry.item, v);
        // An entry is the item alone before 100341, gains its count there and its drop chance from
        // 100359.
        if (v >= 100341) out.int32(entry.count);
        if (v >= 100359) out.byte(entry.dropChance);
    }
    // Up to 100305 the amounts are a second list with its own bound, so its length is independent
    // of the inventory's.
    if (v <= 100305) {
        out.upperBound(static_cast<std::int32_t>(s.legacyAmounts.size()) - 1);
        for (std::int32_t amount : s.legacyAmounts) out.int32(amount);
    }
    if (v >= 100382) {
        out.upperBound(static_cast<std::int32_t>(s.equipment.size()) - 1);
        for (const auto& pair : s.equipment) out.identifier(pair[0]).identifier(pair[1]);
    }
    out.upperBound(static_cast<std::int32_t>(s.movePath.size()) - 1);
    for (std::int32_t command : s.movePath) out.int32(command);
    if (v >= 100385) out.byte(s.nonExistent);
    out.byte(s.noDraw).byte(s.noRect).int32(s.team);
    if (v >= 100369) out.int32(s.experienceValue).currency(s.moneyValue);
    // From here on it is running state: vehicle, timers, AI, queued commands and targets.
    if (!f.fromSave) return;
    // Saves before 100382, the versions without the equipment list, have one more integer here,
    // written as 0.
    if (v < 100382) out.int32(0);
    out.int32(s.vehicle).int32(s.turret).byte(s.canMove).int32(s.hurtTimer).int32(s.state);
    if (v >= 100414) out.int32(s.flags);
    out.int32(s.aiState);
    if (v >= 100402) out.int32(s.aiBehaviour);
    out.int32(s.stepDirection).float32(s.stepDistance);
    out.upperBound(static_cast<std::int32_t>(s.commandQueue.size()) - 1);
    for (std::int32_t command : s.commandQueue) out.int32(command);
    // The index refers to the movePath list written before the saved part, which is stored apart
    // from the command queue.
    out.int32(s.movePathIndex);
    for (std::int32_t edge : s.startArea) out.int32(edge);
    out.int32(s.attackTarget).int32(s.zoneInside);
    if (v >= 100302) out.int32(s.followTarget).int32(s.player);
    if (v >= 100369) out.int32(s.member);
    out.int32(s.spawn);
    if (v >= 100447) out.int32(s.movedToMap);
}

}  // namespace yeb::test
