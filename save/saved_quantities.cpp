#include "save/saved_quantities.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "data/numeric.h"
#include "world/quantities.h"

namespace yeb {
namespace {

// Where the numbers being checked stand: entry of list, which belongs to the owner's entry where one is
// given (a map's characters, a player's party). Spelled out only for a failed check: a load checks every entry.
struct Owner {
    const char16_t* list;
    std::int32_t entry;
};

class QuantityChecker {
  public:
    QuantityChecker(const char16_t* list, std::optional<Owner> owner, std::size_t entry)
        : list_(list), owner_(owner), entry_(entry) {}

    void operator()(const char16_t* field, Quantity kind, double value) const {
        if (!withinQuantity(kind, value)) fail(field);
    }
    // A heading wound past the angle's bound points the same way as its remainder of a turn, which it becomes:
    // a game saved while a heading stood there (stored by an earlier build, or wound in play) is kept. Only a
    // heading that is no number is refused.
    void heading(const char16_t* field, float& value) const {
        if (!std::isfinite(value)) fail(field);
        if (!withinQuantity(Quantity::Angle, value)) value = reduceHeading(value);
    }
    // x, y and z of a record that has them.
    template <class Record>
    void position(const Record& record) const {
        (*this)(u"x", Quantity::Coordinate, record.x);
        (*this)(u"y", Quantity::Coordinate, record.y);
        (*this)(u"z", Quantity::Coordinate, record.z);
    }

  private:
    [[noreturn]] void fail(const char16_t* field) const {
        std::u16string where = u"Saved game: ";
        if (owner_) {
            where.append(owner_->list).append(u"[").append(toText(static_cast<long long>(owner_->entry)));
            where.append(u"].");
        }
        where.append(list_).append(u"[").append(toText(static_cast<long long>(entry_))).append(u"].");
        where.append(field).append(u" is out of range");
        raise(err::Overflow, where);
    }

    const char16_t* list_;
    std::optional<Owner> owner_;
    std::size_t entry_;
};

// Calls check(checker, record) for every record of the list of the map.
template <class Record, class Check>
void eachRecord(std::int32_t map, const char16_t* list, std::vector<Record>& records, Check check) {
    for (std::size_t i = 0; i < records.size(); ++i) check(QuantityChecker(list, Owner{u"maps", map}, i), records[i]);
}

void checkMap(Map& map, std::int32_t m) {
    eachRecord(m, u"characters", map.characters, [](const QuantityChecker& check, Character& c) {
        check.position(c);
        check(u"speed", Quantity::Speed, c.speed);
        check(u"verticalSpeed", Quantity::Speed, c.verticalSpeed);
        check(u"stepDistance", Quantity::Coordinate, c.stepDistance);
    });
    eachRecord(m, u"vehicles", map.vehicles, [](const QuantityChecker& check, Vehicle& v) {
        check.position(v);
        check.heading(u"angle", v.angle);
        check(u"gas", Quantity::Amount, v.gas);
        check(u"maxGas", Quantity::Amount, v.maxGas);
    });
    eachRecord(m, u"doors", map.doors, [](const QuantityChecker& check, Door& d) {
        check.position(d);
        check(u"openAmount", Quantity::Amount, d.openAmount);
        check(u"openFuture", Quantity::Amount, d.openFuture);
    });
    eachRecord(m, u"turrets", map.turrets, [](const QuantityChecker& check, Turret& t) {
        check.position(t);
        check.heading(u"direction", t.direction);
    });
    eachRecord(m, u"projectiles", map.projectiles, [](const QuantityChecker& check, Projectile& p) {
        check.position(p);
        check.heading(u"angle", p.angle);
        check(u"speed", Quantity::Speed, p.speed);
        check(u"verticalSpeed", Quantity::Speed, p.verticalSpeed);
        check(u"scaleX", Quantity::Size, p.scaleX);
        check(u"scaleY", Quantity::Size, p.scaleY);
        check(u"scaleZ", Quantity::Size, p.scaleZ);
    });
    eachRecord(m, u"dynamicObjects", map.dynamicObjects, [](const QuantityChecker& check, DynamicObject& o) {
        check.position(o);
        check.heading(u"rotation", o.rotation);
    });
    eachRecord(m, u"lights", map.lights, [](const QuantityChecker& check, Light& l) { check.position(l); });
    eachRecord(m, u"fields", map.fields, [](const QuantityChecker& check, Field& f) { check.position(f); });
    eachRecord(m, u"spawns", map.spawns, [](const QuantityChecker& check, Spawn& s) { check.position(s); });
}

}  // namespace

void checkSavedQuantities(GameState& state) {
    for (std::int32_t m = -1; m <= state.maps.upper(); ++m) checkMap(state.maps[m], m);
    for (std::size_t p = 0; p < state.players.size(); ++p) {
        const std::vector<PartyMember>& party = state.players[p].party;
        for (std::size_t i = 0; i < party.size(); ++i) {
            const QuantityChecker check(u"party", Owner{u"players", static_cast<std::int32_t>(p)}, i);
            check(u"experience", Quantity::Amount, party[i].experience);
        }
    }
    const QuantityChecker camera(u"camera", std::nullopt, 0);
    camera.heading(u"angle", state.cameraAngle);
    camera(u"distance", Quantity::Size, state.cameraDistance);
}

}  // namespace yeb
