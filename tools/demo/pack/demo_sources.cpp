/*
 * Reads the demo's source and asset folders and turns what it finds into bytes, JSON, compiled
 * scripts and checked field values. The DemoSources object also holds a list of names per kind,
 * and the packers share it. A packer first calls declare for each record it stores, and later
 * records then reach it through indexOf or idOf, which throw for a name not declared yet, so the
 * order of packing matters. An index depends on the order of declaration, while an identifier
 * depends only on kind and name.
 */
#include "demo_sources.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "base/text.h"
#include "script/compiler.h"

namespace yeb::demo {

test::Identifier recordId(const std::string& kind, const std::string& name) {
    // Two FNV-1a hashes of "kind:name" with different offsets fill the sixteen bytes.
    const std::string key = kind + ":" + name;
    test::Identifier id{};
    for (int half = 0; half < 2; ++half) {
        std::uint64_t hash = half == 0 ? 14695981039346656037ull : 1099511628211ull * 31u;
        // The loop variable is unsigned, so a UTF-8 byte above 127 enters the hash as 128 to 255
        // and is not sign-extended over the upper bits.
        for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
        // Shifting puts the lowest byte first whatever the byte order of the build machine. The
        // first hash fills bytes 0 to 7, the second 8 to 15.
        for (int i = 0; i < 8; ++i)
            id[static_cast<std::size_t>(half * 8 + i)] = static_cast<std::uint8_t>(hash >> (8 * i));
    }
    if (std::all_of(id.begin(), id.end(), [](std::uint8_t b) { return b == 0; })) id[0] = 1;
    return id;
}

std::u16string utf16(const std::string& text) {
    return fromUtf8(text);
}

std::int64_t currencyField(const Json& record, const char* key) {
    // An amount of 12.5 becomes 125000. Rounding instead of truncating keeps a product that lands
    // just under a whole count from losing one unit.
    return std::llround(field(record, key, 0.0) * 10000.0);
}

std::uint8_t byteField(const Json& record, const char* key, std::uint8_t fallback) {
    // Read as int, not as a byte, so that a value such as 300 gets as far as the range check
    // below.
    const int value = field<int>(record, key, fallback);
    if (value < 0 || value > 255)
        throw FieldError(std::string("field \"") + key + "\" is not a byte: " + std::to_string(value));
    return static_cast<std::uint8_t>(value);
}

std::int32_t colourValue(const std::string& text, const std::string& file) {
    // The digits are checked before std::stoul sees them, because it would accept a sign or
    // leading spaces and would stop quietly at the first bad character.
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shaped) throw SourceError(file + ": colour \"" + text + "\" is not #RRGGBB or #AARRGGBB");
    std::uint32_t value = static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
    // Six digits carry no alpha, so "#102030" becomes 0xFF102030.
    if (text.size() == 7) value |= 0xFF000000u;
    return static_cast<std::int32_t>(value);
}

const Json& objectField(const Json& record, const char* key) {
    // Static because a reference to it is returned: callers loop over the result after this call
    // has ended.
    static const Json empty = Json::object();
    if (!record.contains(key)) return empty;
    const Json& value = record.at(key);
    if (!value.is_object()) throw FieldError(std::string("field \"") + key + "\" is not an object");
    return value;
}

DemoSources::DemoSources(std::filesystem::path sources, std::filesystem::path assets)
    : sources_(std::move(sources)), assets_(std::move(assets)) {}

Bytes DemoSources::readFile(const std::filesystem::path& path) const {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw SourceError("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string DemoSources::text(const std::string& relative) const {
    const Bytes bytes = readFile(sources_ / relative);
    return std::string(bytes.begin(), bytes.end());
}

Json DemoSources::document(const std::string& relative) const {
    try {
        return Json::parse(text(relative));
    } catch (const nlohmann::json::exception& error) {
        throw SourceError(relative + ": " + error.what());
    }
}

// Line ends are made uniform and those at the end dropped before compiling, so "a\n\n" is stored
// as "a". A file that cannot be read throws from text, outside the try, and its message is not
// prefixed a second time.
Script DemoSources::script(const std::string& relative) const {
    Script script;
    if (relative.empty()) return script;
    // Source lines are kept apart by CR LF, whatever line ends the file was saved with.
    std::string source;
    for (char c : text(relative)) {
        if (c == '\r') continue;
        if (c == '\n')
            source += "\r\n";
        else
            source += c;
    }
    while (source.size() >= 2 && source.ends_with("\r\n")) source.resize(source.size() - 2);
    script.source = utf16(source);
    try {
        compileScript(script);
    } catch (const std::exception& error) {
        throw SourceError(relative + ": " + error.what());
    }
    return script;
}

Bytes DemoSources::asset(const std::string& name) const {
    if (name.empty()) return {};
    return readFile(assets_ / name);
}

void DemoSources::declare(const std::string& kind, const std::string& name, const std::string& file) {
    std::vector<std::string>& names = names_[kind];
    // A second entry of the same name could never be reached, since indexOf stops at the first.
    // The same name under another kind is allowed.
    if (std::find(names.begin(), names.end(), name) != names.end())
        throw SourceError(file + ": a second " + kind + " named \"" + name + "\"");
    names.push_back(name);
}

std::int32_t DemoSources::indexOf(const std::string& kind, const std::string& name, const std::string& file) const {
    // Uses find because operator[] would add an empty list for an unknown kind, which a const
    // method cannot do.
    const auto found = names_.find(kind);
    if (found != names_.end()) {
        const auto at = std::find(found->second.begin(), found->second.end(), name);
        if (at != found->second.end()) return static_cast<std::int32_t>(at - found->second.begin());
    }
    throw SourceError(file + ": no " + kind + " named \"" + name + "\"");
}

test::Identifier DemoSources::idOf(const std::string& kind, const std::string& name, const std::string& file) const {
    // Called only for its exception; the index is dropped. Without it, a misspelt name would still
    // hash to a plausible identifier.
    indexOf(kind, name, file);
    return recordId(kind, name);
}

}  // namespace yeb::demo
