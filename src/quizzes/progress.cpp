// The record is appended to, never rewritten: each answer appends through the
// machine's whole-record append, which makes sure its line starts a line of
// its own (a torn last line stays as it was and is skipped on reading) and
// writes the whole line with one write before the question goes on. Reading
// is a stream of pieces of the file, each line parsed where it lies.
#include "quizzes/progress.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>

#include "gfx/gfx.h"
#include "machine/appendfile.h"
#include "machine/codepage.h"
#include "machine/fileplaces.h"
#include "machine/machine.h"
#include "quizzes/memory.h"
#include "quizzes/quizzes_state.h"

namespace quizzes {

namespace {

constexpr const char* kQuizNames[kProgressQuizCount] = {"constellation", "star", "messier-number",
                                                        "messier-type"};
constexpr const char* kFailurePrefix = "Progress is not being recorded: ";
constexpr int kFailureColour = 12;
constexpr int kFailureX = 5;
constexpr int kFailureY = 4;
constexpr int kFailureBarBottom = 12;
constexpr int kFontWidth = 8;       // the default 8 x 8 font
constexpr size_t kTimeLength = 20;  // 2026-01-05T12:00:00Z

ProgressState& S() {
    return FloorState().progress;
}

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar, and
// back (the well-known era arithmetic, which needs no time-zone tables).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so that a leap day is the last day of its year: January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // An era is 400 years or 146097 days. The subtraction makes the division round down for years
    // before 0, too.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // The day of the year from 1 March. For 2026-01-05 the year is 2025, the era 5, yoe 25 and doy
    // 306 + 4 = 310, so doe is 9441 and the result 730485 + 9441 - 719468 = 20458.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, int* m, int* d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The three corrections take out the leap days, so that dividing by 365 gives the right year
    // even on an era's last day. With doe 9441 it is (9441 - 6) / 365 = 25.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // The month counted from March as 0. Day 310 gives 1552 / 153 = 10, which is January, and the
    // day is then 310 - 306 + 1 = 5.
    const int64_t mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = yoe + era * 400 + (*m <= 2 ? 1 : 0);
}

// Right for 0 to 99 only; the callers pass parts of a date or a time.
std::string TwoDigits(int64_t n) {
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// The digits of text[at, at + count) as a number; false when one is not a digit.
bool Digits(std::string_view text, size_t at, size_t count, int* value) {
    int v = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        v = v * 10 + (text[i] - '0');
    }
    *value = v;
    return true;
}

std::string FourDigits(int64_t n) {
    return TwoDigits(n / 100) + TwoDigits(n % 100);
}

// The day of "YYYY-MM-DD", as days since 1970-01-01; false unless it is a real
// day. The last day parsed is kept, since a record's lines mostly share one.
bool ParseDay(std::string_view text, int64_t* days) {
    static thread_local char lastText[10] = {};
    static thread_local int64_t lastDays = 0;
    if (std::memcmp(lastText, text.data(), sizeof lastText) == 0) {
        *days = lastDays;
        return true;
    }
    int y = 0, mo = 0, d = 0;
    if (text[4] != '-' || text[7] != '-' || !Digits(text, 0, 4, &y) || !Digits(text, 5, 2, &mo) ||
        !Digits(text, 8, 2, &d) || mo < 1 || mo > 12 || d < 1) {
        return false;
    }
    // A day that does not exist (30 February) comes back as another date.
    const int64_t z = DaysFromCivil(y, mo, d);
    int64_t y2 = 0;
    int m2 = 0;
    int d2 = 0;
    CivilFromDays(z, &y2, &m2, &d2);
    if (y2 != y || m2 != mo || d2 != d) {
        return false;
    }
    std::memcpy(lastText, text.data(), sizeof lastText);
    lastDays = z;
    *days = z;
    return true;
}

bool ParseTime(std::string_view text, int64_t* seconds) {
    int h = 0, mi = 0, s = 0;
    int64_t days = 0;
    if (text.size() != kTimeLength || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        text[19] != 'Z' || !Digits(text, 11, 2, &h) || !Digits(text, 14, 2, &mi) ||
        !Digits(text, 17, 2, &s) || h > 23 || mi > 59 || s > 59 || !ParseDay(text, &days)) {
        return false;
    }
    *seconds = days * kSecondsPerDay + h * 3600 + mi * 60 + s;
    return true;
}

bool QuizNamed(std::string_view name, ProgressQuiz* quiz) {
    for (int i = 0; i < kProgressQuizCount; ++i) {
        if (name == kQuizNames[i]) {
            *quiz = static_cast<ProgressQuiz>(i);
            return true;
        }
    }
    return false;
}

bool Unescape(std::string_view field, std::string* answer) {
    if (field.find('\\') == std::string_view::npos) {
        answer->assign(field);  // most answers: nothing escaped
        return true;
    }
    answer->clear();
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            answer->push_back(field[i]);
            continue;
        }
        if (++i == field.size()) {
            return false;
        }
        const char e = field[i];
        if (e == 't') {
            answer->push_back('\t');
        } else if (e == 'n') {
            answer->push_back('\n');
        } else if (e == 'r') {
            answer->push_back('\r');
        } else if (e == '\\') {
            answer->push_back('\\');
        } else {
            return false;
        }
    }
    return true;
}

