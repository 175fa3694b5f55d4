// Console puts a text on the clipboard; Controls names the controls bound to input actions for help texts;
// DemoYeb gives the progress code.
#include <array>
#include <string>

#include "base/error.h"
#include "members/namespaces/namespaces.h"
#include "script/progress_code.h"

namespace yeb {
namespace {

struct ControlsWord {
    std::u16string_view word;
    std::array<ActionNumber, 8> actions;  // in the order of the text; the unused places hold no action
};

using A = ActionNumber;

constexpr std::array<ControlsWord, 22> ControlsWords{{
    {u"Action", {A::Action}},
    {u"Cancel", {A::Menu}},
    {u"Menu", {A::Menu}},
    {u"Move", {A::MoveHorizontal, A::MoveVertical, A::Move, A::MoveLeft, A::MoveUp, A::MoveRight, A::MoveDown}},
    {u"Face", {A::FaceHorizontal, A::FaceVertical, A::Face}},
    {u"Jump", {A::Jump}},
    {u"MoveHorz", {A::MoveHorizontal, A::MoveLeft, A::MoveRight}},
    {u"Turn", {A::MoveHorizontal, A::MoveLeft, A::MoveRight}},
    {u"MoveVert", {A::MoveVertical, A::MoveUp, A::MoveDown}},
    {u"MoveLeft", {A::MoveLeft}},
    {u"MoveUp", {A::MoveUp}},
    {u"Accelerate", {A::MoveUp}},
    {u"MoveRight", {A::MoveRight}},
    {u"MoveDown", {A::MoveDown}},
    {u"Brake", {A::MoveDown}},
    {u"ItemUse", {A::UseItem}},
    {u"ItemNext", {A::NextItem}},
    {u"ItemPrev", {A::PrevItem}},
    {u"ItemChange", {A::ChangeItem, A::NextItem, A::PrevItem}},
    {u"CharNext", {A::NextCharacter}},
    {u"CharPrev", {A::PrevCharacter}},
    {u"CharChange", {A::ChangeCharacter, A::NextCharacter, A::PrevCharacter}},
}};

// The controls of the actions joined by ", ", actions without a control left out.
std::u16string controlsText(std::u16string_view word, ScriptServices& services) {
    std::u16string joined;
    for (const ControlsWord& entry : ControlsWords) {
        if (entry.word != word) continue;
        for (const ActionNumber action : entry.actions) {
            if (action == ActionNumber{}) break;
            const std::u16string names = services.controlNamesFor(action);
            if (names == u"[unassigned]") continue;
            if (!joined.empty()) joined += u", ";
            joined += names;
        }
        break;
    }
    return joined;
}

// The local player's controlled character's hit points: its first statistic.
const StatValue& controlledHitPoints(const GameState& state) {
    const std::int32_t local = state.localPlayer;
    if (local < 0 || static_cast<std::size_t>(local) >= state.players.size()) raise(err::Subscript);
    const Player& player = state.players[static_cast<std::size_t>(local)];
    if (player.controlledMember < 0) {
        raise(err::Custom, u"Cannot get code when there is no controlled character.");
    }
    if (static_cast<std::size_t>(player.controlledMember) >= player.party.size()) raise(err::Subscript);
    const std::int32_t index = player.party[static_cast<std::size_t>(player.controlledMember)].character;
    const std::vector<Character>& characters = state.maps[player.mapIndex].characters;
    if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) raise(err::Subscript);
    const std::vector<StatValue>& stats = characters[static_cast<std::size_t>(index)].stats;
    if (stats.empty()) raise(err::Subscript);
    return stats.front();
}

std::u16string progressCode(const GameState& state) {
    const StatValue& hitPoints = controlledHitPoints(state);
    // Each number enters by its low 16 bits: the code wraps rather than overflows.
    return encodeProgressCode(
        {static_cast<std::uint16_t>(state.gameClockMs / 1000), static_cast<std::uint16_t>(hitPoints.maximum),
         static_cast<std::uint16_t>(hitPoints.current), static_cast<std::uint16_t>(state.saveCount)});
}

}  // namespace

void registerConsoleNamespaces(ScriptEngine& engine) {
    ScriptServices& services = engine.context().services;
    const GameState& state = engine.context().state;
    MemberLibrary& members = engine.members();

    // The text is made before the clipboard is touched: an argument that fails leaves the clipboard as it was.
    members.addNamespace(u"Console", [&services](MemberCall& call) {
        if (call.part(1) != u"Clipboard") return;
        const std::u16string text = call.argument(0).text();
        services.setClipboardText(text);
    });
    members.addNamespace(u"Controls", [&services](MemberCall& call) {
        const std::u16string text = controlsText(call.part(1), services);
        if (!call.assign) call.pending = Variant::fromString(text);
    });
    members.addNamespace(u"DemoYeb", [&state](MemberCall& call) {
        if (call.part(1) != u"Code") return;
        std::u16string code = progressCode(state);
        if (!call.assign) call.pending = Variant::fromString(std::move(code));
    });
}

}  // namespace yeb
