// The quizzes floor's part of the program state: what each of its modules
// keeps from call to call, one member each, so that one `= {}` puts the whole
// floor back as the program starts. Only the floor's own modules (and the
// floors above, to reset it) include this file.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "chart/catalogue.h"
#include "entry/field.h"
#include "quizzes/memory.h"
#include "quizzes/messierquiz.h"
#include "quizzes/quizframe.h"

namespace quizzes {

// quizframe: the score, the recent picks, the answer and its field's look;
// the practice draw's picks since the run began (with the list of their
// quiz) and its pace of new targets.
struct QuizFrameState {
    Score score{0, 0};
    RecentLists recent{};
    std::string answerText;
    bool firstQuestion = true;
    entry::FieldStyle answerStyle{};
    std::set<std::pair<const RecentList*, int>> drawnThisRun;
    PracticePace pace;
};

// starquiz: the star names, held for the run, and the magnitude limit.
constexpr double kFaintestLimit = 5.0;
struct StarQuizState {
    chart::CatalogueBlock stars;  // STARNAME.DAT
    double magnitudeLimit = kFaintestLimit;
};

// messierquiz: the objects, held for the run, the questions chosen, and the
// last answer as typed, before its test shortened it.
struct MessierQuizState {
    chart::CatalogueBlock objects;  // MESSIER.DAT
    uint8_t quizKind = kBoth;
    std::string typed;
};

// browser: the objects, held while the browser runs, and whether its first
// entry is still to come.
struct BrowserState {
    chart::CatalogueBlock objects;  // MESSIER.DAT
    bool firstEntry = true;
};

// progress: where the record is written, practice, each target's memory,
// and a failure to record with whether it has been shown.
struct ProgressState {
    std::string path;
    bool practice = false;
    MemoryBook memories;
    bool classNeeds = false;                  // the needs are a class's (SetClassNeeds)
    std::map<std::string, TargetNeed> needs;  // quiz name, tab, target
    std::string failure;
    bool failureShown = false;
};

// targets: the limits of --targets and --sky, resolved: each
// constellation's, named star's and Messier object's yes or no.
struct TargetsState {
    bool limited = false;
    std::array<bool, chart::kConstellationCount> constellations{};
    std::array<bool, chart::kNamedStarCount + 1> stars{};  // record numbers from 1
    std::array<bool, chart::kMessierCount + 1> messier{};  // numbers from 1
};

struct QuizzesState {
    QuizFrameState frame;
    StarQuizState starQuiz;
    MessierQuizState messierQuiz;
    BrowserState browser;
    ProgressState progress;
    TargetsState targets;
};

QuizzesState& FloorState();
// This floor's state and the floors' it stands on, as at program start:
// nothing recorded, no practice, no catalogue held.
void ResetProgramState();

}  // namespace quizzes
