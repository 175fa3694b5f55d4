#pragma once
// The saved form of the script engine's suspended runs and running interpolations. A wait keeps its owner,
// its conditions, the map and relates of its frame, the frame's LOCAL and STATIC working copies and the map of
// the character it waits on; the
// frame's own-object indices are not kept (a resumed run takes them from its owner). An interpolation keeps
// its object and arguments as plain script values: kind, index and owner, valid across a save and load.
#include <cstdint>

#include "data/byte_buffer.h"
#include "script/runtime_records.h"

namespace yeb {

// Saves from this version on keep the LOCAL and STATIC variables of a waiting run.
inline constexpr std::int32_t SavedWaitVariablesFrom = 100426;
// Saves from this version on keep the map of the character a wait waits on: it need not be the frame's (the
// new game's script runs on none, and a map's script may wait on a character of another map).
inline constexpr std::int32_t SavedWaitCharacterMapFrom = 100446;

void writeScriptValue(ByteBuffer& buffer, const ScriptValue& value);
// The kind is taken as stored: whether it names a real object is the loaded game's check, not the reader's.
ScriptValue readScriptValue(ByteBuffer& buffer);

void writeWaitRecord(ByteBuffer& buffer, const WaitRecord& wait);
// version: the save's version; older saves hold no variables and read back with none, and older still no
// character's map: their waits look the character up on the frame's map, as they were written.
WaitRecord readWaitRecord(ByteBuffer& buffer, std::int32_t version);

void writeLerpRecord(ByteBuffer& buffer, const LerpRecord& lerp);
LerpRecord readLerpRecord(ByteBuffer& buffer);

}  // namespace yeb
