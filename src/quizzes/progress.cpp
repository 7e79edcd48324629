// The record is appended to, never rewritten: each answer opens the file,
// makes sure its line starts a line of its own (a torn last line stays as it
// was and is skipped on reading), writes the whole line with one write, which
// the machine flushes, and closes it again before the question goes on.
#include "quizzes/progress.h"

#include <cerrno>
#include <cstring>
#include <map>

#include "gfx/gfx.h"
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
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, int* m, int* d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = yoe + era * 400 + (*m <= 2 ? 1 : 0);
}

std::string TwoDigits(int64_t n) {
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// The digits of text[at, at + count) as a number; false when one is not a digit.
bool Digits(const std::string& text, size_t at, size_t count, int* value) {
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

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\t') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// What the first failure shows: a line at the top of the chart (its own
// black strip) and the same on the error output.
void ShowFailure(const std::string& reason) {
    const std::string line = kFailurePrefix + reason;
    machine::WriteStandardError(line);
    if (machine::VideoMode() != machine::kModeGraphics) {
        return;
    }
    const int right = kFailureX + kFontWidth * static_cast<int>(line.size()) + 1;
    gfx::SetFillStyle(gfx::kSolidFill, 0);
    gfx::Bar(kFailureX - 1, 0, right < gfx::kMaxX ? right : gfx::kMaxX, kFailureBarBottom);
    gfx::SetColor(kFailureColour);
    gfx::OutTextXY(kFailureX, kFailureY, line);
}

std::string ErrnoText(int error) {
    return error != 0 ? std::strerror(error) : "it cannot be opened for writing";
}

}  // namespace

const char* ProgressQuizName(ProgressQuiz quiz) {
    return kQuizNames[static_cast<int>(quiz)];
}

bool ProgressQuizNamed(const std::string& name, ProgressQuiz* quiz) {
    for (int i = 0; i < kProgressQuizCount; ++i) {
        if (name == kQuizNames[i]) {
            *quiz = static_cast<ProgressQuiz>(i);
            return true;
        }
    }
    return false;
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
    return std::to_string(y) + "-" + TwoDigits(m) + "-" + TwoDigits(d) + "T" +
           TwoDigits(rest / 3600) + ":" + TwoDigits(rest / 60 % 60) + ":" + TwoDigits(rest % 60) +
           "Z";
}

bool ParseUtcTime(const std::string& text, int64_t* seconds) {
    if (text.size() != kTimeLength || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z') {
        return false;
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!Digits(text, 0, 4, &y) || !Digits(text, 5, 2, &mo) || !Digits(text, 8, 2, &d) ||
        !Digits(text, 11, 2, &h) || !Digits(text, 14, 2, &mi) || !Digits(text, 17, 2, &s)) {
        return false;
    }
    if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) {
        return false;
    }
    // A day that does not exist (30 February) comes back as another date.
    const int64_t days = DaysFromCivil(y, mo, d);
    int64_t y2 = 0;
    int m2 = 0;
    int d2 = 0;
    CivilFromDays(days, &y2, &m2, &d2);
    if (y2 != y || m2 != mo || d2 != d) {
        return false;
    }
    *seconds = days * kSecondsPerDay + h * 3600 + mi * 60 + s;
    return true;
}

std::string EscapeAnswer(const std::string& answer) {
    std::string out;
    for (char c : answer) {
        const auto byte = static_cast<uint8_t>(c);
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (byte >= 0x80) {
            machine::AppendUtf8(&out, byte);  // the answer line types code page 437
        } else {
            out += c;
        }
    }
    return out;
}

bool UnescapeAnswer(const std::string& field, std::string* answer) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size()) {
            return false;
        }
        const char e = field[i];
        if (e == 't') {
            out += '\t';
        } else if (e == 'n') {
            out += '\n';
        } else if (e == 'r') {
            out += '\r';
        } else if (e == '\\') {
            out += '\\';
        } else {
            return false;
        }
    }
    *answer = out;
    return true;
}

