// make bench-learning: simulated learners taught by the real zenthora-script.
//
// Each learner has the memory of practice's own model (quizzes/memory.h, FSRS
// v4 with its default weights) for every target of the default configuration's
// eligible set, all unknown at first. A question of target X is answered right
// with the learner's true recall of X then (the correct name typed), else with
// an empty answer; either way the answer is an exposure to X (a wrong answer
// shows the correct name), and the learner's memory of X is updated by the
// model's rule for that grade. One session a day, at 18:00 UTC, of 20 or 50
// questions, about 8 seconds apart. Mastery: at the start of a day, mean recall
// over the eligible set at least 0.9 and at least 90 % of the targets at 0.9 or
// more.
//
// Three schedulers: the plain quiz (zenthora-script without --practice),
// practice (--practice), both with --progress, --start-time and --seed, and a
// reference here that knows each learner's true memory and asks the lowest
// recall. A program session is found by running it: the answers a learner gives
// depend on the targets asked, which depend (in practice) on the answers, so a
// session is run on a scratch copy of the record with the answers decided so
// far, the targets it asked are read back, the answers decided for them, and
// the session run again until every target asked is the one its answer was
// decided for; that run's record is the learner's record. Every question is
// asked and judged by the program.
//
// Prints the median days and questions to mastery, and the shares of the
// questions (up to mastery) that were repeats within a session and that went
// to targets the learner still recalled at 0.9 or more.
//
// BENCH_JOBS (default: the processors) learners run at once; BENCH_LEARNERS
// (default 10) learners per case.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "chart/catalogue.h"
#include "config/options.h"
#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "quizzes/constquiz.h"
#include "quizzes/memory.h"
#include "quizzes/progress.h"
#include "quizzes/quizframe.h"
#include "quizzes/starquiz.h"
#include "timing.h"

