#pragma once
// What the fuzzer's player sets out to do between a step's lines, where keys pressed at random would seldom get
// anywhere: go up to something of the game and act on it (talk, open, pick up, board, strike), then take the
// screens that opens, or the menu's, in order. The errand looks at the game every pass, as a player looks at the
// screen, and says which keys it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/action_number.h"
#include "base/text.h"
#include "game/game_state.h"

namespace yeb {

// Something on a map a player may go up to, at its centre, and the scripts it sets off (none for an item on the
// ground): its own, by kind and index in its map's list.
struct ErrandThing {
    std::int32_t map = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string what;
    std::optional<ScriptOwnerKind> owner;
    std::int32_t index = 0;
};

inline std::int32_t centreOf(std::int32_t low, std::int32_t high) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(low) + high) / 2);
}

// A position the world holds as a float, as a whole pixel within reach of any sum an errand makes of it.
inline std::int32_t wholePixel(float value) {
    constexpr float Far = 1 << 30;
    return value > -Far && value < Far ? static_cast<std::int32_t>(value) : 0;
}

// Every thing of every map a player may go up to: the characters outside the party, the items on the ground,
// the vehicles, turrets, doors and zones.
inline std::vector<ErrandThing> errandThings(const GameState& state) {
    std::vector<ErrandThing> things;
    for (std::int32_t m = 0; m <= state.maps.upper(); ++m) {
        const Map& map = state.maps[m];
        const std::string on = " on " + toUtf8(map.name);
        const auto add = [&](const auto& list, ScriptOwnerKind kind, const std::string& what, auto place) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                const auto& each = list[i];
                const auto [x, y] = place(each);
                things.push_back({m, x, y, what + " " + toUtf8(each.name) + on, kind, static_cast<std::int32_t>(i)});
            }
        };
        const auto centre = [](const Rect& box) {
            return std::pair(centreOf(box.left, box.right), centreOf(box.top, box.bottom));
        };
        // A turret's place is whole pixels already; a vehicle's and a door's are floats.
        const auto point = [](const auto& each) {
            if constexpr (std::is_floating_point_v<decltype(each.x)>) {
                return std::pair(wholePixel(each.x), wholePixel(each.y));
            } else {
                return std::pair(each.x, each.y);
            }
        };
        for (std::size_t i = 0; i < map.characters.size(); ++i) {
            const Character& each = map.characters[i];
            if (each.playerIndex >= 0 || each.nonExistent != 0) continue;
            const auto [x, y] = centre(each.collisionBox);
            things.push_back({m, x, y, "the character " + toUtf8(each.name) + on, ScriptOwnerKind::character,
                              static_cast<std::int32_t>(i)});
        }
        for (const MapItem& each : map.mapItems) {
            things.push_back({m, each.x, each.y, "an item" + on, {}, 0});
        }
        add(map.vehicles, ScriptOwnerKind::vehicle, "the vehicle", point);
        add(map.turrets, ScriptOwnerKind::turret, "the turret", point);
        add(map.doors, ScriptOwnerKind::door, "the door", point);
        add(map.zones, ScriptOwnerKind::zone, "the zone", [&](const Zone& each) { return centre(each.rect); });
    }
    return things;
}

// Where the character the local player controls stands, and its name; none while the party is on no map.
struct ControlledCharacter {
    std::int32_t map = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::u16string name;
};

inline std::optional<ControlledCharacter> controlledCharacter(const GameState& state) {
    if (state.localPlayer < 0 || static_cast<std::size_t>(state.localPlayer) >= state.players.size()) return {};
    const Player& player = state.players[static_cast<std::size_t>(state.localPlayer)];
    if (player.mapIndex < 0 || player.mapIndex > state.maps.upper() || player.controlledMember < 0 ||
        static_cast<std::size_t>(player.controlledMember) >= player.party.size()) {
        return {};
    }
    const Map& map = state.maps[player.mapIndex];
    const std::int32_t index = player.party[static_cast<std::size_t>(player.controlledMember)].character;
    if (index < 0 || static_cast<std::size_t>(index) >= map.characters.size()) return {};
    const Character& character = map.characters[static_cast<std::size_t>(index)];
    const Rect& box = character.collisionBox;
    return ControlledCharacter{player.mapIndex, centreOf(box.left, box.right), centreOf(box.top, box.bottom),
                               character.name};
}

