#include "game/error_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/paths.h"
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

}  // namespace
}  // namespace yeb
