// The work both chart programs share once the command line is taken.
#pragma once

#include <cstdint>
#include <string>

#include "app/chart_tool.h"

namespace app {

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
// Starts graphics on the headless screen; false with *error set when it
// cannot be started.
bool StartHeadlessScreen(std::string* error);
// Starts the request's chart: its options in force, graphics started, labels
// centred when asked, the frame centred on the target (as CentreOnTarget).
bool StartChart(const ChartRequest& request, bool* marked, double* ra, double* dec,
                std::string* title, std::string* error);
// The chart as the screen's pixels, written as an indexed PNG at the
// request's scale; false with *error set when it cannot be written.
bool WriteScreenChart(const ChartRequest& request, bool marked, double ra, double dec,
                      std::string* error);

// False with *error set when an output names another output, a progress
// record the request reads, or one of the run's data files. Call in the data
// folder.
bool CheckOutputsApart(const ChartRequest& request, std::string* error);

// Runs work(request, &error) on the headless machine in the request's data
// folder and returns the exit code: 0, or 1 after one line "PROGRAM: why" on
// stderr (a catalogue file that cannot be read included).
using ChartWork = bool (*)(const ChartRequest& request, std::string* error);
int RunChartWork(const std::string& program, const ChartRequest& request, ChartWork work);

// Starts the paper program in this process's place with the same arguments;
// returns only when it cannot, with *error saying why.
void StartPaperProgram(const std::string& paperProgram, char** argv, std::string* error);

}  // namespace app
