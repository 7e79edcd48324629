// The reference lists over a chart: what each page shows, how the lists page
// and close, and that closing puts the chart back exactly.
#include "entry/picklist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/text_recorder.h"
#include "entry/entry_fixture.h"

namespace entrytest {
namespace {

// "L01\r\n" ... numbered lines.
std::string NumberedLines(int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) {
        out += (i < 10 ? "L0" : "L") + std::to_string(i) + "\r\n";
    }
    return out;
}

std::string Range(int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i) {
        if (!out.empty()) {
            out += ' ';
        }
        out += i < 10 ? "L0" : "L";
        out += std::to_string(i);
    }
    return out;
}

class PickListTest : public EntryTest {
   protected:
    void SetUp() override {
        EntryTest::SetUp();
        recorder_.Start();
        DrawPattern();
        chart_ = Screen();
        gfx::ClearDevice();  // only to empty the record of texts
        std::copy(chart_.begin(), chart_.end(), machine::Pixels());
    }
    const std::vector<gfx::TextRecord>& Drawn() const {
        return recorder_.texts;
    }

    // Feeds the keys one at a time, each when the list waits, and keeps the
    // texts written on the page the list was showing at that wait.
    void FeedKeys(std::vector<int> keys) {
        keys_ = keys;
        backend.SetStarved([this] {
            pages_.push_back(TextsSince(seen_));
            seen_ = Drawn().size();
            interiors_.push_back(Screen());
            if (fed_ < keys_.size()) {
                zentest::PressKey(keys_[fed_++]);
            }
        });
    }

    std::string TextsSince(size_t from) const {
        std::string out;
        const auto& log = Drawn();
        for (size_t i = from; i < log.size(); ++i) {
            out += (out.empty() ? "" : " ") + log[i].text;
        }
        return out;
    }

    // The texts written after the last wait (before the window closed).
    std::string LastTexts() const {
        return TextsSince(seen_);
    }

    zentest::TextRecorder recorder_;  // the pages as they are drawn
    Picture chart_;
    std::vector<int> keys_;
    size_t fed_ = 0;
    size_t seen_ = 0;
    std::vector<std::string> pages_;
    std::vector<Picture> interiors_;
};

TEST_F(PickListTest, ConstellationListRunsOnFromItsLastLineToItsFirst) {
    WriteFile("CONSTLST.DAT", NumberedLines(50));
    FeedKeys({' ', tk::kKeyEscape});
    entry::ShowConstellationList();
    ASSERT_EQ(pages_.size(), 2u);
    EXPECT_EQ(pages_[0], Range(1, 44));
    EXPECT_EQ(pages_[1], Range(45, 50) + " " + Range(1, 38));
    EXPECT_EQ(LastTexts(), "L39");  // the next page's first line, then the window closes
    EXPECT_EQ(runtime::LastKey(), 27);
    EXPECT_EQ(FirstDifference(chart_), "");
}

TEST_F(PickListTest, RowsSitTenPixelsApartInTheWindow) {
    WriteFile("CONSTLST.DAT", NumberedLines(50));
    FeedKeys({tk::kKeyEscape});
    entry::ShowConstellationList();
    const auto& log = Drawn();
    ASSERT_GE(log.size(), 44u);
    for (int row = 1; row <= 44; ++row) {
        EXPECT_EQ(log[row - 1].x, 415);
        EXPECT_EQ(log[row - 1].y, 10 * row);
        EXPECT_EQ(log[row - 1].colour, 9);
    }
    const Picture& page = interiors_[0];
    EXPECT_EQ(page[0 * 640 + 410], 14);  // frame corners
    EXPECT_EQ(page[450 * 640 + 630], 14);
    EXPECT_EQ(page[449 * 640 + 629], 0);                        // cleared interior
    EXPECT_EQ(page[451 * 640 + 630], chart_[451 * 640 + 630]);  // below the window
    EXPECT_EQ(page[200 * 640 + 631], chart_[200 * 640 + 631]);  // right of it
    EXPECT_EQ(FirstDifference(chart_), "");
}

TEST_F(PickListTest, AShortConstellationFileFillsThePageByStartingOver) {
    WriteFile("CONSTLST.DAT", NumberedLines(10));
    FeedKeys({tk::kKeyEscape});
    entry::ShowConstellationList();
    EXPECT_EQ(pages_[0], Range(1, 10) + " " + Range(1, 10) + " " + Range(1, 10) + " " +
                             Range(1, 10) + " " + Range(1, 4));
    EXPECT_EQ(FirstDifference(chart_), "");
}

