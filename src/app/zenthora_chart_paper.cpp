// zenthora-chart's paper program: the charts and worksheets drawn with cairo
// (SVG, PDF, a PNG of the print drawing). zenthora-chart starts it in its own
// place with its own command line, so it reads the same options and reports
// under zenthora-chart's name. A paper module added to src/paper is reached
// from here: its request read in chart_tool, its work called from Draw below.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/chart_work.h"
#include "app/launcher.h"
#include "chart/frame.h"
#include "chart/layers.h"
#include "gfx/gfx.h"
#include "hosts/headless/filewrite.h"
#include "machine/machine.h"
#include "paper/progress_report.h"
#include "paper/vector_chart.h"
#include "paper/worksheet.h"
#include "quizzes/class_practice.h"
#include "quizzes/progress.h"
#include "quizzes/targets.h"

namespace {

constexpr const char* kProgram = ZEN_PROGRAM;  // the name the user started

constexpr double kPageMargin = 42;  // points
constexpr double kTitleSize = 16;
constexpr double kTitleGap = 14;  // from the title's base line to the chart

bool WriteFile(const std::string& path, const std::string& name, const std::string& bytes,
               std::string* error) {
    std::string reason;
    if (!hosts::ReplaceFile(path, bytes, &reason)) {
        *error = app::CannotWrite(name, reason);
        return false;
    }
    return true;
}

// Where the chart goes: the whole page of the screen's size times the scale,
// or, with --paper, as wide as the paper's margins allow under its title.
paper::ChartPlace PlaceChart(const app::ChartRequest& r, double* width, double* height) {
    if (!r.paperSize) {
        *width = machine::kScreenWidth * r.scale;
        *height = machine::kScreenHeight * r.scale;
        return paper::ChartPlace{0, 0, static_cast<double>(r.scale)};
    }
    const paper::PaperSize size = r.sheet.letter ? paper::kLetter : paper::kA4;
    *width = size.width;
    *height = size.height;
    const double unit = (size.width - 2 * kPageMargin) / machine::kScreenWidth;
    return paper::ChartPlace{kPageMargin, kPageMargin + kTitleSize + kTitleGap, unit};
}

bool DrawVectorChart(const app::ChartRequest& r, bool marked, double ra, double dec,
                     const std::string& title, std::string* error) {
    const paper::Format format = paper::FormatOf(r.out);
    double width = 0;
    double height = 0;
    const paper::ChartPlace place = PlaceChart(r, &width, &height);
    paper::Document document;
    if (!paper::OpenDocument(format, width, height, &document)) {
        *error = "cairo could not start the drawing";
        return false;
    }
    const bool print = r.print || r.paperSize;
    {
        paper::VectorChart vector(&document, place,
                                  print ? paper::Palette::Print : paper::Palette::Screen);
        if (marked) {
            const chart::ScreenPoint at = chart::ProjectToScreen(ra, dec);
            vector.AvoidRing(at.x, at.y);
        }
        gfx::SetDrawingObserver(&vector);
        chart::DrawChart();
        if (marked) {
            chart::MarkTarget(ra, dec);
        }
        gfx::SetDrawingObserver(nullptr);
    }
    if (r.paperSize) {
        paper::DrawPageTitle(&document, place, paper::Utf8Of(title));
    }
    std::string bytes;
    if (!paper::CloseDocument(&document, &bytes)) {
        *error = "cairo could not finish the drawing";
        return false;
    }
    return WriteFile(r.outPath, r.out, bytes, error);
}

// Practice's memories from the records (one a learner, a record named twice
// counted once), for the worksheet's draw; the sheet names who practises.
// Each record is read as a stream into its learner's memories alone.
bool PracticeFrom(app::ChartRequest* r, std::string* error) {
    std::vector<quizzes::MemoryBook> books;
    std::vector<std::string> names;
    std::vector<std::filesystem::path> seen;
    for (size_t i = 0; i < r->practicePaths.size(); ++i) {
        const std::string& path = r->practicePaths[i];
        std::error_code ec;
        const std::filesystem::path same = std::filesystem::weakly_canonical(path, ec);
        if (std::find(seen.begin(), seen.end(), same) != seen.end()) {
            continue;
        }
        seen.push_back(same);
        quizzes::MemoryBook book;
        quizzes::ProgressSummary summary;
        const auto learn = [&book](const quizzes::ProgressRecord& record) {
            quizzes::Learn(&book, record.quiz, record.target, record.right, record.time);
        };
        if (!std::filesystem::is_regular_file(path, ec) ||
            !quizzes::ReadProgressStream(path, learn, &summary, error)) {
            *error = "cannot read the progress record " + hosts::PrintableName(r->practice[i]);
            return false;
        }
        books.push_back(std::move(book));
        names.push_back(quizzes::LearnerNamed(r->practice[i]));
    }
    quizzes::LearnFromClass(std::move(books));
    quizzes::SetPractice(true);
    r->sheet.about.push_back("Practice for " + paper::Utf8Of(quizzes::LearnersText(names)) +
                             ": what is due first");
    return true;
}

bool Draw(const app::ChartRequest& request, std::string* error) {
    app::ChartRequest r = request;
    if (!r.progress.empty()) {
        std::string bytes;
        return paper::MakeProgressReport(r.progressPath, r.progress, r.out, &bytes, error) &&
               WriteFile(r.outPath, r.out, bytes, error);
    }
    if (!r.practice.empty() && !PracticeFrom(&r, error)) {
        return false;
    }
    if (r.worksheet) {
        if (!r.haveSeed) {
            r.sheet.seed = app::SeedNow();
        }
        if (!quizzes::LimitTargets(r.limits, error)) {
            return false;
        }
        if (r.limits.sky) {
            r.sheet.about.push_back(
                "The sky of " + quizzes::SkyPlaceText(r.limits.place) + ": what stands above " +
                std::to_string(static_cast<int>(quizzes::kLowestAltitude)) + "\u00b0");
        }
        paper::WorksheetResult sheet;
        if (!app::StartHeadlessScreen(error) || !paper::MakeWorksheet(r.sheet, &sheet, error)) {
            return false;
        }
        if (!sheet.notice.empty()) {
            std::cerr << kProgram << ": " << sheet.notice << '\n';
        }
        // The sheet first, so that a refusal names the file asked for.
        return WriteFile(r.outPath, r.out, sheet.pdf, error) &&
               (r.sheet.keyInside || WriteFile(r.keyPath, r.sheet.keyFile, sheet.key, error));
    }
    bool marked = false;
    double ra = 0;
    double dec = 0;
    std::string title;
    if (!app::StartChart(r, &marked, &ra, &dec, &title, error)) {
        return false;
    }
    if (!app::NeedsPaper(r)) {
        return app::WriteScreenChart(r, marked, ra, dec, error);
    }
    return DrawVectorChart(r, marked, ra, dec, title, error);
}

}  // namespace

int main(int argc, char** argv) {
    app::ChartRequest request;
    int exitCode = 0;
    if (!app::TakeChartCommandLine(kProgram, argc, argv, &request, &exitCode)) {
        return exitCode;
    }
    return app::RunChartWork(kProgram, request, Draw);
}
