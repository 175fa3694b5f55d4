/*
 * Carries out one setup run, from locating the payload to handing the installer to the host. Each
 * check returns 1 after a single error box, so a later step can rely on the earlier ones. The file
 * is read twice: first to check where the entries lie, then to copy them out.
 */
#include "setup/setup_run.h"

#include <system_error>

#include "setup/output_file.h"
#include "setup/own_file.h"
#include "setup/payload.h"

namespace yeb::setup {

namespace {

// The order must match that of the payload's entries, as both are walked with the same index;
// index 0 is the installer, the one file written as executable.
constexpr const char* EntryNames[PayloadEntryCount] = {InstallerName, ContainerName, SettingsName};

bool isFolder(const std::filesystem::path& path) {
    // With an error code the query gives false for a path it cannot examine, where the other
    // overload would throw.
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

}  // namespace

int runSetup(const std::filesystem::path& ownFile, const std::filesystem::path& temporaryFolder, SetupHost& host) {
    OwnFile file(ownFile);
    if (!file.isOpen()) {
        host.showError(CannotOpenOwnFileText);
        return 1;
    }
    const SetupPayload payload = findPayload(file);
    if (payload.status == PayloadStatus::NoMark) {
        host.showError(NoPayloadText);
        return 1;
    }
    // A payload shorter than its lengths say is refused before anything is written.
    if (payload.status != PayloadStatus::Found) {
        host.showError(CannotWriteText);
        return 1;
    }
    for (std::size_t i = 0; i < PayloadEntryCount; ++i) {
        // Files of the entries before a failing one stay where they were written.
        if (!writeEntry(file, payload.entries[i], temporaryFolder / EntryNames[i], i == 0)) {
            host.showError(CannotWriteText);
            return 1;
        }
    }
    file.close();
    host.startInstaller(temporaryFolder / InstallerName);
    return 0;
}

std::filesystem::path temporaryFolder(const char* tmpdirVariable) {
    // The null test has to come first, since the later ones read the string.
    if (tmpdirVariable != nullptr && *tmpdirVariable != '\0' && isFolder(tmpdirVariable)) return tmpdirVariable;
    if (isFolder("/tmp")) return "/tmp";
    return ".";
}

}  // namespace yeb::setup