TEST_F(PickListTest, StarListStartsEachPassOnANewPage) {
    WriteFile("STARLST.DAT", NumberedLines(50));
    FeedKeys({' ', 'x', tk::kKeyEscape});
    entry::ShowStarList();
    ASSERT_EQ(pages_.size(), 3u);
    EXPECT_EQ(pages_[0], Range(1, 44));
    EXPECT_EQ(pages_[1], Range(45, 50));
    EXPECT_EQ(pages_[2], Range(1, 44));
    // Page two was cleared below its six rows; the second pass looks as the first.
    for (int y = 66; y < 450; ++y) {
        for (int x = 411; x < 638; ++x) {
            ASSERT_EQ(interiors_[1][y * 640 + x], 0) << x << ", " << y;
        }
    }
    EXPECT_TRUE(interiors_[2] == interiors_[0]);
    EXPECT_EQ(runtime::LastKey(), 27);
    EXPECT_EQ(FirstDifference(chart_), "");
}

TEST_F(PickListTest, TypeListClosesOnAnyKey) {
    WriteFile("MTYPELST.DAT", "GC Globular\r\nOC Open\r\nPN Planetary");  // no end on the last
    FeedKeys({'q'});
    entry::ShowTypeList();
    ASSERT_EQ(pages_.size(), 1u);
    EXPECT_EQ(pages_[0], "GC Globular OC Open PN Planetary");
    EXPECT_EQ(interiors_[0][70 * 640 + 600], 14);
    EXPECT_EQ(runtime::LastKey(), 'q');
    EXPECT_EQ(FirstDifference(chart_), "");
}

TEST_F(PickListTest, LineEndsAndTheEndOfTextMark) {
    // A bare carriage return ends a line, a line feed after one is skipped, and
    // Ctrl+Z ends the file even before its physical end.
    WriteFile("MTYPELST.DAT",
              "A\rB\r\n\r\nC\x1A"
              "D\r\n");
    FeedKeys({'q'});
    entry::ShowTypeList();
    ASSERT_EQ(Drawn().size(), 4u);
    EXPECT_EQ(Drawn()[0].text, "A");
    EXPECT_EQ(Drawn()[1].text, "B");
    EXPECT_EQ(Drawn()[2].text, "");
    EXPECT_EQ(Drawn()[3].text, "C");
}

// Long lines and long files stay inside the window, so nothing is left behind.
TEST_F(PickListTest, TextIsCutToTheWindowInterior) {
    const std::string sixty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567";
    WriteFile("CONSTLST.DAT", sixty + "\r\n");
    WriteFile("STARLST.DAT", sixty + "\r\n");
    std::string types;
    for (int i = 1; i <= 9; ++i) {
        types += sixty + "\r\n";
    }
    WriteFile("MTYPELST.DAT", types);
    FeedKeys({tk::kKeyEscape, tk::kKeyEscape, ' '});

    entry::ShowConstellationList();
    EXPECT_EQ(Drawn()[0].text, sixty.substr(0, 26));
    EXPECT_EQ(FirstDifference(chart_), "");

    gfx::ClearDevice();
    std::copy(chart_.begin(), chart_.end(), machine::Pixels());
    entry::ShowStarList();
    EXPECT_EQ(Drawn()[0].text, sixty.substr(0, 27));
    EXPECT_EQ(FirstDifference(chart_), "");

    gfx::ClearDevice();
    std::copy(chart_.begin(), chart_.end(), machine::Pixels());
    entry::ShowTypeList();
    ASSERT_EQ(Drawn().size(), 6u);  // rows 7 on would cross the bottom of the frame
    EXPECT_EQ(Drawn()[5].text, sixty.substr(0, 23));
    EXPECT_EQ(Drawn()[5].y, 60);
    EXPECT_EQ(FirstDifference(chart_), "");
}

