/*
 * Answers the script words of the Main namespace in one handler that branches on the word after
 * the namespace's name. Plain reads leave their value in call.pending, Name and Member are passed
 * on to the party member code through call.finish, and SaveDisabled binds the stored field itself.
 * Load and Save open the slot screens through openScriptScreen. Words that accept an assignment
 * stand before the branch that drops assignments, and the read-only ones after it.
 */
#include <cmath>
#include <cstdio>

#include "base/error.h"
#include "base/text.h"
#include "interface/interface_namespaces.h"
#include "interface/menu_screens/menu_support.h"
#include "interface/menu_screens/save_load_screens.h"
#include "interface/screen_wait.h"
#include "interface/window_update.h"
#include "members/object_names.h"
#include "world/party_leadership.h"

namespace yeb {
namespace {

// Days per millisecond, in the single precision the play time has always been converted with.
constexpr float DaysPerMs = 1.157407e-8f;

// Raises a subscript error when there is no local player, so callers can use the reference without
// a test of their own.
Player& scriptPlayer(GameState& state) {
    Player* player = localPlayer(state);
    if (player == nullptr) raise(err::Subscript);
    return *player;
}

// The play time as a time of day to the nearest second: the hours start again from 00 after a whole day.
std::u16string playTime(std::int32_t gameClockMs, bool slashes) {
    // Only the fraction of the day is kept: 90,061,000 ms is one day, one hour, one minute and one
    // second, the fraction comes to about 3660.97 seconds, and rounding gives 01:01:01.
    const double days = static_cast<double>(gameClockMs) * static_cast<double>(DaysPerMs);
    const double dayPart = std::fabs(days - std::trunc(days));
    // The remainder is needed because rounding can reach a full day: 86,400,000 ms comes to about
    // 86399.97 seconds, rounds to 86400 and would read 24:00:00 instead of 00:00:00.
    auto seconds = static_cast<std::int64_t>(std::nearbyint(dayPart * 86400.0)) % 86400;
    const auto h = static_cast<int>(seconds / 3600), m = static_cast<int>(seconds / 60 % 60);
    const auto s = static_cast<int>(seconds % 60);
    char text[16];
    std::snprintf(text, sizeof text, slashes ? "%02dh %02dm %02ds" : "%02d:%02d:%02d", h, m, s);
    return fromUtf8(text);
}

void openSlots(const InterfaceContext& context, InterfaceWindowId id, MemberCall& call) {
    openScriptScreen(context, call, id, [&] {
        showSlotNames(context);
        context.windows.screenOpenedByScript = -1;
        openAtDefault(context.window(id));
    });
}

// Makes party member n the leader, counted from 0, so a party of three takes 0 to 2. Every test
// comes before setPartyLeader, so a refused assignment leaves the lead where it was.
void setPrimaryMember(const InterfaceContext& context, const Variant& value) {
    GameState& state = context.state();
    const Player& player = scriptPlayer(state);
    const std::int32_t n = value.toLong();
    const std::u16string number = toText(n);
    if (n < 0 || static_cast<std::size_t>(n) >= player.party.size()) {
        raise(err::Custom, u"Party member \"" + number + u"\" does not exist.");
    }
    const PartyMember& member = player.party[static_cast<std::size_t>(n)];
    if (player.mapIndex < -1 || player.mapIndex > state.maps.upper()) raise(err::Subscript);
    const auto& characters = state.maps[player.mapIndex].characters;
    if (member.character < 0 || static_cast<std::size_t>(member.character) >= characters.size()) {
        raise(err::Subscript);
    }
    const Character& character = characters[static_cast<std::size_t>(member.character)];
    // This test comes before the one for a fallen member, so someone who is both away and fallen
    // is reported as not in the party.
    if (character.nonExistent != 0) {
        raise(err::Custom, u"Party member \"" + number + u"\" (" + member.name +
                               u") is currently not in the party, and therefore can't be controlled.");
    }
    // The lead never goes to a member who cannot act: a fallen leader would hold the party still.
    if (!ableToLead(&character)) {
        raise(err::Custom, u"Party member \"" + number + u"\" (" + member.name +
                               u") has fallen, and therefore can't be controlled.");
    }
    setPartyLeader(context.world, state.localPlayer, n);
}

constexpr NumericInput MainInputs[] = {
    {u"Money", AssignedValue, Quantity::Money},
};

}  // namespace

void registerMainNamespace(ScriptEngine& engine, const InterfaceContext& context) {
    const ScriptContext& script = engine.context();
    const ObjectNames names{script.data, script.state, script.runtime, script.maps};
    MemberLibrary& members = engine.members();
    members.declareInputs(u"Main", MainInputs);
    // The handler outlives this function, so it holds its own copy of names, a local variable,
    // while the context and the member library are held by reference.
    members.addNamespace(u"Main", [&context, names, &members](MemberCall& call) {
        const std::u16string_view word = call.part(1);
        GameState& state = context.state();
        if (word == u"Load") {
            openSlots(context, InterfaceWindowId::loadSlots, call);
        } else if (word == u"Save") {
            // When saving is barred the script's request is dropped without an error. Unlike the
            // main menu, this branch itself does not look at saveDisabled or at fallen members.
            if (savingBarred(context)) return;
            openSlots(context, InterfaceWindowId::saveSlots, call);
        } else if (word == u"Name") {
            // The name is that of the member at position 0, whoever is being controlled, so an
            // empty party has none to give.
            if (scriptPlayer(state).party.empty()) raise(err::Subscript);
            const ScriptValue first{ScriptValueKind::partyMember, Variant::fromLong(0),
                                    Variant::fromLong(state.localPlayer)};
            // The assign flag and the value go along, so the same call serves reading and
            // renaming.
            call.finish(members.invokeMember(u"Name", first, {}, call.assign, call.assigned().passOn()));
        } else if (word == u"Member") {
            call.finish(names.resolvePartyMember(call.argument(0).text(), state.localPlayer, true));
        } else if (word == u"Money") {
            Currency& money = scriptPlayer(state).money;
            if (!call.assign) {
                call.pending = Variant::fromCurrency(money);
                return;
            }
            money = call.assigned().number(Quantity::Money).toCurrency();
            // The purse never goes below zero: a script that takes 80 from 50 would store -30 and
            // leaves 0.
            if (money.scaled < 0) money.scaled = 0;
        } else if (word == u"PrimaryMember") {
            if (call.assign) {
                setPrimaryMember(context, call.assigned().passOn());
            } else {
                call.pending = Variant::fromLong(scriptPlayer(state).controlledMember);
            }
        } else if (word == u"SaveDisabled") {
            // Binding the field covers reading and writing alike, so this word needs no branch on
            // call.assign.
            call.binding.field = FlagByte{&state.saveDisabled};
        } else if (call.assign) {
            return;  // the rest only read
        } else if (word == u"PlayTimeSemicolon" || word == u"PlayTimeSlash") {
            // PlayTimeSemicolon gives colons, as in 01:02:03, and PlayTimeSlash gives letters, as
            // in 01h 02m 03s.
            call.pending = Variant::fromString(playTime(state.gameClockMs, word == u"PlayTimeSlash"));
        } else if (word == u"Saves") {
            call.pending = Variant::fromLong(state.saveCount);
        } else if (word == u"Steps") {
            call.pending = Variant::fromLong(state.stepsWalked);
        }
    });
}

}  // namespace yeb
