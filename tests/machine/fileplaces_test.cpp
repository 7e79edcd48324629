// Where the machine's files are: the current directory, an installed folder
// that is only read, and a user's own copy made from its seed on the first
// write.
#include "machine/fileplaces.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/scratch.h"
#include "machine_fixture.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path());
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The whole of name as the program reads it; "-" when it cannot be opened.
std::string ReadByName(const char* name) {
    machine::DosFile* f = machine::OpenFile(name, machine::FileMode::Read);
    if (!f) {
        return "-";
    }
    char buffer[64];
    const long got = machine::ReadFile(f, buffer, sizeof buffer);
    machine::CloseFile(f);
    return std::string(buffer, static_cast<size_t>(got));
}

// Overwrites the start of name in place; false when it cannot be opened.
bool WriteByName(const char* name, const std::string& text) {
    machine::DosFile* f = machine::OpenFile(name, machine::FileMode::ReadWrite);
    if (!f) {
        return false;
    }
    const long put = machine::WriteFile(f, text.data(), static_cast<long>(text.size()));
    return machine::CloseFile(f) && put == static_cast<long>(text.size());
}

class FilePlacesTest : public MachineTest {
   protected:
    void SetUp() override {
        MachineTest::SetUp();
        ASSERT_TRUE(scratch.Enter("zen-fileplaces"));
        installed = scratch.Path() / "share";
        user = scratch.Path() / "home" / "config" / "zenthora";
        Write(installed / "STARS.DAT", "installed stars");
        Write(installed / "CONFIG.DAT", "installed config");
    }
    void PlaceAsInstalled() {
        machine::SetReadOnlyFolder(installed.string());
        machine::PlaceFile("CONFIG.DAT", (user / "CONFIG.DAT").string(),
                           (installed / "CONFIG.DAT").string());
    }

    zentest::ScratchFolder scratch;
    fs::path installed;
    fs::path user;
};

TEST_F(FilePlacesTest, ByDefaultNamesAreFilesOfTheCurrentDirectory) {
    Write("STARS.DAT", "here");
    EXPECT_EQ(ReadByName("STARS.DAT"), "here");
    EXPECT_TRUE(WriteByName("STARS.DAT", "HE"));
    EXPECT_EQ(Read("STARS.DAT"), "HEre");
}

TEST_F(FilePlacesTest, TheReadOnlyFolderIsReadAndNeverWritten) {
    PlaceAsInstalled();
    Write("STARS.DAT", "current directory");
    EXPECT_EQ(ReadByName("STARS.DAT"), "installed stars");
    EXPECT_FALSE(WriteByName("STARS.DAT", "x"));
    EXPECT_EQ(machine::CreateFile("STARS.DAT"), nullptr);
    EXPECT_EQ(machine::CreateFile("NEW.DAT"), nullptr);
    EXPECT_EQ(Read(installed / "STARS.DAT"), "installed stars");
    EXPECT_FALSE(fs::exists(installed / "NEW.DAT"));
    EXPECT_EQ(ReadByName("MISSING.DAT"), "-");
}

TEST_F(FilePlacesTest, TheUsersCopyIsMadeFromTheSeedOnTheFirstWrite) {
    PlaceAsInstalled();
    EXPECT_EQ(ReadByName("CONFIG.DAT"), "installed config");
    EXPECT_FALSE(fs::exists(user)) << "reading makes nothing";
    fs::permissions(installed / "CONFIG.DAT", fs::perms::owner_read | fs::perms::group_read);

    ASSERT_TRUE(WriteByName("CONFIG.DAT", "USER"));
    EXPECT_EQ(Read(user / "CONFIG.DAT"), "USERalled config");
    EXPECT_EQ(Read(installed / "CONFIG.DAT"), "installed config");
    EXPECT_EQ(ReadByName("CONFIG.DAT"), "USERalled config");
    EXPECT_EQ(backend.Events(), std::vector<std::string>{"write CONFIG.DAT 0 4"})
        << "the program's own name in the record";

    // The copy is the user's from now on, even when the seed changes (an
    // upgrade of the installed tree).
    fs::permissions(installed / "CONFIG.DAT", fs::perms::owner_write, fs::perm_options::add);
    Write(installed / "CONFIG.DAT", "new installed config");
    EXPECT_TRUE(WriteByName("CONFIG.DAT", "again"));
    EXPECT_EQ(Read(user / "CONFIG.DAT"), "againlled config");
}

TEST_F(FilePlacesTest, WithoutASeedNothingIsMade) {
    fs::remove(installed / "CONFIG.DAT");
    PlaceAsInstalled();
    EXPECT_EQ(ReadByName("CONFIG.DAT"), "-");
    EXPECT_FALSE(WriteByName("CONFIG.DAT", "x"));
    EXPECT_FALSE(fs::exists(user));
}

