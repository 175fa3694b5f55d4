/*
 * Turns a packed game file into an in-memory table of named byte arrays and finds entries by name.
 * Loading checks the path, reads the bytes, parses them in two passes and only then hands the
 * finished entries to the table, so a failed parse never leaves half a container in it. The first
 * pass reads names, sizes and compressed data; the second inflates each entry in place. Lookups go
 * through an index of lower-cased names that assign() rebuilds with every new set of entries.
 */
#include "data/resources.h"

#include <zlib.h>

#include <optional>
#include <span>

#include "base/error.h"
#include "base/memory_limit.h"
#include "base/paths.h"
#include "base/progress.h"
#include "base/regular_file.h"
#include "base/text.h"
#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "data/inflated_stream.h"

namespace yeb {

namespace {

// The container is the player's file, not a fault of the program: the box says what is wrong with it, and where.
MessageBoxRequest unreadableContainerBox(int number, const std::u16string& description) {
    return {u"The game file cannot be read (error " + toText(number) + u"):\r\n" + description, DefaultCaption,
            MessageIcon::Error};
}

// Makes the index's keys. toLower has to fold each unit as lowerChar does, or findResource would
// miss names holding that unit.
std::u16string lowerKey(std::u16string_view name) {
    return toLower(name);
}

}  // namespace

std::vector<ResourceEntry> parseResourceContainer(std::vector<std::uint8_t> bytes, std::u16string_view fileName,
                                                  int legacyNameLength, std::uint64_t memoryLimit) {
    ByteBuffer in(std::move(bytes), std::u16string(fileName));
    // Legacy containers have no version: their first number is already the last index.
    const bool legacy = FieldReader(in, {}).number<std::int32_t>("version", AnyValue) < 100000;
    // The number just read was the last index, so the buffer is made anew from the same bytes to
    // read it again from the start.
    if (legacy) in = ByteBuffer(in.takeBytes(), std::u16string(fileName));
    const size_t countOffset = in.offset();
    // The argument is the fewest bytes an entry can take: three four-byte fields (name length, raw
    // size, data length), or the fixed-width name and the last two. A legacyNameLength of 20 gives
    // 28.
    const std::int32_t lastIndex = in.readUpperBound(legacy ? static_cast<size_t>(legacyNameLength) + 8 : 12);
    if (lastIndex < 0) {
        raise(err::Subscript, std::u16string(fileName) + u": a container without entries (last index at offset " +
                                  toText(static_cast<long long>(countOffset)) + u").");
    }
    const auto located = [&](const ResourceEntry& entry, size_t offset, const Error& e) {
        return Error(e.number(), std::u16string(fileName) + u": entry \"" + entry.name + u"\" at offset " +
                                     toText(static_cast<long long>(offset)) + u": " + e.description());
    };
    struct Stored {
        std::int32_t rawSize;
        size_t offset;
    };
    // Every entry is read and its raw size checked before anything is inflated: each size is bounded by its
    // stream, but only their sum tells whether the whole table can fit in memory.
    std::vector<ResourceEntry> entries(static_cast<size_t>(lastIndex) + 1);
    std::vector<Stored> stored(entries.size());
    std::uint64_t rawTotal = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        ResourceEntry& entry = entries[i];
        const BufferScope scope(in, u"entries", static_cast<std::int64_t>(i));
        if (legacy) {
            // A legacy name fills a fixed width without a length field, so its trailing padding is
            // cut off after the read.
            std::string name(static_cast<size_t>(legacyNameLength), ' ');
            in.readBytes(std::span(reinterpret_cast<std::uint8_t*>(name.data()), name.size()));
            entry.name = std::u16string(trimRight(fromAnsi(name)));
        } else {
            const std::vector<std::uint8_t> name = in.readBlob();
            entry.name = fromAnsi(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
        }
        // Braced values are evaluated left to right: offset() is asked after the four-byte size
        // was read, and minus 4 leads back to where it starts.
        stored[i] = {FieldReader(in, {}).number<std::int32_t>("rawSize", AnyValue), in.offset() - 4};
        entry.data = in.readBlob();
        try {
            // Comes before the sum, so that a refused size never reaches rawTotal, where the cast
            // would make a negative one huge.
            checkRawSize(stored[i].rawSize, entry.data.size());
        } catch (const Error& e) {
            throw located(entry, stored[i].offset, e);
        }
        rawTotal += static_cast<std::uint64_t>(stored[i].rawSize);
    }
    if (rawTotal > memoryLimit) {
        raise(err::OutOfMemory, standardErrorText(err::OutOfMemory) + u" (" + std::u16string(fileName) +
                                    u": the entries inflate to " + toText(static_cast<long long>(rawTotal)) +
                                    u" bytes; the process can have " + toText(static_cast<long long>(memoryLimit)) +
                                    u")");
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        // A large game file takes long to unpack, an entry at a time: that is progress, however long the whole.
        markProgress();
        try {
            decompressBytes(entries[i].data, stored[i].rawSize);
        } catch (const Error& e) {
            throw located(entries[i], stored[i].offset, e);
        }
    }
    return entries;
}

std::size_t Resources::NameHash::operator()(std::u16string_view lowered) const {
    return ShortTextHash{}(lowered);
}

// Must give the same hash as the overload above gives for the lower-cased name, or a lookup would
// search the wrong bucket.
std::size_t Resources::NameHash::operator()(AskedName asked) const {
    return foldedTextHash(asked.name, lowerChar);
}

bool Resources::NameEqual::operator()(AskedName asked, std::u16string_view lowered) const {
    // Folding goes unit by unit and keeps the length; equal lengths also keep the loop's index
    // within both names.
    if (asked.name.size() != lowered.size()) return false;
    for (std::size_t i = 0; i < lowered.size(); ++i) {
        if (lowerChar(asked.name[i]) != lowered[i]) return false;
    }
    return true;
}

int Resources::findResource(std::u16string_view name) const {
    const auto found = firstByLowerName_.find(AskedName{name});
    return found == firstByLowerName_.end() ? -1 : found->second;
}

int Resources::countNumberedResources(std::u16string_view pattern) const {
    // Only the first star is replaced; a later one stays in the tail as a plain character. Without
    // a star the number goes at the end.
    const size_t star = pattern.find(u'*');
    const std::u16string_view head = star == std::u16string_view::npos ? pattern : pattern.substr(0, star);
    const std::u16string_view tail =
        star == std::u16string_view::npos ? std::u16string_view() : pattern.substr(star + 1);
    // One name, its number rewritten for each probe.
    std::u16string name(head);
    int n = 0;
    for (;; ++n) {
        // Cuts off the previous number and tail, leaving the head.
        name.resize(head.size());
        name += toText(n);
        name += tail;
        // n is the first number missing: with 0, 1 and 3 present the probe stops at 2 and the
        // result is 1.
        if (findResource(name) < 0) return n - 1;
    }
}

void Resources::assign(std::vector<ResourceEntry> entries) {
    entries_ = std::move(entries);
    firstByLowerName_.clear();
    firstByLowerName_.reserve(entries_.size());
    // emplace leaves an existing key alone, so going in ascending order keeps the lowest index of
    // a repeated name.
    for (int i = 0; i < size(); ++i) firstByLowerName_.emplace(lowerKey(entries_[static_cast<size_t>(i)].name), i);
}

void Resources::clear() {
    assign({});
}

int loadResourceFile(Resources& resources, const std::filesystem::path& path, int legacyNameLength, MessageBoxes& boxes,
                     const FileCalls& calls) {
    if (const auto why = whyNotAFile(path)) {
        const std::u16string reason = why->empty() ? std::u16string() : u"\r\n(" + fromUtf8(*why) + u")";
        boxes.show({u"Could not find:\r\n" + fromPath(path) + reason, DefaultCaption, MessageIcon::Error});
        // This return leaves the table as it was; only the failures below empty it.
        return err::FileNotFound;
    }
    try {
        resources.assign(parseResourceContainer(readRegularFile(path, calls), fromPath(path.filename()),
                                                legacyNameLength, processMemoryLimit()));
        return 0;
    } catch (const Error& e) {
        // A failed parse never reached assign(), so the entries of an earlier load would otherwise
        // still be there.
        resources.clear();
        boxes.show(unreadableContainerBox(e.number(), e.description()));
        return e.number();
    } catch (const std::bad_alloc&) {
        resources.clear();
        boxes.show(unreadableContainerBox(err::OutOfMemory, standardErrorText(err::OutOfMemory)));
        return err::OutOfMemory;
    }
}

void compressBytes(std::vector<std::uint8_t>& bytes) {
    // length goes in as the room available, zlib's worst case for this input, and comes back as
    // the bytes used.
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> out(length);
    const int result = compress2(out.data(), &length, bytes.data(), static_cast<uLong>(bytes.size()), 9);
    if (result != Z_OK) raise(err::Custom, u"Compression failed (zlib " + toText(result) + u")");
    out.resize(length);
    bytes = std::move(out);
}

void decompressBytes(std::vector<std::uint8_t>& bytes, std::int32_t rawSize) {
    // The compressed bytes are handed over here and bytes is refilled only at the end, so after an
    // error its contents cannot be relied on.
    InflatedStream stream(std::move(bytes), rawSize);
    stream.made(stream.size());
    stream.finishRead(stream.size());
    bytes = stream.take();
}

}  // namespace yeb
