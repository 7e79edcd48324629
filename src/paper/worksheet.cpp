// A worksheet is drawn as the tutor would run the quiz: the generator seeded
// as at start-up, the options loaded as start-up and the quiz load them, then
// one draw of the quiz's rule per question, each followed by the quiz's own
// chart of its target. Nothing else draws random numbers, so the targets come
// in the order a run of the tutor with that seed asks them. The first chart
// has its labels top-aligned and the later ones centred, as in a run, where
// the first answer field changes the justification.
#include "paper/worksheet.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

#include "chart/catalogue.h"
#include "chart/layers.h"
#include "config/options.h"
#include "gfx/gfx.h"
#include "machine/fileplaces.h"
#include "paper/vector_chart.h"
#include "quizzes/constquiz.h"
#include "quizzes/messierquiz.h"
#include "quizzes/quizframe.h"
#include "quizzes/starquiz.h"
#include "runtime/random.h"

namespace paper {

namespace {

constexpr double kA4Width = 595.28;
constexpr double kA4Height = 841.89;
constexpr double kLetterWidth = 612;
constexpr double kLetterHeight = 792;
constexpr double kMargin = 42;
constexpr double kHeadingSize = 12;
constexpr double kHeadingGap = 22;  // from a question's top to its chart
constexpr double kAnswerGap = 40;   // under the chart, for the answer line
constexpr double kAnswerSize = 11;
constexpr double kFrameLine = 0.6;
constexpr double kKeyTitleSize = 16;
constexpr double kKeyTop = 64;          // from the margin to the first entry's base line
constexpr double kLargestKeySize = 11;  // points
constexpr double kKeyLineSpacing = 1.35;
constexpr int kQuestionsPerPage = 2;

// What a question prints: the text left off its chart, the answer and the
// answer key's entry.
struct Question {
    std::string hidden;
    std::string answer;
    std::string key;
};

// The full names of the F1 lists: abbreviation or type code, then the name.
using NameList = std::map<std::string, std::string>;

struct Names {
    NameList constellations;
    NameList types;
};

// The lines "KEY  Name" of a list file, the names as UTF-8; empty when the
// file cannot be read (the key then gives the codes alone).
NameList ReadNameList(const char* fileName) {
    NameList list;
    // Where the machine's files are (the installed data folder, say).
    std::ifstream in(machine::FileLocation(fileName, false), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t gap = line.find(' ');
        const size_t name = line.find_first_not_of(' ', gap);
        if (gap == std::string::npos || name == std::string::npos) {
            continue;
        }
        list[quizzes::UpperCase(line.substr(0, gap))] = Utf8Of(line.substr(name));
    }
    return list;
}

std::string NameIn(const NameList& list, const std::string& code) {
    const auto found = list.find(quizzes::UpperCase(code));
    return found == list.end() ? std::string() : found->second;
}

// "Ursa Major (UMa)", or the abbreviation alone when the list has no name.
std::string ConstellationNamed(const Names& names, int index) {
    const std::string abbrev = chart::AbbrevFor(index);
    const std::string name = NameIn(names.constellations, abbrev);
    return name.empty() ? abbrev : name + " (" + abbrev + ")";
}

// --- the three kinds -------------------------------------------------------------

void HoldNothing(double) {}
void ReleaseNothing() {}

// The constellation's draw has already centred the frame on it.
void ChartConstellation(int) {
    chart::DrawChart();
}

Question DescribeConstellation(int k, const Names& names) {
    const std::string abbrev = chart::AbbrevFor(k);
    const std::string name = NameIn(names.constellations, abbrev);
    return Question{abbrev, abbrev, name.empty() ? abbrev : abbrev + " \u2014 " + name};
}

void HoldStars(double faintest) {
    quizzes::HoldStarTargets(faintest);
}

Question DescribeStar(int i, const Names& names) {
    const chart::NamedStarRecord star = quizzes::HeldStar(i);
    const std::string name = Utf8Of(star.name);
    return Question{star.name, name,
                    name + " \u2014 " + ConstellationNamed(names, star.constellation)};
}

void HoldObjects(double) {
    quizzes::HoldMessierTargets();
}

// The worksheet asks the number, so the chart is the one of that question.
void ChartObject(int n) {
    quizzes::ChartMessierObject(n, quizzes::kNumbers);
}

Question DescribeObject(int n, const Names& names) {
    const chart::MessierRecord object = quizzes::HeldObject(n);
    const std::string number = "M" + std::to_string(n);
    const std::string typeName = NameIn(names.types, object.type);
    const std::string type = typeName.empty() ? object.type : typeName + " (" + object.type + ")";
    return Question{
        std::to_string(n), number,
        number + " \u2014 " + type + ", " + ConstellationNamed(names, object.constellation)};
}

struct KindRules {
    const char* title;
    const char* answerLabel;
    const char* noTarget;
    config::ConfigMode mode;
    void (*hold)(double faintest);
    quizzes::DrawRule (*rule)();
    void (*chart)(int pick);
    Question (*describe)(int pick, const Names& names);
    void (*release)();
};

const KindRules& RulesOf(WorksheetKind kind) {
    static const KindRules kConstellation{"Constellation quiz",
                                          "Constellation abbreviation:",
                                          "no constellation lies north of the south limit",
                                          config::kConstellationQuizMode,
                                          HoldNothing,
                                          quizzes::ConstellationTargets,
                                          ChartConstellation,
                                          DescribeConstellation,
                                          ReleaseNothing};
    static const KindRules kStar{"Star quiz",
                                 "Star name:",
                                 "no named star lies within the south and magnitude limits",
                                 config::kStarQuizMode,
                                 HoldStars,
                                 quizzes::StarTargets,
                                 quizzes::ChartStar,
                                 DescribeStar,
                                 quizzes::ReleaseStarTargets};
    static const KindRules kMessier{"Messier quiz",
                                    "Messier number:",
                                    "no Messier object to ask",
                                    config::kMessierQuizMode,
                                    HoldObjects,
                                    quizzes::MessierTargets,
                                    ChartObject,
                                    DescribeObject,
                                    quizzes::ReleaseMessierTargets};
    switch (kind) {
        case WorksheetKind::Star:
            return kStar;
        case WorksheetKind::Messier:
            return kMessier;
        case WorksheetKind::Constellation:
            break;
    }
    return kConstellation;
}

// --- the pages ---------------------------------------------------------------------

struct Sheet {
    Document document;
    double width;
    double height;
};

// Question k (from 1) of n in its half of the page: heading, chart, answer line.
void DrawQuestion(Sheet* sheet, const KindRules& rules, int k, int n, int pick,
                  const Question& question) {
    cairo_t* cr = sheet->document.cr;
    const double half = (sheet->height - 2 * kMargin) / kQuestionsPerPage;
    const double top = kMargin + ((k - 1) % kQuestionsPerPage) * half;
    double chartHeight = half - kHeadingGap - kAnswerGap;
    const double chartWidth = std::min(sheet->width - 2 * kMargin, chartHeight * 4 / 3);
    chartHeight = chartWidth * 3 / 4;
    const double left = (sheet->width - chartWidth) / 2;
    const double chartTop = top + kHeadingGap;

    cairo_set_source_rgb(cr, 0, 0, 0);
    SetTextFont(cr, kHeadingSize, true);
    WriteText(&sheet->document, left, top + kHeadingSize,
              "Question " + std::to_string(k) + " of " + std::to_string(n));
    {
        VectorChart vector(&sheet->document, ChartPlace{left, chartTop, chartWidth / 640},
                           Palette::Print);
        vector.HideText(question.hidden);
        gfx::SetDrawingObserver(&vector);
        rules.chart(pick);
        gfx::SetDrawingObserver(nullptr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, kFrameLine);
    cairo_rectangle(cr, left, chartTop, chartWidth, chartHeight);
    cairo_stroke(cr);

    const double base = chartTop + chartHeight + kAnswerGap * 0.6;
    SetTextFont(cr, kAnswerSize);
    WriteText(&sheet->document, left, base, rules.answerLabel);
    cairo_text_extents_t label;
    cairo_text_extents(cr, rules.answerLabel, &label);
    cairo_set_line_width(cr, kFrameLine);
    cairo_move_to(cr, left + label.x_advance + 6, base + 2);
    cairo_line_to(cr, left + chartWidth * 0.75, base + 2);
    cairo_stroke(cr);
}

// The answer key: a title, then "k.  entry" in as many columns and at the
// largest size that fit the page.
void DrawKey(Sheet* sheet, const KindRules& rules, const WorksheetRequest& request,
             const std::vector<Question>& questions) {
    cairo_t* cr = sheet->document.cr;
    cairo_set_source_rgb(cr, 0, 0, 0);
    SetTextFont(cr, kKeyTitleSize, true);
    WriteText(&sheet->document, kMargin, kMargin + kKeyTitleSize, "Answer key");
    SetTextFont(cr, kAnswerSize);
    char about[160];
    std::snprintf(about, sizeof about, "%s, %d questions, seed %u", rules.title,
                  static_cast<int>(questions.size()), request.seed);
    WriteText(&sheet->document, kMargin, kMargin + kKeyTitleSize + 18, about);

    const int count = static_cast<int>(questions.size());
    const int columns = count <= 40 ? 1 : count <= 100 ? 2 : 3;
    const int rows = (count + columns - 1) / columns;
    const double columnWidth = (sheet->width - 2 * kMargin) / columns;
    const double height = sheet->height - 2 * kMargin - kKeyTop;
    // Sizes that fit: the rows down the page, the widest entry across a column.
    SetTextFont(cr, 1);
    double widest = 0;
    for (int k = 0; k < count; ++k) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, (std::to_string(count) + ".  " + questions[k].key).c_str(), &e);
        widest = std::max(widest, e.x_advance);
    }
    double size = std::min(kLargestKeySize, height / (rows * kKeyLineSpacing));
    size = std::min(size, 0.95 * columnWidth / std::max(widest, 1.0));
    SetTextFont(cr, size);
    const double spacing = size * kKeyLineSpacing;
    for (int k = 0; k < count; ++k) {
        const double x = kMargin + (k / rows) * columnWidth;
        const double y = kMargin + kKeyTop + (k % rows) * spacing;
        WriteText(&sheet->document, x, y, std::to_string(k + 1) + ".  " + questions[k].key);
    }
}

}  // namespace

