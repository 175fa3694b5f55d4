#pragma once
// Whether an owner has a script for an event: the stages raise an event only for an owner whose script for it
// holds a compiled line, so an event nobody wrote costs no call.
#include <array>
#include <cstddef>
#include <cstdint>

#include "script/script_records.h"

namespace yeb {

template <std::size_t N>
bool hasScript(const std::array<Script, N>& scripts, std::int32_t event) {
    return event >= 0 && static_cast<std::size_t>(event) < N && !scripts[static_cast<std::size_t>(event)].lines.empty();
}

}  // namespace yeb
