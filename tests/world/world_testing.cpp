/*
 * Builds small worlds for the tests: maps, type data and the things placed on them, filled in just
 * far enough for the world code to run. The add functions for types and placed things append to
 * the fixture's data or state and return the new entry's index, which is how entries refer to each
 * other. Maps come first, then what stands on them, then parties, since addParty links characters
 * that must already exist.
 */
#include "world_testing.h"

#include "world/character_steps.h"

namespace yeb::test {

std::vector<PolyPoint> boxOutline(std::int32_t width, std::int32_t height) {
    // The first point is repeated at the end, so that neighbouring points give all four edges, the
    // closing one included.
    return {{0, 0}, {width, 0}, {width, height}, {0, height}, {0, 0}};
}

Map& WorldFixture::addMap(std::int32_t lastColumn, std::int32_t lastRow) {
    Map& m = state.maps.append();
    m.gridWidth = lastColumn;
    m.gridHeight = lastRow;
    m.collisionGrid.resize(lastColumn, lastRow);
    m.pathGrid.resize(lastColumn, lastRow);
    // A row of n cells has n + 1 corners, hence one more each way than the other grids.
    m.cornerHeights.resize(lastColumn + 1, lastRow + 1);
    for (TileLayer& layer : m.layers) {
        layer.slotGrid.resize(lastColumn, lastRow);
        layer.tileGrid.resize(lastColumn, lastRow);
    }
    // Blank walls hold the first places in the list, so what a test appends comes after them.
    m.blockingRects.assign(BorderWallCount, BlockingRect{});
    return m;
}

// The grids stay unsized and there are no border walls, so code that reads ground must check for
// this kind of map first.
Map& WorldFixture::addInterfaceMap() {
    Map& m = state.maps.append();
    m.gridWidth = -1;
    m.gridHeight = -1;
    m.isInterface = -1;
    return m;
}

std::int32_t WorldFixture::addBody(std::int32_t height) {
    CharacterPiece body;
    // Only this one frame gets a height; the other blocks and frames keep their defaults.
    body.directions[3].frames[0].sliceHeight = height;
    data.characterPieces[0].push_back(body);
    return static_cast<std::int32_t>(data.characterPieces[0].size()) - 1;
}

std::int32_t WorldFixture::addVehicleType(std::int32_t width, std::int32_t height) {
    VehicleType type;
    type.width = width;
    type.height = height;
    type.outline = boxOutline(width, height);
    data.vehicleTypes.push_back(type);
    return static_cast<std::int32_t>(data.vehicleTypes.size()) - 1;
}

std::int32_t WorldFixture::addSceneryType(std::int32_t height) {
    SceneryType type;
    type.height = height;
    data.sceneryTypes.push_back(type);
    return static_cast<std::int32_t>(data.sceneryTypes.size()) - 1;
}

template <class T>
std::int32_t appended(std::vector<T>& list, T entry) {
    list.push_back(std::move(entry));
    return static_cast<std::int32_t>(list.size()) - 1;
}

std::int32_t WorldFixture::addCharacter(std::int32_t map, float x, float y, std::int32_t body) {
    // -2 asks for the shared body, 64 high, made on first use and kept in defaultBody_. Other
    // values go into pieces[0] unchanged.
    if (body == -2) {
        if (defaultBody_ < 0) defaultBody_ = addBody(64);
        body = defaultBody_;
    }
    Character c;
    c.x = x;
    c.y = y;
    c.team = -1;
    c.pieces[0] = body;
    const std::int32_t index = appended(state.maps[map].characters, c);
    // Needs the character in the list, because it works by index. The floor is that of the map as
    // it is now; later changes to the ground do not reach it by themselves.
    updateCharacterFloor(state.maps, map, index);
    return index;
}

std::int32_t WorldFixture::addVehicle(std::int32_t map, std::int32_t type, float x, float y, float angle) {
    Vehicle v;
    v.vehicleType = type;
    v.x = x;
    v.y = y;
    v.angle = angle;
    // Health must be above 0, since a vehicle with none counts as a wreck when its occupants get
    // out.
    v.hp = 100;
    v.maxHp = 100;
    return appended(state.maps[map].vehicles, v);
}

std::int32_t WorldFixture::addDoor(std::int32_t map, const Rect& rect) {
    // Fills in a blank type only when there is none, so types a test has added before keep their
    // place.
    if (data.doorTypes.empty()) data.doorTypes.resize(1);
    Door d;
    d.doorType = 0;
    d.rect = rect;
    return appended(state.maps[map].doors, d);
}

std::int32_t WorldFixture::addScenery(std::int32_t map, const Rect& rect, std::int32_t height) {
    Scenery s;
    // Each scenery gets a type of its own, so heights can differ from one to the next.
    s.sceneryType = addSceneryType(height);
    s.rect = rect;
    return appended(state.maps[map].sceneries, s);
}

std::int32_t WorldFixture::addMapItem(std::int32_t map, const Rect& rect) {
    MapItem item;
    item.look = 0;
    item.rect = rect;
    return appended(state.maps[map].mapItems, item);
}

std::int32_t WorldFixture::addTurret(std::int32_t map, const Rect& rect) {
    if (data.turretTypes.empty()) data.turretTypes.resize(1);
    Turret t;
    t.turretType = 0;
    t.rect = rect;
    t.playerUsable = 1;
    return appended(state.maps[map].turrets, t);
}

std::int32_t WorldFixture::addZone(std::int32_t map, const Rect& rect, bool block) {
    Zone zone;
    zone.rect = rect;
    zone.block = block ? 1 : 0;
    return appended(state.maps[map].zones, zone);
}

// Links both ways: the party lists the characters, and each character stores its player and its
// place in the party. A character put in a second party would keep only the newer link, while the
// first still lists it.
std::int32_t WorldFixture::addParty(std::int32_t map, const std::vector<std::int32_t>& characters) {
    Player p;
    p.mapIndex = map;
    // The first character is the controlled one; an empty party has none.
    p.controlledMember = characters.empty() ? -1 : 0;
    // Taken before the player is appended, when the list's size is the index the new player will
    // get.
    const auto player = static_cast<std::int32_t>(state.players.size());
    for (std::size_t k = 0; k < characters.size(); ++k) {
        PartyMember member;
        member.character = characters[k];
        p.party.push_back(member);
        Character& c = character(map, characters[k]);
        c.playerIndex = player;
        c.member = static_cast<std::int32_t>(k);
    }
    state.players.push_back(p);
    return player;
}

}  // namespace yeb::test
