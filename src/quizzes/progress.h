// The learner's record and the practice draw. Every answer the three quizzes
// judge appends one line to the progress file (README, "The progress file",
// gives the format as an interface):
//
//   # zenthora progress 1
//   TIME<TAB>QUIZ<TAB>TARGET<TAB>right|wrong<TAB>ANSWER
//
// TIME is UTC as 2026-01-05T12:00:00Z; QUIZ is constellation, star,
// messier-number or messier-type; ANSWER is the text as typed, in UTF-8, with
// tab, line feed, carriage return and backslash written \t, \n, \r and \\.
// A line that does not parse (torn by a power cut, or written by a newer
// version) is skipped on reading; nothing already written is rewritten.
//
// Practice keeps for each target of each quiz a memory worked out from the
// record (memory.h: how stable it is, how likely it is recalled now), the
// answers of the run in progress added as they are judged; the practice draw
// (quizframe.h) asks what is due.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quizzes {

constexpr const char* kProgressHeader = "# zenthora progress 1";

enum class ProgressQuiz : uint8_t { Constellation, Star, MessierNumber, MessierType };
constexpr int kProgressQuizCount = 4;

const char* ProgressQuizName(ProgressQuiz quiz);  // "constellation", "messier-type", ...
// The quiz of a name as the record writes it; false for any other word.
bool ProgressQuizNamed(const std::string& name, ProgressQuiz* quiz);

struct ProgressRecord {
    int64_t time = 0;  // seconds since 1970-01-01T00:00:00Z
    ProgressQuiz quiz = ProgressQuiz::Constellation;
    std::string target;  // "UMa", "Sirius", "M31"
    bool right = false;
    std::string answer;  // as typed, in UTF-8
};

// --- the format -----------------------------------------------------------------
std::string UtcTimeText(int64_t seconds);  // "2026-01-05T12:00:00Z"
// False unless text is exactly such a time of a real day.
bool ParseUtcTime(const std::string& text, int64_t* seconds);
std::string EscapeAnswer(const std::string& answer);
// False for a lone backslash or one before any letter but t, n, r and \.
bool UnescapeAnswer(const std::string& field, std::string* answer);
std::string RecordLine(const ProgressRecord& record);  // without the line end
bool ParseRecordLine(const std::string& line, ProgressRecord* record);

// A record as read: its records in file order and the lines skipped (blank
// lines and the header are neither).
struct ProgressLog {
    std::vector<ProgressRecord> records;
    long skipped = 0;
};
ProgressLog ReadProgressText(const std::string& text);
// The file at path, through the machine's files; false with *error set when
// it cannot be opened (a missing file is an empty record, and true).
bool ReadProgressFile(const std::string& path, ProgressLog* log, std::string* error);

// --- practice -----------------------------------------------------------------
struct MemoryBook;
void LearnFrom(const ProgressLog& log);  // the memories of the records, added in order
const MemoryBook& Memories();            // of the record and the run's answers so far
void SetPractice(bool on);
bool PracticeOn();

// --- recording ----------------------------------------------------------------
// The file the answers go to ("" records nothing), made with its folders when
// it is first written. The file's records fill the memories.
void StartProgress(const std::string& path, bool practice);
const std::string& ProgressPath();
// Adds the answer to its target's memory and appends its line to the file, flushed
// before the question goes on. The first failure shows "Progress is not
// being recorded: " and the reason, once a run, and the quiz goes on.
void RecordAnswer(ProgressQuiz quiz, const std::string& target, bool right,
                  const std::string& answer);
// Appends one record to the file at path: false with *error set (the reason)
// when it cannot be written.
bool AppendRecord(const std::string& path, const ProgressRecord& record, std::string* error);
const std::string& ProgressFailure();  // "" until a record could not be written

}  // namespace quizzes
