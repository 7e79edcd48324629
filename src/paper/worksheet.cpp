// A worksheet is drawn as the tutor would run the quiz: the generator seeded
// as at start-up, the options loaded as start-up and the quiz load them, then
// the quiz's own draws. A sheet never asks a target twice: it takes the first
// N different targets that the seeded quiz asks (draws of a target already on
// the sheet are passed over, as long as the quiz has targets left that are
// not), so its key follows from the seed and the tutor alone. Only the quiz's
// draws take numbers from the tutor's generator; the choices of a question
// and a word bank's decoys come from a generator of their own, seeded from
// the sheet's seed (worksheet_choices.h).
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
#include "paper/worksheet_choices.h"
#include "paper/worksheet_pages.h"
#include "quizzes/constquiz.h"
#include "quizzes/messierquiz.h"
#include "quizzes/quizframe.h"
#include "quizzes/starquiz.h"
#include "quizzes/targets.h"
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

// A place in the sky: hours and degrees.
struct Sky {
    double ra;
    double dec;
};

// "Ursa Major (UMa)", or the abbreviation alone when the list has no name.
std::string ConstellationNamed(const Names& names, int index) {
    const std::string abbrev = chart::AbbrevFor(index);
    const std::string name = NameIn(names.constellations, abbrev);
    return name.empty() ? abbrev : name + " (" + abbrev + ")";
}

// --- the three kinds -------------------------------------------------------------

void HoldNothing(double) {}
void ReleaseNothing() {}

AnswerPart Asking(const std::string& label, const std::string& answer) {
    return AnswerPart{label, answer, {}, -1};
}

bool AnyConstellation(int) {
    return true;
}

void ChartConstellation(int k, Ask) {
    chart::CurrentConstellation() = static_cast<int16_t>(k);
    chart::CentreOnConstellation();
    chart::DrawChart();
}

Sky PlaceOfConstellation(int k) {
    const chart::ConstellationRecord c = chart::ReadConstellationRecord(k);
    return Sky{c.ra, c.dec};
}

SheetQuestion DescribeConstellation(int k, Ask, const Names& names) {
    const std::string abbrev = chart::AbbrevFor(k);
    const std::string name = NameIn(names.constellations, abbrev);
    return SheetQuestion{
        abbrev,
        name.empty() ? abbrev : abbrev + " \u2014 " + name,
        {Asking("Constellation:", name.empty() ? abbrev : name + " (" + abbrev + ")")}};
}

void HoldStars(double faintest) {
    quizzes::HoldStarTargets(faintest);
}

void ChartStar(int i, Ask) {
    quizzes::ChartStar(i);
}

Sky PlaceOfStar(int i) {
    const chart::NamedStarRecord star = quizzes::HeldStar(i);
    return Sky{star.ra, star.dec};
}

SheetQuestion DescribeStar(int i, Ask, const Names& names) {
    const chart::NamedStarRecord star = quizzes::HeldStar(i);
    const std::string name = Utf8Of(star.name);
    return SheetQuestion{star.name,
                         name + " \u2014 " + ConstellationNamed(names, star.constellation),
                         {Asking("Star name:", name)}};
}

void HoldObjects(double) {
    quizzes::HoldMessierTargets();
}

// The quiz's chart for the question asked: a type question shows the number.
void ChartObject(int n, Ask ask) {
    quizzes::ChartMessierObject(n, ask == Ask::Type ? quizzes::kTypes : quizzes::kNumbers);
}

Sky PlaceOfObject(int n) {
    const chart::MessierRecord object = quizzes::HeldObject(n);
    return Sky{object.ra, object.dec};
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
    const AnswerPart numberPart = Asking("Messier number:", number);
    const AnswerPart typePart = Asking("Object type:", type);
    switch (ask) {
        case Ask::Type:
            return SheetQuestion{"", key, {typePart}};
        case Ask::Both:
            return SheetQuestion{std::to_string(n), key, {numberPart, typePart}};
        case Ask::Number:
            break;
    }
    return SheetQuestion{std::to_string(n), key, {numberPart}};
}

// What a sheet says to do, by what it asks and how it is answered: on a
// line, from the word bank, or by ticking one of the choices.
struct Instructions {
    const char* line;
    const char* bank;
    const char* tick;
};

struct KindRules {
    const char* title;
    const char* noun;   // "constellation"
    const char* nouns;  // "constellations"
    const char* noTarget;
    LegendMark mark;
    config::ConfigMode mode;
    void (*hold)(double faintest);
    quizzes::DrawRule (*rule)();
    bool (*offered)(int pick);  // may be a choice or a decoy; nullptr: the quiz's own test
    void (*chart)(int pick, Ask ask);
    Sky (*place)(int pick);
    SheetQuestion (*describe)(int pick, Ask ask, const Names& names);
    void (*release)();
};

