/*
 * Grows, shrinks and empties the table of loaded maps, and raises the errors for a bad slot, an
 * unserved request or a context without a map.
 */
#include "game/map.h"

#include "base/error.h"
#include "base/text.h"

namespace yeb {

void Maps::failSlot(std::int32_t index) {
    raise(err::Subscript, u"Map " + toText(static_cast<long long>(index)) + u" is not loaded.");
}

// Growing the vector can move its maps, so references to earlier ones must be looked up again; the
// party slot stays put.
Map& Maps::append() {
    return maps_.emplace_back();
}

void Maps::removeLast() {
    if (!maps_.empty()) maps_.pop_back();
}

namespace {

// Being noreturn lets the value-returning overrides below end without a return statement.
[[noreturn]] void failNotAsked(std::u16string_view service) {
    raise(err::InvalidArgument, u"Map service asked of a read that has none: " + std::u16string(service) + u".");
}

}  // namespace

void NoMapServices::updateCharacterFloor(Character&, const Map&) const {
    failNotAsked(u"updateCharacterFloor");
}

Rect NoMapServices::computeDoorRect(const Door&, const Map&, float) const {
    failNotAsked(u"computeDoorRect");
}

LaidOutText NoMapServices::layoutText(std::int32_t, std::u16string_view, std::int32_t) const {
    failNotAsked(u"layoutText");
}

const Map& contextMap(const MapContext& context) {
    if (context.map == nullptr) raise(err::InvalidArgument, u"A map entry was read without its map.");
    return *context.map;
}

// The party slot is assigned over, not destroyed, so references to it stay valid.
void Maps::clear() {
    party_ = Map{};
    maps_.clear();
}

}  // namespace yeb