bool MakeWorksheet(const WorksheetRequest& request, std::string* pdf, std::string* key,
                   std::string* error) {
    const KindRules& rules = RulesOf(request.kind);
    runtime::Randomize(request.seed);
    // As the tutor's start-up and then the quiz load them.
    config::LoadPlotOptions(config::kConstellationQuizMode);
    config::LoadPlotOptions(request.mode != 0 ? request.mode : rules.mode);

    Sheet sheet{
        {}, request.letter ? kLetterWidth : kA4Width, request.letter ? kLetterHeight : kA4Height};
    if (!OpenDocument(Format::Pdf, sheet.width, sheet.height, &sheet.document)) {
        *error = "cannot start a PDF document";
        return false;
    }
    const Names names{ReadNameList("CONSTLST.DAT"), ReadNameList("MTYPELST.DAT")};
    rules.hold(request.faintest);
    const quizzes::DrawRule rule = rules.rule();
    const int eligible = quizzes::CountEligible(rule);
    if (eligible == 0) {
        rules.release();
        DiscardDocument(&sheet.document);
        *error = rules.noTarget;
        return false;
    }
    std::vector<Question> questions;
    for (int k = 1; k <= request.count; ++k) {
        const int pick = quizzes::DrawEligible(rule, eligible);
        questions.push_back(rules.describe(pick, names));
        if (k > 1 && (k - 1) % kQuestionsPerPage == 0) {
            NextPage(&sheet.document);
        }
        DrawQuestion(&sheet, rules, k, request.count, pick, questions.back());
        if (k == 1) {
            gfx::SetTextJustify(gfx::kLeftText, gfx::kVCentreText);
        }
    }
    rules.release();
    NextPage(&sheet.document);
    DrawKey(&sheet, rules, request, questions);
    if (!CloseDocument(&sheet.document, pdf)) {
        *error = "cairo could not make the PDF";
        return false;
    }
    return true;
}

}  // namespace paper
