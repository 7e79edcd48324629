// Practice for a class: several learners' records drawn from as one, so that
// what most of the class has not learned comes first. A target's need is the
// mean of the learners' recalls now (a learner never asked it counting 0),
// asked when any learner was asked it; the same whatever the order of the
// records.
#pragma once

#include <string>
#include <vector>

#include "quizzes/memory.h"
#include "quizzes/progress.h"

namespace quizzes {

// The name a record's file gives its learner: "anna" for /class/anna.tsv.
std::string LearnerNamed(const std::string& path);
// "anna", or "the class of 3: anna, ben, cleo" (the names sorted).
std::string LearnersText(std::vector<std::string> names);
// Sets practice's needs from the learners' memories (one book each, filled
// from the learner's record as it is read: memory.h's Learn); one learner
// alone is practised as that record's own. Clears what practice knew before.
void LearnFromClass(std::vector<MemoryBook> books);

}  // namespace quizzes
