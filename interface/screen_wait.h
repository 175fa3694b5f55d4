#pragma once
// What a script command that opens an interface screen returns: wait, on every condition, until no screen is
// open, then go on at the next line.
#include "members/namespaces/namespaces.h"

namespace yeb {

inline ScriptValue untilScreensClose() {
    return keywordResult({Variant::fromString(u"WAIT"), Variant::fromLong(1), Variant::fromLong(0),
                          Variant::fromLong(0), Variant::fromLong(-1), Variant::fromLong(1)});
}

}  // namespace yeb
