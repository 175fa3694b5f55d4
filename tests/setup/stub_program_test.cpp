// The built stub program run as a user runs it, and the start of an installer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "setup/installer.h"
#include "support/program_run.h"
#include "support/setup_payload_writer.h"
#include "support/temp_folder.h"

// POSIX leaves this declaration to the program. runProgram walks the array, which ends with a null
// pointer, to build the child's environment.
extern char** environ;

namespace yeb::setup {
namespace {

using test::Bytes;
namespace fs = std::filesystem;

// An installer that records where it ran from and how many arguments it got.
Bytes recordingInstaller() {
    // "$#" is the argument count and "$0" the path the script was started by, so the record lands
    // beside the installer wherever it was unpacked. echo ends the line with the newline that
    // awaitInstallerRecord looks for.
    const std::string script = "#!/bin/sh\necho \"$# $0\" > \"$(dirname \"$0\")/installer-ran\"\n";
    return Bytes(script.begin(), script.end());
}

// A file that cannot be opened reads as an empty string, which lets awaitInstallerRecord poll
// before the record exists.
std::string readText(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The installer runs on after the stub has exited: wait until it has left its whole record (a line).
std::string awaitInstallerRecord(const fs::path& record) {
    std::string text;
    // The shell creates the record before echo fills it, so the file being there is not enough;
    // the newline comes last and marks it complete.
    test::awaitTrue([&] {
        text = readText(record);
        return text.find('\n') != std::string::npos;
    });
    return text;
}

struct Outcome {
    // Stays -1 when the program did not start or was ended by a signal, so it never matches a real
    // exit status.
    int exitCode = -1;
    std::string errorOutput;
};

// Runs `program` with no display, TMPDIR set to `temporary`, standard error caught in a file.
Outcome runProgram(const fs::path& program, const fs::path& temporary, const fs::path& errorFile) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        // The "=" in each prefix keeps the match to the whole variable name. The inherited TMPDIR
        // goes too, so that the one added below is the only one.
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("TMPDIR=", 0) != 0)
            environment.push_back(entry);
    }
    environment.push_back("TMPDIR=" + temporary.string());
    std::vector<char*> envp;
    // The pointers lead into the strings of environment, so this must come after the last
    // push_back: a reallocation would move the strings.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens this file before the program runs, so it exists even when nothing is written
    // to it.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t id = -1;
    const int started = posix_spawn(&id, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    int status = 0;
    // id is set only when posix_spawn returned 0, hence the order of the checks.
    if (started == 0 && waitpid(id, &status, 0) == id && WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    outcome.errorOutput = readText(errorFile);
    return outcome;
}

TEST(StubProgramTest, UnpacksItsPayloadAndStartsTheInstaller) {
    test::TempFolder folder;
    const fs::path unpacked = folder / "tmp";
    fs::create_directory(unpacked);
    const Bytes container = test::patternBytes(6000, 11);
    const std::string ini = "[game]\r\ntitle=Test";
    const fs::path stub = folder / "game-setup";
    test::writeFileBytes(
        stub, test::stubFile(test::readFileBytes(YEB_SETUP_PROGRAM),
                             test::setupPayload({test::setupEntry(recordingInstaller()), test::setupEntry(container),
                                                 test::setupEntry(Bytes(ini.begin(), ini.end()))})));
    fs::permissions(stub, fs::perms::owner_all);

    const Outcome outcome = runProgram(stub, unpacked, folder / "stderr");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.errorOutput, "");
    // The record shows no arguments and the unpacked path, so the first payload entry was the
    // program started. The stub's own exit code says nothing about that.
    EXPECT_EQ(awaitInstallerRecord(unpacked / "installer-ran"), "0 " + (unpacked / "InstallYeb.exe").string() + "\n");
    EXPECT_EQ(test::readFileBytes(unpacked / "data.yrc"), container);
    EXPECT_EQ(readText(unpacked / "game.ini"), ini);
}

TEST(StubProgramTest, TheBareProgramSaysItCannotRunDirectly) {
    test::TempFolder folder;
    const Outcome outcome = runProgram(YEB_SETUP_PROGRAM, folder.path(), folder / "stderr");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.errorOutput, "[Error] You cannot run SetupYeb directly.\n");
    // The folder is also TMPDIR, and the one entry is the "stderr" file, so nothing was unpacked.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(InstallerStartTest, RunsTheProgramWithoutArgumentsOrShell) {
    test::TempFolder folder;
    // A name that a shell would split and expand.
    const fs::path installer = folder / "Install Yeb;$(x).exe";
    test::writeFileBytes(installer, recordingInstaller());
    fs::permissions(installer, fs::perms::owner_all);
    const pid_t id = startInstaller(installer);
    ASSERT_GT(id, 0);
    int status = 0;
    // Here the installer is a direct child, so waiting for its exit replaces polling.
    ASSERT_EQ(waitpid(id, &status, 0), id);
    EXPECT_EQ(readText(folder / "installer-ran"), "0 " + installer.string() + "\n");

    EXPECT_EQ(startInstaller(folder / "missing"), -1);
}

}  // namespace
}  // namespace yeb::setup
