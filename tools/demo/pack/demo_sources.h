#pragma once
// The demo game's source folder as the packer reads it: JSON records, script source text, and the pictures and
// sounds the art generator made. Every name a record uses for another record is looked up here, so a typing
// slip in a source file stops the build with the file and the name instead of packing a dangling reference.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "script/script_records.h"
#include "support/buffer_writer.h"

namespace yeb::demo {

using Json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

// A fault in the demo's sources: the file and what is wrong with it.
class SourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A field missing or of the wrong shape, found where the file being packed is not known; inFile adds it.
class FieldError : public SourceError {
  public:
    using SourceError::SourceError;
};

// Runs work, naming file in the message of a FieldError or a JSON type error it raises.
template <typename Work>
void inFile(const std::string& file, Work&& work) {
    try {
        work();
    } catch (const FieldError& error) {
        throw SourceError(file + ": " + error.what());
    } catch (const nlohmann::json::exception& error) {
        throw SourceError(file + ": " + error.what());
    }
}

// The stable identifier of the record of the given kind ("item", "stat", ...) and name: the same on every
// build, different for every pair, never all zero.
test::Identifier recordId(const std::string& kind, const std::string& name);

std::u16string utf16(const std::string& text);

class DemoSources {
  public:
    DemoSources(std::filesystem::path sources, std::filesystem::path assets);

    // The JSON document at the path relative to the source folder.
    Json document(const std::string& relative) const;
    // A script compiled from the source text at the path relative to the source folder; "" gives no script.
    Script script(const std::string& relative) const;
    // The bytes of a generated file; "" gives none.
    Bytes asset(const std::string& name) const;
    // The text of a source file as it is.
    std::string text(const std::string& relative) const;

    // Names records are known by, per kind, in the order they are packed; a name looked up that was never
    // declared is a SourceError naming the file that used it.
    void declare(const std::string& kind, const std::string& name, const std::string& file);
    std::int32_t indexOf(const std::string& kind, const std::string& name, const std::string& file) const;
    test::Identifier idOf(const std::string& kind, const std::string& name, const std::string& file) const;

    const std::filesystem::path& folder() const { return sources_; }

  private:
    Bytes readFile(const std::filesystem::path& path) const;

    std::filesystem::path sources_;
    std::filesystem::path assets_;
    std::map<std::string, std::vector<std::string>> names_;
};

// Whether a JSON number is a whole number that T holds. The JSON reader's own conversion casts, so a number too
// large for T would come out wrapped (2^32 as 0) and a fraction cut off.
template <typename T>
bool holdsWhole(const Json& value) {
    if (value.is_number_unsigned()) return std::in_range<T>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::in_range<T>(value.get<std::int64_t>());
    const double number = value.get<double>();
    return number == std::trunc(number) && number >= static_cast<double>(std::numeric_limits<T>::min()) &&
           number < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
}

// A field of a JSON record with a default when it is absent; a value of the wrong type, or a number a whole
// field cannot hold, is a SourceError.
template <typename T>
T field(const Json& record, const char* key, T fallback) {
    if (!record.contains(key)) return fallback;
    try {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            const Json& value = record.at(key);
            if (value.is_number() && !holdsWhole<T>(value)) {
                throw FieldError(std::string("field \"") + key + "\" is not a whole number from " +
                                 std::to_string(std::numeric_limits<T>::min()) + " to " +
                                 std::to_string(std::numeric_limits<T>::max()) + ": " + value.dump());
            }
        }
        return record.at(key).get<T>();
    } catch (const nlohmann::json::exception& error) {
        throw FieldError(std::string("field \"") + key + "\": " + error.what());
    }
}

// A field that must be there.
template <typename T>
T required(const Json& record, const char* key) {
    if (!record.contains(key)) throw FieldError(std::string("missing field \"") + key + "\" in " + record.dump());
    return field<T>(record, key, T{});
}

// An amount of money under key (0 when absent) as the stored currency: a count of 1/10000.
std::int64_t currencyField(const Json& record, const char* key);

// A byte under key (fallback when absent); a number outside 0 to 255 is a SourceError.
std::uint8_t byteField(const Json& record, const char* key, std::uint8_t fallback);

// An ARGB colour written "#RRGGBB" (opaque) or "#AARRGGBB"; anything else is a SourceError naming file.
std::int32_t colourValue(const std::string& text, const std::string& file);

// The object under key, or an empty one when the record has none; anything but an object is a SourceError.
// A reference into the record, so its members can be walked while the record lives.
const Json& objectField(const Json& record, const char* key);

}  // namespace yeb::demo
