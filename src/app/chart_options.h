// zenthora-chart's options as one table of rows: each option's name, the
// values it takes, whether it belongs to a chart, a worksheet or a report, its
// line in --help, its paragraph in the manual page and the parser of its
// values. The command line (chart_tool) is read against the table, and --help's
// option list and the manual page's OPTIONS section are rendered from it.
#pragma once

#include <string>
#include <vector>

#include "app/chart_tool.h"

namespace app {

enum class Scope { Any, Chart, Sheet, Report };

using Values = std::vector<std::string>;
// Takes an option's values into the request; false with *error set.
using Parse = bool (*)(const Values& v, ChartRequest& r, std::string* error);

struct OptionRow {
    std::string name;       // "--scale"; "-h, --help" for a row the parser takes first
    std::string values;     // as --help names them ("K", "RA_HOURS DEC_DEG"); "...": one or more
    std::string manValues;  // as the manual names them: in italics, or the words themselves
    bool manWords;          // manValues are words to type (roman), not names of values
    Scope scope;
    std::string help;    // --help's description, its lines apart by '\n'
    std::string manual;  // the manual page's paragraph, in roff
    Parse parse;         // nullptr: -h, --help and --version, taken before any other
};

// The rows, in the order --help and the manual list them.
const std::vector<OptionRow>& ChartOptions();

}  // namespace app
