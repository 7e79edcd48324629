// The learner's record (its lines, reading past what does not parse,
// appending to files that are torn, missing or read-only) and the practice
// draw (what it prefers and the draw rules it keeps), on the headless machine
// in a scratch copy of the data folder.
#include "quizzes/progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/readonly.h"
#include "common/script_run.h"
#include "quiz_fixture.h"
#include "quizzes/constquiz.h"

namespace {

namespace fs = std::filesystem;
using quiztest::QuizTest;
using quizzes::ProgressLog;
using quizzes::ProgressQuiz;
using quizzes::ProgressRecord;

constexpr int64_t kMonday = 1767571200;  // 2026-01-05T00:00:00Z

std::string Slurp(const fs::path& path) {
    return zentest::ReadFile(path.string());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST(ProgressFormat, TimesAreUtcOfRealDays) {
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {kMonday + 12 * 3600 + 34 * 60 + 56, "2026-01-05T12:34:56Z"},
        {1709251199, "2024-02-29T23:59:59Z"},  // a leap day
        {951868800, "2000-03-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quizzes::UtcTimeText(c.seconds), c.text);
        int64_t back = -1;
        EXPECT_TRUE(quizzes::ParseUtcTime(c.text, &back)) << c.text;
        EXPECT_EQ(back, c.seconds) << c.text;
    }
    // Every year of four digits, 0000 to 9999, written padded and read back.
    for (const char* text : {"0000-01-01T00:00:00Z", "0050-02-28T12:00:00Z", "0999-12-31T23:59:59Z",
                             "1000-01-01T00:00:00Z", "9999-12-31T23:59:59Z"}) {
        int64_t seconds = 0;
        ASSERT_TRUE(quizzes::ParseUtcTime(text, &seconds)) << text;
        EXPECT_EQ(quizzes::UtcTimeText(seconds), text);
    }
    for (const char* bad : {"2026-02-30T00:00:00Z", "2025-02-29T00:00:00Z", "2026-01-05T24:00:00Z",
                            "2026-01-05 12:00:00Z", "2026-01-05T12:00:00", "2026-1-05T12:00:00Z"}) {
        int64_t t = 0;
        EXPECT_FALSE(quizzes::ParseUtcTime(bad, &t)) << bad;
    }
}

TEST(ProgressFormat, AnswersAreEscapedAndComeBackAsTyped) {
    const struct {
        std::string typed;
        std::string field;
    } cases[] = {
        {"UMa", "UMa"},
        {"a\tb", "a\\tb"},
        {"line\nend\r", "line\\nend\\r"},
        {"back\\slash", "back\\\\slash"},
        {"\\t", "\\\\t"},          // a typed backslash and t stay two characters
        {"\xC3\xA9", "\xC3\xA9"},  // UTF-8 as it is (RecordAnswer makes the typed text UTF-8)
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string line = quizzes::RecordLine(
            ProgressRecord{kMonday, ProgressQuiz::Star, "Vega", false, c.typed});
        EXPECT_EQ(line, "2026-01-05T00:00:00Z\tstar\tVega\twrong\t" + c.field);
        ProgressRecord back;
        ASSERT_TRUE(quizzes::ParseRecordLine(line, &back)) << line;
        EXPECT_EQ(back.answer, c.typed);
        EXPECT_EQ(back.target, "Vega");
        EXPECT_FALSE(back.right);
        EXPECT_EQ(back.quiz, ProgressQuiz::Star);
        EXPECT_EQ(back.time, kMonday);
    }
}

// A torn last line, lines of a newer version and damaged lines are skipped;
// the records around them are all kept, in order.
TEST(ProgressFormat, LinesThatDoNotParseAreSkipped) {
    const std::string good1 = "2026-01-05T10:00:00Z\tconstellation\tUMa\tright\tuma";
    const std::string good2 = "2026-01-06T10:00:00Z\tmessier-type\tM31\twrong\tOCL";
    const char* bad[] = {
        "2026-01-05T10:00:00Z\tconstellation\tUMa\tright\tuma\tconfidence=3",  // a sixth field
        "2026-01-05T10:00:00Z\tplanet\tMars\tright\tMars",                     // a new quiz
        "2026-01-05T10:00:00Z\tstar\tVega\tmaybe\tVega",
        "2026-01-05T10:00:00Z\tstar\t\tright\tVega",  // no target
        "2026-01-05T10:00:00Z\tstar\tVega\tright\tVe\\ga",
        "# zenthora progress 2",
        "2026-01-05T10:0",  // torn
    };
    std::string text = std::string(quizzes::kProgressHeader) + "\n" + good1 + "\n";
    for (const char* line : bad) {
        text += std::string(line) + "\n";
    }
    text += "\n" + good2 + "\r\n" + "2026-01-07T10:00:00Z\tstar\tVe";  // torn, no line end
    const ProgressLog log = quizzes::ReadProgressText(text);
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_EQ(log.records[0].target, "UMa");
    EXPECT_TRUE(log.records[0].right);
    EXPECT_EQ(log.records[1].quiz, ProgressQuiz::MessierType);
    EXPECT_EQ(log.records[1].answer, "OCL");
    EXPECT_EQ(log.skipped, static_cast<long>(std::size(bad)) + 1);
}

class ProgressFileTest : public QuizTest {
   protected:
    void SetUp() override {
        QuizTest::SetUp();
        folder = fs::current_path();
    }
    ProgressRecord Record(const std::string& target, bool right, const std::string& answer) {
        return ProgressRecord{kMonday + 3600, ProgressQuiz::Constellation, target, right, answer};
    }
    fs::path folder;
};

TEST_F(ProgressFileTest, MissingFoldersAreMadeAndEachRecordIsOneAppendedLine) {
    const fs::path file = folder / "a" / "b" / "progress.tsv";
    std::string error;
    ASSERT_TRUE(quizzes::AppendRecord(file.string(), Record("UMa", true, "uma"), &error)) << error;
    EXPECT_EQ(Slurp(file),
              "# zenthora progress 1\n2026-01-05T01:00:00Z\tconstellation\tUMa\tright\tuma\n");
    const std::string before = Slurp(file);
    ASSERT_TRUE(quizzes::AppendRecord(file.string(), Record("CVn", false, ""), &error)) << error;
    EXPECT_EQ(Slurp(file), before + "2026-01-05T01:00:00Z\tconstellation\tCVn\twrong\t\n");
    // One write a record, of the whole line.
    int writes = 0;
    for (const std::string& e : backend.Events()) {
        writes += e.rfind("write " + file.string() + " ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(writes, 2);
    ProgressLog log;
    ASSERT_TRUE(quizzes::ReadProgressFile(file.string(), &log, &error));
    EXPECT_EQ(log.records.size(), 2u);
    EXPECT_EQ(log.skipped, 0);
}

// The answer line types code page 437; the record holds UTF-8, so that a
// record read and written again is the same.
TEST_F(ProgressFileTest, ATypedAnswerIsRecordedInUtf8) {
    const fs::path file = folder / "progress.tsv";
    quizzes::StartProgress(file.string(), false);
    quizzes::RecordAnswer(ProgressQuiz::Star, "Vega", false, "\x82t\x82");
    const std::vector<std::string> lines = zentest::Lines(Slurp(file));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(20), "\tstar\tVega\twrong\t\xC3\xA9t\xC3\xA9");
    ProgressRecord back;
    ASSERT_TRUE(quizzes::ParseRecordLine(lines[1], &back));
    EXPECT_EQ(quizzes::RecordLine(back), lines[1]);
}

TEST_F(ProgressFileTest, ARecordAfterATornLineStartsItsOwnLineAndKeepsTheTornOne) {
    const fs::path file = folder / "progress.tsv";
    const std::string torn =
        "# zenthora progress 1\n2026-01-05T01:00:00Z\tconstellation\tUMa\tright\tuma\n2026-01-0";
    WriteBytes(file, torn);
    std::string error;
    ASSERT_TRUE(quizzes::AppendRecord(file.string(), Record("Ori", false, "Tau"), &error)) << error;
    EXPECT_EQ(Slurp(file), torn + "\n2026-01-05T01:00:00Z\tconstellation\tOri\twrong\tTau\n");
    ProgressLog log;
    ASSERT_TRUE(quizzes::ReadProgressFile(file.string(), &log, &error));
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_EQ(log.records[1].target, "Ori");
    EXPECT_EQ(log.skipped, 1);
}

TEST_F(ProgressFileTest, AReadOnlyFileIsLeftAsItWasWithTheReason) {
    const fs::path file = folder / "progress.tsv";
    const std::string kept = "# zenthora progress 1\n";
    WriteBytes(file, kept);
    zentest::ReadOnlyLock lock;
    if (!lock.Lock(folder, file)) {
        GTEST_SKIP() << "the file cannot be made read-only here";
    }
    std::string error;
    EXPECT_FALSE(quizzes::AppendRecord(file.string(), Record("UMa", true, "uma"), &error));
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    lock.Unlock();
    EXPECT_EQ(Slurp(file), kept);
}

// A place that cannot be written (its folder is a file) does not stop the
// quiz: the first failure is shown once, on the chart, and the answers are
// judged and counted as ever.
TEST_F(ProgressFileTest, AFileThatCannotBeWrittenIsReportedOnceAndTheQuizGoesOn) {
    WriteBytes(folder / "blocked", "a file, not a folder");
    quizzes::StartProgress((folder / "blocked" / "progress.tsv").string(), false);
    // At each wait: how many times the chart shows the failure, then the key.
    const int keys[] = {tk::kKeyEnter, tk::kKeySpace, tk::kKeyEnter, tk::kKeyEscape, tk::kKeyEnter};
    std::vector<int> shown;
    backend.SetStarved([&] {
        int n = 0;
        for (const gfx::TextRecord& r : gfx::TextLog()) {
            n += r.text.rfind("Progress is not being recorded: ", 0) == 0 ? 1 : 0;
        }
        if (shown.size() < std::size(keys)) {
            zentest::PressKey(keys[shown.size()]);
            shown.push_back(n);
        }
    });
    try {
        quizzes::ConstellationQuiz();
    } catch (const machine::ProgramEnd&) {
        ADD_FAILURE() << "the quiz stopped";
    }
    EXPECT_EQ(quizzes::ScoreCounters().missed, 2);
    // The first answer's pause shows it; the second chart and its pause do not.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_NE(quizzes::ProgressFailure().find("Not a directory"), std::string::npos)
        << quizzes::ProgressFailure();
    EXPECT_FALSE(fs::exists(folder / "blocked" / "progress.tsv"));
}

// --- practice -----------------------------------------------------------------

// Records: each target of names answered n times as right says.
// n answers of each name at time, right or wrong.
void AddRecords(ProgressLog* log, const std::vector<std::string>& names, int n, bool right,
                int64_t time = kMonday) {
    for (int i = 0; i < n; ++i) {
        for (const std::string& name : names) {
            log->records.push_back(
                ProgressRecord{time, ProgressQuiz::Constellation, name, right, ""});
        }
    }
}

class PracticeDrawTest : public QuizTest {
   protected:
    void SetUp() override {
        QuizTest::SetUp();
        config::LoadPlotOptions(config::kConstellationQuizMode);
        rule = quizzes::ConstellationTargets();
        eligible = quizzes::CountEligible(rule);
        for (int k = 0; k < chart::kConstellationCount; ++k) {
            if (rule.passes(k)) {
                eligibleNames.push_back(chart::AbbrevFor(k));
            }
        }
    }
    // The first n targets of a run seeded with seed, the recent list fresh.
    std::vector<std::string> FirstDraws(uint32_t seed, int n) {
        runtime::Randomize(seed);
        quizzes::RecentPicks() = quizzes::RecentLists{};
        quizzes::BeginRun(config::kConstellationQuizMode, 'C');
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) {
            names.push_back(chart::AbbrevFor(quizzes::DrawEligible(rule, eligible)));
        }
        return names;
    }
    quizzes::DrawRule rule{};
    int eligible = 0;
    std::vector<std::string> eligibleNames;
};

const std::vector<std::string> kMissed = {"UMa", "Cas", "Cyg", "Leo", "Ori"};
constexpr int64_t kDay = 86400;

// The machine's clock reads 2026-01-05T12:00:00Z. Every eligible target was
// answered right at growing intervals up to yesterday (well known), five
// were missed yesterday and ten more answered right once ten days ago.
TEST_F(PracticeDrawTest, DueTargetsComeFirstLowestRecallFirstAndNoneTwice) {
    ASSERT_GT(eligible, 40);
    ProgressLog log;
    for (int64_t back : {60, 40, 20, 1}) {
        AddRecords(&log, eligibleNames, 1, true, kMonday - back * kDay);
    }
    std::vector<std::string> stale;
    for (auto it = eligibleNames.rbegin(); stale.size() < 10; ++it) {
        if (std::find(kMissed.begin(), kMissed.end(), *it) == kMissed.end()) {
            stale.push_back(*it);
        }
    }
    std::vector<std::string> fading = stale;
    fading.insert(fading.end(), kMissed.begin(), kMissed.end());
    for (const std::string& name : fading) {
        // Not in the well-known list: their only answer is older, or a miss.
        for (auto it = log.records.begin(); it != log.records.end();) {
            it = it->target == name ? log.records.erase(it) : it + 1;
        }
    }
    AddRecords(&log, stale, 1, true, kMonday - 10 * kDay);
    AddRecords(&log, kMissed, 1, false, kMonday - kDay);
    quizzes::LearnFrom(log);
    quizzes::SetPractice(true);
    for (uint32_t seed : {1u, 7u, 12345u}) {
        const std::vector<std::string> asked = FirstDraws(seed, 30);
        // The ten at 0.67 first, then the five at 0.71 after their miss and a night.
        EXPECT_EQ(std::set<std::string>(asked.begin(), asked.begin() + 10),
                  std::set<std::string>(stale.begin(), stale.end()));
        EXPECT_EQ(std::set<std::string>(asked.begin() + 10, asked.begin() + 15),
                  std::set<std::string>(kMissed.begin(), kMissed.end()));
        EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), asked.size())
            << "a target came twice in a run while others were due";
    }
    // Another seed orders the near-tied ten otherwise.
    EXPECT_NE(FirstDraws(1, 10), FirstDraws(7, 10));
}