namespace {

namespace fs = std::filesystem;
using quizzes::Memory;

constexpr int64_t kDay = 86400;
constexpr int64_t kFirstDay = 1798826400;  // 2027-01-01T18:00:00Z
constexpr int kThinkTicks = 150;           // about 8 seconds a question
constexpr double kTicksPerSecond = 1193180.0 / 65536.0;
constexpr int kMostDays = 200;
constexpr int kMostRuns = 40;  // runs of one session before it is given up
constexpr double kMastery = 0.9;

enum class Scheduler { Plain, Practice, Reference };
const char* SchedulerName(Scheduler s) {
    return s == Scheduler::Plain ? "plain" : s == Scheduler::Practice ? "practice" : "reference";
}

struct Case {
    bool stars;
    int perDay;
};

// What one learner's course came to.
struct Outcome {
    bool mastered = false;
    int days = 0;
    int questions = 0;
    int repeats = 0;      // a target already asked in the same session
    int overAsked = 0;    // a target recalled at 0.9 or more when asked
    int runs = 0;         // runs of zenthora-script
    bool failed = false;  // the program could not be run as planned
    std::string failure;
};

std::vector<std::string> EligibleTargets(bool stars, const std::string& data) {
    const fs::path here = fs::current_path();
    fs::current_path(data);
    hosts::HeadlessBackend backend;
    machine::ResetMachine();
    machine::Install(&backend);
    std::vector<std::string> names;
    if (stars) {
        config::LoadPlotOptions(config::kStarQuizMode);
        quizzes::HoldStarTargets(5.0);  // the magnitude prompt's default
        const quizzes::DrawRule rule = quizzes::StarTargets();
        for (int i = rule.first; i < rule.first + rule.range; ++i) {
            if (rule.passes(i)) {
                names.push_back(quizzes::HeldStar(i).name);
            }
        }
        quizzes::ReleaseStarTargets();
    } else {
        config::LoadPlotOptions(config::kConstellationQuizMode);
        const quizzes::DrawRule rule = quizzes::ConstellationTargets();
        for (int k = rule.first; k < rule.first + rule.range; ++k) {
            if (rule.passes(k)) {
                names.push_back(chart::AbbrevFor(k));
            }
        }
    }
    machine::Install(nullptr);
    fs::current_path(here);
    return names;
}

uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// The learner's draw for a question: the same for the same learner, day,
// position and target, so that a session run again decides alike.
double Uniform(uint64_t learner, int day, int position, const std::string& target) {
    uint64_t h = Mix(learner * 1000003u + static_cast<uint64_t>(day));
    h = Mix(h ^ static_cast<uint64_t>(position));
    for (char c : target) {
        h = Mix(h ^ static_cast<uint8_t>(c));
    }
    return static_cast<double>(h >> 11) / static_cast<double>(1ull << 53);
}

struct Learner {
    uint64_t seed;
    std::map<std::string, Memory> memory;  // true memories; absent: never met
    double RecallOf(const std::string& target, int64_t now) const {
        const auto found = memory.find(target);
        return found == memory.end() ? 0 : quizzes::RecallAt(found->second, now);
    }
    void Study(const std::string& target, bool right, int64_t time) {
        memory[target] = quizzes::MemoryAfter(memory[target], right, time);
    }
    bool Mastered(const std::vector<std::string>& targets, int64_t now) const {
        double sum = 0;
        int high = 0;
        for (const std::string& t : targets) {
            const double r = RecallOf(t, now);
            sum += r;
            high += r >= kMastery ? 1 : 0;
        }
        return sum / targets.size() >= kMastery && high >= kMastery * targets.size();
    }
};

std::string Script(bool stars, const std::vector<std::string>& answers) {
    std::string s = stars ? "key Enter\nkey 2\nkey Enter\n" : "key Enter\nkey 1\n";
    for (size_t i = 0; i < answers.size(); ++i) {
        s += "ticks " + std::to_string(kThinkTicks) + "\n";
        if (!answers[i].empty()) {
            s += "type " + answers[i] + "\n";
        }
        s += "key Enter\n";
        s += i + 1 < answers.size() ? "key Space\n" : "key Esc\nkey Enter\nkey 6\n";
    }
    return s;
}

struct Asked {
    std::string target;
    bool right;
    int64_t time;
};

// The records after the first skip lines of a record file.
std::vector<Asked> ReadAsked(const std::string& path, size_t skip) {
    std::ifstream in(path);
    std::string line;
    std::vector<Asked> out;
    size_t n = 0;
    while (std::getline(in, line)) {
        if (n++ < skip) {
            continue;
        }
        quizzes::ProgressRecord r;
        if (quizzes::ParseRecordLine(line, &r)) {
            out.push_back(Asked{r.target, r.right, r.time});
        }
    }
    return out;
}

size_t LineCount(const std::string& path) {
    std::ifstream in(path);
    size_t n = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++n;
    }
    return n;
}

struct Course {
    Case c;
    Scheduler scheduler;
    int index;  // the learner's number in the case
};

// One session of the program: the targets asked and the answers judged.
bool ProgramSession(const Course& course, const std::string& dir, const std::string& data,
                    const Learner* learner, int day, std::vector<Asked>* session, int* runs,
                    std::string* failure) {
    const std::string record = dir + "/progress.tsv";
    const std::string scratch = dir + "/scratch.tsv";
    const std::string script = dir + "/session.txt";
    const size_t before = fs::exists(record) ? LineCount(record) : 0;
    const int n = course.c.perDay;
    std::vector<std::string> assumed(n), answers(n);
    const int64_t start = kFirstDay + day * kDay;
    for (int run = 0; run < kMostRuns; ++run) {
        std::error_code ec;
        fs::remove(scratch, ec);
        if (fs::exists(record)) {
            fs::copy_file(record, scratch, ec);
        }
        std::ofstream(script) << Script(course.c.stars, answers);
        std::vector<std::string> argv = {ZEN_SCRIPT_BIN,
                                         "--data",
                                         data,
                                         "--seed",
                                         std::to_string(learner->seed * 1000 + day),
                                         "--progress",
                                         scratch,
                                         "--start-time",
                                         quizzes::UtcTimeText(start),
                                         script,
                                         dir + "/out"};
        if (course.scheduler == Scheduler::Practice) {
            argv.insert(argv.begin() + 1, "--practice");
        }
        ++*runs;
        if (bench::TimeRun(argv) < 0) {
            *failure = "zenthora-script failed";
            return false;
        }
        const std::vector<Asked> asked = ReadAsked(scratch, before);
        if (static_cast<int>(asked.size()) != n) {
            *failure = "a session recorded " + std::to_string(asked.size()) + " answers, not " +
                       std::to_string(n);
            return false;
        }
        // The first question asked of another target than its answer was
        // decided for: from there on the answers are decided afresh.
        int from = n;
        for (int i = 0; i < n; ++i) {
            if (asked[i].target != assumed[i] || asked[i].right != !answers[i].empty()) {
                from = i;
                break;
            }
        }
        if (from == n) {
            fs::rename(scratch, record, ec);
            *session = asked;
            return true;
        }
        if (asked[from].target == assumed[from] && run > 0) {
            *failure = "the program judged " + asked[from].target + " otherwise than planned";
            return false;
        }
        Learner trial = *learner;
        for (int i = 0; i < n; ++i) {
            if (i >= from) {
                assumed[i] = asked[i].target;
                const bool right = Uniform(learner->seed, day, i, assumed[i]) <
                                   trial.RecallOf(assumed[i], asked[i].time);
                answers[i] = right ? assumed[i] : "";
            }
            trial.Study(assumed[i], !answers[i].empty(), asked[i].time);
        }
    }
    *failure = "a session did not settle";
    return false;
}

