#include "data/resources.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

#include "base/error.h"
#include "base/paths.h"
#include "base/text.h"
#include "data/byte_buffer.h"

namespace yeb {

namespace {

// Deflate never shrinks data by more than about 1032 to 1; a raw size beyond that bound cannot come from the
// stored bytes, so it is refused before anything is allocated.
constexpr std::int64_t kMaxDeflateRatio = 1032;
constexpr std::int64_t kDeflateSlack = 64;

std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) raise(err::PathFileAccess);
    const std::streamoff size = in.tellg();
    if (size < 0) raise(err::PathFileAccess);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) raise(err::PathFileAccess);
    return bytes;
}

std::u16string lowerKey(std::u16string_view name) { return toLower(name); }

bool writeEntry(const std::vector<std::uint8_t>& data, const std::filesystem::path& target) {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) raise(err::PathFileAccess, standardErrorText(err::PathFileAccess) + u" (" + fromPath(target) + u")");
    return true;
}

}  // namespace

std::vector<ResourceEntry> parseResourceContainer(std::vector<std::uint8_t> bytes, std::u16string_view fileName,
                                                  int legacyNameLength) {
    ByteBuffer in(std::move(bytes), std::u16string(fileName));
    // Legacy containers have no version: their first number is already the last index.
    const bool legacy = in.readInt32() < 100000;
    if (legacy) in = ByteBuffer(in.takeBytes(), std::u16string(fileName));
    const size_t countOffset = in.offset();
    const std::int32_t lastIndex = in.readUpperBound(legacy ? static_cast<size_t>(legacyNameLength) + 8 : 12);
    if (lastIndex < 0) {
        raise(err::Subscript, std::u16string(fileName) + u": a container without entries (last index at offset " +
                                  toText(static_cast<long long>(countOffset)) + u").");
    }
    std::vector<ResourceEntry> entries(static_cast<size_t>(lastIndex) + 1);
    for (auto& entry : entries) {
        if (legacy) {
            std::string name(static_cast<size_t>(legacyNameLength), ' ');
            in.readBytes(std::span(reinterpret_cast<std::uint8_t*>(name.data()), name.size()));
            entry.name = std::u16string(trimRight(fromAnsi(name)));
        } else {
            const std::vector<std::uint8_t> name = in.readBlob();
            entry.name = fromAnsi(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
        }
        const size_t rawSizeOffset = in.offset();
        const std::int32_t rawSize = in.readInt32();
        entry.data = in.readBlob();
        try {
            decompressBytes(entry.data, rawSize);
        } catch (const Error& e) {
            raise(e.number(), std::u16string(fileName) + u": entry \"" + entry.name + u"\" at offset " +
                                  toText(static_cast<long long>(rawSizeOffset)) + u": " + e.description());
        }
    }
    return entries;
}

int Resources::findResource(std::u16string_view name) const {
    const auto found = firstByLowerName_.find(lowerKey(name));
    return found == firstByLowerName_.end() ? -1 : found->second;
}

int Resources::countNumberedResources(std::u16string_view pattern) const {
    const size_t star = pattern.find(u'*');
    const std::u16string_view head = star == std::u16string_view::npos ? pattern : pattern.substr(0, star);
    const std::u16string_view tail = star == std::u16string_view::npos ? std::u16string_view() : pattern.substr(star + 1);
    int n = 0;
    while (findResource(std::u16string(head) + toText(n) + std::u16string(tail)) >= 0) ++n;
    return n - 1;
}

void Resources::assign(std::vector<ResourceEntry> entries) {
    entries_ = std::move(entries);
    firstByLowerName_.clear();
    firstByLowerName_.reserve(entries_.size());
    for (int i = 0; i < size(); ++i) firstByLowerName_.emplace(lowerKey(entries_[static_cast<size_t>(i)].name), i);
}

void Resources::clear() { assign({}); }

int loadResourceFile(Resources& resources, const std::filesystem::path& path, int legacyNameLength,
                     MessageBoxes& boxes) {
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored) || std::filesystem::is_directory(path, ignored)) {
        boxes.show({u"Could not find:\r\n" + fromPath(path), kDefaultCaption, MessageIcon::Error});
        return err::FileNotFound;
    }
    try {
        resources.assign(parseResourceContainer(readWholeFile(path), fromPath(path.filename()), legacyNameLength));
        return 0;
    } catch (const Error& e) {
        resources.clear();
        boxes.show({u"Internal error: " + toText(e.number()) + u"\r\n" + e.description(), kDefaultCaption,
                    MessageIcon::Error});
        return e.number();
    } catch (const std::bad_alloc&) {
        resources.clear();
        boxes.show({u"Internal error: 7\r\n" + standardErrorText(err::OutOfMemory), kDefaultCaption, MessageIcon::Error});
        return err::OutOfMemory;
    }
}

std::filesystem::path tempFilePath(const std::filesystem::path& folder) { return folder / "TEMP.DAT"; }

bool extractToTemp(const Resources& resources, std::u16string_view name, const std::filesystem::path& folder) {
    const int index = resources.findResource(name);
    if (index < 0) return false;
    return writeEntry(resources[index].data, tempFilePath(folder));
}

void deleteTemp(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::remove(tempFilePath(folder), ignored);
}

bool extractToTildeFile(const Resources& resources, std::u16string_view name, const std::filesystem::path& folder) {
    const auto target = childPath(folder, u"~" + std::u16string(name));
    if (!target) return false;
    const int index = resources.findResource(name);
    if (index < 0) return false;
    return writeEntry(resources[index].data, *target);
}

void compressBytes(std::vector<std::uint8_t>& bytes) {
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> out(length);
    const int result = compress2(out.data(), &length, bytes.data(), static_cast<uLong>(bytes.size()), 9);
    if (result != Z_OK) raise(err::Custom, u"Compression failed (zlib " + toText(result) + u")");
    out.resize(length);
    bytes = std::move(out);
}

void decompressBytes(std::vector<std::uint8_t>& bytes, std::int32_t rawSize) {
    if (rawSize < 0) raise(err::Custom, u"Negative raw size " + toText(rawSize));
    if (rawSize > static_cast<std::int64_t>(bytes.size()) * kMaxDeflateRatio + kDeflateSlack) {
        raise(err::Custom, u"Raw size " + toText(rawSize) + u" cannot come from " + toText(static_cast<long long>(bytes.size())) +
                               u" compressed bytes");
    }
    // One byte of room past the expected end tells a stream that inflates to more than rawSize.
    std::vector<std::uint8_t> out(static_cast<size_t>(rawSize) + 1);
    z_stream stream{};
    stream.next_in = bytes.data();
    stream.avail_in = static_cast<uInt>(bytes.size());
    if (inflateInit(&stream) != Z_OK) raise(err::OutOfMemory);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    const bool inputUsedUp = stream.avail_in == 0;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != static_cast<uLong>(rawSize)) {
        std::u16string why;
        if (produced > static_cast<uLong>(rawSize)) {
            why = u"inflates to more than " + toText(rawSize) + u" bytes";
        } else if (result == Z_STREAM_END) {
            why = u"inflates to " + toText(static_cast<long long>(produced)) + u" bytes, not " + toText(rawSize);
        } else if (result == Z_BUF_ERROR && inputUsedUp) {
            why = u"is truncated";
        } else {
            why = u"is not valid (zlib " + toText(result) + u")";
        }
        raise(err::Custom, u"Compressed data " + why);
    }
    out.resize(static_cast<size_t>(rawSize));
    bytes = std::move(out);
}

}  // namespace yeb
