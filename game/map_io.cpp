#include "game/map_io.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "base/text.h"
#include "script/script_storage.h"

namespace yeb {

namespace {

[[noreturn]] void failOverflow(const ByteBuffer& buffer) {
    buffer.failAt(err::Overflow, u"Overflow", buffer.offset());
}

}  // namespace

std::int32_t readStoredIndex(ByteBuffer& buffer, std::size_t tableSize, std::u16string_view what, std::int32_t lowest) {
    const std::size_t at = buffer.offset();
    const auto index = FieldReader(buffer, {}).number<std::int32_t>("index", AnyValue);
    if (index < lowest || (index >= 0 && static_cast<std::size_t>(index) >= tableSize)) {
        buffer.failAt(err::Subscript, std::u16string(what) + u" " + toText(index) + u" is out of range", at);
    }
    return index;
}

std::int32_t readOldIndex(ByteBuffer& buffer, std::size_t tableSize, std::u16string_view what,
                          UnknownIndices& unknown) {
    const auto index = FieldReader(buffer, {}).number<std::int32_t>("index", AnyValue);
    if (index >= NoRecord && (index < 0 || static_cast<std::size_t>(index) < tableSize)) return index;
    if (unknown.count++ == 0) {
        const std::u16string where = buffer.scopeText();
        unknown.first = (where.empty() ? where : where + u": ") + std::u16string(what) + u" " + toText(index);
    }
    return NoRecord;
}

RecordId identifierFromHex(std::string_view hex) {
    const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    RecordId id;
    for (std::size_t i = 0; i < id.bytes.size(); ++i) {
        id.bytes[i] = static_cast<std::uint8_t>(digit(hex[2 * i]) * 16 + digit(hex[2 * i + 1]));
    }
    return id;
}

namespace {

// The saved form of a script without blocks, variables or lines, up to its running flag: what most of a
// saved game's scripts are, as the writer itself gives it.
std::span<const std::uint8_t> emptySavedScript() {
    static const std::vector<std::uint8_t> form = [] {
        ByteBuffer out;
        writeScript(out, Script{}, true);
        std::vector<std::uint8_t> bytes = out.takeBytes();
        bytes.pop_back();  // the running flag
        return bytes;
    }();
    return form;
}

// Whether the bytes at `at` are those of form, a word at a time: the form is a few words long and is asked
// for at every script of every record, where a library call costs more than the compare.
bool sameBytes(const std::uint8_t* at, std::span<const std::uint8_t> form) {
    std::size_t i = 0;
    for (; i + 8 <= form.size(); i += 8) {
        std::uint64_t read;
        std::uint64_t expected;
        std::memcpy(&read, at + i, 8);
        std::memcpy(&expected, form.data() + i, 8);
        if (read != expected) return false;
    }
    for (; i < form.size(); ++i) {
        if (at[i] != form[i]) return false;
    }
    return true;
}

// Reads an empty saved script without the general reader's per-part work: the same fields end the same way
// (no blocks, variables or lines; the source, which a save does not store, untouched).
bool readEmptySavedScript(ByteBuffer& buffer, Script& script) {
    const std::span<const std::uint8_t> form = emptySavedScript();
    const std::span<const std::uint8_t> unread = buffer.unread();
    if (unread.size() < form.size() || !sameBytes(unread.data(), form)) return false;
    buffer.readRun(form.size());
    script.blocks.clear();
    script.localVariables.clear();
    script.staticVariables.clear();
    script.lines.clear();
    script.running = buffer.readByte();
    return true;
}

}  // namespace

void syncScripts(FieldReader& sync, std::span<Script> scripts, std::span<const StoredScript> order) {
    for (const StoredScript& stored : order) {
        if (!sync.stores(stored.since)) continue;
        Script& script = scripts[static_cast<std::size_t>(stored.event)];
        if (sync.saved() && readEmptySavedScript(sync.buffer(), script)) continue;
        readScript(sync.buffer(), script, sync.saved(), false);
    }
}

void syncScripts(FieldWriter& sync, std::span<const Script> scripts, std::span<const StoredScript> order) {
    for (const StoredScript& stored : order) {
        if (!sync.stores(stored.since)) continue;
        writeScript(sync.buffer(), scripts[static_cast<std::size_t>(stored.event)], sync.saved());
    }
}

void syncScripts(FieldDescriber& sync, std::span<const Script> scripts, std::span<const StoredScript> order) {
    for (const StoredScript& stored : order) {
        if (!sync.stores(stored.since)) continue;
        const auto event = static_cast<std::size_t>(stored.event);
        const Script& script = scripts[event];
        const FieldDescriber::Entry entry(sync, "script", event);
        sync.field("running", script.running);
        // Kept only while the game runs, yet it decides whether the script's next run reports a fault.
        if (script.compileFault) sync.field("compileFault", script.compileFault->number);
        for (std::size_t k = 0; k < script.staticVariables.size(); ++k) {
            const FieldDescriber::Entry variable(sync, "static", k);
            sync.field("name", script.staticVariables[k].name);
            sync.field("value", script.staticVariables[k].value);
        }
        ByteBuffer saved;
        writeScript(saved, script, true);
        sync.form("form", saved.takeBytes());
    }
}

std::int32_t roundToInt32(const ByteBuffer& buffer, double x) {
    if (!(x >= -2147483648.5 && x < 2147483647.5)) failOverflow(buffer);
    return static_cast<std::int32_t>(std::nearbyint(x));
}

std::int32_t checkedSum(const ByteBuffer& buffer, std::int64_t a, std::int64_t b) {
    const std::int64_t sum = a + b;
    if (sum < INT32_MIN || sum > INT32_MAX) failOverflow(buffer);
    return static_cast<std::int32_t>(sum);
}

std::optional<Rect> shiftedRect(const Rect& rect, std::int64_t dx, std::int64_t dy) {
    const std::int64_t edges[] = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    for (const std::int64_t edge : edges) {
        if (edge < INT32_MIN || edge > INT32_MAX) return std::nullopt;
    }
    return Rect{static_cast<std::int32_t>(edges[0]), static_cast<std::int32_t>(edges[1]),
                static_cast<std::int32_t>(edges[2]), static_cast<std::int32_t>(edges[3])};
}

Rect movedRect(const ByteBuffer& buffer, const Rect& rect, std::int32_t dx, std::int32_t dy) {
    const std::optional<Rect> moved = shiftedRect(rect, dx, dy);
    if (!moved) failOverflow(buffer);
    return *moved;
}

Rect sizedRect(const ByteBuffer& buffer, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return Rect{left, top, checkedSum(buffer, left, width), checkedSum(buffer, top, height)};
}

}  // namespace yeb
