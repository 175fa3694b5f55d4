#pragma once
// Scripts as data files, maps, the game information and saved games store them.
//
// Stored form, in order: the source text (only outside saved games, and only where the file keeps source);
// the version; the editor's blocks (after 100000); the LOCAL and STATIC variables (from 100002; their values
// are texts before 100004, stored variants from 100004); the compiled section (an int32 byte length, then the
// line upper bound and the lines); in saved games, the running flag.
#include <cstdint>
#include <span>

#include "data/byte_buffer.h"
#include "script/script_records.h"

namespace yeb {

inline constexpr std::int32_t OldestScriptVersion = 100000;
inline constexpr std::int32_t CurrentScriptVersion = 100004;

// Reads one stored script at the buffer's offset into script and moves the offset past it. Outside saved
// games, records older than the current version get their lines by compiling their source; a source that
// fails to compile leaves the script without lines. fromSave: the saved-game form (no source, a running
// flag). noSource: the form of old item files, which keep neither the source nor the running flag; their
// stored lines are all the script has, so they are kept whatever the version.
// A buffer that ends inside the record raises error 62; a stored value of an unknown kind raises -1
// "Unsupported variant to read.".
void readScript(ByteBuffer& buffer, Script& script, bool fromSave, bool noSource);

// A value older records store as text: a text that reads as a number is that number (a 64-bit float), any
// other stays text.
Variant valueFromText(std::u16string text);

// Appends the saved-game form of the script, version 100004 without source. A chart holding only its start
// block is an empty script and is stored, and left in memory, without blocks, variables and lines. forSave
// false asks for the editor's full form, which the game never writes: error -1.
void writeScript(ByteBuffer& buffer, Script& script, bool forSave);
// The same for a script that stays as it is: an empty chart is stored as above and keeps its blocks.
void writeScript(ByteBuffer& buffer, const Script& script, bool forSave);

// A list of variables as every stored form of the game writes it: the upper bound, then each name and its
// stored variant.
void writeScriptVariables(ByteBuffer& buffer, std::span<const ScriptVariable> variables);

}  // namespace yeb