// An errand as the input draws it: whether the player goes up to a thing (which one is drawn once the step's
// lines ran, among the things there then), the key pressed on arriving and how often, and the screens taken
// after: the menu opened first or not, then, screen by screen, how many times Down is pressed before Action.
struct ErrandPlan {
    bool goes = false;
    std::size_t thing = 0;  // drawn below the count of things when the errand starts
    ActionNumber onArrival = ActionNumber::Action;
    std::size_t arrivalPresses = 0;
    bool opensMenu = false;
    std::vector<std::size_t> downs;
    // Whether a line of the step's kind is first given to the scripts the errand may set off (the thing's, its
    // map's arrival, an item's use from the menu), so that a screen opens from them as it would in a game.
    bool plants = false;
};

// Plays an errand pass by pass: each pass it is given the game and answers the keys it holds then.
class ErrandPlayer {
  public:
    // A cell's size, the distance within which the player is taken to stand before a thing, how long it walks
    // and how long each press and each wait lasts, in passes.
    static constexpr std::int32_t Cell = 32;
    static constexpr std::int32_t Reach = 20;
    static constexpr std::uint32_t MaxWalkPasses = 90;
    static constexpr std::uint32_t StuckPasses = 30;
    static constexpr std::uint32_t HoldPasses = 2;
    static constexpr std::uint32_t ArrivalGap = 20;
    static constexpr std::uint32_t ScreenGap = 12;
    // A thing on another map, or farther than this, is gone up to from two cells away, where a line puts the
    // player's character.
    static constexpr std::int32_t WalkFrom = 3 * Cell;

    ErrandPlayer(ErrandPlan plan, std::optional<ErrandThing> thing) : plan_(std::move(plan)), thing_(std::move(thing)) {
        if (thing_) account_ = "go up to " + thing_->what + ": ";
        if (!plan_.goes || !thing_) next(Stage::Screens, "");
    }

    // Where the player's character must be put before the walk, if anywhere: the thing's map and a cell's
    // top-left corner two cells to one side of it (side drawn by the caller, 0 to 3).
    struct Placing {
        std::int32_t map;
        std::int64_t x;
        std::int64_t y;
    };
    std::optional<Placing> placing(const std::optional<ControlledCharacter>& me, std::size_t side) const {
        if (!thing_ || (me && me->map == thing_->map && std::abs(offset(me->x, thing_->x)) <= WalkFrom &&
                        std::abs(offset(me->y, thing_->y)) <= WalkFrom)) {
            return {};
        }
        const std::int64_t dx[] = {-2, 2, 0, 0};
        const std::int64_t dy[] = {0, 0, -2, 2};
        return Placing{thing_->map, (thing_->x / Cell + dx[side % 4]) * Cell, (thing_->y / Cell + dy[side % 4]) * Cell};
    }

    bool done() const { return stage_ == Stage::Done; }
    // The passes it has played.
    std::uint32_t passes() const { return passes_; }

    // The keys held in this pass.
    std::set<ActionNumber> keys(const GameState& state) {
        ++clock_;
        ++passes_;
        switch (stage_) {
            case Stage::Walk:
                return walk(state);
            case Stage::Act:
                return act();
            case Stage::Screens:
                return screens(state);
            case Stage::Done:
                break;
        }
        return {};
    }

    // What the errand did, for a person to play it again.
    const std::string& account() const { return account_; }

  private:
    enum class Stage { Walk, Act, Screens, Done };

    // How far to go from one position to another along an axis: two places the game holds may lie the whole
    // 32-bit range apart.
    static std::int64_t offset(std::int32_t from, std::int32_t to) { return static_cast<std::int64_t>(to) - from; }

    void next(Stage stage, const std::string& note) {
        stage_ = stage;
        clock_ = 0;
        account_ += note;
        if (stage == Stage::Screens && plan_.downs.empty() && !plan_.opensMenu) stage_ = Stage::Done;
    }

