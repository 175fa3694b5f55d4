// Words that turn a name into an object reference, load maps on request and rebuild a map's path grid. An
// object word's result is the reference itself; in a SET target the value to assign is not used.
#include <functional>
#include <memory>
#include <span>
#include <utility>

#include "base/error.h"
#include "members/namespaces/namespaces.h"
#include "members/object_names.h"
#include "world/path_grid.h"

namespace yeb {
namespace {

using Resolve = ScriptValue (*)(const ObjectNames&, std::u16string_view);

using ResolveKeyed = ScriptValue (*)(const ObjectNames&, const KeyedName&);

// The resolver is part of the type, so that a read goes to it without another call between.
template <ResolveKeyed Resolver>
class PreparedName final : public PreparedRead {
  public:
    PreparedName(const ObjectNames& names, KeyedName name) : names_(names), name_(std::move(name)) {}
    ScriptValue read() const override { return Resolver(names_, name_); }

  private:
    ObjectNames names_;
    KeyedName name_;
};

// A text given as a constant is keyed once for the line that gives it (Resolver must give what the word's
// reader gives for the same text).
template <ResolveKeyed Resolver>
GlobalPreparer keyedOnce(const ObjectNames& names) {
    return [names](std::span<const ScriptValue> arguments) -> std::unique_ptr<PreparedRead> {
        // Only a text: any other value is converted at each read, as the reader converts it.
        if (arguments.empty() || !arguments[0].value.isString()) return nullptr;
        return std::make_unique<PreparedName<Resolver>>(names, keyedName(arguments[0].value.stringValue()));
    };
}

// The word reads its first argument, in either mode; a missing one is the subscript fault.
void addObjectWord(MemberLibrary& members, std::u16string word, ObjectNames names, Resolve resolve,
                   GlobalPreparer prepare = {}) {
    GlobalReader read = [names, resolve](std::span<const ScriptValue> arguments) {
        if (arguments.empty()) raise(err::Subscript);
        // A text is read where it stands: it is the usual argument, and its copy cost more than the lookup.
        const Variant& name = arguments[0].value;
        return name.isString() ? resolve(names, name.stringValue()) : resolve(names, name.toText());
    };
    MemberHandler handler = [read](MemberCall& call) { call.finish(read(call.passOnArguments())); };
    members.addNamespace(std::move(word), std::move(handler), std::move(read), std::move(prepare));
}

ScriptValue characterByKey(const ObjectNames& n, const KeyedName& name) {
    return n.resolveCharacter(name, AllMaps, true);
}

}  // namespace

void registerObjectNamespaces(ScriptEngine& engine) {
    const ScriptContext& context = engine.context();
    MemberLibrary& members = engine.members();
    const ObjectNames names(context.data, context.state, context.runtime, context.maps);

    addObjectWord(
        members, u"Char", names,
        [](const ObjectNames& n, std::u16string_view text) { return n.resolveCharacter(text, AllMaps, true); },
        keyedOnce<characterByKey>(names));
    addObjectWord(members, u"CharTeam", names,
                  [](const ObjectNames& n, std::u16string_view text) { return n.resolveTeam(text, true); });
    const Resolve zone = [](const ObjectNames& n, std::u16string_view text) { return n.resolveZone(text, true); };
    addObjectWord(members, u"Zone", names, zone);
    addObjectWord(members, u"Command", names, zone);
    addObjectWord(members, u"Door", names,
                  [](const ObjectNames& n, std::u16string_view text) { return n.resolveDoor(text, true); });
    addObjectWord(members, u"Field", names,
                  [](const ObjectNames& n, std::u16string_view text) { return n.resolveField(text, true); });
    addObjectWord(members, u"Light", names,
                  [](const ObjectNames& n, std::u16string_view text) { return n.resolveLight(text, true); });
    addObjectWord(members, u"Item", names,
                  [](const ObjectNames& n, std::u16string_view text) { return n.resolveItem(text, true); });
    addObjectWord(members, u"Object", names,
                  [](const ObjectNames& n, std::u16string_view text) { return n.resolveObject(text, true); });
    addObjectWord(members, u"Spawn", names,
                  [](const ObjectNames& n, std::u16string_view text) { return n.resolveSpawn(text, true); });
    addObjectWord(members, u"Turret", names,
                  [](const ObjectNames& n, std::u16string_view text) { return n.resolveTurret(text, AllMaps, true); });
    addObjectWord(members, u"Vehicle", names,
                  [](const ObjectNames& n, std::u16string_view text) { return n.resolveVehicle(text, AllMaps, true); });
    addObjectWord(members, u"Map", names,
                  [](const ObjectNames& n, std::u16string_view text) { return n.resolveMap(text); });
    addObjectWord(members, u"Interface", names,
                  [](const ObjectNames& n, std::u16string_view text) { return n.resolveInterfaceMap(text); });

    // A map already loaded is loaded once more into a further slot.
    members.addNamespace(u"LoadMap",
                         [&context](MemberCall& call) { loadMapByName(context.maps, call.argument(0).text(), false); });
    // Scripts refresh a map's path grid after moving obstacles, before the next path request.
    members.addNamespace(u"AI", [names, &context](MemberCall& call) {
        if (call.part(1) != u"Scan") return;
        const std::int32_t map = names.resolveMap(call.argument(0).text()).value.toLong();
        if (map >= 0) buildPathGrid(context.world, map, -1, -1, -1, -1, false);
    });
}

}  // namespace yeb
