// A picture of what the learner knows, from the progress record: one page
// (PDF, SVG or PNG) with the file's name, the date and the count of records
// read and lines skipped; an all-sky map of both celestial hemispheres on
// which each constellation is filled by how well the constellation quiz's
// answers say it is known, with the figures and boundaries of the tutor's
// charts and a legend; how the share of right answers went, week by week, for
// each quiz (a small chart and its figures in words); every constellation,
// star and Messier object ever missed, the most missed first, with how often;
// and for each quiz what practice's memory model says is due now and this
// week, and the targets most likely forgotten by next week.
#pragma once

#include <cstdint>
#include <string>

#include "quizzes/memory.h"
#include "quizzes/progress.h"

namespace paper {

// How well a constellation is known, from its constellation-quiz answers:
// never asked; known (its predicted recall now at least 90 %, memory.h);
// mostly missed (fewer than half right, and not known); learning, the rest.
enum class Knowledge { NeverAsked, MostlyMissed, Learning, Known };
constexpr int kKnowledgeCount = 4;

struct Rgb {
    double r, g, b;  // 0-1
};
Rgb KnowledgeColour(Knowledge k);        // the map's fill of the class
const char* KnowledgeName(Knowledge k);  // "Never asked", ...

// The class of each of the 88 constellations (by ConstellationIndex) at now.
Knowledge ConstellationKnowledge(const quizzes::MemoryBook& memories, int index, int64_t now);

// The page position of a sky position on the report's maps: the northern
// map for a declination of 0 or more, the southern one below.
struct PagePoint {
    double x, y;
};
PagePoint MapPointOf(double raHours, double decDegrees);

// What the report says of a record, in words: the lines of the missed lists
// and of the weekly shares, as the page writes them (tests read them too).
std::string ReportText(const quizzes::ProgressLog& log);

// Makes the report of the record at path (called name on the page) as a
// document in the format of out's extension, in memory. Needs the data
// folder as the current folder. False with *error set when the record cannot
// be read or cairo fails.
bool MakeProgressReport(const std::string& path, const std::string& name, const std::string& out,
                        std::string* bytes, std::string* error);

}  // namespace paper