// Parses line into *r, whose strings are reused; false (and *r unspecified)
// when it is not a record.
bool ParseInto(std::string_view line, ProgressRecord* r) {
    std::string_view f[5];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            return false;
        }
        f[i] = line.substr(start, tab - start);
        start = tab + 1;
    }
    f[4] = line.substr(start);
    if (f[4].find('\t') != std::string_view::npos || !ParseTime(f[0], &r->time) ||
        !QuizNamed(f[1], &r->quiz) || f[2].empty() || (f[3] != "right" && f[3] != "wrong") ||
        !Unescape(f[4], &r->answer)) {
        return false;
    }
    r->target.assign(f[2]);
    r->right = f[3] == "right";
    return true;
}

// The version a header line names; 0 when line is no header.
int HeaderVersion(std::string_view line) {
    const std::string_view start = kProgressHeaderStart;
    if (line.substr(0, start.size()) != start || line.size() == start.size() ||
        line.size() > start.size() + 9) {
        return 0;
    }
    int version = 0;
    return Digits(line, start.size(), line.size() - start.size(), &version) ? version : 0;
}

// What the first failure shows: a line at the top of the chart (its own
// black strip) and the same on the error output.
void ShowFailure(const std::string& reason) {
    const std::string line = kFailurePrefix + reason;
    machine::WriteStandardError(line);
    // In text mode the error output is the only place for the message.
    if (machine::VideoMode() != machine::kModeGraphics) {
        return;
    }
    // Eight pixels a character: a line of 40 characters gives 5 + 320 + 1 = 326. A longer line's
    // strip is cut at the screen's edge below.
    const int right = kFailureX + kFontWidth * static_cast<int>(line.size()) + 1;
    gfx::SetFillStyle(gfx::kSolidFill, 0);
    gfx::Bar(kFailureX - 1, 0, right < gfx::kMaxX ? right : gfx::kMaxX, kFailureBarBottom);
    gfx::SetColor(kFailureColour);
    gfx::OutTextXY(kFailureX, kFailureY, line);
}

std::string ErrnoText(int error) {
    return error != 0 ? std::strerror(error) : "it cannot be opened";
}

}  // namespace

const char* ProgressQuizName(ProgressQuiz quiz) {
    return kQuizNames[static_cast<int>(quiz)];
}

bool ProgressQuizNamed(const std::string& name, ProgressQuiz* quiz) {
    return QuizNamed(name, quiz);
}

std::string UtcTimeText(int64_t seconds) {
    int64_t days = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    int64_t y = 0;
    int m = 0;
    int d = 0;
    CivilFromDays(days, &y, &m, &d);
    // Four digits for the years a record can hold; others as they come (they
    // do not parse back, and no clock gives them).
    const std::string year = y >= 0 && y <= 9999 ? FourDigits(y) : std::to_string(y);
    return year + "-" + TwoDigits(m) + "-" + TwoDigits(d) + "T" + TwoDigits(rest / 3600) + ":" +
           TwoDigits(rest / 60 % 60) + ":" + TwoDigits(rest % 60) + "Z";
}

bool ParseUtcTime(const std::string& text, int64_t* seconds) {
    return text.size() == kTimeLength && ParseTime(text, seconds);
}

