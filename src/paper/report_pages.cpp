/*
 * Lays out report text from the top of a page downwards and makes wordings the reports share. A
 * section writes its heading and lines through ReportLine, which breaks them to the page's width
 * and asks Need for room before each piece; Need calls Begin when the bottom margin would be
 * passed. They share the cursor y and the document's drawing context. Begin comes before the first
 * line and Finish after the last, since Begin may have swapped that context.
 */
#include "paper/report_pages.h"

#include <cairo.h>

#include <ctime>
#include <map>
#include <vector>

#include "machine/machine.h"
#include "quizzes/quizframe.h"
#include "quizzes/record_summary.h"
#include "runtime/safetext.h"

namespace paper {

namespace {

using quizzes::ProgressQuiz;

constexpr size_t kListChunk = 512;

// The full names of CONSTLST.DAT by abbreviation ("Ursa Major" for "UMA").
std::map<std::string, std::string> ConstellationNames() {
    std::map<std::string, std::string> names;
    machine::DosFile* file = machine::OpenFile("CONSTLST.DAT", machine::FileMode::Read);
    if (!file) {
        return names;
    }
    // Gathered whole before it is split, since a line may straddle two chunks.
    std::string text;
    char chunk[kListChunk];
    for (long got; (got = machine::ReadFile(file, chunk, kListChunk)) > 0;) {
        text.append(chunk, static_cast<size_t>(got));
    }
    machine::CloseFile(file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t gap = line.find(' ');
        // A line with no space, or with nothing but spaces after it, gives npos and is passed
        // over.
        const size_t name = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
        if (name != std::string::npos) {
            names[quizzes::UpperCase(line.substr(0, gap))] = Utf8Of(line.substr(name));
        }
    }
    return names;
}

}  // namespace

std::string TargetTitle(ProgressQuiz quiz, const std::string& recorded) {
    // A target comes from the record, which may hold any bytes.
    const std::string target = runtime::SafeText(recorded, quizzes::kLongestTarget);
    if (quiz != ProgressQuiz::Constellation) {
        return target;
    }
    // Read afresh, as every list file is: it is small.
    const std::map<std::string, std::string> names = ConstellationNames();
    const auto found = names.find(quizzes::UpperCase(target));
    // An unlisted target stands alone, as does one equal to its full name, which would otherwise
    // appear twice.
    return found == names.end() || found->second == target ? target
                                                           : found->second + " (" + target + ")";
}

std::string PercentText(int part, int whole) {
    // Adds a half before the integer division cuts down: 2 of 3 gives 403 / 6 = 67. whole must not
    // be zero.
    return std::to_string((200 * part + whole) / (2 * whole)) + "%";
}

std::string MadeText() {
    const std::string made = quizzes::UtcTimeText(static_cast<int64_t>(std::time(nullptr)));
    return "made on " + made.substr(0, 10) + " at " + made.substr(11, 5) + " UTC";
}

double ReportPages::Bottom() const {
    return height - kReportMargin;
}

void ReportPages::Begin(bool goesOn) {
    // The first call takes the page the document opened with, so only later calls move on.
    if (count > 0) {
        if (d->format == Format::Pdf) {
            NextPage(d);
        } else if (!sink) {
            // Kept for Finish to restore; the third and later pages reuse the same sink.
            firstPage = d->cr;
            firstTexts = d->texts.size();
            sink = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr);
            d->cr = cairo_create(sink);
        }
    }
    ++count;
    cairo_set_source_rgb(d->cr, 1, 1, 1);
    cairo_paint(d->cr);
    cairo_set_source_rgb(d->cr, 0, 0, 0);
    y = kReportMargin;
    if (goesOn && !running.empty()) {
        SetTextFont(d->cr, kReportTextSize, true);
        WriteText(d, kReportMargin, y + 8, running + " (continued)");
        y += 26;
    }
}

void ReportPages::Need(double h) {
    if (y + h > Bottom()) {
        Begin(true);
    }
}

void ReportPages::Finish() {
    if (sink) {
        cairo_destroy(d->cr);
        cairo_surface_destroy(sink);
        d->cr = firstPage;
        // Drops the texts remembered from later pages, which would otherwise land in the SVG's
        // text layer.
        d->texts.resize(firstTexts);
        sink = nullptr;
    }
}

void ReportLine(ReportPages* p, const std::string& text, double size, bool bold) {
    SetTextFont(p->d->cr, size, bold);
    const double room = p->width - 2 * kReportMargin;
    std::string rest = text;
    double indent = 0;
    while (!rest.empty()) {
        std::string part = rest;
        cairo_text_extents_t e;
        cairo_text_extents(p->d->cr, part.c_str(), &e);
        while (e.x_advance > room - indent) {
            size_t cut = part.rfind(", ");
            // A comma is preferred even where a later space would fit, and stays on the upper
            // line. A single word too wide for the page is written uncut.
            cut = cut == std::string::npos || cut == 0 ? part.rfind(' ') : cut + 1;
            if (cut == std::string::npos || cut == 0) {
                break;
            }
            part = part.substr(0, cut);
            cairo_text_extents(p->d->cr, part.c_str(), &e);
        }
        p->Need(kReportLineGap);
        // Set again because Need may have begun a page, with its bold head or a new context.
        SetTextFont(p->d->cr, size, bold);
        WriteText(p->d, kReportMargin + indent, p->y + size, part);
        p->y += kReportLineGap;
        rest = rest.substr(part.size());
        rest.erase(0, rest.find_first_not_of(' '));
        indent = 16;
    }
}

void ReportHeading(ReportPages* p, const std::string& text) {
    // Of these 34.5 units a one-line heading takes 19.5, leaving room for a first line of 11.5
    // below it.
    p->Need(3 * kReportLineGap);
    p->y += 6;
    ReportLine(p, text, 11, true);
    p->y += 2;
}

void ReportSection(ReportPages* p, const std::string& heading,
                   const std::vector<std::string>& lines, const std::string& none) {
    ReportHeading(p, heading);
    if (lines.empty()) {
        ReportLine(p, none);
    }
    for (const std::string& line : lines) {
        ReportLine(p, line);
    }
}

}  // namespace paper
