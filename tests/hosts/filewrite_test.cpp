// Files replaced whole: a signal that ends the program mid-write leaves the
// old file and no temporary file; a file the user may not write is refused
// as cp refuses it, even in a folder the user may write.
#include "hosts/headless/filewrite.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/scratch.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int gSignal = 0;
void SendSignal() {
    raise(gSignal);
}

TEST(ReplaceFile, AnEndingSignalMidWriteLeavesTheOldFileAndNoTemporaryOne) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const fs::path folder = zentest::MakeTempDir("zen-filewrite");
        ASSERT_FALSE(folder.empty());
        const fs::path out = folder / "chart.pdf";
        std::ofstream(out, std::ios::binary) << "the old chart";
        const pid_t pid = fork();
        if (pid == 0) {
            gSignal = signal;
            hosts::SetPartWrittenHook(SendSignal);
            std::string reason;
            hosts::ReplaceFile(out.string(), std::string(8 << 20, 'x'), &reason);
            _exit(0);  // not reached: the signal ends the program
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(Slurp(out), "the old chart") << signal;
        int files = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            files += 1;
            EXPECT_EQ(entry.path().filename(), "chart.pdf") << signal;
        }
        EXPECT_EQ(files, 1) << signal;
        fs::remove_all(folder);
    }
}

TEST(ReplaceFile, AFileTheUserMayNotWriteIsRefusedInAWritableFolder) {
    const fs::path folder = zentest::MakeTempDir("zen-filewrite");
    ASSERT_FALSE(folder.empty());
    const fs::path out = folder / "chart.pdf";
    std::ofstream(out, std::ios::binary) << "kept";
    fs::permissions(folder, fs::perms::all);
    fs::permissions(out, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        // Root may write any file; the user nobody may not write this one.
        if (geteuid() == 0 && setuid(65534) != 0) {
            _exit(2);
        }
        std::string reason;
        const bool ok = hosts::ReplaceFile(out.string(), "new", &reason);
        (void)!write(pipeEnds[1], reason.data(), reason.size());
        _exit(ok ? 1 : 0);
    }
    close(pipeEnds[1]);
    char reason[256] = {};
    (void)!read(pipeEnds[0], reason, sizeof reason - 1);
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) {
        GTEST_SKIP() << "no other user to act as here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the file was replaced";
    EXPECT_STREQ(reason, "Permission denied");
    EXPECT_EQ(Slurp(out), "kept");
    fs::remove_all(folder);
}

}  // namespace