std::string EscapeAnswer(const std::string& answer) {
    std::string out;
    for (char c : answer) {
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

bool UnescapeAnswer(const std::string& field, std::string* answer) {
    std::string out;
    if (!Unescape(field, &out)) {
        return false;
    }
    *answer = out;
    return true;
}

// Only the answer is escaped, so a target must not contain a tab or a line break. AppendRecord
// adds the line's end.
std::string RecordLine(const ProgressRecord& record) {
    return UtcTimeText(record.time) + '\t' + ProgressQuizName(record.quiz) + '\t' + record.target +
           '\t' + (record.right ? "right" : "wrong") + '\t' + EscapeAnswer(record.answer);
}

bool ParseRecordLine(const std::string& line, ProgressRecord* record) {
    ProgressRecord r;
    if (!ParseInto(line, &r)) {
        return false;
    }
    *record = std::move(r);
    return true;
}

ProgressReader::ProgressReader(RecordTaker take, ProgressSummary* summary)
    : take_(std::move(take)), summary_(summary) {}

void ProgressReader::StartMidLine() {
    carry_.clear();
    overlong_ = false;
    dropping_ = true;
    first_ = false;
}

void ProgressReader::Line(const char* text, size_t length) {
    std::string_view line(text, length);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);  // a file that went through an editor of another system
    }
    const bool first = first_;
    first_ = false;
    if (line.empty() || line == kProgressHeader) {
        return;
    }
    if (first && HeaderVersion(line) > kProgressVersion) {
        summary_->newerVersion = true;  // its lines that parse are read
        return;
    }
    if (ParseInto(line, &record_)) {
        ++summary_->records;
        take_(record_);
    } else {
        ++summary_->skipped;
    }
}

void ProgressReader::Feed(const char* bytes, size_t count) {
    const char* end = bytes + count;
    while (bytes < end) {
        const char* nl = static_cast<const char*>(std::memchr(bytes, '\n', end - bytes));
        const char* stop = nl ? nl : end;
        if (dropping_) {
            // The tail of a line cut at the start of a summarised read.
        } else if (overlong_) {
            // Still inside a line too long to keep: skipped whole at its end.
        } else if (carry_.empty() && nl && stop - bytes <= kLongestLine) {
            Line(bytes, stop - bytes);
        } else if (carry_.size() + (stop - bytes) > static_cast<size_t>(kLongestLine)) {
            carry_.clear();
            carry_.shrink_to_fit();
            overlong_ = true;
        } else {
            carry_.append(bytes, stop);
            if (nl) {
                Line(carry_.data(), carry_.size());
                carry_.clear();
            }
        }
        if (nl) {
            if (overlong_) {
                ++summary_->skipped;
                first_ = false;
            }
            overlong_ = false;
            dropping_ = false;
        }
        bytes = nl ? nl + 1 : end;
    }
}

void ProgressReader::Finish() {
    if (overlong_) {
        ++summary_->skipped;
    } else if (!carry_.empty() && !dropping_) {
        Line(carry_.data(), carry_.size());
    }
    carry_.clear();
    overlong_ = false;
    dropping_ = false;
}

ProgressLog ReadProgressText(const std::string& text) {
    ProgressLog log;
    ProgressReader reader([&log](const ProgressRecord& r) { log.records.push_back(r); },
                          &log.summary);
    reader.Feed(text.data(), text.size());
    reader.Finish();
    log.skipped = log.summary.skipped;
    log.summary.fileBytes = static_cast<long>(text.size());
    return log;
}

