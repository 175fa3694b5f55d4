#pragma once
// Shared by the data-file tests: running a reader and checking the error it raises.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/error.h"
#include "base/text.h"
#include "data/record_id.h"
#include "support/buffer_writer.h"

namespace yeb::test {

inline RecordId recordId(const Identifier& id) {
    return RecordId{id};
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

inline const std::u16string TooNew = u"Resource is too new for this version of MapYeb.";

}  // namespace yeb::test
