/*
 * Turns UTF-16 text into numbers, and numbers, currency amounts and dates into text with a dot as
 * the decimal point. Reading has two layers: readLeadingNumber takes the longest number at the
 * start of a text and reports how far it got, and parseNumber accepts the text only if nothing but
 * blanks follows. Doubles and Singles are written by one shared template that differs in the count
 * of digits, while currency and dates are taken apart in integer arithmetic. The functions share
 * no state.
 */
#include "base/variant_text.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/error.h"
#include "base/text.h"

namespace yeb {

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The input is plain ASCII from to_chars, so each char maps to one UTF-16 unit. The exponent mark
// becomes a capital, as in 1E+20.
std::u16string widen(const char* begin, const char* end) {
    std::u16string text;
    text.reserve(static_cast<std::size_t>(end - begin));
    for (const char* p = begin; p != end; ++p) text.push_back(static_cast<char16_t>(*p == 'e' ? 'E' : *p));
    return text;
}

template <class Float>
std::u16string floatToText(Float value, int digits) {
    if (std::isnan(value)) return u"1.#QNAN";
    if (std::isinf(value)) return value > 0 ? u"1.#INF" : u"-1.#INF";
    // to_chars would write negative zero as "-0".
    if (value == 0) return u"0";  // also -0
    char buffer[40];
    // The general format drops trailing zeros and changes to an exponent once the number needs
    // more than digits places before the point: with 15 digits, 1e15 comes out as 1E+15.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, digits);
    return widen(buffer, result.ptr);
}

std::u16string twoDigits(long long value) {
    std::u16string text = toText(value);
    if (text.size() < 2) text.insert(text.begin(), u'0');
    return text;
}

}  // namespace

LeadingNumber readLeadingNumber(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    // Rebuilt in the form from_chars reads: no '+', 'e' for the exponent.
    std::string ascii;
    // from_chars does not accept a leading plus, so it is skipped, though it still counts in the
    // length.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-') ascii.push_back('-');
        ++i;
    }
    // Counts digits on both sides of the point, so ".5" and "5." pass while "." or a lone sign is
    // refused.
    int digits = 0;
    while (i < text.size() && isDigit(text[i])) ascii.push_back(static_cast<char>(text[i++])), ++digits;
    if (i < text.size() && text[i] == u'.') {
        ascii.push_back('.');
        ++i;
        while (i < text.size() && isDigit(text[i])) ascii.push_back(static_cast<char>(text[i++])), ++digits;
    }
    if (digits == 0) return {};
    bool negativeExponent = false;
    // D marks an exponent as well as E: "1d3" is rebuilt as "1e3" and gives 1000.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        // An exponent mark without digits after it (and its sign) is no part of the number.
        std::size_t after = i + 1;
        const bool hasSign = after < text.size() && (text[after] == u'+' || text[after] == u'-');
        if (hasSign) ++after;
        if (after < text.size() && isDigit(text[after])) {
            negativeExponent = hasSign && text[i + 1] == u'-';
            ascii += negativeExponent ? "e-" : "e";
            // Only now does the position move past the mark; for "12e+" it stays, and the number
            // is 12 with length 2.
            i = after;
            while (i < text.size() && isDigit(text[i])) ascii.push_back(static_cast<char>(text[i++]));
        }
    }
    // The length is set before the conversion, so a number too large for a Double still reports
    // its extent, with no value.
    LeadingNumber number{.length = i, .value = std::nullopt};
    double value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports the same error for too large and too small; the sign of the exponent
        // tells them apart. "1e-999" becomes 0, and "1e999" keeps no value.
        if (negativeExponent) number.value = ascii[0] == '-' ? -0.0 : 0.0;  // too small: zero
    } else if (result.ec == std::errc() && result.ptr == ascii.data() + ascii.size()) {
        number.value = value;
    }
    return number;
}

std::optional<double> parseNumber(std::u16string_view text) {
    const LeadingNumber number = readLeadingNumber(text);
    // Length 0 means that no digits were found. "12 " passes the loop below, "12 3" does not.
    if (number.length == 0) return std::nullopt;
    for (std::size_t i = number.length; i < text.size(); ++i) {
        if (!isBlank(text[i])) return std::nullopt;
    }
    return number.value;
}

std::u16string doubleToText(double value) {
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3.
    return floatToText(value, 15);
}

std::u16string singleToText(float value) {
    // The value stays a float: 0.1 comes out as 0.1, where the same value written as a Double
    // would show 0.100000001490116.
    return floatToText(value, 7);
}

std::u16string currencyToText(Currency value) {
    const bool negative = value.scaled < 0;
    // Negating in unsigned arithmetic also works for the lowest 64-bit amount, which has no
    // positive signed counterpart.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value.scaled) : static_cast<std::uint64_t>(value.scaled);
    std::u16string text = negative ? u"-" : u"";
    text += fromUtf8(std::to_string(magnitude / Currency::Scale));
    std::uint64_t fraction = magnitude % Currency::Scale;
    if (fraction != 0) {
        std::u16string decimals;
        // Takes digits from the tenths down, so inner zeros are kept: 12.05 leaves the fraction
        // 500, gives "0500" and is trimmed to "05". A fraction other than zero has a nonzero
        // digit, which stops the trimming.
        for (std::uint64_t unit = Currency::Scale / 10; unit > 0; unit /= 10) {
            decimals.push_back(static_cast<char16_t>(u'0' + fraction / unit));
            fraction %= unit;
        }
        while (decimals.back() == u'0') decimals.pop_back();
        text += u"." + decimals;
    }
    return text;
}

std::u16string dateToText(double days) {
    // The range of dates the runtime can write: 1 January 100 to 31 December 9999.
    if (!(days >= -657434.0 && days < 2958466.0)) raise(err::Overflow);
    // Truncates toward zero, so -1.25 is day -1 with a time of 0.25, 6 AM on 29 December 1899.
    long long whole = static_cast<long long>(std::trunc(days));
    // The time of day is the fraction's magnitude, also before 1900.
    long long seconds = std::llrint(std::fabs(days - static_cast<double>(whole)) * 86400.0);
    if (seconds == 86400) {
        seconds = 0;
        whole += days < 0 ? -1 : 1;
    }
    // Civil date of day number whole (0 = 30 December 1899), by the days-from-civil inverse.
    const long long z = whole + 693899;  // days since 1 March of year 0
    // An era is 400 years, 146097 days, after which the calendar repeats. Day 0 gives z = 693899,
    // era 4 and day 109511 of that era.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the year. Years start in March here,
    // which puts the leap day last. Day 0 continues with year 299 of the era and day 304 of that
    // year.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months from March on follow a pattern of 153 days in five months. Day 304 gives shifted
    // month 9 and day 30, which is 30 December.
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const long long month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February end the shifted year, so they belong to the next calendar year. Day 0
    // gets 299 + 1600 = 1899.
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    const std::u16string date = toText(month) + u"/" + toText(day) + u"/" + toText(year);
    const long long hour = seconds / 3600;
    // Hours 0 and 12 are both written as 12, and 13 as 1, so 0.5 reads "12:00:00 PM".
    const std::u16string time = toText(hour % 12 == 0 ? 12 : hour % 12) + u":" + twoDigits(seconds / 60 % 60) + u":" +
                                twoDigits(seconds % 60) + (hour < 12 ? u" AM" : u" PM");
    // Tested before the seconds, so the value 0 is written as "12:00:00 AM" and not as a date.
    // Value 1 gives only "12/31/1899", and 1.25 gives both parts.
    if (whole == 0) return time;
    if (seconds == 0) return date;
    return date + u" " + time;
}

}  // namespace yeb
