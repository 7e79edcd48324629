// zenthora-chart's command line and the work both of its programs share.
// zenthora-chart itself draws a chart as the screen's pixels (a PNG); every
// other output (SVG, PDF, a PNG of the print drawing, a worksheet) is drawn
// with cairo by its paper program, which zenthora-chart starts in its own
// place with the same command line, so that a PNG chart never loads cairo or
// its fonts. The paper program lives in ../libexec/zenthora/ from
// zenthora-chart (or beside it, in the build tree).
#pragma once

#include <string>

#include "paper/paper_request.h"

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
    std::string practice;      // --practice RECORD: the worksheet drawn as practice draws
    std::string practicePath;  // likewise
    bool print = false;
    bool paperSize = false;  // --paper given: a single chart on a page of that size
    bool worksheet = false;
    paper::WorksheetRequest sheet;
    bool haveSeed = false;
    bool help = false;
    bool version = false;
};

// The text of --help, for the program named.
std::string ChartToolHelp(const std::string& program);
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

// The tutor's seed when it is given none: the time of day.
uint32_t SeedNow();
// "cannot write NAME: REASON", the name shown on one line.
std::string CannotWrite(const std::string& name, const std::string& reason);

// Loads the request's plotting options as the options in force.
void SetChartOptions(const ChartRequest& request);
// Centres the frame on the target and sets the current constellation.
// *marked is true for an object the quizzes would circle, at *ra, *dec;
// *title names the target ("Orion (Ori)", "M42", ...). False with *error set
// when the target names nothing.
bool CentreOnTarget(const ChartRequest& request, bool* marked, double* ra, double* dec,
                    std::string* title, std::string* error);
// The chart as the screen's pixels, written as an indexed PNG at the
// request's scale; false with *error set when it cannot be written.
bool WriteScreenChart(const ChartRequest& request, bool marked, double ra, double dec,
                      std::string* error);

// Runs work(request, &error) on the headless machine in the request's data
// folder and returns the exit code: 0, or 1 after one line "PROGRAM: why" on
// stderr (a catalogue file that cannot be read included).
using ChartWork = bool (*)(const ChartRequest& request, std::string* error);
int RunChartWork(const std::string& program, const ChartRequest& request, ChartWork work);

// Starts the paper program in this process's place with the same arguments;
// returns only when it cannot, with *error saying why.
void StartPaperProgram(const std::string& paperProgram, char** argv, std::string* error);

}  // namespace app