    // Toward the thing, one axis or both, until within reach, stuck or out of time; then it faces the thing
    // along the axis it is farther off on.
    std::set<ActionNumber> walk(const GameState& state) {
        const std::optional<ControlledCharacter> me = controlledCharacter(state);
        if (!me || me->map != thing_->map) {
            next(Stage::Act, "no walk (the party is elsewhere); ");
            return {};
        }
        // A screen open (a box an arrival showed, say) keeps the party still: it is answered first, by Action
        // and Menu in turn, as the lines' waits are.
        if (state.currentScreen != 0 && clock_ < MaxWalkPasses) {
            stillSince_ = clock_;
            const std::uint32_t phase = clock_ % (4 * HoldPasses);
            if (phase < HoldPasses) return {ActionNumber::Action};
            if (phase >= 2 * HoldPasses && phase < 3 * HoldPasses) return {ActionNumber::Menu};
            return {};
        }
        const std::int64_t dx = offset(me->x, thing_->x);
        const std::int64_t dy = offset(me->y, thing_->y);
        if (clock_ == 1 || me->x != lastX_ || me->y != lastY_) stillSince_ = clock_;
        lastX_ = me->x;
        lastY_ = me->y;
        const bool near = std::abs(dx) <= Reach && std::abs(dy) <= Reach;
        if (near || clock_ - stillSince_ >= StuckPasses || clock_ >= MaxWalkPasses) {
            facing_ = std::abs(dx) >= std::abs(dy) ? (dx < 0 ? ActionNumber::MoveLeft : ActionNumber::MoveRight)
                                                   : (dy < 0 ? ActionNumber::MoveUp : ActionNumber::MoveDown);
            next(Stage::Act, std::string(near ? "arrived" : "stopped") + " after " + std::to_string(clock_) +
                                 " passes " + std::to_string(dx) + "," + std::to_string(dy) + " off; ");
            return {facing_};
        }
        std::set<ActionNumber> held;
        if (std::abs(dx) > Reach) held.insert(dx < 0 ? ActionNumber::MoveLeft : ActionNumber::MoveRight);
        if (std::abs(dy) > Reach) held.insert(dy < 0 ? ActionNumber::MoveUp : ActionNumber::MoveDown);
        return held;
    }

    std::set<ActionNumber> act() {
        if (clock_ > plan_.arrivalPresses * ArrivalGap) {
            next(Stage::Screens, std::to_string(plan_.arrivalPresses) + " presses of " +
                                     (plan_.onArrival == ActionNumber::Action ? "Action" : "Use Item") + "; ");
            return {};
        }
        if ((clock_ - 1) % ArrivalGap < HoldPasses) return {plan_.onArrival};
        return {};
    }

    // The menu (unless a screen is open already), then per screen Down as often as drawn and Action, each press
    // let go before the next and each screen given time to show.
    std::set<ActionNumber> screens(const GameState& state) {
        if (pressing_.empty() && level_ == 0 && !menuAsked_) {
            menuAsked_ = true;
            if (plan_.opensMenu && state.currentScreen == 0) {
                pressing_ = {ActionNumber::Menu};
                account_ += "Menu; ";
            }
        }
        if (pressing_.empty()) {
            if (level_ == plan_.downs.size()) {
                stage_ = Stage::Done;
                return {};
            }
            pressing_.assign(plan_.downs[level_], ActionNumber::MoveDown);
            pressing_.push_back(ActionNumber::Action);
            account_ += "on screen " + std::to_string(state.currentScreen) + ", " +
                        std::to_string(plan_.downs[level_]) + " Down and Action; ";
            ++level_;
        }
        // Each press is held, let go as long, and the last of a screen's waits for the screen to show.
        const std::uint32_t span = pressing_.size() == 1 ? ScreenGap : 2 * HoldPasses;
        const ActionNumber key = pressing_.front();
        if (clock_ >= span) {
            pressing_.erase(pressing_.begin());
            clock_ = 0;
        }
        return clock_ <= HoldPasses && clock_ > 0 ? std::set<ActionNumber>{key} : std::set<ActionNumber>{};
    }

    ErrandPlan plan_;
    std::optional<ErrandThing> thing_;
    Stage stage_ = Stage::Walk;
    std::uint32_t clock_ = 0;
    std::uint32_t passes_ = 0;
    std::uint32_t stillSince_ = 0;
    std::int32_t lastX_ = 0;
    std::int32_t lastY_ = 0;
    ActionNumber facing_ = ActionNumber::MoveDown;
    std::vector<ActionNumber> pressing_;
    std::size_t level_ = 0;
    bool menuAsked_ = false;
    std::string account_;
};

}  // namespace yeb
