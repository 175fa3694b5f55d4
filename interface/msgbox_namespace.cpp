/*
 * Answers the MsgBox words of a script by filling window 0 and reading it back. Show and Show2 set
 * the speaker, colours, placement and row limit first, because showMessageBox takes the speaker,
 * preset width and row limit into its layout. They then finish the call with a wait measured on
 * the glyphs that layout left in the box. The words for the typed text and the chosen answer read
 * the same window, so they report on whatever was opened last.
 */
#include <cstddef>

#include "base/error.h"
#include "interface/interface_namespaces.h"
#include "interface/message_box.h"
#include "interface/window_text.h"
#include "members/namespaces/namespaces.h"
#include "members/object_names.h"
#include "script/value_words.h"

namespace yeb {
namespace {

// Waits until the typewriter has had time for every character of the stored text that the box can show, and
// Action is pressed. The box never pages: it shows what a screen shows of its text from the start (its glyphs are
// one per character), so a text of millions of characters waits as long as a screenful, and a text that the
// screen and the box's rows show whole waits for all of it.
ScriptValue readingWait(const InterfaceContext& context) {
    // Call it after showMessageBox, which replaces box.glyphs: before that it would time the
    // previous text.
    const InterfaceWindow& box = context.window(InterfaceWindowId::messageBox);
    const std::size_t shown = glyphsInSight(context.data(), context.view, box.glyphs, box.textRows);
    // The time is glyphs times reveal speed times text interval: 40 glyphs at speed 2 and interval
    // 30 wait 2400 ms. The count becomes a double first, so the product is not formed in integers.
    const double ms = static_cast<double>(shown) * box.revealSpeed * context.textInterval;
    return waitResult({.waitMs = Variant::fromDouble(ms), .inputBits = Variant::fromLong(WaitInputAction)});
}

// Cuts at each \Q and keeps empty parts, because a part's place becomes the number the script
// reads. "Yes\Q\QNo" gives "Yes", "" and "No", so No carries 2 although it is the second entry on
// show. An empty rest gives no choices at all, not one empty choice.
std::vector<std::u16string> splitChoices(std::u16string_view rest) {
    std::vector<std::u16string> choices;
    if (rest.empty()) return choices;
    for (;;) {
        const std::size_t marker = rest.find(u"\\Q");
        choices.emplace_back(rest.substr(0, marker));
        if (marker == std::u16string_view::npos) return choices;
        rest.remove_prefix(marker + 2);
    }
}

// Show and Show2 read every argument before the box or the speaker changes: a refused one changes nothing.
void show(const InterfaceContext& context, MemberCall& call) {
    std::u16string text = call.argument(0).text();
    GameState& state = context.state();
    // With both at -1 speakerShown is false, so the text wraps at the full width of the box
    // instead of four cells less.
    state.messageBoxSpeaker = -1;
    state.messageBoxSpeakerMap = -1;
    InterfaceWindow& box = context.window(InterfaceWindowId::messageBox);
    const auto& colours = context.data().display.interfaceColours;
    box.fillColour = colours[WindowFill];
    box.frameColour = colours[WindowFrame];
    box.posX = 1.0f;
    box.posY = 0.1f;
    box.presetWidth = 0;
    // A negative count is a least height: one line of text with two choices needs three rows and
    // is raised to four. A positive count would fix the height.
    box.textRows = -4;
    box.columns = 0;
    std::u16string input;
    // \T is cut off before \Q is looked for, so everything after the first \T is input text, even
    // a \Q in it. "Pick\QA\QB\TBob" gives the text Pick, the choices A and B and the input Bob.
    const std::size_t typed = text.find(u"\\T");
    if (typed != std::u16string::npos) {
        input = text.substr(typed + 2);
        text.resize(typed);
    }
    std::vector<std::u16string> choices;
    const std::size_t question = text.find(u"\\Q");
    if (question != std::u16string::npos) {
        choices = splitChoices(std::u16string_view(text).substr(question + 2));
        text.resize(question);
    }
    // The switch depends on the marker, not on the text after it, so a text ending in \T still
    // asks for input, with nothing offered.
    showMessageBox(context, text, choices, typed != std::u16string::npos, input);
    call.finish(readingWait(context));
}

void show2(const InterfaceContext& context, const ObjectNames& names, MemberCall& call) {
    GameState& state = context.state();
    const std::u16string speaker = call.argument(1).text();
    // Without a speaker these -1 values are stored, which hides the portrait. The portrait's side
    // then keeps its old value and argument 2 is not read.
    ScriptValue found{ScriptValueKind::character, Variant::fromLong(-1), Variant::fromLong(-1)};
    auto portraitRight = state.messageBoxPortraitRight;
    if (!speaker.empty()) {
        found = names.resolveCharacter(speaker, AllMaps, true);
        portraitRight = parseBoolean(call.argument(2).text(), true);
    }
    const float posX = call.argument(3).number(Quantity::Coordinate).toSingle();
    const float posY = call.argument(4).number(Quantity::Coordinate).toSingle();
    const std::int32_t presetWidth = call.argument(5).number(Quantity::Size).toLong();
    const std::int32_t textRows = call.argument(6).number(Quantity::Count).toLong();
    const bool noFrame = call.argument(7).flag();
    const bool noFill = call.argument(8).flag();
    const std::int32_t columns = call.argument(11).number(Quantity::Count).toLong();
    std::vector<std::u16string> choices;
    // Choices run from argument 12 to the last, so argument 12 is answer 0.
    for (std::size_t i = 12; i < call.argumentCount(); ++i) choices.push_back(call.argument(i).text());
    const std::u16string text = call.argument(0).text();
    const bool typed = call.argument(9).flag();
    const std::u16string input = call.argument(10).text();
    state.messageBoxSpeaker = found.value.toLong();
    state.messageBoxSpeakerMap = found.owner.toLong();
    state.messageBoxPortraitRight = portraitRight;
    InterfaceWindow& box = context.window(InterfaceWindowId::messageBox);
    box.posX = posX;
    box.posY = posY;
    box.presetWidth = presetWidth;
    box.textRows = textRows;
    const auto& colours = context.data().display.interfaceColours;
    box.frameColour = noFrame ? 0 : colours[WindowFrame];
    box.fillColour = noFill ? 0 : colours[WindowFill];
    box.columns = columns;
    showMessageBox(context, text, choices, typed, input);
    call.finish(readingWait(context));
}

// Raises a subscript error when the box has no entries or the selection lies outside them. The
// pointer leads into box.items, so it must not be kept past the next showMessageBox, which clears
// that list.
const ListItem* selectedChoice(const InterfaceWindow& box) {
    if (box.selectedItem < 0 || static_cast<std::size_t>(box.selectedItem) >= box.items.size()) raise(err::Subscript);
    return &box.items[static_cast<std::size_t>(box.selectedItem)];
}

// Positions and quantities must agree with the conversions in show2.
constexpr NumericInput MsgBoxInputs[] = {
    {u"Show2", 3, Quantity::Coordinate}, {u"Show2", 4, Quantity::Coordinate}, {u"Show2", 5, Quantity::Size},
    {u"Show2", 6, Quantity::Count},      {u"Show2", 11, Quantity::Count},
};

}  // namespace

// The handler keeps a reference to the context, which must therefore outlive the engine's use of
// it; the names are copied in.
void registerMsgBoxNamespace(ScriptEngine& engine, const InterfaceContext& context) {
    const ScriptContext& script = engine.context();
    const ObjectNames names{script.data, script.state, script.runtime, script.maps};
    engine.members().declareInputs(u"MsgBox", MsgBoxInputs);
    engine.members().addNamespace(u"MsgBox", [&context, names](MemberCall& call) {
        const std::u16string_view word = call.part(1);
        InterfaceWindow& box = context.window(InterfaceWindowId::messageBox);
        if (word == u"Hide") {
            box.shown = 0;
            WorldServices& services = context.world.services;
            // The empty text carries the purge flag, so that speech still running is cut off when
            // the box goes.
            if (services.voiceEnabled()) services.speak(u"", SpeakAsyncPurge);
        } else if (word == u"Input") {
            call.pending = Variant::fromString(box.inputText);
        } else if (word == u"SelectedText") {
            call.pending = Variant::fromString(selectedChoice(box)->text);
        } else if (word == u"SelectedNumber") {
            call.pending = Variant::fromLong(selectedChoice(box)->value);
        } else if (word == u"Show") {
            show(context, call);
        } else if (word == u"Show2") {
            show2(context, names, call);
        }
    });
}

}  // namespace yeb
