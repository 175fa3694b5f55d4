#pragma once
// An X display of the tests' own: an Xvfb server started on the first free display and stopped with the test.
// Tests of what only a real window system does (message boxes, full screen) play on it, and are skipped, saying
// so, where there is no Xvfb.
#include <sys/types.h>
#include <filesystem>
#include <string>

namespace yeb::test {

// The program of that name in one of the folders of PATH; empty when there is none.
std::filesystem::path onPath(const std::string& name);

class VirtualDisplay {
  public:
    // Starts the server program given (Xvfb); name() is empty when it did not start.
    explicit VirtualDisplay(const std::filesystem::path& server);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The display's name for DISPLAY (":1").
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = 0;
    std::string name_;
};

}  // namespace yeb::test
