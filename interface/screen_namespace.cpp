/*
 * Answers the Screen words of a script: fades, camera pans, what the camera follows and the free
 * camera's settings. ScreenMembers::run picks the word and either binds the call to a field, or
 * checks and stores the value itself. Fades and pans are only set up here, as a length and an
 * elapsed time in the game state. What the camera follows is held in three fields, kind, index and
 * map, which have to be written together. Pan and the focus words share them, and a focus change
 * also ends a running pan.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/error.h"
#include "interface/interface_namespaces.h"
#include "members/namespaces/namespaces.h"
#include "members/object_names.h"
#include "script/value_words.h"
#include "world/world_numbers.h"

namespace yeb {
namespace {

// A length in milliseconds; below 0 counts as 0.
std::int32_t lengthOf(GivenValue value) {
    return std::max(heldMilliseconds(value.number(Quantity::Time)), 0);
}

// Rounds to the nearest whole number, halves to the even one in the usual rounding mode: 2.5 gives
// 2 and 3.5 gives 4.
std::int32_t whole(double value) {
    const double rounded = std::nearbyint(value);
    // The test is negated so that NaN, which fails every comparison, raises the overflow too.
    // Casting such a value to an integer would be undefined.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max())) {
        raise(err::Overflow);
    }
    return static_cast<std::int32_t>(rounded);
}

// The free camera's distance from the point it looks at: the eye must stay in front of that point, and as
// far from it as anything may be placed at most.
float cameraDistanceOf(GivenValue value) {
    const float distance = value.number(Quantity::Size).toSingle();
    // Written as a negated test so that NaN is refused along with zero and negative distances.
    if (!(distance > 0.0f && distance <= FarthestPosition)) raise(err::InvalidArgument);
    return distance;
}

// The elapsed time of a fade of a new length that keeps the present cover. An elapsed time outside the fade's (a
// saved game may hold one) counts as the nearer end.
std::int32_t rescaled(std::int32_t elapsed, std::int32_t duration, std::int32_t length, bool sameWay) {
    // Needs a duration above 0, which both callers check, as it is a divisor and the upper end of
    // the clamp. Turning back 250 ms into a 1000 ms hide with a 2000 ms show leaves 750 of 1000,
    // so the show starts at 1500 of 2000: a quarter covered before and after.
    const double part = std::clamp<double>(elapsed, 0, duration);
    const double done = sameWay ? part : duration - part;
    return whole(done / duration * length);
}

// Copied into the registered handler, but script and view are references, so both must outlive the
// registration. The methods can be const because they write through those references.
struct ScreenMembers {
    const ScriptContext& script;
    ObjectNames names;
    View& view;

    GameState& state() const { return script.state; }

    // The pan is switched off before the view is recalculated, so the recalculation already finds
    // it off.
    void refreshView() const {
        state().cameraPanActive = 0;
        script.world.services.recalcView(false, true);
    }

    // The kind FollowPlayer serves two cases, told apart by the map: below 0 the camera follows
    // the local player, from 0 on it shows that map.
    void followNobody() const {
        state().cameraFollowKind = FollowPlayer;
        state().cameraFollowIndex = -1;
        state().cameraFollowMap = -1;
    }

    void startPan(std::int32_t targetX, std::int32_t targetY, std::int32_t duration) const {
        GameState& s = state();
        // The start is the middle of the present view: an offset of 100 on a screen 640 wide gives
        // 420. Both values are worked out before any field is written, since whole can raise an
        // error and would otherwise leave half a pan behind.
        const std::int32_t startX = whole(view.cameraOffsetX + view.screenWidth / 2.0);
        const std::int32_t startY = whole(view.cameraOffsetY + view.screenHeight / 2.0);
        s.cameraPanActive = 1;
        s.cameraPanStartX = startX;
        s.cameraPanStartY = startY;
        s.cameraPanTargetX = targetX;
        s.cameraPanTargetY = targetY;
        s.cameraPanElapsed = 0;
        s.cameraPanDuration = duration;
        // A pan without length is applied at once, which needs all the fields above to be stored
        // already.
        if (duration <= 0) script.world.services.updateCameraTarget();
    }

    // A fade's arguments are all converted, and its elapsed time rescaled, before any of it is stored.
    void hide(MemberCall& call) const {
        GameState& s = state();
        const std::int32_t kind = parseScreenTransition(call.argument(0).text(), true);
        // Keeps the low 24 bits, so 0xFF102030 becomes 0x102030.
        const std::int32_t colour = call.argument(1).bits() & 0xFFFFFF;
        const std::int32_t length = lengthOf(call.argument(2));
        // Mode 1 is hiding and 2 is showing. Hiding again with 1000 ms when 600 of 2000 have
        // passed goes on at 300, so the cover does not jump. A fade of length 0 has no share to
        // carry over and could not be divided by.
        if (s.fadeDuration > 0) s.fadeElapsed = rescaled(s.fadeElapsed, s.fadeDuration, length, s.fadeMode == 1);
        s.fadeKind = kind;
        s.fadeColour = colour;
        s.fadeDuration = length;
        s.fadeMode = 1;
    }

    // Mirrors hide with mode 2, but leaves fadeColour alone, so the cover clears in the colour it
    // already has.
    void show(MemberCall& call) const {
        GameState& s = state();
        const std::int32_t kind = parseScreenTransition(call.argument(0).text(), true);
        const std::int32_t length = lengthOf(call.argument(1));
        if (s.fadeDuration > 0 && s.fadeMode != 0) {
            s.fadeElapsed = rescaled(s.fadeElapsed, s.fadeDuration, length, s.fadeMode == 2);
        }
        s.fadeKind = kind;
        s.fadeDuration = length;
        s.fadeMode = 2;
    }

    void pan(MemberCall& call) const {
        GameState& s = state();
        // The map in view now: the followed one or, failing that, the local player's. A player
        // number out of range, negative ones included, gives -1, which differs from any real map.
        std::int32_t current = s.cameraFollowMap;
        if (current < 0) {
            const auto local = static_cast<std::size_t>(s.localPlayer);
            current = local < s.players.size() ? s.players[local].mapIndex : -1;
        }
        const std::int32_t panMap = names.resolveMap(call.argument(0).text()).value.toLong();
        const std::int32_t targetX = checkedPosition(call.argument(1).number(Quantity::Coordinate).toLong());
        const std::int32_t targetY = checkedPosition(call.argument(2).number(Quantity::Coordinate).toLong());
        const std::int32_t length = lengthOf(call.argument(3));
        // Panning within the map in view keeps what is followed. Going to another map drops the
        // followed object and shows that map instead. This comes before startPan, which may update
        // the camera at once.
        if (panMap != current) {
            s.cameraFollowKind = FollowPlayer;
            s.cameraFollowIndex = -1;
            s.cameraFollowMap = panMap;
        }
        startPan(targetX, targetY, length);
    }

    void focus(MemberCall& call, std::int32_t kind) const {
        GameState& s = state();
        if (!call.assign) {
            call.pending = Variant::fromString(focusName(kind));
            return;
        }
        const std::u16string text = call.assigned().text();
        // An empty name for any of the three words hands the camera back to the local player;
        // FocusMap does so by storing map -1.
        if (kind == FollowPlayer) {
            s.cameraFollowKind = FollowPlayer;
            s.cameraFollowIndex = -1;
            s.cameraFollowMap = text.empty() ? -1 : names.resolveMap(text).value.toLong();
        } else if (text.empty()) {
            followNobody();
        } else {
            // The lookup gives the index as its value and the map as its owner. It runs before the
            // three fields are written, so a name that raises an error leaves the old target
            // whole.
            const ScriptValue found = kind == FollowCharacter ? names.resolveCharacter(text, AllMaps, true)
                                                              : names.resolveVehicle(text, AllMaps, true);
            s.cameraFollowKind = kind;
            s.cameraFollowIndex = found.value.toLong();
            s.cameraFollowMap = found.owner.toLong();
        }
        refreshView();
    }

    // The followed object's or the shown map's name; empty while the camera follows the local player.
    std::u16string focusName(std::int32_t kind) const {
        const GameState& s = state();
        if (s.cameraFollowMap < 0 || s.cameraFollowMap > s.maps.upper()) return {};
        const Map& map = s.maps[s.cameraFollowMap];
        // The map's name is given whatever kind is followed, so FocusMap also answers while a
        // character or vehicle is the target.
        if (kind == FollowPlayer) return map.name;
        // Asking for the other kind gives an empty text: FocusChar is empty while a vehicle is
        // followed. An index beyond the map's list is treated the same way below.
        if (s.cameraFollowKind != kind || s.cameraFollowIndex < 0) return {};
        const auto index = static_cast<std::size_t>(s.cameraFollowIndex);
        if (kind == FollowCharacter) return index < map.characters.size() ? map.characters[index].name : u"";
        return index < map.vehicles.size() ? map.vehicles[index].name : u"";
    }

    // A binding hands the field over to be read or written elsewhere. Where a value needs a check
    // of its own, as for Distance, X and Y, an assignment is stored here and marked finished, and
    // the field is bound for reading only.
    void run(MemberCall& call) const {
        GameState& s = state();
        const std::u16string_view word = call.part(1);
        if (word == u"Free") {
            call.binding.field = FlagByte{&s.freeCamera};
        } else if (word == u"Distance") {
            if (call.assign) {
                s.cameraDistance = cameraDistanceOf(call.assigned());
                call.finished = true;
            } else {
                call.binding.field = &s.cameraDistance;
            }
        } else if (word == u"Angle") {
            call.binding = {&s.cameraAngle, Quantity::Angle, std::nullopt, std::nullopt};
        } else if (word == u"Disable") {
            call.binding.field = FlagByte{&s.cameraPanActive};
        } else if (word == u"HUD") {
            call.binding.field = FlagByte{&s.hudWanted};
        } else if (word == u"X" || word == u"Y") {
            std::int32_t& offset = word == u"X" ? view.cameraOffsetX : view.cameraOffsetY;
            if (call.assign) {
                offset = checkedPosition(call.assigned().number(Quantity::Coordinate).toLong());
                call.finished = true;
            } else {
                call.binding.field = &offset;
            }
        } else if (word == u"FocusChar") {
            focus(call, FollowCharacter);
        } else if (word == u"FocusMap") {
            focus(call, FollowPlayer);
        } else if (word == u"FocusVehicle") {
            focus(call, FollowVehicle);
        } else if (word == u"Hide") {
            hide(call);
        } else if (word == u"Show") {
            show(call);
        } else if (word == u"Pan") {
            pan(call);
        } else if (word == u"PanReturn") {
            followNobody();
            // PanToFollowed goes into both targets in place of a position.
            startPan(PanToFollowed, PanToFollowed, lengthOf(call.argument(0)));
        } else if (word == u"WaitPan") {
            // Waits on a condition, not a time, so the script need not know how long the pan
            // takes.
            call.finish(waitResult({.conditionBits = Variant::fromLong(WaitPanFinished)}));
        }
    }
};

// Argument positions count from 0 and must match those read in hide, show, pan and run;
// AssignedValue marks the value given by an assignment.
constexpr NumericInput ScreenInputs[] = {
    {u"Angle", AssignedValue, Quantity::Angle},
    {u"Distance", AssignedValue, Quantity::Size},
    {u"X", AssignedValue, Quantity::Coordinate},
    {u"Y", AssignedValue, Quantity::Coordinate},
    {u"Hide", 2, Quantity::Time},
    {u"Show", 1, Quantity::Time},
    {u"Pan", 1, Quantity::Coordinate},
    {u"Pan", 2, Quantity::Coordinate},
    {u"Pan", 3, Quantity::Time},
    {u"PanReturn", 0, Quantity::Time},
};

}  // namespace

void registerScreenNamespace(ScriptEngine& engine, View& view) {
    const ScriptContext& script = engine.context();
    const ScreenMembers members{script, ObjectNames{script.data, script.state, script.runtime, script.maps}, view};
    engine.members().addNamespace(u"Screen", [members](MemberCall& call) { members.run(call); });
    engine.members().declareInputs(u"Screen", ScreenInputs);
}

}  // namespace yeb
