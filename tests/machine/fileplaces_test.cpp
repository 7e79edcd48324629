// Where the machine's files are: the current directory, an installed folder
// that is only read, and a user's own copy made from its seed on the first
// write.
#include "machine/fileplaces.h"

#include <gtest/gtest.h>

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

}  // namespace
