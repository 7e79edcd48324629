// zenthora-chart's command line, which both of its programs take (the work
// they share once it is taken is in chart_work.h).
// zenthora-chart itself draws a chart as the screen's pixels (a PNG); every
// other output (SVG, PDF, a PNG of the print drawing, a worksheet) is drawn
// with cairo by its paper program, which zenthora-chart starts in its own
// place with the same command line, so that a PNG chart never loads cairo or
// its fonts. The paper program lives in ../libexec/zenthora/ from
// zenthora-chart (or beside it, in the build tree).
#pragma once

#include <string>
#include <vector>

#include "paper/paper_request.h"
#include "quizzes/targets.h"

namespace app {

enum class ChartTarget { None, Constellation, Messier, Star, Position };

struct ChartRequest {
    std::string dataDir;  // "": the current directory or the installed data
    int mode = 0;         // 0: the chart browser's
    int fov = 0;          // 0: the mode's
    std::string layers;   // seven letters in upper case; "": the mode's
    std::string current;
    bool centredLabels = false;
    int scale = 1;
    ChartTarget target = ChartTarget::None;
    std::string name;  // the constellation or star named
    int messier = 0;
    double ra = 0;
    double dec = 0;
    std::string out;           // as given, for messages
    std::string outPath;       // the same from the folder the tool was started in
    std::string keyPath;       // the key's, likewise
    std::string progress;      // --progress RECORD: a progress report of it, as given
    std::string progressPath;  // the same from the folder the tool was started in
    // --practice RECORD...: the worksheet drawn as practice draws for the
    // learner, or for the class of several records; as given, and from the
    // folder the tool was started in.
    std::vector<std::string> practice;
    std::vector<std::string> practicePaths;
    bool print = false;
    bool paperSize = false;  // --paper given: a single chart on a page of that size
    bool worksheet = false;
    paper::WorksheetRequest sheet;
    quizzes::TargetLimits limits;  // --targets and --sky
    bool haveSeed = false;
    bool help = false;
    bool version = false;
};

// The text of --help, for the program named.
std::string ChartToolHelp(const std::string& program);
// The manual page's OPTIONS section, in roff, from the same table.
std::string ChartOptionsManual();
// Fills *request from the command line: every option at most once, each value
// checked. False with *error set to one line (without the program's name).
bool ParseChartRequest(const std::string& program, int argc, char** argv, ChartRequest* request,
                       std::string* error);
// The command line as both chart programs take it: true with *request filled
// when there is a chart to draw; false when the program ends at once with
// *exitCode, having written the help, the version or the one-line refusal.
bool TakeChartCommandLine(const char* program, int argc, char** argv, ChartRequest* request,
                          int* exitCode);
// True when the request is drawn by the paper program (cairo).
bool NeedsPaper(const ChartRequest& request);

}  // namespace app
