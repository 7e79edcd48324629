// The pages of the progress and class reports, drawn in order: a cursor that
// starts a new page (headed "NAME (continued)") wherever what comes next would
// pass the bottom margin, lines of text broken for the page's width, and the
// words the reports share. A PDF holds every page; an SVG or a PNG, which
// hold one, the first (the later pages are drawn into nothing).
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "paper/vector_chart.h"
#include "quizzes/progress.h"

namespace paper {

constexpr double kReportMargin = 40;
constexpr double kReportTextSize = 9;
constexpr double kReportLineGap = 11.5;

struct ReportPages {
    Document* d;
    double width, height;
    double y = kReportMargin;  // where the next line goes
    int count = 0;             // pages begun
    std::string running;       // the head of a page that goes on from the last
    // For a format of one page: where the later pages go (nowhere).
    cairo_t* firstPage = nullptr;
    cairo_surface_t* sink = nullptr;
    size_t firstTexts = 0;

    double Bottom() const;
    void Begin(bool goesOn);   // a fresh page; goesOn: headed as going on from the last
    void Need(double height);  // a fresh page unless that much room is left
    void Finish();             // back to the first page's drawing, for a format of one page
};

// A line of text, broken after a comma (or a space) where it is wider than
// the page, its further lines indented.
void ReportLine(ReportPages* p, const std::string& text, double size = kReportTextSize,
                bool bold = false);
void ReportHeading(ReportPages* p, const std::string& text);
// A heading and its lines, `none` when there are none.
void ReportSection(ReportPages* p, const std::string& heading,
                   const std::vector<std::string>& lines, const std::string& none);

// "Orion (Ori)" for a constellation CONSTLST.DAT names; any other target as it is.
std::string TargetTitle(quizzes::ProgressQuiz quiz, const std::string& target);
std::string PercentText(int part, int whole);  // "67%", rounded
std::string MadeText();                        // "made on 2026-01-05 at 12:00 UTC"

}  // namespace paper
