// A run without a screen draws with the software rasterizer on its own thread: the driver's threads corrupt the
// heap when a draw follows a fence wait (platform/headless_environment.h), and a test, the headless runner or the
// fuzzer must never meet that. Checked in a fresh process, since the driver reads its setting once per process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless_environment.h"
#include "support/screenshot.h"

namespace yeb {
namespace {

int driverThreads() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name.starts_with("llvmpipe")) ++count;
    }
    return count;
}

TEST(HeadlessEnvironment, TheSoftwareRasterizerDrawsOnTheCallingThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Whatever the test's own environment says, the program's choice is what is checked.
            unsetenv("LP_NUM_THREADS");
            useHeadlessEnvironment();
            test::HeadlessScreen screen(16, 16);
            screen.device().clear(ClearTarget, 0xFF000000u, 1.0f, 0);
            std::_Exit(driverThreads());
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace yeb
