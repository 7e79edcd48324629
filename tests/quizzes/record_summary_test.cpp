// What the report and the page show of a record, as the program works it
// out: the missed lists, the weeks, what is due, as words and as the JSON the
// page draws; and the merge of the page's import.
#include "quizzes/record_summary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* kRecord =
    "# zenthora progress 1\n"
    "2026-01-05T10:00:00Z\tconstellation\tOri\twrong\tTau\n"
    "2026-01-05T10:01:00Z\tstar\tVega\twrong\tDe\"neb\n"
    "2026-01-06T10:00:00Z\tconstellation\tOri\tright\tori\n"
    "2026-01-13T10:00:00Z\tmessier-type\tM42\tright\tdfn\n"
    "2026-01-13T10:00:0";  // torn

TEST(RecordSummary, ListsWeeksAndWhatIsDueAsWordsAndJson) {
    const quizzes::RecordTally tally = quizzes::TallyLog(quizzes::ReadProgressText(kRecord));
    int64_t now = 0;
    ASSERT_TRUE(quizzes::ParseUtcTime("2026-01-14T10:00:00Z", &now));
    quizzes::RecordSummary s = quizzes::SummariseTally(tally);
    EXPECT_EQ(s.records, 4);
    EXPECT_EQ(s.skipped, 1);
    EXPECT_EQ(s.constellations, (std::vector<std::string>{"Ori: missed 1 of 2"}));
    EXPECT_EQ(s.stars, (std::vector<std::string>{"Vega: missed 1 of 1"}));
    EXPECT_TRUE(s.messier.empty());
    ASSERT_EQ(s.weekLines.size(), 2u);
    EXPECT_EQ(s.weekLines[0],
              "Week of 2026-01-05: constellation 50% (1 of 2), star 0% (0 of 1), messier-number -, "
              "messier-type -");
    // The memory part on a catalogue of three constellations.
    s.memory.push_back(quizzes::SummariseQuiz(tally.memories, quizzes::ProgressQuiz::Constellation,
                                              {"Ori", "UMa", "Cas"}, now));
    EXPECT_EQ(s.memory[0].dueNow, 1);  // Ori's right answer a week ago, after a miss
    EXPECT_EQ(s.memory[0].fresh, 2);
    const std::string json = quizzes::SummaryJson(s);
    for (const char* part :
         {"{\"records\":4,\"skipped\":1,", "\"constellations\":[\"Ori: missed 1 of 2\"]",
          "\"weeks\":[{\"monday\":\"2026-01-05\",\"asked\":[2,1,0,0],\"right\":[1,0,0,0]},",
          "\"quizzes\":[{\"quiz\":\"constellation\",\"targets\":3,\"fresh\":2,\"dueNow\":1,",
          "\"line\":\"due now 1, due this week 1, new 2 of 3, known 0\"",
          "\"forgotten\":[\"Ori "}) {
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
    }
}

TEST(RecordSummary, TheJsonEscapesWhatARecordMayHold) {
    quizzes::RecordSummary s;
    s.stars = {"Ve\"ga\\: missed 1 of 1", std::string("tab\there")};
    const std::string json = quizzes::SummaryJson(s);
    EXPECT_NE(json.find("\"Ve\\\"ga\\\\: missed 1 of 1\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"tab\\u0009here\""), std::string::npos) << json;
}

// The names the page draws come from here already safe: invalid bytes and
// a direction override as U+FFFD, a long target cut with "…" (the list in
// the order of the record's bytes). The text is read as a stream: a line too
// long to keep is skipped even when no piece cuts it.
TEST(RecordSummary, TheNamesOfAnyBytesComeMadeSafe) {
    const std::string longName(5000, 'x');
    const std::string text =
        "# zenthora progress 1\n"
        "2026-01-05T10:00:00Z\tstar\tVe\xffga\twrong\t\n"
        "2026-01-05T10:00:01Z\tstar\t\u202eflipped\twrong\t\n"
        "2026-01-05T10:00:02Z\tstar\t" +
        longName + "\twrong\t\n" + "2026-01-05T10:00:03Z\tstar\t" +
        std::string(quizzes::kLongestLine, 'y') + "\twrong\t\n";
    const quizzes::RecordSummary s = quizzes::SummariseTally(quizzes::TallyText(text));
    EXPECT_EQ(s.records, 3);
    EXPECT_EQ(s.skipped, 1);
    EXPECT_EQ(s.stars, (std::vector<std::string>{
                           "Ve\uFFFDga: missed 1 of 1",
                           std::string(quizzes::kLongestTarget - 1, 'x') + "\u2026: missed 1 of 1",
                           "\uFFFDflipped: missed 1 of 1"}));
    EXPECT_EQ(quizzes::RecallLine(quizzes::TargetRecall{"\u202eM\xc0", 0.25}), "\uFFFDM\uFFFD 25%");
}

TEST(RecordSummary, AMergeKeepsEveryRecordOnceInOrderOfTime) {
    const std::string a =
        "# zenthora progress 1\n"
        "2026-01-06T10:00:00Z\tconstellation\tOri\tright\tori\n"
        "2026-01-05T10:00:00Z\tconstellation\tUMa\twrong\t\n";
    const std::string b =
        "# zenthora progress 1\r\n"
        "2026-01-05T10:00:00Z\tconstellation\tUMa\twrong\t\r\n"
        "2026-01-05T09:00:00Z\tstar\tVega\tright\tvega\n"
        "not a record\n";
    EXPECT_EQ(quizzes::MergeRecordTexts(a, b),
              "# zenthora progress 1\n"
              "2026-01-05T09:00:00Z\tstar\tVega\tright\tvega\n"
              "2026-01-05T10:00:00Z\tconstellation\tUMa\twrong\t\n"
              "2026-01-06T10:00:00Z\tconstellation\tOri\tright\tori\n");
}

// Two answers alike in one second (two tabs) are two records: a merge keeps
// as many of a line as the text that holds it most often, so that merging a
// record with itself or importing it twice adds nothing.
TEST(RecordSummary, AMergeCountsLinesAlikeAndAddsNothingTwice) {
    const std::string line = "2026-01-05T10:00:00Z\tconstellation\tUMa\tright\tuma\n";
    const std::string other = "2026-01-05T11:00:00Z\tstar\tVega\twrong\t\n";
    const std::string header = "# zenthora progress 1\n";
    const std::string twice = header + line + line;
    EXPECT_EQ(quizzes::MergeRecordTexts(twice, twice), twice);
    EXPECT_EQ(quizzes::MergeRecordTexts(header + line, twice), twice);
    EXPECT_EQ(quizzes::MergeRecordTexts(twice, header + line + other), twice + other);
    const std::string merged = quizzes::MergeRecordTexts(header + other, twice);
    EXPECT_EQ(quizzes::MergeRecordTexts(merged, twice), merged);
    EXPECT_EQ(merged, twice + other);
}

}  // namespace
