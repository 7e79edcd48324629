// What learners know, from their progress records, on A4 or Letter pages
// (PDF; an SVG or PNG holds the first page).
//
// A learner's pages: the record's name, the date and the count of records
// read and lines skipped; an all-sky map of both hemispheres on which each
// constellation is filled by how well the constellation quiz's answers say it
// is known (report_map.h), with its legend and what it shows in words; the
// share of right answers of each quiz week by week (a chart with a marker and
// a label on each line, and its figures in words); every constellation, star
// and Messier object ever missed, by the share missed, then how often; and
// for each quiz what practice's memory model says is due now and this week,
// and the targets most likely forgotten by next week.
//
// A class's report, for two records or more: the class map (each
// constellation filled by the share of the learners who know it), the
// targets most of the class has not learned ("revise next"), a table of the
// learners by mastery and answers, then each learner's own pages, in the
// order of their names whatever the order the records were given in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paper/report_map.h"
#include "quizzes/class_progress.h"
#include "quizzes/memory.h"
#include "quizzes/progress.h"

namespace paper {

using quizzes::kKnowledgeCount;
using quizzes::Knowledge;
using quizzes::KnowledgeName;

Rgb KnowledgeColour(Knowledge k);  // the map's fill of the class
// The class of each of the 88 constellations (by ConstellationIndex) at now.
Knowledge ConstellationKnowledge(const quizzes::MemoryBook& memories, int index, int64_t now);
// The step of the class map for the share of the class who know a constellation.
int ClassStep(double shareKnown);

// Where the maps lie on the first page of a report on that paper.
MapLayout ReportPageMaps(bool letter);
// The page position of a sky position on the first page's maps (A4 unless
// told): the northern map for a declination of 0 or more, the southern one below.
PagePoint MapPointOf(double raHours, double decDegrees, bool letter = false);

// What the report says of a record, in words: the lines of the missed lists
// and of the weekly shares, as the page writes them (tests read them too).
std::string ReportText(const quizzes::ProgressLog& log);

struct ReportRecord {
    std::string path;    // to read
    std::string record;  // the file as the user named it
    std::string name;    // the learner, as shown
};

struct ReportRequest {
    std::vector<ReportRecord> records;
    bool letter = false;  // else A4
    std::string out;      // the file to write, whose extension gives the format
};

// Makes the report as a document in memory. Needs the data folder as the
// current folder. False with *error set when a record cannot be read or
// cairo fails.
bool MakeProgressReport(const ReportRequest& request, std::string* bytes, std::string* error);

}  // namespace paper
