#pragma once
// Writes script records as data files and saved games store them, for every stored version, straight from the
// record layout: the reader under test is checked against bytes it did not make.
#include <cstdint>
#include <vector>

#include "script/script_records.h"

namespace yeb::test {

struct StoredScriptForm {
    std::int32_t version = 100004;
    bool fromSave = false;  // no source; a running-flag byte at the end
    bool noSource = false;  // neither source nor running flag
};

// Appends the script in the given form. Variables go out as texts for versions 100002 and 100003 and as
// tagged stored values from 100004; versions below 100002 store no variables, 100000 no blocks.
void appendStoredScript(std::vector<std::uint8_t>& out, const Script& script, const StoredScriptForm& form);
std::vector<std::uint8_t> storedScript(const Script& script, const StoredScriptForm& form);

// Little-endian field appends shared by the script fixtures.
void appendInt32(std::vector<std::uint8_t>& out, std::int32_t value);
void appendText(std::vector<std::uint8_t>& out, std::u16string_view text);  // int32 byte length, UTF-16LE

}  // namespace yeb::test
