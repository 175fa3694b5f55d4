/*
 * Checks the parsers that turn a word or a number text into a numeric value, with tables of texts
 * and expected results. The words match without regard to case or outer blanks. The second
 * argument decides what an unknown text does: true raises an Error that quotes it, false gives 0.
 * Since 0 is also a valid result, only the raising form tells the two apart.
 */
#include "script/value_words.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/error.h"
#include "base/text.h"

namespace yeb {
namespace {

std::u16string u16(std::string_view text) {
    return fromUtf8(text);
}

TEST(ValueWords, DirectionsFromWordsAndAngles) {
    // Facings are 0 left, 2 up, 4 right and 6 down. Number texts are angles in radians that grow
    // from right towards down, and the nearest facing wins: 7.0 less a full turn is about 0.72, or
    // 41 degrees, which is still right, and -10 plus two turns is about 2.57, or 147 degrees,
    // which is left.
    const std::pair<const char*, std::int32_t> cases[] = {
        {" LEFT ", 0}, {"west", 0}, {"Up", 2},   {"north", 2}, {"east", 4}, {"Right", 4}, {"south", 6}, {"DOWN", 6},
        {"2.0", 6},    {"3.0", 0},  {"-1.0", 2}, {"0.5", 4},   {"7.0", 4},  {"-10", 0},   {"0", 4},
    };
    for (const auto& [text, facing] : cases) EXPECT_EQ(parseDirection(u16(text), true), facing) << text;
}

TEST(ValueWords, RotationsFromWordsAndNumbers) {
    // Words give radians, while a number is returned as it stands: 7 is more than a full turn and
    // is not reduced.
    const std::pair<const char*, float> cases[] = {
        {" LEFT ", 3.1415927f}, {"Up", -1.5707964f}, {"right", 0.0f},
        {"down", 1.5707964f},   {"7", 7.0f},         {"-0.25", -0.25f},
    };
    for (const auto& [text, angle] : cases) EXPECT_EQ(parseRotation(u16(text), true), angle) << text;
}

TEST(ValueWords, DoorStylesScreenFadesAndPieceTypes) {
    EXPECT_EQ(parseDoorOpenStyle(u"Slide Up", true), 16);
    EXPECT_EQ(parseDoorOpenStyle(u"16", true), 16);
    EXPECT_EQ(parseDoorOpenStyle(u"  rotate LEFT (down only) ", true), 4);
    EXPECT_EQ(parseDoorOpenStyle(u"slide split horizontal", true), 20);
    EXPECT_EQ(parseDoorOpenStyle(u"0", true), 0);
    EXPECT_EQ(parseScreenTransition(u"-3", true), -3);
    EXPECT_EQ(parseScreenTransition(u"Instant", true), -3);
    EXPECT_EQ(parseScreenTransition(u" normal", true), -4);
    EXPECT_EQ(parseScreenTransition(u"-4", true), -4);
    EXPECT_EQ(parseTexturePieceType(u"ARMS", true), 9);
    EXPECT_EQ(parseTexturePieceType(u"body", true), 0);
    EXPECT_EQ(parseTexturePieceType(u"11", true), 11);
}

TEST(ValueWords, Booleans) {
    // Among the number texts only a plain "0" is false, so "0.0" gives 1. A blank or empty text is
    // false without an error, even when errors are asked for.
    const std::pair<const char*, std::uint8_t> cases[] = {
        {"yes", 1}, {" TRUE ", 1}, {"On", 1}, {"1", 1},   {"no", 0}, {"False", 0}, {"off", 0},
        {"0", 0},   {"7", 1},      {"-1", 1}, {"0.0", 1}, {"2", 1},  {"  ", 0},    {"", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(parseBoolean(u16(text), true), value) << text;
}

struct Parser {
    const char* name;
    // The parsers return integers, floats and bytes; double holds each of those values exactly, so
    // one signature fits them all.
    std::function<double(std::u16string_view, bool)> parse;
    const char16_t* prefix;
};

TEST(ValueWords, UnknownTextsRaiseWithTheTextAsGivenOrGiveZero) {
    const Parser parsers[] = {
        {"direction", parseDirection, u"Direction "},
        {"rotation", parseRotation, u"Rotation/angle/direction "},
        {"door", parseDoorOpenStyle, u"Door open style "},
        {"fade", parseScreenTransition, u"Screen transition type "},
        {"piece", parseTexturePieceType, u"Character texture piece type "},
        {"boolean", parseBoolean, u"Boolean "},
    };
    for (const Parser& parser : parsers) {
        // "5.0x" begins like a number and "rotate" like a door style, so matching just the start
        // of a text would wrongly take them. The leading blank of " Sideways" must reappear in the
        // message.
        for (const char16_t* text : {u" Sideways", u"maybe", u"5.0x", u"rotate"}) {
            try {
                parser.parse(text, true);
                ADD_FAILURE() << parser.name << " took " << toUtf8(text);
            } catch (const Error& e) {
                EXPECT_EQ(e.number(), err::Custom);
                EXPECT_EQ(e.description(), parser.prefix + (u"\"" + std::u16string(text) + u"\" is invalid."));
            }
            EXPECT_EQ(parser.parse(text, false), 0.0) << parser.name;
        }
    }
    // An empty text is false for Booleans and an error for every other parser.
    for (const Parser& parser : parsers) {
        if (std::u16string_view(parser.prefix) == u"Boolean ") continue;
        EXPECT_THROW(parser.parse(u"", true), Error) << parser.name;
    }
}

TEST(ValueWords, NumberTextsOfTablesMatchOnlyInTheirPlainForm) {
    // Table numbers are compared as text and not by value: "16.0", "016" and "+16" all equal 16
    // but are refused, while "21" and "-1" name no entry.
    for (const char16_t* text : {u"16.0", u"016", u"+16", u"21", u"-1"}) {
        EXPECT_THROW(parseDoorOpenStyle(text, true), Error) << toUtf8(text);
    }
    for (const char16_t* text : {u"3", u"-3.0", u"-5"}) {
        EXPECT_THROW(parseScreenTransition(text, true), Error) << toUtf8(text);
    }
    EXPECT_THROW(parseTexturePieceType(u"12", true), Error);
}

TEST(ValueWords, AnglesBeyondAnyTurnStillGiveAFacing) {
    // Neighbouring floats near 1e30 lie much further apart than a full turn, so no particular
    // facing can be expected, just one of the four.
    const std::int32_t facing = parseDirection(u"1e30", true);
    EXPECT_TRUE(facing == 0 || facing == 2 || facing == 4 || facing == 6) << facing;
    EXPECT_EQ(parseDirection(u"1e300", false), 0);  // too large for a 32-bit float
}

}  // namespace
}  // namespace yeb
