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
// Years are written with four digits (0000-9999).
//
// Practice keeps for each target of each quiz a memory worked out from the
// record (memory.h: how stable it is, how likely it is recalled now), the
// answers of the run in progress added as they are judged; the practice draw
// (quizframe.h) asks what is due.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quizzes {

constexpr const char* kProgressHeader = "# zenthora progress 1";
constexpr const char* kProgressHeaderStart = "# zenthora progress ";
constexpr int kProgressVersion = 1;
// A record larger than this is summarised: only its last kLargestRead bytes
// are read (from the first line that starts in them), so that a program
// starts at once whatever the file's size. A line longer than kLongestLine is
// skipped without being kept whole.
constexpr long kLargestRead = 128L << 20;
constexpr long kLongestLine = 64L << 10;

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

// What a reading found besides the records themselves.
struct ProgressSummary {
    long records = 0;
    long skipped = 0;           // lines that do not parse (blank lines and the header are neither)
    bool newerVersion = false;  // the header is of a newer version: never appended to
    long fileBytes = 0;         // the file's size
    long unreadBytes = 0;       // the start left unread of a record beyond kLargestRead
};
// The record as a stream: bytes in any pieces, each record handed to take as
// its line ends, in file order. Memory is bounded by the longest line kept.
using RecordTaker = std::function<void(const ProgressRecord&)>;
class ProgressReader {
   public:
    ProgressReader(RecordTaker take, ProgressSummary* summary);
    void Feed(const char* bytes, size_t count);
    void Finish();  // the last line, when it has no line end
    // The next bytes start inside a line (a summarised record's cut): it is
    // dropped unread, up to its end.
    void StartMidLine();

   private:
    void Line(const char* text, size_t length);
    RecordTaker take_;
    ProgressSummary* summary_;
    std::string carry_;  // the start of a line that a piece cut
    bool overlong_ = false;
    bool dropping_ = false;
    bool first_ = true;
    ProgressRecord record_;  // reused, so that a record costs no allocation
};
// The file at path through the machine's files, as a stream. False with
// *error set when it cannot be opened (a missing file is an empty record, and
// true).
bool ReadProgressStream(const std::string& path, const RecordTaker& take, ProgressSummary* summary,
                        std::string* error);

// A record as read whole: its records in file order (for small records:
// tests, the fuzz target's check; a program reads the stream).
struct ProgressLog {
    std::vector<ProgressRecord> records;
    long skipped = 0;
    ProgressSummary summary;
};
ProgressLog ReadProgressText(const std::string& text);
bool ReadProgressFile(const std::string& path, ProgressLog* log, std::string* error);

// --- practice -----------------------------------------------------------------
struct MemoryBook;
void LearnFrom(const ProgressLog& log);  // the memories of the records, added in order
// One record more, as a stream hands it (ReadProgressStream's taker).
void LearnRecord(const ProgressRecord& record);
const MemoryBook& Memories();  // of the record and the run's answers so far
void SetPractice(bool on);
bool PracticeOn();

// --- recording ----------------------------------------------------------------
// The file the answers go to ("" records nothing), made with its folders when
// it is first written. The file's records fill the memories.
void StartProgress(const std::string& path, bool practice);
const std::string& ProgressPath();
// Adds the answer to its target's memory and appends its line to the file
// (the answer as the answer line typed it, in code page 437, written in
// UTF-8), flushed before the question goes on. The first failure shows "Progress is not
// being recorded: " and the reason, once a run, and the quiz goes on.
void RecordAnswer(ProgressQuiz quiz, const std::string& target, bool right,
                  const std::string& answer);
// Appends one record to the file at path, as one whole line that never
// collides with another writer's (machine/appendfile.h), after the header
// when the file is new. False with *error set (the file and the reason) when
// it cannot be written, or when its header is of a newer version ("written
// by a newer version"), which is read but never appended to.
bool AppendRecord(const std::string& path, const ProgressRecord& record, std::string* error);
const std::string& ProgressFailure();  // "" until a record could not be written

}  // namespace quizzes
