#include "data/game/error_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "base/paths.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

using test::TempFolder;

struct ErrorLogTest : ::testing::Test {
    ErrorLog log() {
        return {folder.path(), [this](std::u16string_view text) { posted.emplace_back(text); }};
    }
    std::string written() {
        const auto bytes = test::readFileBytes(folder / ErrorLogName);
        return std::string(bytes.begin(), bytes.end());
    }

    TempFolder folder;
    std::vector<std::u16string> posted;
};

TEST_F(ErrorLogTest, AppendsLinesInTheCodePageAndPostsThemJoined) {
    test::writeFileBytes(folder / ErrorLogName, {'o', 'l', 'd', '\r', '\n'});
    logError(log(), u"Caf\u00E9 \u20AC5\r\nsecond line");
    logError(log(), u"lone\nbreak \u4E00");
    EXPECT_EQ(written(),
              "old\r\nCaf\xE9 \x80"
              "5\r\nsecond line\r\nlone\nbreak ?\r\n");
    EXPECT_EQ(posted, (std::vector<std::u16string>{u"Caf\u00E9 \u20AC5\u00B6second line", u"lone\nbreak \u4E00"}));
}

TEST_F(ErrorLogTest, ALogThatCannotBeWrittenIsAnErrorAndPostsNothing) {
    std::filesystem::create_directory(folder / ErrorLogName);  // a folder where the file should be
    try {
        logError(log(), u"lost");
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.number(), err::PathFileAccess);
        EXPECT_NE(error.description().find(u"ERROR.LOG (Is a directory)"), std::u16string::npos);
    }
    EXPECT_TRUE(posted.empty());
}

// A game run hands its log a sink for failures: the player hears once that the log cannot be written, with
// the file and the reason, every report still reaches the screen, and nothing is raised.
TEST_F(ErrorLogTest, AFailedWriteIsToldOnceAndTheReportsGoOn) {
    std::filesystem::create_directory(folder / ErrorLogName);
    std::vector<std::u16string> told;
    WriteFailures failures{[&](std::u16string_view text) { told.emplace_back(text); }};
    ErrorLog withFailures = log();
    withFailures.failures = &failures;
    logError(withFailures, u"first");
    logError(withFailures, u"second");
    EXPECT_EQ(posted, (std::vector<std::u16string>{u"first", u"second"}));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], u"Could not write " + fromPath(folder / ErrorLogName) + u" (Is a directory); the game goes on.");
}

}  // namespace
}  // namespace yeb
