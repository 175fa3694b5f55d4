/*
 * Turns each spec into the bytes of one data file by chaining BufferWriter calls in file order.
 * The spec's version decides which fields are written, how wide they are and where they stand;
 * fields the version lacks are dropped silently. Helpers hold the parts that are shared or long,
 * such as piece pictures, animation steps and the weapon and piece sections of items. minimalGame
 * then packs the results as container entries whose identifiers refer to one another.
 */
#include "support/data_file_writer.h"

#include "support/script_writer.h"

namespace yeb::test {

namespace {

void rect(BufferWriter& w, const RectSpec& r) {
    w.int32(r.left).int32(r.top).int32(r.right).int32(r.bottom);
}

void script(BufferWriter& w, const Script& s, bool noSource = false) {
    StoredScriptForm form;
    form.noSource = noSource;
    writeStoredScript(w, s, form);
}

void piecePictures(BufferWriter& w, std::int32_t version, const PiecePicturesSpec& p) {
    if (version >= 100346) w.blob(p.portrait);
    if (version >= 100348) w.blob(p.portraitOverlay);
    for (const auto& frames : p.directions) {
        std::vector<PieceFrameSpec> written = frames;
        if (version <= 100302) {
            // These versions store no count, so exactly two frames must follow: a longer list is
            // cut and a shorter one gets blank frames. The resize works on a copy and leaves the
            // spec as it was.
            written.resize(2);
        } else {
            w.upperBound(static_cast<std::int32_t>(written.size()) - 1);
        }
        for (const PieceFrameSpec& frame : written) {
            w.blob(frame.image);
            // Eight points of 12 bytes each, so 96 bytes follow every frame's image.
            for (const FramePointSpec& point : frame.points) w.int32(point.x).int32(point.y).float32(point.angle);
        }
    }
}

// A step grows with the version: 20 bytes before 100399, then 28, 32 from 100400 and 48 from
// 100422. The added fields are not all at the end, since tweenFlags comes right after the track.
void animationStep(BufferWriter& w, std::int32_t version, const AnimationStepSpec& s) {
    w.int32(s.track);
    if (version >= 100399) w.int32(s.tweenFlags);
    w.int32(s.frameIndex).int32(s.x).int32(s.y).int32(s.z);
    if (version >= 100399) w.int32(s.colour);
    if (version >= 100400) w.float32(s.scale);
    if (version >= 100422) {
        for (float value : s.orientation) w.float32(value);
    }
}

// The item's fields from the shots to the hit interval.
void itemWeapon(BufferWriter& w, const ItemTypeSpec& s) {
    const std::int32_t v = s.version;
    w.int32(s.shots);
    // Old versions refer to the look by a four-byte index, later ones by a 16-byte identifier; the
    // ammunition below changes at the same version.
    if (v < 100309) {
        w.int32(s.bulletLookIndex);
    } else {
        w.identifier(s.bulletLookId);
    }
    w.bytes(s.itemValueB).float32(s.projectileSpeed).int32(s.range);
    if (v < 100309) {
        w.int32(s.ammunitionIndex);
    } else {
        w.identifier(s.ammunitionId);
    }
    w.byte(s.silenced);
    if (v >= 100398) w.byte(s.passMode);
    w.float32(s.verticalSpeed);
    if (v >= 100393) w.identifier(s.explosionLookId);
    w.float32(s.accuracy).int32(s.interval);
    if (v < 100384) w.int32(s.oldStatValue);
    w.byte(s.triggerMode);
    if (v >= 100395) w.int32(s.hitInterval);
    // Bytes that no spec field sets: 34 before version 100373, nine from there to 100380, none
    // later. They are nonzero, so a reader that takes them for fields does not get harmless zeros.
    if (v < 100381) w.bytes(Bytes(v < 100373 ? 34 : 9, 0xEE));
}

void itemPieces(BufferWriter& w, const ItemTypeSpec& s) {
    const std::int32_t v = s.version;
    if (v >= 100383) {
        for (int k = 0; k < 12; ++k) {
            w.int32(s.pieceColours[static_cast<std::size_t>(k)]);
            // In versions 100383 to 100402 each colour is followed directly by its piece
            // identifier, except for kinds 9 and 10, which have a colour only. That makes 12
            // colours and 10 identifiers, 208 bytes in all.
            if (v < 100403 && k != 9 && k != 10) w.identifier(s.legacyPieceIds[static_cast<std::size_t>(k)]);
        }
    }
    if (v >= 100403) {
        // Without entries this writes -1 and nothing after it.
        w.upperBound(static_cast<std::int32_t>(s.bodyPieces.size()) - 1);
        for (const BodyPiecesSpec& entry : s.bodyPieces) {
            w.identifier(entry.body);
            for (const Identifier& piece : entry.pieces) w.identifier(piece);
        }
    }
    if (v >= 100384) {
        w.upperBound(static_cast<std::int32_t>(s.statModifiers.size()) - 1);
        for (const StatModifierSpec& entry : s.statModifiers) w.identifier(entry.stat).int32(entry.value);
        w.int32(s.itemFlags);
    }
    if (v >= 100385) w.int32(s.useFlags);
}

}  // namespace

Bytes writeTilesetFile(const TilesetSpec& s) {
    BufferWriter w;
    w.int32(s.version).identifier(s.id).blob(s.image).string(s.name).byte(s.flags);
    // The 64 tiles carry no count; their number is fixed by the layout.
    for (const TileSpec& tile : s.tiles) {
        w.string(tile.name).byte(tile.shape).byte(tile.collision).byte(tile.wallHeight).float32(tile.sinkDivisor);
        if (s.version >= 100356) w.blob(tile.image);
    }
    w.upperBound(static_cast<std::int32_t>(s.animations.size()) - 1);
    for (const TileAnimationSpec& animation : s.animations) {
        w.int32(animation.frameMs)
            .upperBound(static_cast<std::int32_t>(animation.frames.size()) - 1)
            .bytes(animation.frames);
    }
    // Before version 100356 pictures stand in a list at the end, each naming its tile, instead of
    // inside the tile records. Only one of the two spec fields reaches the file.
    if (s.version < 100356) {
        w.upperBound(static_cast<std::int32_t>(s.legacyPictures.size()) - 1);
        for (const LegacyTilePictureSpec& entry : s.legacyPictures) {
            // The last five bytes of each entry are fixed filler that no spec field sets.
            w.blob(entry.picture).byte(entry.tile).int32(0x11223344).byte(0x55);
        }
    }
    return w.data();
}

Bytes writeCharacterPieceFile(const CharacterPieceSpec& s) {
    BufferWriter w;
    w.int32(s.version).identifier(s.id).string(s.name);
    if (s.kind == 0) {
        // Only this one version has these four bytes; the next one stores the single byte of
        // bodyFlags instead.
        if (s.version == 100371) w.int32(0x7F7F7F7F);
        if (s.version >= 100372) w.byte(s.bodyFlags);
        if (s.version >= 100439) {
            w.int32(s.shadowOffset);
        } else if (s.version >= 100375) {
            // One byte keeps only the low eight bits: -1 is stored as 255 and 300 as 44.
            w.byte(static_cast<std::uint8_t>(s.shadowOffset));
        }
    } else if (s.version >= 100307) {
        w.upperBound(static_cast<std::int32_t>(s.wearables.size()) - 1);
        for (const WearableSpec& entry : s.wearables) w.identifier(entry.body).byte(entry.flag);
    }
    piecePictures(w, s.version, s.pictures);
    // The second picture set has the same layout as the first and follows it without a marker, so
    // a reader must know from the kind and version that it is there.
    if ((s.kind == 0 || s.kind == 8) && s.version >= 100357) piecePictures(w, s.version, s.trailing);
    return w.data();
}

Bytes writeDoorTypeFile(const DoorTypeSpec& s) {
    BufferWriter w;
    w.int32(s.version).identifier(s.id);
    for (const Bytes& image : s.images) w.blob(image);
    w.string(s.name).bytes(s.doorBytesInFileOrder);
    return w.data();
}

Bytes writeVehicleTypeFile(const VehicleTypeSpec& s) {
    BufferWriter w;
    w.int32(s.version).identifier(s.id);
    for (const Bytes& image : s.images) w.blob(image);
    w.string(s.name).int32(s.width).int32(s.height);
    w.float32(s.textureU).float32(s.textureV).float32(s.acceleration).float32(s.reverseLimit);
    w.float32(s.forwardLimit).float32(s.turnRate).int32(s.exitSides);
    w.int32(s.movementFlags).int32(s.extension[0]).int32(s.extension[1]).int32(s.extension[2]);
    // An outlineUpper that is set can claim more or fewer points than follow; the loop still
    // writes the real outline.
    w.upperBound(s.outlineUpper.value_or(static_cast<std::int32_t>(s.outline.size()) - 1));
    for (const auto& point : s.outline) w.int32(point[0]).int32(point[1]);
    return w.data();
}

Bytes writeSceneryTypeFile(const SceneryTypeSpec& s) {
    BufferWriter w;
    w.int32(s.version).identifier(s.id).blob(s.image).string(s.name);
    w.int32(s.width).int32(s.height).float32(s.textureU).float32(s.textureV);
    rect(w, s.rect);
    return w.data();
}

Bytes writeTurretTypeFile(const TurretTypeSpec& s) {
    BufferWriter w;
    w.int32(s.version).identifier(s.id).blob(s.images[0]).blob(s.images[1]).string(s.name);
    w.int32(s.width).int32(s.height).float32(s.textureU).float32(s.textureV);
    for (std::int32_t value : s.geometry) w.int32(value);
    rect(w, s.rect);
    return w.data();
}

Bytes writeFontFile(const FontSpec& s) {
    BufferWriter w;
    w.int32(s.version).identifier(s.id).blob(s.image).string(s.name).string(s.face).int32(s.size);
    w.bytes(s.singleStyleBytes).bytes(s.styleField);
    // Written column by column: all 224 u values, then all v, widths and heights, 3584 bytes
    // together.
    for (const auto& column : s.glyphs) {
        for (float value : column) w.float32(value);
    }
    return w.data();
}

Bytes writeSoundFile(const SoundSpec& s) {
    BufferWriter w;
    w.int32(s.version).identifier(s.id).blob(s.data).string(s.name).byte(s.kind).int32(s.maxPlaybacks);
    w.byte(s.loop).byte(s.positional);
    return w.data();
}

Bytes writeDynamicObjectTypeFile(const DynamicObjectTypeSpec& s) {
    BufferWriter w;
    w.int32(s.version).identifier(s.id);
    const auto frameSize = [&](const DynamicObjectFrameSpec& f) {
        w.int32(f.width).int32(f.height).byte(f.columns).byte(f.rows).byte(f.cells).int32(f.cellMs);
    };
    // The older layout holds one uncounted frame, with its image before the name, and no
    // keyframes. at(0) throws if the spec has no frame.
    if (s.version < 100390) {
        w.blob(s.frames.at(0).image).string(s.name);
        frameSize(s.frames.at(0));
        return w.data();
    }
    w.string(s.name).upperBound(static_cast<std::int32_t>(s.frames.size()) - 1);
    for (const DynamicObjectFrameSpec& frame : s.frames) {
        w.blob(frame.image);
        frameSize(frame);
    }
    w.upperBound(static_cast<std::int32_t>(s.keyframes.size()) - 1);
    for (const auto& steps : s.keyframes) {
        // Each keyframe carries its own step count, so keyframes may differ in length and an empty
        // one stores -1.
        w.upperBound(static_cast<std::int32_t>(steps.size()) - 1);
        for (const AnimationStepSpec& step : steps) animationStep(w, s.version, step);
    }
    w.int32(s.frameMs);
    return w.data();
}

Bytes writeItemTypeFile(const ItemTypeSpec& s) {
    const std::int32_t v = s.version;
    BufferWriter w;
    w.int32(v).identifier(s.id);
    if (v <= 100380) w.blob(s.leadingBlob);
    w.blob(s.image).blob(s.secondImage).string(s.name).string(s.description);
    // Up to version 100353 the used script stands here, near the front; from 100354 it moves
    // behind the pieces. The two conditions exclude each other, so it is written exactly once.
    if (v <= 100353) script(w, s.scripts[1], v < 100305);
    w.currency(s.price).int32(s.itemValueA);
    if (v < 100384) {
        // Narrowed to one byte each, so old versions can hold only kinds from 0 to 255.
        w.byte(static_cast<std::uint8_t>(s.kind)).byte(static_cast<std::uint8_t>(s.weaponKind));
    } else {
        w.int32(s.kind).int32(s.weaponKind);
    }
    // Versions before 100378 store no sound at all, neither name nor identifier.
    if (v >= 100405) {
        w.identifier(s.soundId);
    } else if (v >= 100378) {
        w.string(s.soundName);
    }
    itemWeapon(w, s);
    itemPieces(w, s);
    if (v >= 100354) script(w, s.scripts[1]);
    // The equipped script is absent from versions 100438 to 100443, while the unequipped one
    // stays. The order in the file is used, equipped, unequipped, which is not the order of the
    // array.
    if ((v >= 100430 && v <= 100437) || v >= 100444) script(w, s.scripts[0]);
    if (v >= 100430) script(w, s.scripts[2]);
    return w.data();
}

Bytes writeStatsFile(const StatsSpec& s) {
    BufferWriter w;
    w.int32(s.version).upperBound(static_cast<std::int32_t>(s.stats.size()) - 1);
    for (const StatSpec& stat : s.stats)
        w.identifier(stat.id).blob(stat.icon).string(stat.name).string(stat.secondText);
    script(w, s.statChangeScript);
    script(w, s.damageScript);
    return w.data();
}

StatsSpec statsNamed(int count) {
    StatsSpec plan;
    for (int i = 0; i < count; ++i) {
        // Seeds step by 20 and an identifier spans 16 values, so the first ones run 100 to 115,
        // 120 to 135 and so on. The name holds a single digit, so count should not pass 10.
        plan.stats.push_back(
            {makeIdentifier(static_cast<std::uint8_t>(100 + 20 * i)), {}, u"S" + std::u16string(1, u'0' + i), {}});
    }
    plan.statChangeScript = scriptCalling(u"StatChanged");
    plan.damageScript = scriptCalling(u"Damage");
    return plan;
}

Script scriptCalling(const std::u16string& name) {
    Script s;
    s.lines.push_back(CompiledLine{ScriptOpcode::Call, {ScriptToken::text(ScriptTokenType::Name, name)}});
    return s;
}

Bytes pictureBytes(std::uint8_t seed, std::size_t size) {
    Bytes bytes(size);
    // size must be at least 1, as this byte is written unchecked. The seed shows only from the
    // third byte on: seed 3 gives 5, 6, 7 and so on, so pictures of one or two bytes do not
    // differ.
    bytes[0] = 'B';
    if (size > 1) bytes[1] = 'M';
    for (std::size_t i = 2; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i);
    return bytes;
}

Identifier stockLookAId() {
    return {0xff, 0x36, 0x4a, 0x94, 0x18, 0x96, 0x72, 0x89, 0x33, 0x98, 0xab, 0x60, 0x67, 0x10, 0x4b, 0xa7};
}

ContainerSpec minimalGame() {
    ContainerSpec game;
    auto add = [&](std::string name, Bytes data) { game.entries.emplace_back(std::move(name), std::move(data)); };
    add("0.yso", writeSoundFile({}));
    for (int kind = 0; kind < 3; ++kind) {
        TilesetSpec tiles;
        tiles.image = pictureBytes(static_cast<std::uint8_t>(kind));
        add("0.yt" + std::to_string(kind), writeTilesetFile(tiles));
    }
    const Identifier body = makeIdentifier(40);
    // Kinds 9 and 10 are left out, as in the item's piece identifiers.
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11}) {
        CharacterPieceSpec piece;
        piece.kind = kind;
        piece.id = kind == 0 ? body : makeIdentifier(static_cast<std::uint8_t>(41 + kind));
        // Every other piece lists the body as its wearer, so the body's identifier must be the
        // same in both places.
        if (kind != 0) piece.wearables = {{body, 1}};
        // Only the first frame of the first facing gets a picture; the others are stored as empty
        // blobs.
        piece.pictures.directions[0][0].image = pictureBytes(static_cast<std::uint8_t>(kind));
        add("0.yc" + std::to_string(kind), writeCharacterPieceFile(piece));
    }
    add("0.ydo", writeDoorTypeFile({}));
    add("0.yve", writeVehicleTypeFile({}));
    const StatsSpec stats = statsNamed(3);
    ItemTypeSpec weapon;
    weapon.name = u"Gun";
    weapon.weaponKind = 1;
    // The default sound spec's identifier is the one "0.yso" was written with above, which links
    // the weapon to that file.
    weapon.soundId = SoundSpec{}.id;
    // Must match the identifier of the ammunition item below; the default item identifier has seed
    // 10 and stays with the weapon.
    weapon.ammunitionId = makeIdentifier(11);
    weapon.explosionLookId = stockLookAId();
    // One entry for the body, with all ten piece identifiers zero.
    weapon.bodyPieces = {{body, {}}};
    // Refers to the second statistic, "S1", with the value 5. The same stats object is written to
    // "STATS.ydt" below, so the identifiers agree.
    weapon.statModifiers = {{stats.stats[1].id, 5}};
    weapon.scripts[0] = scriptCalling(u"Equipped");
    add("0.yit", writeItemTypeFile(weapon));
    ItemTypeSpec ammunition;
    ammunition.id = makeIdentifier(11);
    ammunition.name = u"Bullets";
    ammunition.kind = 5;
    add("1.yit", writeItemTypeFile(ammunition));
    DynamicObjectTypeSpec explosion;
    explosion.id = stockLookAId();
    explosion.name = u"Explosion";
    explosion.frames[0].width = 64;
    // Two keyframes of one step each: the first keeps the defaults, the second differs only in its
    // tween flags, colour and scale.
    explosion.keyframes = {{AnimationStepSpec{}},
                           {AnimationStepSpec{.tweenFlags = 7, .colour = 0x00FFFFFF, .scale = 2.0f}}};
    add("0.ydy", writeDynamicObjectTypeFile(explosion));
    add("0.yro", writeSceneryTypeFile({}));
    add("0.ytu", writeTurretTypeFile({}));
    FontSpec font;
    // Column 3 holds the heights, so every glyph gets 0.0625, while u, v and width stay zero.
    font.glyphs[3].fill(16.0f / 256.0f);
    add("0.yfo", writeFontFile(font));
    add("STATS.ydt", writeStatsFile(stats));
    return game;
}

}  // namespace yeb::test
