#pragma once
// One run of the stub: find the payload in its own file, write the installer, the resource container and the
// settings text into the temporary folder, start the installer. Returns the process exit code.
#include <filesystem>
#include <string>

namespace yeb::setup {

inline constexpr char ErrorCaption[] = "Error";
inline constexpr char CannotOpenOwnFileText[] = "Could not read information header.";
inline constexpr char NoPayloadText[] = "You cannot run SetupYeb directly.";
inline constexpr char CannotWriteText[] = "Could not read internal data.";

inline constexpr char InstallerName[] = "InstallYeb.exe";
inline constexpr char ContainerName[] = "data.yrc";
inline constexpr char SettingsName[] = "game.ini";

// What the stub asks of its surroundings; tests record it instead.
class SetupHost {
  public:
    virtual ~SetupHost() = default;
    // A box with the caption "Error" and the error icon.
    virtual void showError(const std::string& text) = 0;
    // Starts the installer as a program of its own; the stub neither waits for it nor looks at the result.
    virtual void startInstaller(const std::filesystem::path& installer) = 0;
};

// 0 after the installer was started, 1 after an error box.
int runSetup(const std::filesystem::path& ownFile, const std::filesystem::path& temporaryFolder, SetupHost& host);

// The folder named by TMPDIR when it is one, else /tmp, else the current folder.
std::filesystem::path temporaryFolder(const char* tmpdirVariable);

}  // namespace yeb::setup