bool ReadProgressStream(const std::string& path, const RecordTaker& take, ProgressSummary* summary,
                        std::string* error) {
    *summary = ProgressSummary{};
    machine::PlaceFile(path, path, "");
    errno = 0;
    machine::FileProblem problem = machine::FileProblem::None;
    machine::DosFile* file = machine::OpenFile(path.c_str(), machine::FileMode::Read, &problem);
    if (!file) {
        if (problem == machine::FileProblem::Missing || errno == ENOENT) {
            return true;
        }
        const int opened = errno;
        const std::string why =
            problem == machine::FileProblem::NotAFile ? machine::WhyNotAPlainFile(path) : "";
        *error = !why.empty() ? why : ErrnoText(opened);
        return false;
    }
    constexpr long kPiece = 1L << 20;
    std::string piece(kPiece, '\0');
    ProgressReader reader(take, summary);
    const long size = machine::FileSize(file);
    summary->fileBytes = size > 0 ? size : 0;
    if (size > kLargestRead) {
        // The header still says whose the file is; the records are the last ones.
        const long got = machine::ReadFile(file, piece.data(), machine::kAppendHeadBytes);
        const std::string_view head(piece.data(), got > 0 ? static_cast<size_t>(got) : 0);
        summary->newerVersion = HeaderVersion(head.substr(0, head.find('\n'))) > kProgressVersion;
        summary->unreadBytes = size - kLargestRead;
        machine::SeekFile(file, summary->unreadBytes);
        reader.StartMidLine();
    }
    for (;;) {
        const long got = machine::ReadFile(file, piece.data(), kPiece);
        if (got <= 0) {
            break;
        }
        reader.Feed(piece.data(), static_cast<size_t>(got));
    }
    reader.Finish();
    machine::CloseFile(file);
    return true;
}

bool ReadProgressFile(const std::string& path, ProgressLog* log, std::string* error) {
    ProgressLog read;
    if (!ReadProgressStream(
            path, [&read](const ProgressRecord& r) { read.records.push_back(r); }, &read.summary,
            error)) {
        return false;
    }
    read.skipped = read.summary.skipped;
    *log = std::move(read);
    return true;
}

void LearnFrom(const ProgressLog& log) {
    LearnAll(&S().memories, log);
}

void LearnRecord(const ProgressRecord& record) {
    Learn(&S().memories, record.quiz, record.target, record.right, record.time);
}

const MemoryBook& Memories() {
    return S().memories;
}

void SetPractice(bool on) {
    S().practice = on;
}

bool PracticeOn() {
    return S().practice;
}

void StartProgress(const std::string& path, bool practice) {
    ProgressState& s = S();
    s.path = path;
    s.practice = practice;
    // The memories are filled whether practice is on or not, so that a
    // switch turned during the run (the page's) finds them; without practice
    // they are never asked.
    if (!path.empty()) {
        ProgressSummary summary;
        std::string error;
        ReadProgressStream(path, LearnRecord, &summary, &error);
    }
}

const std::string& ProgressPath() {
    return S().path;
}

bool AppendRecord(const std::string& path, const ProgressRecord& record, std::string* error) {
    // A name of the machine's own, so that an installed run, whose other
    // names are read only from the data folder, writes it where it is.
    machine::PlaceFile(path, path, "");
    const std::string line = RecordLine(record) + '\n';
    const auto compose = [&line](const machine::AppendView& view, std::string* bytes,
                                 std::string* reason) {
        if (view.size <= 0) {
            *bytes = std::string(kProgressHeader) + '\n' + line;
            return true;
        }
        const std::string_view head = view.head;
        if (HeaderVersion(head.substr(0, head.find('\n'))) > kProgressVersion) {
            *reason = "written by a newer version (it is read, never added to)";
            return false;
        }
        // A torn last line ends here; the record starts its own.
        *bytes = view.last != '\n' ? '\n' + line : line;
        return true;
    };
    std::string reason;
    if (!machine::AppendToFile(path.c_str(), compose, &reason)) {
        *error = path + ": " + reason;
        return false;
    }
    return true;
}

void RecordAnswer(ProgressQuiz quiz, const std::string& target, bool right,
                  const std::string& answer) {
    ProgressState& s = S();
    const int64_t now = machine::UtcNow();
    Learn(&s.memories, quiz, target, right, now);
    if (s.path.empty()) {
        return;
    }
    // The answer line types code page 437; the record holds UTF-8.
    std::string typed;
    for (const char c : answer) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= 0x80) {
            machine::AppendUtf8(&typed, byte);
        } else {
            typed += c;
        }
    }
    const ProgressRecord record{now, quiz, target, right, typed};
    std::string error;
    if (AppendRecord(s.path, record, &error)) {
        return;
    }
    if (!s.failureShown) {
        s.failureShown = true;
        s.failure = error;
        ShowFailure(error);
    }
}

const std::string& ProgressFailure() {
    return S().failure;
}

}  // namespace quizzes