TEST_F(PickListTest, AMissingFileShowsEmptyWindowsThatStillClose) {
    FeedKeys({' ', ' ', tk::kKeyEscape});
    entry::ShowConstellationList();
    EXPECT_EQ(pages_.size(), 3u);  // each key turns an empty page until Escape
    for (const Picture& page : interiors_) {
        for (int y = 1; y < 450; ++y) {
            for (int x = 411; x < 630; ++x) {
                ASSERT_EQ(page[y * 640 + x], 0) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(runtime::LastKey(), 27);
    EXPECT_EQ(FirstDifference(chart_), "");

    pages_.clear();
    fed_ = 0;
    FeedKeys({' ', tk::kKeyEscape});
    entry::ShowStarList();
    EXPECT_EQ(pages_.size(), 2u);
    EXPECT_EQ(runtime::LastKey(), 27);
    EXPECT_EQ(FirstDifference(chart_), "");

    pages_.clear();
    fed_ = 0;
    FeedKeys({'k'});
    entry::ShowTypeList();
    EXPECT_EQ(pages_.size(), 1u);
    EXPECT_EQ(runtime::LastKey(), 'k');
    EXPECT_EQ(FirstDifference(chart_), "");

    // Nothing was left open: a list file written now is read normally.
    WriteFile("MTYPELST.DAT", "GC\r\n");
    pages_.clear();
    fed_ = 0;
    seen_ = Drawn().size();
    FeedKeys({'k'});
    entry::ShowTypeList();
    EXPECT_EQ(pages_[0], "GC");
}

// The lists shipped with the program show whole: no line needs cutting and the
// first page holds the file's first lines in order.
TEST_F(PickListTest, TheShippedListsFitTheirWindows) {
    struct {
        const char* name;
        void (*show)();
        size_t fits;
    } lists[] = {{"CONSTLST.DAT", entry::ShowConstellationList, 26},
                 {"STARLST.DAT", entry::ShowStarList, 27},
                 {"MTYPELST.DAT", entry::ShowTypeList, 23}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        std::FILE* f = std::fopen((std::string(ZEN_DATA_DIR) + "/" + list.name).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::string bytes;
        for (int c; (c = std::fgetc(f)) != EOF;) {
            bytes += static_cast<char>(c);
        }
        std::fclose(f);
        WriteFile(list.name, bytes);
        std::vector<std::string> lines;
        for (size_t at = 0; at < bytes.size();) {
            const size_t end = bytes.find('\r', at);
            lines.push_back(bytes.substr(at, end - at));
            at = end == std::string::npos ? bytes.size() : end + 2;
        }
        ASSERT_FALSE(lines.empty());
        gfx::ClearDevice();
        std::copy(chart_.begin(), chart_.end(), machine::Pixels());
        FeedKeys({tk::kKeyEscape});
        fed_ = 0;
        list.show();
        const auto& log = Drawn();
        const size_t shown = std::min<size_t>(lines.size(), list.fits == 23 ? 6 : 44);
        ASSERT_GE(log.size(), shown);
        for (size_t i = 0; i < shown; ++i) {
            EXPECT_LE(lines[i].size(), list.fits) << lines[i];
            EXPECT_EQ(log[i].text, lines[i]);
        }
        EXPECT_EQ(FirstDifference(chart_), "");
    }
}

// A run that ends while a list waits for a key (the window closed, the
// script used up) unwinds through the list, which must not keep its file.
TEST_F(PickListTest, ARunEndingWhileAListIsOpenLeavesNoFileOpen) {
    WriteFile("CONSTLST.DAT", NumberedLines(50));
    WriteFile("STARLST.DAT", NumberedLines(50));
    WriteFile("MTYPELST.DAT", NumberedLines(3));
    for (void (*show)() :
         {entry::ShowConstellationList, entry::ShowStarList, entry::ShowTypeList}) {
        const int before = zentest::OpenFiles();
        bool unplugged = false;
        try {
            show();
        } catch (const machine::ProgramEnd& end) {
            unplugged = end.unplugged;
        }
        EXPECT_TRUE(unplugged);
        EXPECT_EQ(zentest::OpenFiles(), before);
    }
}

// A list file without line ends is one line: a page showing it on every row
// reads the file once, not once a row; and the object-type list stops reading
// where its rows stop showing.
TEST_F(PickListTest, APageReadsItsFileOnce) {
    if (zentest::BytesRead() < 0) {
        GTEST_SKIP() << "this system does not count the bytes a process reads";
    }
    constexpr long kSize = 2 << 20;
    WriteFile("CONSTLST.DAT", std::string(kSize, 'A'));
    WriteFile("MTYPELST.DAT", std::string(kSize, '\r'));
    long pageRead = -1;
    backend.SetStarved([&] {
        if (pageRead < 0) {
            pageRead = zentest::BytesRead() - pageRead;
        }
        zentest::PressKey(tk::kKeyEscape);
    });
    pageRead = -zentest::BytesRead();
    entry::ShowConstellationList();
    EXPECT_GE(pageRead, kSize);
    EXPECT_LT(pageRead, 2 * kSize);
    const auto& log = Drawn();
    ASSERT_GE(log.size(), 44u);
    for (size_t row = 0; row < 44; ++row) {
        EXPECT_EQ(log[row].text, std::string(26, 'A')) << "row " << row + 1;
    }

    const long typesBefore = zentest::BytesRead();
    entry::ShowTypeList();
    EXPECT_LT(zentest::BytesRead() - typesBefore, kSize / 8);
    EXPECT_EQ(FirstDifference(chart_), "");
}

TEST_F(PickListTest, NoWindowWithoutMemoryForTheChartUnderIt) {
    WriteFile("CONSTLST.DAT", NumberedLines(3));
    machine::SetMaxAvail(gfx::ImageSize(410, 0, 630, 450) - 1);
    runtime::SetLastKey(5);
    entry::ShowConstellationList();
    EXPECT_EQ(FirstDifference(chart_), "");
    EXPECT_EQ(runtime::LastKey(), 5);
    EXPECT_EQ(backend.WaitCount(), 0);
}

}  // namespace
}  // namespace entrytest
