// Items: a member of an item names its type, so a new name or price reaches every copy. The damage an item
// does is the game's own damage rule (system script 3), asked with the item as what is related.
#include "members/objects/object_fields.h"
#include "members/objects/object_members.h"
#include "members/table_names.h"

namespace yeb {
namespace {

// Answers script reads and writes on an item's type record, chosen by the member's word. Name,
// Description and Price are tied to the record's own fields, while the other words only read and
// leave their answer in call.pending. Damage alone runs a script, taking its surroundings from the
// innermost running call frame.
constexpr std::int32_t DamageRule = 3;
constexpr std::int32_t DamageQuestion = -2;  // the event by which the rule knows it is only asked

// Anything but a weapon answers Count, as do used-up and placed weapons. Single-shot and automatic
// weapons answer Ammo only with an ammunition index of 0 or more; a negative one, like any other
// weapon kind, gives an empty word.
std::u16string ammunitionWord(const ItemType& item) {
    if (item.kind != WeaponItem) return u"Count";
    switch (item.weaponKind) {
        case SingleShotWeapon:
        case AutomaticWeapon:
            return item.ammunition >= 0 ? u"Ammo" : u"";
        case UsedUpWeapon:
        case PlacedWeapon:
            return u"Count";
        default:
            return u"";
    }
}

Variant askDamage(ScriptEngine& engine, std::int32_t item) {
    const ScriptRuntime& runtime = engine.context().runtime;
    ScriptRun event;
    event.ownerKind = ScriptOwnerKind::system;
    event.ownerIndex = DamageRule;
    event.event = DamageQuestion;
    event.relateCharacter = RelatedIsItem;
    if (!runtime.callFrames.empty()) {
        const CallFrame& frame = runtime.callFrames.back();
        event.map = frame.map;
        // RelatedIsItem set above stays in place when the calling frame relates no character, or
        // when no frame is running.
        if (frame.relateCharacter != NoObject) event.relateCharacter = frame.relateCharacter;
        event.relateVehicle = frame.relateVehicle;
        event.relateTurret = frame.relateTurret;
    }
    // The item comes from the member call, not from the frame, so the rule is asked about the item
    // named even inside an event that concerns another one.
    event.relateItem = item;
    return engine.runScript(event);
}

void serveItem(ScriptEngine& engine, MemberCall& call) {
    GameData& data = engine.context().data;
    const std::int32_t index = call.object.value.toLong();
    ItemType& item = objectRecord(data.itemTypes, call.object);
    const std::u16string_view word = call.parts.front();
    const std::u16string attempted = u"This was attempted on \"" + item.name + u"\".";
    if (word == u"Name") {
        textMember(call, item.name);
    } else if (word == u"Description") {
        textMember(call, item.description);
    } else if (word == u"Price") {
        call.binding = {&item.price, Quantity::Money, std::nullopt, std::nullopt};
    } else if (word == u"AmmoType") {
        refuseAssignment(call, u"You cannot set ammo that an item refers to. " + attempted);
        call.pending = Variant::fromString(ammunitionWord(item));
    } else if (word == u"CurrentStat" || word == u"Stat") {
        refuseAssignment(call, u"You cannot set statistics that an item is at. " + attempted);
        const std::int32_t statistic = findStatistic(data, call.argument(0).text(), true);
        // The cast turns a negative index into a huge one, so this single test refuses both ends:
        // with 4 modifiers, 4 and -1 both raise the subscript error.
        if (static_cast<std::size_t>(statistic) >= item.statModifiers.size()) raise(err::Subscript);
        call.pending = Variant::fromLong(item.statModifiers[static_cast<std::size_t>(statistic)]);
    } else if (word == u"Damage") {
        refuseAssignment(call, u"You cannot set the damage that an item makes. " + attempted);
        call.pending = askDamage(engine, index);
    } else if (word == u"Graphic") {
        refuseAssignment(call, u"You cannot alter item graphic this way.");
        // Only the picture kind in slot 0 and the type's index in slot 5 are filled; the slots
        // between stay default Variants.
        std::vector<Variant> picture(6);
        picture[0] = Variant::fromLong(ItemPicture);
        picture[5] = Variant::fromLong(index);
        call.pending = Variant::fromArray(VarType::Variant, std::move(picture));
    } else {
        unknownMember(call);
    }
}

constexpr NumericInput ItemInputs[] = {
    {u"Price", AssignedValue, Quantity::Money},
};

}  // namespace

// The handler captures the engine itself, not just its context, because Damage has to run a script
// through it.
void registerItemMembers(ScriptEngine& engine) {
    engine.members().addObjectTable(ScriptValueKind::item, [&engine](MemberCall& call) { serveItem(engine, call); });
    engine.members().declareInputs(ScriptValueKind::item, ItemInputs);
}

}  // namespace yeb
