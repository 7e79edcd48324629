// The learner's record through its reader: the input is a record file. The
// reader takes it whole and in pieces of every size the first byte picks (the
// same records and skipped lines either way: a line cut between two reads is
// read as one), never keeps a line longer than it reads, and a record read
// and written again reads the same, line for line (the write-back check).
#include "quizzes/progress.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/harness.h"

namespace {

using quizzes::ProgressLog;
using quizzes::ProgressRecord;

std::string WrittenBack(const ProgressLog& log) {
    std::string text = std::string(quizzes::kProgressHeader) + "\n";
    for (const ProgressRecord& r : log.records) {
        text += quizzes::RecordLine(r) + "\n";
    }
    return text;
}

bool SameRecords(const ProgressLog& a, const ProgressLog& b) {
    if (a.records.size() != b.records.size()) {
        return false;
    }
    for (size_t i = 0; i < a.records.size(); ++i) {
        const ProgressRecord& x = a.records[i];
        const ProgressRecord& y = b.records[i];
        if (x.time != y.time || x.quiz != y.quiz || x.target != y.target || x.right != y.right ||
            x.answer != y.answer) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ProgressLog whole = quizzes::ReadProgressText(text);

    ProgressLog pieces;
    quizzes::ProgressReader reader(
        [&pieces](const ProgressRecord& r) { pieces.records.push_back(r); }, &pieces.summary);
    const size_t step = size == 0 ? 1 : 1 + data[0] % 61;
    for (size_t at = 0; at < size; at += step) {
        reader.Feed(text.data() + at, at + step < size ? step : size - at);
    }
    reader.Finish();
    if (!SameRecords(whole, pieces) || whole.summary.skipped != pieces.summary.skipped ||
        whole.summary.newerVersion != pieces.summary.newerVersion) {
        zenfuzz::Finding("the record read in pieces of " + std::to_string(step) +
                         " bytes differs from the record read whole");
    }
    for (const ProgressRecord& r : whole.records) {
        if (r.target.size() + r.answer.size() > static_cast<size_t>(quizzes::kLongestLine)) {
            zenfuzz::Finding("a record longer than the longest line read was kept");
        }
    }

    const std::string back = WrittenBack(whole);
    const ProgressLog again = quizzes::ReadProgressText(back);
    if (!SameRecords(whole, again) || again.summary.skipped != 0) {
        zenfuzz::Finding("a record read and written again does not read the same");
    }
    if (WrittenBack(again) != back) {
        zenfuzz::Finding("a record written back twice is not the same text");
    }
    return 0;
}