// A record that holds the well known and many never asked: while targets are
// due one new one comes in every three questions; once none is due, the new.
TEST_F(PracticeDrawTest, NewTargetsComeAtASteadyPace) {
    ProgressLog log;
    const std::vector<std::string> due(eligibleNames.begin(), eligibleNames.begin() + 12);
    AddRecords(&log, due, 1, false, kMonday - 2 * kDay);
    quizzes::LearnFrom(log);
    quizzes::SetPractice(true);
    const std::set<std::string> dueSet(due.begin(), due.end());
    const std::vector<std::string> asked = FirstDraws(5, 24);
    for (size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(dueSet.count(asked[i]) == 0, i % 3 == 2) << i << " " << asked[i];
    }
    for (size_t i = 18; i < asked.size(); ++i) {
        EXPECT_EQ(dueSet.count(asked[i]), 0u) << i;  // the twelve are asked; the new follow
    }
}

// Without practice the same seed draws the same targets whatever the record.
TEST_F(PracticeDrawTest, WithoutPracticeTheDrawIsTodays) {
    const std::vector<std::string> plain = FirstDraws(7, 30);
    ProgressLog log;
    AddRecords(&log, eligibleNames, 3, true);
    AddRecords(&log, kMissed, 1, false);
    quizzes::LearnFrom(log);
    EXPECT_EQ(FirstDraws(7, 30), plain);
}

