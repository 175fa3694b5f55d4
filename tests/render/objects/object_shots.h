#pragma once
// Pictures of the object layers kept for a person to look at: written into $YEB_TEST_OUTPUT when it is set.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/screenshot.h"

namespace yeb::test {

inline void keepShot(const Image& image, const std::string& name) {
    const char* folder = std::getenv("YEB_TEST_OUTPUT");
    if (folder == nullptr) return;
    std::filesystem::create_directories(folder);
    writePng(image, (std::filesystem::path(folder) / (name + ".png")).string());
}

}  // namespace yeb::test