std::string RecordLine(const ProgressRecord& record) {
    return UtcTimeText(record.time) + '\t' + ProgressQuizName(record.quiz) + '\t' + record.target +
           '\t' + (record.right ? "right" : "wrong") + '\t' + EscapeAnswer(record.answer);
}

bool ParseRecordLine(const std::string& line, ProgressRecord* record) {
    const std::vector<std::string> f = SplitTabs(line);
    ProgressRecord r;
    if (f.size() != 5 || !ParseUtcTime(f[0], &r.time) || !ProgressQuizNamed(f[1], &r.quiz) ||
        f[2].empty() || (f[3] != "right" && f[3] != "wrong") || !UnescapeAnswer(f[4], &r.answer)) {
        return false;
    }
    r.target = f[2];
    r.right = f[3] == "right";
    *record = r;
    return true;
}

ProgressLog ReadProgressText(const std::string& text) {
    ProgressLog log;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();  // a file that went through an editor of another system
        }
        start = end + 1;
        ProgressRecord record;
        if (line.empty() || line == kProgressHeader) {
            continue;
        }
        if (ParseRecordLine(line, &record)) {
            log.records.push_back(std::move(record));
        } else {
            ++log.skipped;
        }
    }
    return log;
}

bool ReadProgressFile(const std::string& path, ProgressLog* log, std::string* error) {
    machine::PlaceFile(path, path, "");
    errno = 0;
    machine::DosFile* file = machine::OpenFile(path.c_str(), machine::FileMode::Read);
    if (!file) {
        if (errno == ENOENT) {
            *log = ProgressLog{};
            return true;
        }
        *error = ErrnoText(errno);
        return false;
    }
    const long size = machine::FileSize(file);
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    const long got = size > 0 ? machine::ReadFile(file, text.data(), size) : 0;
    machine::CloseFile(file);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    *log = ReadProgressText(text);
    return true;
}

void LearnFrom(const ProgressLog& log) {
    LearnAll(&S().memories, log);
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
        ProgressLog log;
        std::string error;
        if (ReadProgressFile(path, &log, &error)) {
            LearnFrom(log);
        }
    }
}

const std::string& ProgressPath() {
    return S().path;
}

bool AppendRecord(const std::string& path, const ProgressRecord& record, std::string* error) {
    // A name of the machine's own, so that an installed run, whose other
    // names are read only from the data folder, writes it where it is.
    machine::PlaceFile(path, path, "");
    std::string text = RecordLine(record) + '\n';
    errno = 0;
    machine::DosFile* file = machine::OpenFile(path.c_str(), machine::FileMode::ReadWrite);
    if (!file && errno == ENOENT) {
        if (!machine::MakeFolderFor(path)) {
            *error = "cannot make the folder of " + path;
            return false;
        }
        errno = 0;
        file = machine::CreateFile(path.c_str());
    }
    if (!file) {
        *error = path + ": " + ErrnoText(errno);
        return false;
    }
    const long size = machine::FileSize(file);
    if (size <= 0) {
        text = std::string(kProgressHeader) + '\n' + text;
    } else {
        char last = '\n';
        if (!machine::SeekFile(file, size - 1) || machine::ReadFile(file, &last, 1) != 1) {
            last = '\n';
        }
        if (last != '\n') {
            text = '\n' + text;  // the torn line ends here; the record starts its own
        }
    }
    errno = 0;
    const long length = static_cast<long>(text.size());
    const bool written = machine::SeekFile(file, size > 0 ? size : 0) &&
                         machine::WriteFile(file, text.data(), length) == length;
    const int writeError = errno;
    const bool closed = machine::CloseFile(file);
    if (!written || !closed) {
        *error = path + ": " + (writeError != 0 ? std::strerror(writeError) : "the write failed");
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
    const ProgressRecord record{now, quiz, target, right, answer};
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
