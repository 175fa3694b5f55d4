#pragma once
// The first line of a script compiled from source, as the engine keeps it.
#include <string_view>

#include "base/text.h"
#include "script/compiler.h"

namespace yeb::test {

inline CompiledLine firstLine(std::string_view source) {
    Script script;
    script.source = fromUtf8(source);
    compileScript(script);
    return script.lines.at(0);
}

}  // namespace yeb::test
