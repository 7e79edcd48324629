// CONFIG.DAT and the options in force: which bytes a load and a save touch,
// the form's copy, and every way the file can be missing, short or locked.
#include "config/options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/headless.h"
#include "common/readonly.h"
#include "common/scratch.h"
#include "config/config_state.h"
#include "hosts/headless/headless.h"
#include "machine/machine.h"

namespace config {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Copies kRecordSize bytes and not sizeof(PlotOptions), so that padding at the end of the struct,
// if there is any, could not enter a comparison.
Bytes RecordBytes(const PlotOptions& options) {
    const auto* p = reinterpret_cast<const uint8_t*>(&options);
    return Bytes(p, p + kRecordSize);
}

// The array bound on letters is not enforced, since the parameter is really a pointer. The string
// must hold at least kLayerCount characters; its terminating zero is not copied.
PlotOptions Record(int16_t field, int16_t south, const char letters[8]) {
    PlotOptions p{field, south, {}};
    std::memcpy(p.layers, letters, kLayerCount);
    return p;
}

// Four records that differ in every byte from each other and from the defaults.
Bytes FourRecords() {
    // The records lie end to end without separators, so mode m starts at byte 11 * (m - 1): 0, 11,
    // 22 and 33.
    Bytes file;
    const PlotOptions records[4] = {Record(91, -11, "YANYNYN"), Record(92, -12, "N1AYNNY"),
                                    Record(93, -13, "YNNNYYY"), Record(94, -14, "NA1YYNN")};
    for (const PlotOptions& r : records) {
        const Bytes b = RecordBytes(r);
        file.insert(file.end(), b.begin(), b.end());
    }
    return file;
}

// Each test runs in a scratch folder with the program state reset. The tests name CONFIG.DAT by
// its bare name, so they rely on that folder being the current one.
class OptionsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        zentest::StartHeadless(backend_);
        ResetProgramState();
        // A fatal failure here keeps the test body from running, so no test writes a CONFIG.DAT
        // outside the scratch folder.
        ASSERT_TRUE(scratch_.Enter("zen-options"));
    }
    void TearDown() override {
        // TearDown runs after failed and skipped tests too, which is why the lock is released here
        // and not in the test that took it. It is also called when no lock was taken.
        lock_.Unlock();
        scratch_.Leave();
        ResetProgramState();
    }

    void WriteConfig(const Bytes& bytes) {
        // Truncating matters when a test writes twice: a shorter file must not keep the tail of
        // the longer one.
        std::ofstream out(kConfigFileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // A missing file gives an empty vector, just as an empty file does, so tests that care about
    // the difference ask fs::exists as well.
    Bytes ReadConfig() {
        std::ifstream in(kConfigFileName, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // There is no bounds check: from + count must not exceed the size of b. Assert the size first
    // when the bytes come from a file.
    static Bytes Slice(const Bytes& b, size_t from, size_t count) {
        return Bytes(b.begin() + from, b.begin() + from + count);
    }
    // Views the built-in table as one run of bytes laid out like the file, so from is a file
    // offset. Defaults(11, 22) is the records of modes 2 and 3.
    Bytes Defaults(size_t from, size_t count) {
        const auto* d = reinterpret_cast<const uint8_t*>(kDefaultRecords);
        return Bytes(d + from, d + from + count);
    }

    bool LockConfig() {
        return lock_.Lock(scratch_.Path(), scratch_.Path() / kConfigFileName);
    }

    // Its event list shows each write as file name, offset and byte count; an empty list is how
    // the tests prove that nothing was written.
    hosts::HeadlessBackend backend_;
    zentest::ScratchFolder scratch_;
    zentest::ReadOnlyLock lock_;
};

TEST_F(OptionsTest, LoadOfModeThreeReadsBytes22To32AndFillsTheForm) {
    const Bytes file = FourRecords();
    WriteConfig(file);
    LoadPlotOptions(kMessierQuizMode);
    // Mode 3 is the third record: 2 * 11 = 22, and eleven bytes from there end at byte 32.
    EXPECT_EQ(RecordBytes(OptionsInForce()), Slice(file, 22, 11));
    const OptionsFormData& form = FormData();
    EXPECT_EQ(form.fieldOfView, 93);
    EXPECT_EQ(form.southLimit, -13);
    const char* expected[7] = {"Y", "N", "N", "N", "Y", "Y", "Y"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(form.letters[i], expected[i]) << i;
    }
    EXPECT_EQ(form.title, "Mess. Quiz Config.");
    EXPECT_TRUE(backend_.Events().empty()) << "a load writes nothing";
}

TEST_F(OptionsTest, SaveOfModeThreeWritesBytes22To32Only) {
    const Bytes file = FourRecords();
    WriteConfig(file);
    const PlotOptions edited = Record(45, 10, "NNAYYYN");
    // Nothing is loaded first and the form is not touched: the save takes its bytes from the
    // options in force.
    OptionsInForce() = edited;
    EXPECT_TRUE(SavePlotOptions(kMessierQuizMode));
    Bytes expected = file;
    const Bytes record = RecordBytes(edited);
    std::copy(record.begin(), record.end(), expected.begin() + 22);
    EXPECT_EQ(ReadConfig(), expected);
    EXPECT_EQ(backend_.Events(), std::vector<std::string>{"write CONFIG.DAT 22 11"});
}

TEST_F(OptionsTest, LettersAreKeptAsStoredAndEachModeHasItsTitle) {
    Bytes file;
    // The second record mixes upper and lower case, so a load that changed the case of a letter
    // would fail here.
    for (const PlotOptions& r : {Record(60, -30, "YANYYNN"), Record(50, 0, "yAnYyNn"),
                                 Record(15, 45, "YAAYYYY"), Record(180, -90, "NNNNNNN")}) {
        const Bytes b = RecordBytes(r);
        file.insert(file.end(), b.begin(), b.end());
    }
    WriteConfig(file);
    const struct {
        ConfigMode mode;
        const char* title;
        int16_t field, south;
        const char* letters;
    } cases[] = {{1, "Con. Quiz Config.", 60, -30, "YANYYNN"},
                 {2, "Star Quiz Config.", 50, 0, "yAnYyNn"},
                 {3, "Mess. Quiz Config.", 15, 45, "YAAYYYY"},
                 {4, "Con. Chart Config.", 180, -90, "NNNNNNN"}};
    for (const auto& c : cases) {
        LoadPlotOptions(c.mode);
        EXPECT_EQ(FormData().title, c.title);
        EXPECT_EQ(FormData().fieldOfView, c.field) << c.mode;
        EXPECT_EQ(FormData().southLimit, c.south) << c.mode;
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(FormData().letters[i], std::string(1, c.letters[i])) << c.mode << " " << i;
        }
    }
    // The one record in force is the mode loaded last.
    EXPECT_EQ(OptionsInForce().fieldOfView, 180);
    LoadPlotOptions(kConstellationQuizMode);
    // The letters are YANYYNN, where A occurs once, at index 1, so this ties constBounds to that
    // position.
    EXPECT_EQ(OptionsInForce().constBounds(), 'A');
    EXPECT_EQ(OptionsInForce().constLines(), 'N');
}

TEST_F(OptionsTest, AModeOutsideOneToFourTouchesNeitherFileNorTitle) {
    WriteConfig(FourRecords());
    // Puts a known record and title in place, so that a stray change by the modes below would
    // show.
    LoadPlotOptions(kStarQuizMode);
    const Bytes before = RecordBytes(OptionsInForce());
    // The values just below and just above the valid range, and a negative one.
    for (ConfigMode mode : {0, 5, -1}) {
        LoadPlotOptions(mode);
        EXPECT_TRUE(SavePlotOptions(mode)) << "no record to write, none lost: " << mode;
        EXPECT_EQ(RecordBytes(OptionsInForce()), before) << mode;
        EXPECT_EQ(FormData().title, "Star Quiz Config.") << mode;
    }
    EXPECT_EQ(ReadConfig(), FourRecords());
    EXPECT_TRUE(backend_.Events().empty());
}

TEST_F(OptionsTest, WithoutAFileTheFirstLoadTakesTheBuiltInRecord) {
    for (ConfigMode mode = 1; mode <= 4; ++mode) {
        // Clearing the options makes every pass a first load. Otherwise the second pass would keep
        // the record that the first one left in force.
        FloorState().options = {};
        LoadPlotOptions(mode);
        EXPECT_EQ(RecordBytes(OptionsInForce()), RecordBytes(DefaultOptions(mode))) << mode;
        // Guards against an all-zero record, which would still pass if the load and DefaultOptions
        // both returned it.
        EXPECT_GE(FormData().fieldOfView, 15) << mode;
        EXPECT_EQ(FormData().fieldOfView, DefaultOptions(mode).fieldOfView) << mode;
    }
    EXPECT_FALSE(SavePlotOptions(kChartMode));
    EXPECT_FALSE(fs::exists(kConfigFileName)) << "a save never creates the file";
    EXPECT_TRUE(backend_.Events().empty());
}

TEST_F(OptionsTest, WithoutAFileLaterLoadsKeepTheOptionsInForce) {
    WriteConfig(FourRecords());
    LoadPlotOptions(kConstellationQuizMode);
    fs::remove(kConfigFileName);
    OptionsInForce().fieldOfView = 77;  // an edit the form made
    // No file is left to read, so the edited record of mode 1 stays in force, yet the form is
    // filled again and takes the title of mode 2.
    LoadPlotOptions(kStarQuizMode);
    Bytes expected = Slice(FourRecords(), 0, 11);
    // Byte 0 is the low byte of the field of view. Both 91 and 77 fit in it, so byte 1 stays 0.
    expected[0] = 77;
    EXPECT_EQ(RecordBytes(OptionsInForce()), expected);
    EXPECT_EQ(FormData().fieldOfView, 77);
    EXPECT_EQ(FormData().letters[1], "A");
    EXPECT_EQ(FormData().title, "Star Quiz Config.");
    EXPECT_FALSE(SavePlotOptions(kStarQuizMode));
    EXPECT_FALSE(fs::exists(kConfigFileName));
}

TEST_F(OptionsTest, ElevenByteFile) {
    const Bytes first = Slice(FourRecords(), 0, 11);
    WriteConfig(first);
    LoadPlotOptions(kConstellationQuizMode);
    LoadPlotOptions(kStarQuizMode);  // wholly past the end: nothing changes
    EXPECT_EQ(RecordBytes(OptionsInForce()), first);
    EXPECT_EQ(FormData().title, "Star Quiz Config.");

    const PlotOptions edited = Record(33, -5, "NAAYNNY");
    OptionsInForce() = edited;
    // Record 2 starts at byte 11, exactly where the file ends, so the save appends it with no gap
    // to fill.
    EXPECT_TRUE(SavePlotOptions(kStarQuizMode));
    Bytes expected = first;
    const Bytes record = RecordBytes(edited);
    expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(ReadConfig(), expected);
    EXPECT_EQ(ReadConfig().size(), 22u);
}

TEST_F(OptionsTest, SavePastTheEndFillsTheGapWithBuiltInRecords) {
    const Bytes first = Slice(FourRecords(), 0, 11);
    WriteConfig(first);
    const PlotOptions edited = Record(120, 20, "YNNYNYY");
    OptionsInForce() = edited;
    SavePlotOptions(kChartMode);
    Bytes expected = first;
    // Mode 4 starts at byte 33 and the file ends at 11, which leaves 33 - 11 = 22 bytes, the whole
    // records of modes 2 and 3.
    const Bytes gap = Defaults(11, 22);
    expected.insert(expected.end(), gap.begin(), gap.end());
    const Bytes record = RecordBytes(edited);
    expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(ReadConfig(), expected);
    // The order counts: the gap is filled before the record is written behind it.
    EXPECT_EQ(backend_.Events(),
              (std::vector<std::string>{"write CONFIG.DAT 11 22", "write CONFIG.DAT 33 11"}));
    // The edited record is still in force, and a load that found no bytes would keep it. Getting
    // the built-in values therefore proves that they came from the file.
    for (ConfigMode mode : {kStarQuizMode, kMessierQuizMode}) {
        LoadPlotOptions(mode);
        EXPECT_EQ(RecordBytes(OptionsInForce()), RecordBytes(DefaultOptions(mode)));
    }
}

TEST_F(OptionsTest, PartRecordAtTheEnd) {
    // Five bytes: the field of view, the south limit and one letter.
    const Bytes part = {50, 0, 0xF6, 0xFF, 'N'};
    WriteConfig(part);
    LoadPlotOptions(kConstellationQuizMode);
    Bytes expected = RecordBytes(DefaultOptions(kConstellationQuizMode));
    std::copy(part.begin(), part.end(), expected.begin());
    EXPECT_EQ(RecordBytes(OptionsInForce()), expected) << "the rest from the built-in record";
    EXPECT_EQ(FormData().southLimit, -10);

    // Once something is in force, the missing bytes keep what they held.
    OptionsInForce() = Record(99, 9, "YYYYYYY");
    LoadPlotOptions(kConstellationQuizMode);
    // The five stored bytes replace 99, 9 and the first letter, giving 50, -10 and N; the other
    // six letters stay Y.
    Bytes kept = RecordBytes(Record(99, 9, "YYYYYYY"));
    std::copy(part.begin(), part.end(), kept.begin());
    EXPECT_EQ(RecordBytes(OptionsInForce()), kept);

    // A save of mode 2 completes record 1 with the built-in tail first.
    SavePlotOptions(kStarQuizMode);
    const Bytes file = ReadConfig();
    // Must be fatal, because the slices below read up to byte 22 unchecked.
    ASSERT_EQ(file.size(), 22u);
    EXPECT_EQ(Slice(file, 0, 5), part);
    // The filling comes from the built-in record of mode 1, not from the options in force, which
    // go whole into record 2.
    EXPECT_EQ(Slice(file, 5, 6), Defaults(5, 6));
    EXPECT_EQ(Slice(file, 11, 11), kept);
}

// A file that can be read but not written still gives each mode its own
// record; the save says that it wrote nothing.
TEST_F(OptionsTest, ReadOnlyFileIsReadButNotWritten) {
    WriteConfig(FourRecords());
    LoadPlotOptions(kStarQuizMode);
    Bytes other(44, 0);
    for (size_t i = 0; i < other.size(); ++i) {
        // The letters run on through all 44 bytes, so the records start with a, l, w and h and
        // cannot be mistaken for one another or for the record loaded before.
        other[i] = static_cast<uint8_t>('a' + i % 26);
    }
    WriteConfig(other);
    // The lock comes after both calls of WriteConfig, which need a writable file.
    if (!LockConfig()) {
        GTEST_SKIP() << "CONFIG.DAT cannot be made read-only for this process (running as root "
                        "without the right to act as another user)";
    }
    for (ConfigMode mode : {kMessierQuizMode, kConstellationQuizMode}) {
        LoadPlotOptions(mode);
        // The record of mode 2 is already in force, so a load that took the locked file for a
        // missing one would keep it and fail here.
        EXPECT_EQ(RecordBytes(OptionsInForce()), Slice(other, 11 * (mode - 1), 11)) << mode;
    }
    EXPECT_EQ(FormData().title, "Con. Quiz Config.");
    OptionsInForce().fieldOfView = 150;
    EXPECT_FALSE(SavePlotOptions(kConstellationQuizMode));
    EXPECT_EQ(ReadConfig(), other);
    EXPECT_TRUE(backend_.Events().empty());
    EXPECT_EQ(OptionsInForce().fieldOfView, 150) << "the edit stays in memory";
}

TEST_F(OptionsTest, ShippedFileHoldsTheBuiltInRecords) {
    // copy_file throws if the target exists, so this needs the fresh scratch folder.
    fs::copy_file(fs::path(ZEN_DATA_DIR) / kConfigFileName, kConfigFileName);
    for (ConfigMode mode = 1; mode <= 4; ++mode) {
        LoadPlotOptions(mode);
        EXPECT_EQ(RecordBytes(OptionsInForce()), RecordBytes(DefaultOptions(mode))) << mode;
    }
    // A mode without a record gets eleven zero bytes, not the record of a neighbouring mode.
    EXPECT_EQ(RecordBytes(DefaultOptions(0)), Bytes(11, 0));
    // Each quiz hides what would give its answer away; the charts show everything.
    EXPECT_EQ(DefaultOptions(kConstellationQuizMode).constLabels(), 'N');
    EXPECT_EQ(DefaultOptions(kStarQuizMode).starLabels(), 'N');
    EXPECT_EQ(DefaultOptions(kMessierQuizMode).messierLabels(), 'N');
    // The Messier quiz still plots the objects; only their labels are off.
    EXPECT_EQ(DefaultOptions(kMessierQuizMode).messierObjects(), 'Y');
    EXPECT_EQ(RecordBytes(DefaultOptions(kChartMode)), RecordBytes(Record(60, -90, "YAAYYYY")));
}

}  // namespace
}  // namespace config
