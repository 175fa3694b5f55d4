#include "world/update/dynamic_objects_and_fields.h"

#include "base/error.h"
#include "base/variant_ops.h"
#include "game/map_objects.h"
#include "world/world_numbers.h"

namespace yeb {
namespace {

// Whether two values of the same type differ as the scripts' "<>" sees it: Null beside Null is no
// difference; values the scripts cannot compare (nested arrays, error codes) count as changed.
bool differ(const Variant& held, const Variant& returned) {
    try {
        const Comparison order = compare(held, returned);
        return order != Comparison::Equal && order != Comparison::Null;
    } catch (const Error&) {
        return true;
    }
}

bool changed(const Field& field, const Variant& value, const Variant& maximum) {
    if (field.value.type() != value.type()) return true;
    if (value.isArray()) {
        // Only the value is compared while it is an array: a new second value alone goes unnoticed.
        if (field.value.upperBound() != value.upperBound()) return true;
        for (std::int32_t k = 0; k <= value.upperBound(); ++k) {
            if (differ(field.value.element(k), value.element(k))) return true;
        }
        return false;
    }
    return differ(field.value, value) || field.maximum.type() != maximum.type() || differ(field.maximum, maximum);
}

void take(Variant& held, const Variant& returned) {
    if (returned.isEmpty()) return;
    held = returned.type() == VarType::Error ? Variant{} : returned;
}

Variant runFieldScript(const WorldContext& world, std::int32_t map, std::int32_t field, std::int32_t event) {
    ScriptRun run;
    run.ownerKind = ScriptOwnerKind::field;
    run.ownerIndex = field;
    run.event = event;
    run.map = map;
    return world.services.runScript(run);
}

// A field's text is laid out by the world's services; laying it out asks nothing else of a reader's services.
class FieldLayout final : public NoMapServices {
  public:
    explicit FieldLayout(WorldServices& services) : services_(services) {}

    LaidOutText layoutText(std::int32_t font, std::u16string_view text, std::int32_t wrapWidth) const override {
        return services_.layoutText(font, text, wrapWidth);
    }

  private:
    WorldServices& services_;
};

void layOut(const WorldContext& world, std::int32_t map, Field& field) {
    const FieldLayout services(world.services);
    UnknownIndices unknown;
    const MapContext context{world.data, services, unknown, &world.state.maps[map]};
    wrapFieldText(field, context);
}

void refreshField(const WorldContext& world, std::int32_t map, std::int32_t index, std::int32_t frameElapsedMs) {
    std::int32_t& clock = world.state.maps[map].fields[static_cast<std::size_t>(index)].animationTime;
    clock = addHeld(clock, frameElapsedMs);
    if (world.state.maps[map].fields[static_cast<std::size_t>(index)].noDraw != 0) return;
    const Variant value = runFieldScript(world, map, index, FieldValueEvent);
    const Variant maximum = runFieldScript(world, map, index, FieldMaximumEvent);
    if (value.isEmpty() && maximum.isEmpty()) return;
    // The scripts may have loaded a map or changed this one's lists: the field is looked up anew.
    auto& fields = world.state.maps[map].fields;
    if (static_cast<std::size_t>(index) >= fields.size()) return;
    Field& field = fields[static_cast<std::size_t>(index)];
    if (!changed(field, value, maximum)) return;
    take(field.value, value);
    take(field.maximum, maximum);
    layOut(world, map, field);
}

}  // namespace

void updateMapDynamicObjects(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs) {
    for (DynamicObject& object : world.state.maps[map].dynamicObjects) {
        object.animationTime = addHeld(object.animationTime, frameElapsedMs);
    }
}

void refreshMapFields(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs,
                      std::int32_t cycle40Ms) {
    if (cycle40Ms != 0) return;
    const std::size_t count = world.state.maps[map].fields.size();
    for (std::size_t i = 0; i < count && i < world.state.maps[map].fields.size(); ++i) {
        refreshField(world, map, static_cast<std::int32_t>(i), frameElapsedMs);
    }
}

}  // namespace yeb
