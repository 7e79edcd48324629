// zenthora-chart: draws one chart of the tutor on the headless machine, with
// the tutor's own readers, frame and layers, and writes it as an indexed PNG
// of the screen's pixels; or, through its paper program, as a vector drawing
// of the same figures (SVG, PDF, a print PNG) or a printable worksheet of one
// quiz's questions with its answer key (PDF). The command line is described
// in chart_tool.h and by --help.
//
// This program loads no more than a PNG chart needs: every request for paper
// is handed, command line and all, to the paper program, which replaces this
// process.
#include <iostream>
#include <string>

#include "app/chart_work.h"
#include "app/launcher.h"

namespace {

constexpr const char* kProgram = ZEN_PROGRAM;  // zenthora-chart, or zenthora-chart87
constexpr const char* kPaperProgram = ZEN_PAPER_PROGRAM;

bool DrawScreenChart(const app::ChartRequest& r, std::string* error) {
    bool marked = false;
    double ra = 0;
    double dec = 0;
    std::string title;
    return app::StartChart(r, &marked, &ra, &dec, &title, error) &&
           app::WriteScreenChart(r, marked, ra, dec, error);
}

}  // namespace

int main(int argc, char** argv) {
    app::ChartRequest request;
    int exitCode = 0;
    if (!app::TakeChartCommandLine(kProgram, argc, argv, &request, &exitCode)) {
        return exitCode;
    }
    if (app::NeedsPaper(request)) {
        std::string error;
        app::StartPaperProgram(kPaperProgram, argv, &error);
        std::cerr << kProgram << ": " << error << '\n';
        return 1;
    }
    return app::RunChartWork(kProgram, request, DrawScreenChart);
}
