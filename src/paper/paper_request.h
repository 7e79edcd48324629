// What zenthora-chart can be asked to put on paper, in plain C++: the file
// formats, the worksheet's kinds and choices. The chart tool reads these from
// its command line without loading cairo; the modules beside this one draw
// them (see worksheet.h, vector_chart.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace paper {

enum class Format { Png, Svg, Pdf, Unknown };
Format FormatOf(const std::string& path);  // by the file name's extension, in any case

enum class WorksheetKind { Constellation, Star, Messier };
// What a Messier question asks: its number, its type, or both.
enum class Ask { Number, Type, Both };

// The paper sizes, in points.
struct PaperSize {
    double width;
    double height;
};
constexpr PaperSize kA4{595.28, 841.89};
constexpr PaperSize kLetter{612, 792};

struct WorksheetRequest {
    WorksheetKind kind = WorksheetKind::Constellation;
    int count = 0;        // 1 to kMostQuestions
    uint32_t seed = 0;    // the random generator's seed, as the tutor is given it
    int mode = 0;         // the plotting options of this mode; 0: the quiz's own
    double faintest = 5;  // the star quiz's magnitude limit
    bool letter = false;  // US Letter instead of A4
    Ask ask = Ask::Number;
    int perPage = 0;         // charts a page, 1 or 2; 0: what reads best
    int choices = 0;         // 0: an answer line; 4: four answers to choose from
    bool wordBank = false;   // the list of the sheet's answers on its first page
    std::string keyFile;     // the key's own PDF (the tool names one by default)
    bool keyInside = false;  // the key on pages of its own after the questions
    // Lines under the title of the sheet and its key: who practises, the sky.
    std::vector<std::string> about;
};

constexpr int kMostQuestions = 200;
constexpr int kChoices = 4;  // the answers a question with choices offers

// The words of the command line, in any case; false for any other word.
bool WorksheetKindNamed(const std::string& word, WorksheetKind* kind);
bool AskNamed(const std::string& word, Ask* ask);

}  // namespace paper
