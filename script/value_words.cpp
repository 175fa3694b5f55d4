/*
 * Turns the words of a script into numbers by searching small constant tables. Each parser reduces
 * its text to a trimmed, lower-case key and looks that up first; directions and rotations then try
 * the text as a number, and Booleans accept numeric and empty texts too. Whatever matches nothing
 * ends in one shared failure path that raises or gives zero. Times skip the tables: they are
 * rounded and clamped straight from a variant.
 */
#include "script/value_words.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "base/error.h"
#include "base/geometry.h"
#include "base/text.h"
#include "base/variant.h"
#include "data/door_open_style.h"
#include "data/numeric.h"

namespace yeb {

namespace {

struct Word {
    std::u16string_view text;
    std::int32_t value;
};

// The values must stay even and within 0 to 6, because parseRotation halves them to index its four
// angles. The words must be lower case, as the key is.
constexpr Word DirectionWords[] = {
    {u"west", 0}, {u"left", 0}, {u"north", 2}, {u"up", 2}, {u"east", 4}, {u"right", 4}, {u"south", 6}, {u"down", 6},
};

// An entry's position is the number returned, so a style inserted in the middle would renumber all
// those after it.
constexpr std::u16string_view DoorOpenStyles[] = {
    u"none",
    u"rotate left",
    u"rotate right",
    u"rotate left (up only)",
    u"rotate left (down only)",
    u"rotate right (up only)",
    u"rotate right (down only)",
    u"squeeze left",
    u"squeeze up",
    u"squeeze right",
    u"squeeze down",
    u"hide left",
    u"hide up",
    u"hide right",
    u"hide down",
    u"slide left",
    u"slide up",
    u"slide right",
    u"hide split vertical",
    u"hide split horizontal",
    u"slide split horizontal",
};
// Catches a missing or extra entry, but not two entries that changed places.
static_assert(std::size(DoorOpenStyles) == DoorOpenStyleCount);

constexpr std::u16string_view TexturePieceTypes[] = {
    u"body",  u"face", u"hair",  u"mask", u"hat",     u"shoes",
    u"pants", u"belt", u"shirt", u"arms", u"sleeves", u"accessory",
};

// The numbers are listed as words here because findNumbered yields only positions from 0 up, never
// a negative value.
constexpr Word ScreenTransitions[] = {{u"instant", -3}, {u"-3", -3}, {u"normal", -4}, {u"-4", -4}};

constexpr Word BooleanWords[] = {
    {u"yes", 1}, {u"true", 1}, {u"on", 1}, {u"1", 1}, {u"no", 0}, {u"false", 0}, {u"off", 0}, {u"0", 0},
};

// The text as the tables are compared with: trimmed and lower-cased.
std::u16string comparable(std::u16string_view text) {
    return toLower(trimSpaces(text));
}

// The result is optional because 0 is a real value in these tables, as for "west" and "no".
std::optional<std::int32_t> findWord(std::span<const Word> words, std::u16string_view key) {
    for (const Word& word : words) {
        if (word.text == key) return word.value;
    }
    return std::nullopt;
}

// A table indexed by its numbers: each entry matches by its word or by its number's decimal text.
std::optional<std::int32_t> findNumbered(std::span<const std::u16string_view> words, std::u16string_view key) {
    for (size_t i = 0; i < words.size(); ++i) {
        // Both "rotate right" and "2" give 2 among the door styles; "02" gives nothing, since the
        // digits are compared as text.
        if (words[i] == key || toText(static_cast<long long>(i)) == key) return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
}

bool isNumericText(std::u16string_view text) {
    return Variant::fromString(std::u16string(text)).isNumeric();
}

// The value of a numeric text as a 32-bit float; none for anything else, a number out of range included.
std::optional<float> numericValue(std::u16string_view text) {
    if (!isNumericText(text)) return std::nullopt;
    Variant value = Variant::fromString(std::u16string(text));
    // A failed conversion becomes no value, so the calling parser words the error itself.
    try {
        return value.toSingle();
    } catch (const Error&) {
        return std::nullopt;
    }
}

// Without raising, the zero returned for a direction, a door style, a piece type or a Boolean
// looks the same as a valid answer.
template <typename T>
T invalid(std::u16string_view prefix, std::u16string_view text, bool raiseOnError) {
    if (raiseOnError) {
        std::u16string message(prefix);
        message += u'"';
        message += text;
        message += u"\" is invalid.";
        raise(err::Custom, std::move(message));
    }
    return T{};
}

}  // namespace

std::int32_t parseDirection(std::u16string_view text, bool raiseOnError) {
    if (auto facing = findWord(DirectionWords, comparable(text))) return *facing;
    // The table holds no digits, so "4" is an angle of 4 radians here and not the facing numbered
    // 4.
    if (auto angle = numericValue(text)) return angleToFacing(normaliseAngle(*angle));
    return invalid<std::int32_t>(u"Direction ", text, raiseOnError);
}

float parseRotation(std::u16string_view text, bool raiseOnError) {
    // In the order west, north, east, south: "south" is 6, and 6 / 2 picks the last entry.
    static constexpr float Angles[] = {HalfTurn, -QuarterTurn, 0.0f, QuarterTurn};
    if (auto facing = findWord(DirectionWords, comparable(text))) return Angles[*facing / 2];
    if (auto angle = numericValue(text)) return *angle;
    return invalid<float>(u"Rotation/angle/direction ", text, raiseOnError);
}

std::int32_t parseDoorOpenStyle(std::u16string_view text, bool raiseOnError) {
    if (auto style = findNumbered(DoorOpenStyles, comparable(text))) return *style;
    return invalid<std::int32_t>(u"Door open style ", text, raiseOnError);
}

std::int32_t parseScreenTransition(std::u16string_view text, bool raiseOnError) {
    if (auto kind = findWord(ScreenTransitions, comparable(text))) return *kind;
    return invalid<std::int32_t>(u"Screen transition type ", text, raiseOnError);
}

std::int32_t parseTexturePieceType(std::u16string_view text, bool raiseOnError) {
    if (auto type = findNumbered(TexturePieceTypes, comparable(text))) return *type;
    return invalid<std::int32_t>(u"Character texture piece type ", text, raiseOnError);
}

std::uint8_t parseBoolean(std::u16string_view text, bool raiseOnError) {
    std::u16string key = comparable(text);
    if (auto value = findWord(BooleanWords, key)) return static_cast<std::uint8_t>(*value);
    // The table has to be searched before this test: "0" is numeric too and would otherwise come
    // out as 1.
    if (isNumericText(key)) return 1;
    if (key.empty()) return 0;
    return invalid<std::uint8_t>(u"Boolean ", text, raiseOnError);
}

std::int32_t heldMilliseconds(const Variant& value) {
    switch (value.type()) {
        case VarType::Long:
        case VarType::Integer:
        case VarType::Boolean:
        case VarType::Byte:
            return value.toLong();
        default:
            break;
    }
    // By default nearbyint takes halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double whole = std::nearbyint(value.toDouble());
    // NaN must leave before the clamp, which would pass it through to a cast with no defined
    // result.
    if (std::isnan(whole)) raise(err::Overflow);
    // A double holds both limits exactly, so the cast after clamping cannot overflow: 3000000000
    // becomes 2147483647.
    constexpr double Lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double Highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(whole, Lowest, Highest));
}

}  // namespace yeb
