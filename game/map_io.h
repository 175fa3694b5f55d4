#pragma once
// What the descriptions of the map records share: references in their two stored forms (plain indices in old
// versions, identifiers since), the colour, shadow and script groups of the placed objects, and whole-pixel
// rounding and rectangle arithmetic that refuse to overflow.
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "data/record_id.h"
#include "game/data_file.h"
#include "game/map.h"
#include "script/script_records.h"

namespace yeb {

// First version whose references are stored as identifiers rather than indices.
inline constexpr std::int32_t IdentifierReferencesVersion = 100355;

// A stored index of the old form: -1 (none; down to lowest where more is allowed) or a position in a table of
// tableSize records; anything else raises error 9 naming the offset of the index.
std::int32_t readStoredIndex(ByteBuffer& buffer, std::size_t tableSize, std::u16string_view what,
                             std::int32_t lowest = NoRecord);

// A plain index under its name, as readStoredIndex reads it: one outside its table is refused as it is read,
// error 9 naming its offset.
inline void syncIndex(FieldReader& sync, const char*, std::int32_t& index, std::size_t tableSize,
                      std::u16string_view what, std::int32_t lowest = NoRecord) {
    index = readStoredIndex(sync.buffer(), tableSize, what, lowest);
}
template <class Sync>
void syncIndex(Sync& sync, const char* name, const std::int32_t& index, std::size_t, std::u16string_view,
               std::int32_t = NoRecord) {
    sync.field(name, index);
}

// A plain index of an old map version: -1 (none) or a position in a table of tableSize records. Anything
// else is read as none and noted in unknown, naming the buffer's open scope and what the index stood for.
std::int32_t readOldIndex(ByteBuffer& buffer, std::size_t tableSize, std::u16string_view what, UnknownIndices& unknown);

// A reference stored as an identifier, resolved against table at once.
template <class Table>
void readResolvedReference(ByteBuffer& buffer, std::int32_t& index, RecordId& id, const Table& table) {
    id = buffer.readIdentifier();
    index = UnresolvedRecord;
    resolveReference(index, id, table);
}

// A reference stored as an index before identifierVersion (read as readOldIndex does) and as an identifier
// from it.
template <class Table>
void readReference(ByteBuffer& buffer, std::int32_t version, std::int32_t identifierVersion, std::int32_t& index,
                   RecordId& id, const Table& table, std::u16string_view what, UnknownIndices& unknown) {
    if (version < identifierVersion) {
        index = readOldIndex(buffer, std::size(table), what, unknown);
        id = RecordId{};
    } else {
        readResolvedReference(buffer, index, id, table);
    }
}

// A reference of a map entry, under its name: a plain index before identifierVersion, read as readOldIndex
// does, an identifier from it, resolved at once; written as the form asks. what names the reference in the
// messages of a reader.
template <class Table>
void syncReference(FieldReader& sync, const char*, std::int32_t identifierVersion, std::int32_t& index, RecordId& id,
                   const Table& table, std::u16string_view what, const MapContext& context) {
    readReference(sync.buffer(), sync.form().version, identifierVersion, index, id, table, what,
                  context.unknownIndices);
}
template <class Table>
void syncReference(FieldWriter& sync, const char*, std::int32_t identifierVersion, std::int32_t index,
                   const RecordId& id, const Table& table, std::u16string_view, const MapContext&) {
    if (sync.stores(identifierVersion)) {
        writeReference(sync.buffer(), index, id, table);
    } else {
        sync.field("", index);
    }
}
template <class Table>
void syncReference(FieldDescriber& sync, const char* name, std::int32_t, const std::int32_t& index, const RecordId& id,
                   const Table&, std::u16string_view, const MapContext&) {
    sync.reference(name, index, id);
}

// A reference every version stores as an identifier.
template <class Table>
void syncIdentifierReference(FieldReader& sync, const char*, std::int32_t& index, RecordId& id, const Table& table) {
    readResolvedReference(sync.buffer(), index, id, table);
}
template <class Table>
void syncIdentifierReference(FieldWriter& sync, const char*, std::int32_t index, const RecordId& id,
                             const Table& table) {
    writeReference(sync.buffer(), index, id, table);
}
template <class Table>
void syncIdentifierReference(FieldDescriber& sync, const char* name, const std::int32_t& index, const RecordId& id,
                             const Table&) {
    sync.reference(name, index, id);
}

// The identifier that stands for (index, id): the record's own for an index in the table, 16 zero bytes for
// none, the kept identifier for an unresolved one. An index past the table raises error 9.
template <class Table>
void writeReference(ByteBuffer& buffer, std::int32_t index, const RecordId& id, const Table& table) {
    if (index == UnresolvedRecord) {
        buffer.appendIdentifier(id);
    } else if (index < 0) {
        buffer.appendIdentifier(RecordId{});
    } else if (static_cast<std::size_t>(index) < std::size(table)) {
        buffer.appendIdentifier(table[static_cast<std::size_t>(index)].id);
    } else {
        buffer.failAt(err::Subscript, u"Index " + toText(static_cast<long long>(index)) + u" is out of range",
                      buffer.offset());
    }
}
// The identifier written as 32 hexadecimal digits, bytes in stored order.
RecordId identifierFromHex(std::string_view hex);

// The colour and shadow fields of a placed object, each group read and written whole.
template <class Sync, class Tint>
void syncTint(Sync& sync, Tint& tint) {
    sync.field("face", tint.face);
    sync.field("color", tint.color, AnyValue);
    sync.field("specular", tint.specular, AnyValue);
}
template <class Sync, class Shadow>
void syncShadow(Sync& sync, Shadow& shadow) {
    sync.field("shadow", shadow.shadow);
    sync.field("shadowColor", shadow.shadowColor, AnyValue);
    sync.field("shadowSecondColour", shadow.shadowSecondColour, AnyValue);
}

// One stored script of an owner: the event whose slot it fills, and the first version that stores it. An
// owner's table lists its scripts in stored order; a slot no version stores stays without lines.
struct StoredScript {
    int event;
    std::int32_t since = 0;
};

void syncScripts(FieldReader& sync, std::span<Script> scripts, std::span<const StoredScript> order);
// The saved form of each script, the only one the runtime writes; the scripts in memory stay as they are.
void syncScripts(FieldWriter& sync, std::span<const Script> scripts, std::span<const StoredScript> order);
// What a game changes of each script while it runs, as "script[event].": whether it runs, and its static
// variables; then its saved form as a form, for its lines, blocks and the template of its local variables are
// the game's, which no run changes but a saved game's load replaces.
void syncScripts(FieldDescriber& sync, std::span<const Script> scripts, std::span<const StoredScript> order);

// x rounded to the nearest whole number, halves to even; error 6 naming the offset when it does not fit 32 bits.
std::int32_t roundToInt32(const ByteBuffer& buffer, double x);
// a + b, error 6 naming the offset when the sum does not fit 32 bits.
std::int32_t checkedSum(const ByteBuffer& buffer, std::int64_t a, std::int64_t b);
// rect moved by (dx, dy); none when an edge would leave 32 bits. The rectangle a type gives an object is moved to
// the object's place this way wherever it is formed: as the map is read, and when a script moves the object.
std::optional<Rect> shiftedRect(const Rect& rect, std::int64_t dx, std::int64_t dy);
// The same, error 6 naming the offset when an edge does not fit.
Rect movedRect(const ByteBuffer& buffer, const Rect& rect, std::int32_t dx, std::int32_t dy);
Rect sizedRect(const ByteBuffer& buffer, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

}  // namespace yeb
