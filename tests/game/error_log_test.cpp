#include "game/error_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "base/bounded_text.h"
#include "base/paths.h"
#include "base/text.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

using test::TempFolder;

struct ErrorLogTest : ::testing::Test {
    std::string written() {
        const auto bytes = test::readFileBytes(folder / ErrorLogName);
        return std::string(bytes.begin(), bytes.end());
    }

    TempFolder folder;
    std::vector<std::u16string> told;
    ErrorLog log{folder.path(), [this](std::u16string_view text) { told.emplace_back(text); }};
};

TEST_F(ErrorLogTest, AppendsLinesInTheCodePageAndShowsOnlyThoseAskedJoined) {
    test::writeFileBytes(folder / ErrorLogName, {'o', 'l', 'd', '\r', '\n'});
    log.write(u"Caf\u00E9 \u20AC5\r\nsecond line", ErrorShown::OnScreen);
    log.write(u"kept\r\nquiet", ErrorShown::InFileOnly);
    log.write(u"lone\nbreak \u4E00", ErrorShown::OnScreen);
    EXPECT_EQ(written(),
              "old\r\nCaf\xE9 \x80"
              "5\r\nsecond line\r\nkept\r\nquiet\r\nlone\nbreak ?\r\n");
    EXPECT_EQ(told, (std::vector<std::u16string>{u"Caf\u00E9 \u20AC5\u00B6second line", u"lone\nbreak \u4E00"}));
}

// A log that cannot be written (a folder in its place, which fails for every user) never raises: the player
// hears once that it cannot be written, with the file and the reason, and every line asked still reaches the
// screen.
TEST_F(ErrorLogTest, AFailedWriteIsToldOnceAndTheLinesGoOn) {
    std::filesystem::create_directory(folder / ErrorLogName);
    log.write(u"first", ErrorShown::OnScreen);
    log.write(u"kept", ErrorShown::InFileOnly);
    log.write(u"second", ErrorShown::OnScreen);
    const std::u16string failure =
        u"Could not write " + fromPath(folder / ErrorLogName) + u" (Is a directory); the game goes on.";
    EXPECT_EQ(told, (std::vector<std::u16string>{failure, u"first", u"second"}));
}

// A named pipe in the log's place, with a reader or without: the line is not written into it (without a reader
// the open once waited for one for ever), and the player hears why.
TEST_F(ErrorLogTest, ANamedPipeInItsPlaceIsNoLog) {
    ASSERT_EQ(::mkfifo((folder / ErrorLogName).c_str(), 0600), 0);
    std::promise<void> done;
    std::future<void> written = done.get_future();
    std::thread writing([&] {
        log.write(u"first", ErrorShown::InFileOnly);
        done.set_value();
    });
    const bool prompt = written.wait_for(test::SafetyLimit) == std::future_status::ready;
    // A writer that waits is let go by a reader, so that the test ends either way.
    const int release = prompt ? -1 : ::open((folder / ErrorLogName).c_str(), O_RDONLY | O_NONBLOCK);
    writing.join();
    if (release >= 0) ::close(release);
    EXPECT_TRUE(prompt) << "the pipe was opened and waited on";
    const int reader = ::open((folder / ErrorLogName).c_str(), O_RDONLY | O_NONBLOCK);
    log.write(u"second", ErrorShown::InFileOnly);
    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing reached the pipe";
    ::close(reader);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].starts_with(u"Could not write " + fromPath(folder / ErrorLogName) + u" (")) << toUtf8(told[0]);
}

// A text as long as a script makes one (an owner's name, a value an error names) is written and shown kept to the
// bound of a shown text, each of its lines on its own: the lines after a long one stay.
TEST_F(ErrorLogTest, ALongTextIsWrittenAndShownCutLineByLine) {
    const std::u16string report = u"Script Error in Item: " + std::u16string(100000, u'n') + u"\r\nError: Overflow";
    log.write(report, ErrorShown::OnScreen);
    const std::u16string cut = boundedText(report);
    EXPECT_TRUE(cut.ends_with(u"... (100022 characters)\r\nError: Overflow")) << toUtf8(cut.substr(990));
    EXPECT_EQ(written(), toAnsi(cut) + "\r\n");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], cut.substr(0, cut.find(u'\r')) + u"\u00B6Error: Overflow");
}

// A report repeated (a script that fails on every hit) is written and shown once and then counted: written and
// shown again with its count at its 10th and 100th time, and with its total, in the file only, when the log
// closes. Other lines between do not break the count.
TEST_F(ErrorLogTest, ARepeatedLineIsCountedNotWrittenAgain) {
    {
        ErrorLog counting{folder.path(), [this](std::u16string_view text) { told.emplace_back(text); }};
        for (int i = 0; i < 123; ++i) {
            counting.write(u"Error: Overflow\r\nline", ErrorShown::OnScreen);
            if (i % 50 == 0) counting.write(u"other", ErrorShown::InFileOnly);
        }
    }
    EXPECT_EQ(written(),
              "Error: Overflow\r\nline\r\nother\r\n10 times so far:\r\nError: Overflow\r\nline\r\n"
              "100 times so far:\r\nError: Overflow\r\nline\r\n123 times in all:\r\nError: Overflow\r\nline\r\n"
              "3 times in all:\r\nother\r\n");
    EXPECT_EQ(told, (std::vector<std::u16string>{u"Error: Overflow\u00B6line",
                                                 u"10 times so far:\u00B6Error: Overflow\u00B6line",
                                                 u"100 times so far:\u00B6Error: Overflow\u00B6line"}));
}

// Past the lines it keeps in mind, the log forgets the one asked the longest ago, writing its total first; asked
// again, it is written as a new line.
TEST_F(ErrorLogTest, TheLineAskedTheLongestAgoIsForgottenWithItsTotal) {
    log.write(u"first", ErrorShown::InFileOnly);
    log.write(u"first", ErrorShown::InFileOnly);
    std::string expected = "first\r\n";
    for (std::size_t i = 0; i < RememberedLines; ++i) {
        const std::string line = "line " + std::to_string(i);
        log.write(fromUtf8(line), ErrorShown::InFileOnly);
        if (i + 1 == RememberedLines) expected += "2 times in all:\r\nfirst\r\n";
        expected += line + "\r\n";
    }
    log.write(u"first", ErrorShown::InFileOnly);
    EXPECT_EQ(written(), expected + "first\r\n");
}

// The log starts afresh when a line would take it past its size, the part before kept as the one older copy (in
// place of the one there), and goes on from there.
TEST_F(ErrorLogTest, PastItsSizeTheLogStartsAfreshKeepingOneOlderCopy) {
    const std::string full(ErrorLogLimit - 4, 'x');
    test::writeFileBytes(folder / ErrorLogName, std::vector<unsigned char>(full.begin(), full.end()));
    test::writeFileBytes(folder / OlderErrorLogName, {'o', 'l', 'd'});
    log.write(u"ab", ErrorShown::InFileOnly);  // with its CR LF, as large as the bound allows
    log.write(u"next", ErrorShown::InFileOnly);
    log.write(u"then", ErrorShown::InFileOnly);
    const auto older = test::readFileBytes(folder / OlderErrorLogName);
    EXPECT_EQ(std::string(older.begin(), older.end()), full + "ab\r\n");
    EXPECT_EQ(written(), "next\r\nthen\r\n");
}

}  // namespace
}  // namespace yeb
