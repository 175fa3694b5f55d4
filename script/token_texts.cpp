/*
 * Keeps one text per hash slot, so a returned reference shows other characters once a colliding
 * text takes the slot.
 */
#include "script/token_texts.h"

#include <functional>
#include <string>

namespace yeb {

const Variant& TokenTexts::text(std::u16string_view characters) {
    Variant& slot = recent_[std::hash<std::u16string_view>{}(characters) % Slots];
    if (!slot.isString() || slot.stringValue() != characters) slot = Variant::fromString(std::u16string(characters));
    return slot;
}

}  // namespace yeb
