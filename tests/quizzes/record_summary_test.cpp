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

}  // namespace
