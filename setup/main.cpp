// SetupYeb: unpacks a game shipped as one file and starts its installer.
#include <SDL2/SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "setup/installer.h"
#include "setup/setup_run.h"

namespace {

class DesktopHost final : public yeb::setup::SetupHost {
  public:
    void showError(const std::string& text) override {
        // Without a display the box cannot show: the message goes to standard error instead.
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, yeb::setup::ErrorCaption, text.c_str(), nullptr) != 0)
            std::fprintf(stderr, "[%s] %s\n", yeb::setup::ErrorCaption, text.c_str());
    }
    void startInstaller(const std::filesystem::path& installer) override { yeb::setup::startInstaller(installer); }
};

}  // namespace

int main() {
    // Past a file-size limit an unpacked file's write fails and the setup says so, rather than being ended.
    std::signal(SIGXFSZ, SIG_IGN);
    DesktopHost host;
    const int code = yeb::setup::runSetup("/proc/self/exe", yeb::setup::temporaryFolder(std::getenv("TMPDIR")), host);
    SDL_Quit();
    return code;
}
