#pragma once
// Writes script records as data files and saved games store them, for every stored version, straight from the
// record layout: the reader under test is checked against bytes it did not make.
#include <cstdint>
#include <vector>

#include "script/script_records.h"
#include "support/buffer_writer.h"

namespace yeb::test {

struct StoredScriptForm {
    std::int32_t version = 100004;
    bool fromSave = false;  // no source; a running-flag byte at the end
    bool noSource = false;  // neither source nor running flag
};

// Writes the script in the given form. Variables go out as texts for versions 100002 and 100003 and as
// tagged stored values from 100004; versions below 100002 store no variables, 100000 no blocks.
void writeStoredScript(BufferWriter& out, const Script& script, const StoredScriptForm& form);
std::vector<std::uint8_t> storedScript(const Script& script, const StoredScriptForm& form);

}  // namespace yeb::test
