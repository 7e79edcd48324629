// The file-error report: its messages, the cut to 80 characters, where the
// lines go, the wait for a key and the exit code.
#include "runtime/fileerror.h"

#include "common/keys.h"
#include "common/runtime_fixture.h"
#include "machine/fileplaces.h"

namespace {

using FileErrorTest = RuntimeTest;

TEST_F(FileErrorTest, MessagesNameTheFile) {
    runtime::SetCurrentFileName("TITLE.DAT");
    EXPECT_EQ(runtime::FileErrorMessage(runtime::kFileOpen), "Can't open file - TITLE.DAT");
    EXPECT_EQ(runtime::FileErrorMessage(runtime::kFileClose),
              "Error closing file - TITLE.DAT - disk may be full");
    EXPECT_EQ(runtime::FileErrorMessage(runtime::kFileRead), "Error reading file - TITLE.DAT");
    // Codes other than open, close and read, here 0 and 9, fall back to the general wording.
    EXPECT_EQ(runtime::FileErrorMessage(0), "Error doing file I/O - TITLE.DAT");
    EXPECT_EQ(runtime::FileErrorMessage(9), "Error doing file I/O - TITLE.DAT");
}

// Read from the installed data folder, a file is named with that folder: the
// report says where the file was looked for. Its own place (the user's
// CONFIG.DAT) is named as it is.
TEST_F(FileErrorTest, AFileOfTheInstalledFolderIsNamedWithTheFolder) {
    machine::SetReadOnlyFolder("/usr/share/zenthora");
    // A place given to a single file goes before the read-only folder, which still serves
    // TITLE.DAT.
    machine::PlaceFile("CONFIG.DAT", "/home/u/.config/zenthora/CONFIG.DAT", "");
    runtime::SetCurrentFileName("TITLE.DAT");
    EXPECT_EQ(runtime::FileErrorMessage(runtime::kFileOpen),
              "Can't open file - /usr/share/zenthora/TITLE.DAT");
    runtime::SetCurrentFileName("CONFIG.DAT");
    EXPECT_EQ(runtime::FileErrorMessage(runtime::kFileRead),
              "Error reading file - /home/u/.config/zenthora/CONFIG.DAT");
    // The places outlast the test; left set, they would put folders into the names other tests
    // expect bare.
    machine::ResetFilePlaces();
}

TEST_F(FileErrorTest, CheckFileErrorReturnsOnSuccessAndTakesTheResult) {
    runtime::SetCurrentFileName("TITLE.DAT");
    runtime::SetFileResult(0);
    runtime::CheckFileError(runtime::kFileRead);  // returns
    runtime::SetFileResult(100);
    // The key is queued ahead, because the report waits for one and nothing could press it during
    // the call.
    zentest::PressKey(tk::kKeySpace);
    testing::internal::CaptureStderr();
    // RunToEnd hands back the program's end as a value, so the test can go on after a stop and
    // read the exit code.
    const machine::ProgramEnd end = RunToEnd([] { runtime::CheckFileError(runtime::kFileRead); });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(end.code, 1);
    runtime::SetFileResult(0);
    runtime::CheckFileError(runtime::kFileRead);  // the failed result was taken: returns again
}

TEST_F(FileErrorTest, TheReportShowsOnTheScreenAndStandardErrorUntilAKey) {
    runtime::SetCurrentFileName("TITLE.DAT");
    runtime::SetFileResult(2);
    // Starting in graphics gives the later check of the video mode its meaning: the report itself
    // has to return to text.
    ASSERT_TRUE(machine::SetVideoMode(machine::kModeGraphics));  // as after the title's mode set
    zentest::PressKey(tk::kKeyEnter);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const machine::ProgramEnd end = RunToEnd([] { runtime::CheckFileError(runtime::kFileRead); });
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(end.code, 1) << "a file error is not reported as success";
    EXPECT_FALSE(end.unplugged) << "the key ended the wait";
    EXPECT_EQ(err, "ERROR\nError reading file - TITLE.DAT\n");
    EXPECT_EQ(out, "") << "the report is not on the redirectable output";
    EXPECT_EQ(machine::VideoMode(), machine::kModeText);
    EXPECT_EQ(TextRow(0), "ERROR");
    EXPECT_EQ(TextRow(1), "Error reading file - TITLE.DAT");
    // The report took the queued Enter, so no key is left over for a later wait.
    EXPECT_FALSE(machine::KeyPressed());

    // Without a key the report stays up: the run ends only as unplugged.
    runtime::SetFileResult(2);
    // The Enter is used up by now, so this second report finds no key at all.
    testing::internal::CaptureStderr();
    const machine::ProgramEnd waiting =
        RunToEnd([] { runtime::CheckFileError(runtime::kFileOpen); });
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(waiting.unplugged);
}

TEST_F(FileErrorTest, LongMessagesAreCutToEightyCharacters) {
    const std::string name(100, 'N');
    runtime::SetCurrentFileName(name);
    // The name is cut when it is stored, apart from the cut of the whole message below.
    EXPECT_EQ(runtime::CurrentFileName(), std::string(80, 'N'));
    const std::string message = "Can't open file - " + std::string(80, 'N');
    zentest::PressKey(tk::kKeyEnter);
    testing::internal::CaptureStderr();
    const machine::ProgramEnd end = RunToEnd([&] { runtime::StopWithMessage(message); });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(end.code, 1);
    // The opening words take 18 characters, so the message is 98 long and the cut keeps 62 of its
    // 80 N's.
    const std::string cut = message.substr(0, 80);
    EXPECT_EQ(err, "ERROR\n" + cut + "\n");
    EXPECT_EQ(TextRow(0), "ERROR");
    EXPECT_EQ(TextRow(1), cut) << "80 characters fill the row";
    // An empty next row shows that the cut text neither wrapped nor spilled over.
    EXPECT_EQ(TextRow(2), "");
}

TEST_F(FileErrorTest, CatalogueStopNamesItsFile) {
    zentest::PressKey(tk::kKeyEnter);
    testing::internal::CaptureStderr();
    // The stop takes the file's name as an argument and needs neither a current file name nor a
    // failed result set beforehand.
    const machine::ProgramEnd end =
        RunToEnd([] { runtime::StopOnFileError(runtime::kFileOpen, "STARS.DAT"); });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(err, "ERROR\nCan't open file - STARS.DAT\n");
}

}  // namespace
