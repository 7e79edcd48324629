// A worksheet is drawn as the tutor would run the quiz: the generator seeded
// as at start-up, the options loaded as start-up and the quiz load them, then
// the quiz's own draws. A sheet never asks a target twice: it takes the first
// N different targets that the seeded quiz asks (draws of a target already on
// the sheet are passed over, as long as the quiz has targets left that are
// not), so its key follows from the seed and the tutor alone. Only the quiz's
// draws take numbers from the tutor's generator; the four choices of a
// question come from a generator of their own, seeded from the sheet's seed.
// The first chart has its labels top-aligned and the later ones centred, as
// in a run, where the first answer field changes the justification.
#include "paper/worksheet.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "chart/catalogue.h"
#include "chart/frame.h"
#include "chart/layers.h"
#include "config/options.h"
#include "gfx/gfx.h"
#include "machine/machine.h"
#include "paper/vector_chart.h"
#include "paper/worksheet_pages.h"
#include "quizzes/constquiz.h"
#include "quizzes/messierquiz.h"
#include "quizzes/quizframe.h"
#include "quizzes/starquiz.h"
#include "runtime/random.h"

namespace paper {

namespace {

// Draws of a target already on the sheet before a question is given up as a
// repeat (the quiz draws each eligible target alike, so far fewer are needed).
constexpr int kMostRedraws = 100000;
// The list files are read a piece of this size at a time.
constexpr long kListChunk = 4096;

// The full names of the F1 lists: abbreviation or type code, then the name.
using NameList = std::map<std::string, std::string>;

struct Names {
    NameList constellations;
    NameList types;
};

// The lines "KEY  Name" of a list file, the names as UTF-8; empty when the
// file cannot be read (the key then gives the codes alone). The file is opened
// as the tutor opens its lists, where the machine keeps them (the installed
// data folder, say) and never so that the open waits: a FIFO or a device
// under the name is a list that cannot be read, at once.
NameList ReadNameList(const char* fileName) {
    NameList list;
    machine::DosFile* file = machine::OpenFile(fileName, machine::FileMode::Read);
    if (!file) {
        return list;
    }
    std::string text;
    char chunk[kListChunk];
    for (long got; (got = machine::ReadFile(file, chunk, kListChunk)) > 0;) {
        text.append(chunk, static_cast<size_t>(got));
    }
    machine::CloseFile(file);
    std::istringstream in(text);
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

void ChartConstellation(int k, Ask) {
    chart::CurrentConstellation() = static_cast<int16_t>(k);
    chart::CentreOnConstellation();
    chart::DrawChart();
}

SheetQuestion DescribeConstellation(int k, Ask, const Names& names) {
    const std::string abbrev = chart::AbbrevFor(k);
    const std::string name = NameIn(names.constellations, abbrev);
    return SheetQuestion{abbrev,
                         name.empty() ? abbrev : name + " (" + abbrev + ")",
                         name.empty() ? abbrev : abbrev + " \u2014 " + name,
                         {}};
}

void HoldStars(double faintest) {
    quizzes::HoldStarTargets(faintest);
}

void ChartStar(int i, Ask) {
    quizzes::ChartStar(i);
}

SheetQuestion DescribeStar(int i, Ask, const Names& names) {
    const chart::NamedStarRecord star = quizzes::HeldStar(i);
    const std::string name = Utf8Of(star.name);
    return SheetQuestion{
        star.name, name, name + " \u2014 " + ConstellationNamed(names, star.constellation), {}};
}

void HoldObjects(double) {
    quizzes::HoldMessierTargets();
}

// The quiz's chart for the question asked: a type question shows the number.
void ChartObject(int n, Ask ask) {
    quizzes::ChartMessierObject(n, ask == Ask::Type ? quizzes::kTypes : quizzes::kNumbers);
}

SheetQuestion DescribeObject(int n, Ask ask, const Names& names) {
    const chart::MessierRecord object = quizzes::HeldObject(n);
    const std::string number = "M" + std::to_string(n);
    // The catalogue's bytes as the screen font shows them, whatever they are.
    const std::string code = Utf8Of(object.type);
    const std::string typeName = NameIn(names.types, object.type);
    const std::string type = typeName.empty() ? code : typeName + " (" + code + ")";
    // A damaged record's empty code leaves the key the number and constellation.
    const std::string key = number + " \u2014 " + (type.empty() ? "" : type + ", ") +
                            ConstellationNamed(names, object.constellation);
    switch (ask) {
        case Ask::Type:
            return SheetQuestion{"", type, key, {}};
        case Ask::Both:
            return SheetQuestion{
                std::to_string(n), code.empty() ? number : number + ", " + code, key, {}};
        case Ask::Number:
            break;
    }
    return SheetQuestion{std::to_string(n), number, key, {}};
}

struct KindRules {
    const char* title;
    const char* instruction;
    const char* answerLabel;
    const char* noTarget;
    config::ConfigMode mode;
    void (*hold)(double faintest);
    quizzes::DrawRule (*rule)();
    void (*chart)(int pick, Ask ask);
    SheetQuestion (*describe)(int pick, Ask ask, const Names& names);
    void (*release)();
};

const KindRules& RulesOf(WorksheetKind kind) {
    static const KindRules kConstellation{
        "Constellation quiz",
        "Name the constellation drawn in bold in each chart: write its three-letter "
        "abbreviation or its name.",
        "Constellation:",
        "no constellation lies north of the south limit",
        config::kConstellationQuizMode,
        HoldNothing,
        quizzes::ConstellationTargets,
        ChartConstellation,
        DescribeConstellation,
        ReleaseNothing};
    static const KindRules kStar{
        "Star quiz",           "Name the circled star in each chart.",
        "Star name:",          "no named star lies within the south and magnitude limits",
        config::kStarQuizMode, HoldStars,
        quizzes::StarTargets,  ChartStar,
        DescribeStar,          quizzes::ReleaseStarTargets};
    static const KindRules kMessier{
        "Messier quiz",           "Give the Messier number of the circled object in each chart.",
        "Messier number:",        "no Messier object to ask",
        config::kMessierQuizMode, HoldObjects,
        quizzes::MessierTargets,  ChartObject,
        DescribeObject,           quizzes::ReleaseMessierTargets};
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

// The Messier sheet's instruction and answer label for what it asks.
void AskedOf(const WorksheetRequest& r, SheetLayout* layout) {
    if (r.kind != WorksheetKind::Messier || r.ask == Ask::Number) {
        return;
    }
    if (r.ask == Ask::Type) {
        layout->instruction =
            "Give the type of the circled Messier object in each chart: PLN planetary nebula, "
            "DFN diffuse nebula, GAL galaxy, OCL open cluster, GCL globular cluster, DBL double "
            "star.";
        layout->answerLabel = "Object type:";
    } else {
        layout->instruction =
            "Give the Messier number and the type (PLN, DFN, GAL, OCL, GCL, DBL) of the circled "
            "object in each chart.";
        layout->answerLabel = "Number and type:";
    }
}

// The quiz's catalogue held for as long as the sheet draws from it, and let go
// on every way out.
class HeldTargets {
   public:
    HeldTargets(const KindRules& rules, double faintest) : rules_(rules) {
        rules_.hold(faintest);
    }
    ~HeldTargets() {
        rules_.release();
    }
    HeldTargets(const HeldTargets&) = delete;
    HeldTargets& operator=(const HeldTargets&) = delete;

   private:
    const KindRules& rules_;
};

// The first `count` different targets of the seeded quiz, fewer only when
// the quiz has no more.
std::vector<int> DrawTargets(const quizzes::DrawRule& rule, int eligible, int count) {
    std::vector<int> picks;
    std::set<int> taken;
    while (static_cast<int>(picks.size()) < count) {
        int pick = quizzes::DrawEligible(rule, eligible);
        for (int redraw = 0; taken.count(pick) && static_cast<int>(taken.size()) < eligible &&
                             redraw < kMostRedraws;
             ++redraw) {
            pick = quizzes::DrawEligible(rule, eligible);
        }
        taken.insert(pick);
        picks.push_back(pick);
    }
    return picks;
}

// Four answers for each question, the right one among three others the quiz
// could have asked, in an order from the sheet's own generator.
using Describe = SheetQuestion (*)(int pick, Ask ask, const Names& names);
void AddChoices(const quizzes::DrawRule& rule, Ask ask, const Names& names, uint32_t seed,
                Describe describe, std::vector<SheetQuestion>* questions) {
    std::vector<std::string> pool;
    for (int pick = rule.first; pick < rule.first + rule.range; ++pick) {
        if (rule.passes(pick)) {
            const std::string a = describe(pick, ask, names).answer;
            if (std::find(pool.begin(), pool.end(), a) == pool.end()) {
                pool.push_back(a);
            }
        }
    }
    std::mt19937 choose(seed);
    for (SheetQuestion& q : *questions) {
        std::vector<std::string> others;
        for (const std::string& a : pool) {
            if (a != q.answer) {
                others.push_back(a);
            }
        }
        std::shuffle(others.begin(), others.end(), choose);
        others.resize(std::min<size_t>(others.size(), 3));
        others.insert(others.begin() + choose() % (others.size() + 1), q.answer);
        q.choices = others;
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

    SheetLayout layout;
    layout.size = request.letter ? kLetter : kA4;
    layout.title = rules.title;
    layout.instruction = rules.instruction;
    layout.answerLabel = rules.answerLabel;
    layout.perPage = request.perPage != 0 ? request.perPage : 1;
    AskedOf(request, &layout);
    if (request.choices != 0) {
        layout.instruction += " Tick the right answer of the four under it.";
    }

    const Names names{ReadNameList("CONSTLST.DAT"), ReadNameList("MTYPELST.DAT")};
    const HeldTargets held(rules, request.faintest);
    const quizzes::DrawRule rule = rules.rule();
    const int eligible = quizzes::CountEligible(rule);
    if (eligible == 0) {
        *error = rules.noTarget;
        return false;
    }
    const std::vector<int> picks = DrawTargets(rule, eligible, request.count);
    std::vector<SheetQuestion> questions;
    for (const int pick : picks) {
        questions.push_back(rules.describe(pick, request.ask, names));
    }
    if (request.choices != 0) {
        AddChoices(rule, request.ask, names, request.seed, rules.describe, &questions);
    }
    std::vector<std::string> bank;
    if (request.wordBank) {
        for (const SheetQuestion& q : questions) {
            bank.push_back(q.answer);
        }
        std::sort(bank.begin(), bank.end());
        bank.erase(std::unique(bank.begin(), bank.end()), bank.end());
    }

    Document sheet;
    Document keyDocument;
    if (!OpenDocument(Format::Pdf, layout.size.width, layout.size.height, &sheet) ||
        (!request.keyFile.empty() &&
         !OpenDocument(Format::Pdf, layout.size.width, layout.size.height, &keyDocument))) {
        *error = "cannot start a PDF document";
        return false;
    }
    const int count = static_cast<int>(questions.size());
    const int questionPages = (count + layout.perPage - 1) / layout.perPage;
    // Printed on both sides, the key starts on a sheet of its own.
    const bool keyHere = request.keyFile.empty();
    const int blank = keyHere && questionPages % 2 == 1 ? 1 : 0;
    const int keyPages = KeyPages(&sheet, layout, questions);
    layout.pages = questionPages + (keyHere ? blank + keyPages : 0);

    double top = 0;
    for (int k = 0; k < count; ++k) {
        const int slot = k % layout.perPage;
        const int page = k / layout.perPage + 1;
        if (slot == 0) {
            if (k > 0) {
                NextPage(&sheet);
            }
            top = page == 1 ? DrawFirstPageHeader(&sheet, layout, count, bank) : QuestionsTop();
            if (page == 1) {
                DrawLegend(&sheet, layout);
            }
            DrawPageNumber(&sheet, layout, page);
        }
        const ChartPlace place = DrawQuestionHeading(
            &sheet, layout, top, QuestionsBottom(layout, page == 1), slot, k + 1, count);
        {
            VectorChart vector(&sheet, place, Palette::Print);
            vector.HideText(questions[k].hidden);
            gfx::SetDrawingObserver(&vector);
            rules.chart(picks[k], request.ask);
            gfx::SetDrawingObserver(nullptr);
        }
        DrawAnswerSpace(&sheet, layout, place, questions[k]);
        if (k == 0) {
            gfx::SetTextJustify(gfx::kLeftText, gfx::kVCentreText);
        }
    }

    char about[200];
    std::snprintf(about, sizeof about, "%s, %d question%s, seed %u", rules.title, count,
                  count == 1 ? "" : "s", request.seed);
    if (keyHere) {
        if (blank) {
            NextPage(&sheet);
            DrawPageNumber(&sheet, layout, questionPages + 1);
        }
        NextPage(&sheet);
        DrawKey(&sheet, layout, about, questions, questionPages + blank + 1);
    } else {
        SheetLayout keyLayout = layout;
        keyLayout.pages = keyPages;
        DrawKey(&keyDocument, keyLayout, about, questions, 1);
        if (!CloseDocument(&keyDocument, key)) {
            *error = "cairo could not make the key's PDF";
            return false;
        }
    }
    if (!CloseDocument(&sheet, pdf)) {
        *error = "cairo could not make the PDF";
        return false;
    }
    return true;
}

}  // namespace paper
