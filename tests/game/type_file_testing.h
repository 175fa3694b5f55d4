#pragma once
// Shared by the data-file tests: running a reader and checking the error it raises.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "data/record_id.h"
#include "game/dynamic_object_type_file.h"
#include "support/buffer_writer.h"

namespace yeb::test {

inline RecordId recordId(const Identifier& id) {
    return RecordId{id};
}

// A colour interpolation that stands in for the math library's: the first colour, whatever the share.
inline std::int32_t firstColour(std::int32_t a, std::int32_t, float) {
    return a;
}

// A keyframe's steps of an expanded animation, as a list to compare; a keyframe past the last is an error.
inline std::vector<AnimationStep> stepsOf(const ExpandedFrames& frames, std::size_t keyframe) {
    if (keyframe >= frames.size()) throw std::out_of_range("no such keyframe");
    const std::span<const AnimationStep> steps = frames[keyframe];
    return {steps.begin(), steps.end()};
}

// The error read raises: its number, and its text containing mention (the file's name, say).
inline void expectError(const std::function<void()>& read, int number, const std::u16string& mention) {
    try {
        read();
        ADD_FAILURE() << "no error; expected " << number << " mentioning " << toUtf8(mention);
    } catch (const Error& error) {
        EXPECT_EQ(error.number(), number) << toUtf8(error.description());
        EXPECT_NE(error.description().find(mention), std::u16string::npos) << toUtf8(error.description());
    }
}

// Where a field lies in a file: the first byte at which the file written with two values of it differs.
inline std::size_t firstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return at;
}

// The text of the error read raises.
inline std::u16string errorText(const std::function<void()>& read) {
    try {
        read();
    } catch (const Error& error) {
        return error.description();
    }
    return u"no error";
}

// How a file that ends before a field of wanted bytes, with left bytes of it there, reports that field.
inline std::u16string pastEnd(std::size_t wanted, std::size_t left, std::size_t offset) {
    std::u16string text = toText(static_cast<long long>(wanted));
    text += u" bytes wanted, ";
    text += toText(static_cast<long long>(left));
    text += u" left, at offset ";
    text += toText(static_cast<long long>(offset));
    text += u".";
    return text;
}

inline const std::u16string TooNew = u"Resource is too new for this version of MapYeb.";

}  // namespace yeb::test