const KindRules& RulesOf(WorksheetKind kind) {
    // Every constellation is drawn on the charts, whatever the south limit.
    static const KindRules kConstellation{"Constellation quiz",
                                          "constellation",
                                          "constellations",
                                          "no constellation lies north of the south limit",
                                          LegendMark::Constellation,
                                          config::kConstellationQuizMode,
                                          HoldNothing,
                                          quizzes::ConstellationTargets,
                                          AnyConstellation,
                                          ChartConstellation,
                                          PlaceOfConstellation,
                                          DescribeConstellation,
                                          ReleaseNothing};
    static const KindRules kStar{"Star quiz",
                                 "star",
                                 "stars",
                                 "no named star lies within the south and magnitude limits",
                                 LegendMark::Star,
                                 config::kStarQuizMode,
                                 HoldStars,
                                 quizzes::StarTargets,
                                 nullptr,
                                 ChartStar,
                                 PlaceOfStar,
                                 DescribeStar,
                                 quizzes::ReleaseStarTargets};
    static const KindRules kMessier{"Messier quiz",
                                    "Messier object",
                                    "Messier objects",
                                    "no Messier object to ask",
                                    LegendMark::Object,
                                    config::kMessierQuizMode,
                                    HoldObjects,
                                    quizzes::MessierTargets,
                                    nullptr,
                                    ChartObject,
                                    PlaceOfObject,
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

Instructions InstructionsOf(const WorksheetRequest& r) {
    switch (r.kind) {
        case WorksheetKind::Star:
            return {"Name the circled star in each chart.",
                    "Name the circled star in each chart: write its name from the word bank.",
                    "Tick the name of the circled star in each chart."};
        case WorksheetKind::Messier:
            break;
        case WorksheetKind::Constellation:
            return {
                "Name the constellation drawn in bold in each chart: write its three-letter "
                "abbreviation or its name.",
                "Name the constellation drawn in bold in each chart: write its name from the "
                "word bank.",
                "Tick the name of the constellation drawn in bold in each chart."};
    }
    switch (r.ask) {
        case Ask::Type:
            return {
                "Give the type of the circled Messier object in each chart: PLN planetary "
                "nebula, DFN diffuse nebula, GAL galaxy, OCL open cluster, GCL globular "
                "cluster, DBL double star.",
                "Give the type of the circled Messier object in each chart: write it from the "
                "word bank.",
                "Tick the type of the circled Messier object in each chart."};
        case Ask::Both:
            return {
                "Give the Messier number and the type (PLN, DFN, GAL, OCL, GCL, DBL) of the "
                "circled object in each chart: two answers a chart.",
                "Give the Messier number and the type of the circled object in each chart: "
                "write each from its word bank.",
                "Tick the Messier number and the type of the circled object in each chart: "
                "one of each."};
        case Ask::Number:
            break;
    }
    return {"Give the Messier number of the circled object in each chart.",
            "Give the Messier number of the circled object in each chart: write it from the word "
            "bank.",
            "Tick the Messier number of the circled object in each chart."};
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

// Every target the sheet may offer as a choice or a decoy, with its place
// and answers.
std::vector<Offer> OffersOf(const KindRules& rules, const quizzes::DrawRule& rule, Ask ask,
                            const Names& names) {
    std::vector<Offer> offers;
    for (int pick = rule.first; pick < rule.first + rule.range; ++pick) {
        if (rules.offered ? rules.offered(pick) : rule.passes(pick)) {
            const Sky sky = rules.place(pick);
            Offer offer{pick, sky.ra, sky.dec, {}};
            for (const AnswerPart& part : rules.describe(pick, ask, names).parts) {
                offer.answers.push_back(part.answer);
            }
            offers.push_back(offer);
        }
    }
    return offers;
}

// "50 constellations can be asked; 38 questions repeat".
std::string RepeatNotice(const KindRules& rules, int eligible, int count) {
    if (eligible >= count) {
        return "";
    }
    const int repeats = count - eligible;
    return std::to_string(eligible) + " " + (eligible == 1 ? rules.noun : rules.nouns) +
           " can be asked; " + std::to_string(repeats) +
           (repeats == 1 ? " question repeats" : " questions repeat");
}

}  // namespace

bool MakeWorksheet(const WorksheetRequest& request, WorksheetResult* result, std::string* error) {
    const KindRules& rules = RulesOf(request.kind);
    runtime::Randomize(request.seed);
    // As the tutor's start-up and then the quiz load them.
    config::LoadPlotOptions(config::kConstellationQuizMode);
    config::LoadPlotOptions(request.mode != 0 ? request.mode : rules.mode);

    const Instructions said = InstructionsOf(request);
    SheetLayout layout;
    layout.size = request.letter ? kLetter : kA4;
    layout.title = rules.title;
    layout.about = request.about;
    layout.instruction = request.choices != 0 ? said.tick
                         : request.wordBank   ? said.bank
                                              : said.line;
    layout.mark = rules.mark;
    layout.parts = request.kind == WorksheetKind::Messier && request.ask == Ask::Both ? 2 : 1;
    layout.choices = request.choices != 0;
    layout.perPage = request.perPage != 0 ? request.perPage : 1;

    const Names names{ReadNameList("CONSTLST.DAT"), ReadNameList("MTYPELST.DAT")};
    const HeldTargets held(rules, request.faintest);
    const quizzes::DrawRule rule = rules.rule();
    const int eligible = quizzes::CountEligible(rule);
    if (eligible == 0) {
        *error = quizzes::TargetsLimited()
                     ? std::string("no ") + rules.noun +
                           " of --targets or --sky passes the quiz's own tests"
                     : rules.noTarget;
        return false;
    }
    const std::vector<int> picks = DrawTargets(rule, eligible, request.count);
    std::vector<SheetQuestion> questions;
    for (const int pick : picks) {
        questions.push_back(rules.describe(pick, request.ask, names));
    }
    const std::vector<Offer> offers = OffersOf(rules, rule, request.ask, names);
    if (request.choices != 0) {
        AddChoices(offers, picks, request.seed, &questions);
    }
    std::vector<WordBank> banks;
    if (request.wordBank) {
        banks = MakeWordBanks(
            offers, questions,
            layout.parts == 2 ? std::vector<std::string>{"Word bank: numbers", "Word bank: types"}
                              : std::vector<std::string>{"Word bank"},
            request.seed);
    }
    const int count = static_cast<int>(questions.size());
    layout.scoreOutOf = count * layout.parts;
    result->notice = RepeatNotice(rules, eligible, count);

    Document sheet;
    Document keyDocument;
    if (!OpenDocument(Format::Pdf, layout.size.width, layout.size.height, &sheet) ||
        (!request.keyInside &&
         !OpenDocument(Format::Pdf, layout.size.width, layout.size.height, &keyDocument))) {
        *error = "cannot start a PDF document";
        return false;
    }
    char title[200];
    std::snprintf(title, sizeof title, "%s, %d question%s, seed %u", rules.title, count,
                  count == 1 ? "" : "s", request.seed);
    std::vector<std::string> about = {title};
    about.insert(about.end(), request.about.begin(), request.about.end());
    if (!result->notice.empty()) {
        about.push_back(result->notice);
    }

    // The first page holds what fits under its header at the size of every
    // other page's slots; then perPage a page.
    const double headerEnd = DrawFirstPageHeader(&sheet, layout, banks);
    const int first = std::min(count, FirstPageSlots(layout, headerEnd));
    const int questionPages = 1 + (count - first + layout.perPage - 1) / layout.perPage;
    // Printed on both sides, a key inside starts on a sheet of its own.
    const bool keyHere = request.keyInside;
    const int blank = keyHere && questionPages % 2 == 1 ? 1 : 0;
    const int keyPages = KeyPages(&sheet, layout, about, questions);
    layout.pages = questionPages + (keyHere ? blank + keyPages : 0);
    DrawLegend(&sheet, layout);
    DrawPageNumber(&sheet, layout, 1);

    const double slot = SlotHeight(layout);
    double top = headerEnd;
    for (int k = 0; k < count; ++k) {
        const int later = k - first;  // from the second page's first slot
        if (later >= 0 && later % layout.perPage == 0) {
            NextPage(&sheet);
            DrawPageNumber(&sheet, layout, 2 + later / layout.perPage);
            top = QuestionsTop();
        }
        const ChartPlace place = DrawQuestionHeading(&sheet, layout, top, k + 1, count);
        {
            VectorChart vector(&sheet, place, Palette::Print);
            vector.HideText(questions[k].hidden);
            if (rules.mark != LegendMark::Constellation) {
                // The quiz circles its target at the chart's centre.
                vector.AvoidRing(chart::kCentreX, chart::kCentreY);
            }
            gfx::SetDrawingObserver(&vector);
            rules.chart(picks[k], request.ask);
            gfx::SetDrawingObserver(nullptr);
        }
        DrawAnswerSpace(&sheet, place, questions[k]);
        top += slot + kSlotGap;
        if (k == 0) {
            gfx::SetTextJustify(gfx::kLeftText, gfx::kVCentreText);
        }
    }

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
        if (!CloseDocument(&keyDocument, &result->key)) {
            *error = "cairo could not make the key's PDF";
            return false;
        }
    }
    if (!CloseDocument(&sheet, &result->pdf)) {
        *error = "cairo could not make the PDF";
        return false;
    }
    return true;
}

}  // namespace paper
