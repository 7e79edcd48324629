// The tutor in a web page: the web machine under the program, which starts as
// in its window (the same start-up, shell::RunTutor). The page's address
// gives the first parameter (?arg=) and may give the random seed (?seed=),
// as zenthora-script's --arg and --seed do; CONFIG.DAT lives on in the
// browser's storage, and so does the learner's record (progress.tsv), which
// the page's Progress panel shows through the program's own summary of it;
// ?practice=1 or the page's Practice switch turns practice on; ?targets=LIST
// asks only those targets, as zenthora --targets does (a list that names
// nothing is said in a note, and the quizzes ask every target).
#include <cstdint>
#include <string>

#include "config/options.h"
#include "hosts/web/web_backend.h"
#include "machine/machine.h"
#include "quizzes/progress.h"
#include "quizzes/record_summary.h"
#include "quizzes/targets.h"
#include "shell/shell_state.h"
#include "shell/startup.h"

namespace {

constexpr const char* kRecordFile = "progress.tsv";

// CONFIG.DAT holds one record for each mode, the chart browser's the last.
constexpr long kConfigFileSize = static_cast<long>(config::kRecordSize) * config::kChartMode;

// The Progress panel's figures: the report's, with what is due at the
// browser's clock now.
std::string RecordSummaryJson(const std::string& text) {
    const quizzes::RecordTally tally = quizzes::TallyText(text);
    return quizzes::SummaryJson(quizzes::SummariseWithMemory(tally, machine::UtcNow()));
}

}  // namespace

int main(int argc, char** argv) {
    machine::ResetMachine();
    machine::Install(hosts::WebBackend());
    hosts::KeepFileInBrowser(config::kConfigFileName, kConfigFileSize,
                             static_cast<long>(config::kRecordSize));
    hosts::KeepRecordInBrowser(kRecordFile);
    // Play again runs main in a fresh instance of the program: it starts from
    // the same state as every other run.
    shell::ResetProgramState();
    quizzes::StartProgress(kRecordFile, hosts::PagePractice());
    hosts::OnPracticeSwitch(quizzes::SetPractice);
    hosts::OnRecordAsked(RecordSummaryJson, quizzes::MergeRecordTexts);
    uint32_t seed = 0;
    const bool haveSeed = hosts::PageSeed(&seed);
    int code = 0;
    try {
        std::string list;
        if (hosts::PageTargets(&list)) {
            quizzes::TargetLimits limits;
            std::string error;
            if (!quizzes::SplitTargetList(list, &limits.items, &error) ||
                !quizzes::LimitTargets(limits, &error)) {
                hosts::ShowPageNote(
                    "The targets of the address are not used: " +
                    (error.rfind("--targets: ", 0) == 0 ? error.substr(11) : error) + ".");
            }
        }
        shell::RunTutor(argc > 1 ? argv[1] : "", haveSeed ? &seed : nullptr);
    } catch (const machine::ProgramEnd& end) {
        code = end.code;
    }
    hosts::ShowProgramEnd(code);
    return code;
}