// Every rule of each quiz's draw holds in practice: the south limit, the
// faintest magnitude, the last five, M102.
TEST_F(PracticeDrawTest, EveryDrawRuleStillHolds) {
    WriteConfig(config::kConstellationQuizMode, [](config::PlotOptions* o) { o->southLimit = 20; });
    ProgressLog log;
    for (int n = 1; n <= chart::kMessierCount; ++n) {
        const std::string m = "M" + std::to_string(n);
        log.records.push_back(ProgressRecord{kMonday, ProgressQuiz::MessierNumber, m, n > 100, ""});
    }
    AddRecords(&log, {"Cru", "Cen", "UMa"}, 1, false);  // two of them too far south
    // Targets no catalogue of this version holds.
    AddRecords(&log, {"Xyz", "Vul2"}, 1, false);
    log.records.push_back(ProgressRecord{kMonday, ProgressQuiz::MessierNumber, "M200", false, ""});
    log.records.push_back(ProgressRecord{kMonday, ProgressQuiz::MessierNumber, "M102", false, ""});
    log.records.push_back(ProgressRecord{kMonday, ProgressQuiz::Star, "Nostar", false, ""});
    quizzes::LearnFrom(log);
    quizzes::SetPractice(true);
    runtime::Randomize(11);

    config::LoadPlotOptions(config::kConstellationQuizMode);
    const quizzes::DrawRule constellations = quizzes::ConstellationTargets();
    const int nConst = quizzes::CountEligible(constellations);
    std::vector<int> picks;
    for (int i = 0; i < 300; ++i) {
        picks.push_back(quizzes::DrawEligible(constellations, nConst));
        ASSERT_GT(chart::ReadConstellationRecord(picks.back()).dec, 20.0);
    }
    for (size_t i = 1; i < picks.size(); ++i) {
        for (size_t back = 1; back <= 5 && back <= i; ++back) {
            ASSERT_NE(picks[i], picks[i - back]) << "draw " << i;
        }
    }

    // Each CONFIG.DAT written holds one changed record.
    WriteConfig(config::kStarQuizMode, [](config::PlotOptions* o) { o->southLimit = -10; });
    config::LoadPlotOptions(config::kStarQuizMode);
    quizzes::HoldStarTargets(2.0);
    const quizzes::DrawRule stars = quizzes::StarTargets();
    const int nStars = quizzes::CountEligible(stars);
    for (int i = 0; i < 300; ++i) {
        const chart::NamedStarRecord s = quizzes::HeldStar(quizzes::DrawEligible(stars, nStars));
        ASSERT_LE(s.magnitude, 2.0) << s.name;
        ASSERT_GT(s.dec, -10.0) << s.name;
    }
    quizzes::ReleaseStarTargets();

    const quizzes::DrawRule messier = quizzes::MessierTargets();
    const int nMessier = quizzes::CountEligible(messier);
    std::set<int> drawn;
    for (int i = 0; i < 500; ++i) {
        const int n = quizzes::DrawEligible(messier, nMessier);
        ASSERT_NE(n, 102);
        drawn.insert(n);
    }
    // Every object but M102 comes in 500 questions: none twice while another is due.
    EXPECT_EQ(drawn.size(), static_cast<size_t>(nMessier));
}

}  // namespace