TEST_F(FilePlacesTest, PowerOnPutsEveryNameBackInTheCurrentDirectory) {
    PlaceAsInstalled();
    Write("CONFIG.DAT", "here");
    machine::ResetMachine();
    EXPECT_EQ(ReadByName("CONFIG.DAT"), "here");
    EXPECT_EQ(ReadByName("STARS.DAT"), "-");
}

// Under a data file's name, only a plain file opens, and at once: a FIFO, a
// device or a folder is refused without waiting, for reading and for writing.
// A file opened for writing must be where its name is: not through a link.
TEST_F(FilePlacesTest, OnlyPlainFilesOpenAndNothingWaits) {
    Write("plain.dat", "plain");
    ASSERT_EQ(mkfifo("FIFO.DAT", 0600), 0);
    fs::create_directory("FOLDER.DAT");
    fs::create_symlink("/dev/zero", "DEVICE.DAT");
    fs::create_symlink("plain.dat", "LINK.DAT");
    Write("other.dat", "other");
    fs::create_hard_link("other.dat", "SECOND.DAT");
    struct Case {
        const char* name;
        machine::FileProblem reading, writing;
    };
    using P = machine::FileProblem;
    const Case cases[] = {
        {"FIFO.DAT", P::NotAFile, P::NotAFile}, {"FOLDER.DAT", P::NotAFile, P::NotAFile},
        {"DEVICE.DAT", P::NotAFile, P::Linked}, {"LINK.DAT", P::None, P::Linked},
        {"SECOND.DAT", P::None, P::Linked},     {"MISSING.DAT", P::Missing, P::Missing},
        {"plain.dat", P::None, P::None},
    };
    for (const Case& c : cases) {
        for (const bool writing : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (writing ? " for writing" : " for reading"));
            machine::FileProblem problem = P::Failed;
            machine::DosFile* f = machine::OpenFile(
                c.name, writing ? machine::FileMode::ReadWrite : machine::FileMode::Read, &problem);
            const P expected = writing ? c.writing : c.reading;
            EXPECT_EQ(f != nullptr, expected == P::None);
            if (f) {
                machine::CloseFile(f);
            } else {
                EXPECT_EQ(problem, expected);
            }
        }
    }
    EXPECT_EQ(Read("plain.dat"), "plain");
    EXPECT_EQ(ReadByName("LINK.DAT"), "plain") << "a link is read as ever";
}

// The user's first CONFIG.DAT is made whole in one step: two runs making their
// first saves at the same moment both keep their record (the later never
// copies the seed over the earlier's write), and a copy that cannot be
// finished leaves no file that would hide the seed from then on.
TEST_F(FilePlacesTest, TwoFirstSavesAtOnceBothKeepTheirRecord) {
    const std::string seed = "0000000000111111111122222222223333333333";
    Write(installed / "CONFIG.DAT", seed);
    constexpr int kTries = 500;
    int lost = 0;
    for (int t = 0; t < kTries; ++t) {
        fs::remove_all(user);
        PlaceAsInstalled();
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        const bool first = child == 0;
        char byte = 0;
        if (first) {
            close(go[1]);
            const bool got = read(go[0], &byte, 1) == 1;  // both start together
            _exit(got && WriteByName("CONFIG.DAT", "AAAAAAAAAA") ? 0 : 1);
        }
        close(go[0]);
        ASSERT_EQ(write(go[1], "g", 1), 1);
        close(go[1]);
        // The second writes the third record, at byte 20.
        const bool written = [] {
            machine::DosFile* f = machine::OpenFile("CONFIG.DAT", machine::FileMode::ReadWrite);
            const bool ok =
                f && machine::SeekFile(f, 20) && machine::WriteFile(f, "CCCCCCCCCC", 10) == 10;
            return machine::CloseFile(f) && ok;
        }();
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(written);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "try " << t;
        const std::string now = Read(user / "CONFIG.DAT");
        if (now != "AAAAAAAAAA1111111111CCCCCCCCCC3333333333") {
            ++lost;
            ADD_FAILURE() << "try " << t << ": " << now;
        }
        if (lost > 3) {
            break;
        }
    }
    EXPECT_EQ(lost, 0);
    for (const auto& entry : fs::directory_iterator(user)) {
        EXPECT_EQ(entry.path().filename(), "CONFIG.DAT") << "no temporary file is left";
    }
}

TEST_F(FilePlacesTest, AFirstSaveThatCannotCopyTheSeedLeavesNoFile) {
    fs::remove(installed / "CONFIG.DAT");
    ASSERT_EQ(mkfifo((installed / "CONFIG.DAT").c_str(), 0600), 0);  // a seed that never ends
    PlaceAsInstalled();
    machine::FileProblem problem = machine::FileProblem::None;
    EXPECT_EQ(machine::OpenFile("CONFIG.DAT", machine::FileMode::ReadWrite, &problem), nullptr);
    EXPECT_EQ(problem, machine::FileProblem::NotAFile);
    EXPECT_FALSE(fs::exists(user / "CONFIG.DAT"));
    if (fs::exists(user)) {
        EXPECT_TRUE(fs::is_empty(user)) << "nothing half made";
    }
}

}  // namespace
