#pragma once
// The texts of a script's tokens, made once where they recur: most names and strings come back over a script's
// lines, and a token holding the same characters as a recent one shares its text rather than allocating its own.
#include <array>
#include <cstddef>
#include <string_view>

#include "base/variant.h"

namespace yeb {

class TokenTexts {
  public:
    // A text of these characters, shared with the recent one of the same characters if there is one.
    const Variant& text(std::u16string_view characters);

  private:
    // Each text in the slot its characters' hash picks; a text of other characters takes the slot over. A
    // fixed table costs no allocation of its own, which a script of a few lines could not repay.
    static constexpr std::size_t Slots = 64;
    std::array<Variant, Slots> recent_;
};

}  // namespace yeb
