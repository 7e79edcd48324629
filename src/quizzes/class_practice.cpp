/*
 * Turns the memory books of one or more learners into what practice draws from, and makes the
 * names shown for them. A single book becomes the practice memory itself, while several are
 * reduced to one need for each target and handed to SetClassNeeds. Both ways start by clearing the
 * progress state, which they share.
 */
#include "quizzes/class_practice.h"

#include <algorithm>
#include <map>
#include <utility>

#include "machine/machine.h"
#include "quizzes/memory.h"
#include "quizzes/quizzes_state.h"

namespace quizzes {

namespace {

// The boxes and weights as at program start, for one learner's record next.
void ClearBoxes() {
    FloorState().progress = ProgressState{};
}

}  // namespace

std::string LearnerNamed(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // A leading dot is no extension: ".tsv" stays whole, while "anna.b.tsv" gives "anna.b".
    if (dot != std::string::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    return name;
}

std::string LearnersText(std::vector<std::string> names) {
    if (names.size() == 1) {
        return names[0];
    }
    std::sort(names.begin(), names.end());
    std::string text = "the class of " + std::to_string(names.size()) + ":";
    for (size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? " " : ", ") + names[i];
    }
    return text;
}

void LearnFromClass(std::vector<MemoryBook> books) {
    ClearBoxes();
    if (books.size() == 1) {
        FloorState().progress.memories = std::move(books[0]);
        return;
    }
    struct Sum {
        bool asked = false;
        double recall = 0;
    };
    // The targets of all books are gathered first, so that the next pass can ask every learner
    // about each one, also those whose book lacks it.
    std::map<std::pair<ProgressQuiz, std::string>, Sum> sums;
    for (const MemoryBook& book : books) {
        for (int q = 0; q < kProgressQuizCount; ++q) {
            for (const auto& entry : book.byTarget[q]) {
                sums[{static_cast<ProgressQuiz>(q), entry.first}] = Sum{};
            }
        }
    }
    // Read once, so that all recalls are taken at the same moment.
    const int64_t now = machine::UtcNow();
    for (const MemoryBook& book : books) {
        for (auto& [key, sum] : sums) {
            const Memory m = MemoryOf(book, key.first, key.second);
            sum.asked = sum.asked || m.answers > 0;
            sum.recall += RecallAt(m, now);
        }
    }
    std::vector<TargetNeedOf> needs;
    for (const auto& [key, sum] : sums) {
        // Divides by the whole class: recalls of 0.9, 0.6 and 0 for a learner never asked give
        // 0.5.
        needs.push_back({key.first, key.second,
                         TargetNeed{sum.asked, sum.recall / static_cast<double>(books.size())}});
    }
    SetClassNeeds(needs);
}

}  // namespace quizzes
