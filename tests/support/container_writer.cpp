/*
 * Builds a whole container in memory: a header with the last entry index, then for each entry its
 * name, its raw and stored sizes and its zlib stream. Values come from the entries unless an
 * optional field of the spec replaces them, which lets a header disagree with the bytes after it.
 */
#include "support/container_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace yeb::test {

void appendInt32(Bytes& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(u >> shift));
}

Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

namespace {

Bytes deflate9(const Bytes& data) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    Bytes out(length);
    // length goes in as the buffer's worst-case capacity and comes back as the size used, so the
    // buffer is cut to it afterwards.
    if (compress2(out.data(), &length, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    out.resize(length);
    return out;
}

}  // namespace

Bytes writeContainer(const ContainerSpec& plan) {
    Bytes out;
    const auto lastIndex = plan.lastIndex.value_or(static_cast<std::int32_t>(plan.entries.size()) - 1);
    if (!plan.legacy) appendInt32(out, plan.version);
    appendInt32(out, lastIndex);
    for (const auto& entry : plan.entries) {
        if (plan.legacy) {
            std::string field = entry.name;
            // Pads a short name with spaces and cuts a long one, so each legacy name takes exactly
            // legacyNameWidth bytes.
            field.resize(static_cast<size_t>(plan.legacyNameWidth), ' ');
            out.insert(out.end(), field.begin(), field.end());
        } else {
            appendInt32(out, entry.nameLength.value_or(static_cast<std::int32_t>(entry.name.size())));
            out.insert(out.end(), entry.name.begin(), entry.name.end());
        }
        Bytes stream = deflate9(entry.data);
        if (entry.corruptStream) {
            // Starts after the two-byte zlib header and stops before the four-byte checksum, so
            // the damage shows only on inflating. Even an empty entry's stream is longer than four
            // bytes, so the subtraction cannot wrap.
            for (size_t i = 2; i < stream.size() - 4; i += 3) stream[i] ^= 0x5A;
        }
        appendInt32(out, entry.rawSize.value_or(static_cast<std::int32_t>(entry.data.size())));
        appendInt32(out, entry.storedSize.value_or(static_cast<std::int32_t>(stream.size())));
        out.insert(out.end(), stream.begin(), stream.end());
    }
    if (plan.truncateTo && *plan.truncateTo < out.size()) out.resize(*plan.truncateTo);
    return out;
}

}  // namespace yeb::test
