#pragma once
// What a script command that opens an interface screen returns: wait, on every condition, until no screen is
// open, then go on at the next line.
#include "members/namespaces/namespaces.h"

namespace yeb {

inline ScriptValue untilScreensClose() {
    return waitResult({.conditionBits = Variant::fromLong(WaitNoScreenOpen)});
}

}  // namespace yeb
