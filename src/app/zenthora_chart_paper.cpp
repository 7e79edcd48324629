// zenthora-chart's paper program: the charts and worksheets drawn with cairo
// (SVG, PDF, a PNG of the print drawing). zenthora-chart starts it in its own
// place with its own command line, so it reads the same options and reports
// under zenthora-chart's name. A paper module added to src/paper is reached
// from here: its request read in chart_tool, its work called from Draw below.
#include <filesystem>
#include <string>

#include "app/chart_work.h"
#include "app/launcher.h"
#include "chart/layers.h"
#include "gfx/gfx.h"
#include "hosts/headless/filewrite.h"
#include "machine/machine.h"
#include "paper/progress_report.h"
#include "paper/vector_chart.h"
#include "paper/worksheet.h"
#include "quizzes/progress.h"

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

// Practice's memories from the record, for the worksheet's draw.
bool PracticeFrom(const app::ChartRequest& r, std::string* error) {
    quizzes::ProgressLog log;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(r.practicePath, ec) ||
        !quizzes::ReadProgressFile(r.practicePath, &log, error)) {
        *error = "cannot read the progress record " + hosts::PrintableName(r.practice);
        return false;
    }
    quizzes::LearnFrom(log);
    quizzes::SetPractice(true);
    return true;
}

bool Draw(const app::ChartRequest& request, std::string* error) {
    app::ChartRequest r = request;
    if (!r.progress.empty()) {
        std::string bytes;
        return paper::MakeProgressReport(r.progressPath, r.progress, r.out, &bytes, error) &&
               WriteFile(r.outPath, r.out, bytes, error);
    }
    if (!r.practice.empty() && !PracticeFrom(r, error)) {
        return false;
    }
    if (r.worksheet) {
        if (!r.haveSeed) {
            r.sheet.seed = app::SeedNow();
        }
        std::string pdf;
        std::string key;
        return app::StartHeadlessScreen(error) &&
               paper::MakeWorksheet(r.sheet, &pdf, &key, error) &&
               (r.sheet.keyFile.empty() || WriteFile(r.keyPath, r.sheet.keyFile, key, error)) &&
               WriteFile(r.outPath, r.out, pdf, error);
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