// One session of the reference: the lowest true recall, near ties at random.
std::vector<Asked> ReferenceSession(const std::vector<std::string>& targets, Learner learner,
                                    int perDay, int day, std::mt19937_64* random) {
    const int64_t start = kFirstDay + day * kDay;
    std::vector<Asked> session;
    for (int i = 0; i < perDay; ++i) {
        const int64_t t = start + static_cast<int64_t>((i + 1) * kThinkTicks / kTicksPerSecond);
        double lowest = 2;
        for (const std::string& target : targets) {
            lowest = std::min(lowest, learner.RecallOf(target, t));
        }
        std::vector<const std::string*> near;
        for (const std::string& target : targets) {
            if (learner.RecallOf(target, t) <= lowest + quizzes::kNearTie) {
                near.push_back(&target);
            }
        }
        const std::string& pick = *near[(*random)() % near.size()];
        const bool right = Uniform(learner.seed, day, i, pick) < learner.RecallOf(pick, t);
        session.push_back(Asked{pick, right, t});
        learner.Study(pick, right, t);
    }
    return session;
}

Outcome RunCourse(const Course& course, const std::vector<std::string>& targets,
                  const std::string& data) {
    Outcome o;
    Learner learner;
    learner.seed = static_cast<uint64_t>(course.index + 1) * 7919 + (course.c.stars ? 100000 : 0) +
                   static_cast<uint64_t>(course.c.perDay);
    std::mt19937_64 random(learner.seed);
    const std::string dir = bench::MakeTempDir();
    for (int day = 0; day < kMostDays; ++day) {
        const int64_t start = kFirstDay + day * kDay;
        if (learner.Mastered(targets, start)) {
            o.mastered = true;
            break;
        }
        std::vector<Asked> session;
        if (course.scheduler == Scheduler::Reference) {
            session = ReferenceSession(targets, learner, course.c.perDay, day, &random);
        } else if (!ProgramSession(course, dir, data, &learner, day, &session, &o.runs,
                                   &o.failure)) {
            o.failed = true;
            break;
        }
        // The session lived: each question's share counted from the memory
        // just before it.
        std::set<std::string> seen;
        for (const Asked& a : session) {
            o.repeats += seen.count(a.target) ? 1 : 0;
            o.overAsked += learner.RecallOf(a.target, a.time) >= kMastery ? 1 : 0;
            seen.insert(a.target);
            learner.Study(a.target, a.right, a.time);
        }
        o.questions += static_cast<int>(session.size());
        o.days = day + 1;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return o;
}

int EnvNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main() {
    const int learners = EnvNumber("BENCH_LEARNERS", 10);
    const int jobs = EnvNumber("BENCH_JOBS", static_cast<int>(std::thread::hardware_concurrency()));
    const std::string data = bench::CopyOfData();
    if (data.empty()) {
        std::fprintf(stderr, "bench_learning: cannot copy the data files\n");
        return 1;
    }
    const std::vector<std::string> constellations = EligibleTargets(false, data);
    const std::vector<std::string> stars = EligibleTargets(true, data);
    std::printf(
        "Simulated learners (FSRS v4 memory, default weights), %d per case, one session a\n"
        "day; eligible set of the default configuration: %zu constellations, %zu stars\n"
        "(magnitude 5 and brighter). Mastery: mean recall >= 0.9 and >= 90%% of the\n"
        "targets at >= 0.9 at the start of a day. %d learners at once.\n\n",
        learners, constellations.size(), stars.size(), jobs);
    const Case cases[] = {{false, 20}, {false, 50}, {true, 20}, {true, 50}};
    const Scheduler schedulers[] = {Scheduler::Plain, Scheduler::Practice, Scheduler::Reference};
    std::vector<Course> courses;
    for (const Case& c : cases) {
        for (Scheduler s : schedulers) {
            for (int i = 0; i < learners; ++i) {
                courses.push_back(Course{c, s, i});
            }
        }
    }
    std::vector<Outcome> outcomes(courses.size());
    std::atomic<size_t> next{0};
    const double began = bench::Now();
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j) {
        workers.emplace_back([&] {
            for (size_t k = next++; k < courses.size(); k = next++) {
                const Course& course = courses[k];
                outcomes[k] = RunCourse(course, course.c.stars ? stars : constellations, data);
            }
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    std::printf("%-13s %7s  %-9s  %8s %9s %9s %11s %8s\n", "quiz", "per day", "scheduler", "days",
                "questions", "repeats", "over-asked", "mastered");
    int failures = 0;
    for (const Case& c : cases) {
        double plainQuestions = 0;
        double referenceQuestions = 0;
        double practiceQuestions = 0;
        for (Scheduler s : schedulers) {
            std::vector<double> days, questions;
            long asked = 0, repeats = 0, over = 0;
            int mastered = 0;
            for (size_t k = 0; k < courses.size(); ++k) {
                const Course& course = courses[k];
                if (course.c.stars != c.stars || course.c.perDay != c.perDay ||
                    course.scheduler != s) {
                    continue;
                }
                const Outcome& o = outcomes[k];
                if (o.failed) {
                    ++failures;
                    std::fprintf(stderr, "bench_learning: %s %s learner %d: %s\n",
                                 c.stars ? "star" : "constellation", SchedulerName(s), course.index,
                                 o.failure.c_str());
                }
                // A learner who never got there counts at the limit.
                days.push_back(o.mastered ? o.days : kMostDays);
                questions.push_back(o.mastered ? o.questions : kMostDays * c.perDay);
                mastered += o.mastered ? 1 : 0;
                asked += o.questions;
                repeats += o.repeats;
                over += o.overAsked;
            }
            const double q = Median(questions);
            (s == Scheduler::Plain      ? plainQuestions
             : s == Scheduler::Practice ? practiceQuestions
                                        : referenceQuestions) = q;
            std::printf("%-13s %7d  %-9s  %8.1f %9.0f %8.1f%% %10.1f%% %5d/%d\n",
                        c.stars ? "star" : "constellation", c.perDay, SchedulerName(s),
                        Median(days), q, asked ? 100.0 * repeats / asked : 0.0,
                        asked ? 100.0 * over / asked : 0.0, mastered, learners);
        }
        std::printf(
            "%-13s %7d  practice/plain %.2f (target <= 0.50), practice/reference %.2f "
            "(target <= 1.15)\n\n",
            c.stars ? "star" : "constellation", c.perDay,
            plainQuestions > 0 ? practiceQuestions / plainQuestions : 0,
            referenceQuestions > 0 ? practiceQuestions / referenceQuestions : 0);
    }
    long runs = 0;
    for (const Outcome& o : outcomes) {
        runs += o.runs;
    }
    std::printf("%ld runs of zenthora-script, %.0f s in all\n", runs, bench::Now() - began);
    std::error_code ec;
    fs::remove_all(data, ec);
    return failures == 0 ? 0 : 1;
}
