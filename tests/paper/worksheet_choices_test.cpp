// What a worksheet asks and offers, read back from its PDFs: wrong choices
// taken from the question's own chart, Messier "both" as two questions, the
// lettered key, word banks with decoys, the notice of repeated questions,
// chosen targets and tonight's sky, practice for a class, and outputs that
// would overwrite another file refused.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "paper_tools.h"

namespace {

namespace fs = std::filesystem;

using paper_test::KeyAnswers;
using paper_test::PdfText;
using paper_test::RunChart;

// Line breaks and runs of spaces in text read from a PDF each become one space, so a phrase the
// page wraps can still be found as one string. A run at either end shrinks to one space but isn't
// removed.
std::string OneLine(const std::string& text) {
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each test gets its own copy of the data and its own output directory, since tests rewrite
// records in the one and look for files present or absent in the other. Run ties the two together,
// Sheet adds the output name, and Key and Path read back what the run left.
class SheetChoices : public ::testing::Test {
   protected:
    void SetUp() override {
        data_ = e2e::CopyOfData("choices-data");
        dir_ = e2e::MakeTempDir("choices");
        // These are fatal checks, so a failed copy or directory ends the test here and its body
        // doesn't run with empty paths.
        ASSERT_FALSE(data_.empty());
        ASSERT_FALSE(dir_.empty());
    }

    e2e::ProgramResult Run(std::vector<std::string> args) {
        // The arguments are taken by value, so this insertion leaves the caller's list as it was.
        args.insert(args.begin(), {"--data", data_});
        return RunChart(args, dir_);
    }

    // A sheet made in dir_ as sheet.pdf, its key beside it; the run's result.
    e2e::ProgramResult Sheet(std::vector<std::string> args) {
        // The output option goes last, so it also closes an option before it that takes several
        // values, such as the records after --practice.
        args.insert(args.end(), {"--out", "sheet.pdf"});
        return Run(args);
    }

    std::string Path(const std::string& name) const {
        return dir_ + "/" + name;
    }

    // The key's answers and their letters.
    std::vector<std::string> Key(std::vector<std::string>* letters = nullptr) {
        // The key's name comes from sheet.pdf, so each call of Sheet replaces the same key. Read
        // it before making the next sheet.
        const std::string key = Path("sheet-key.pdf");
        // KeyAnswers wants somewhere to put this count; the tests use the size of the returned
        // list instead.
        int entries = 0;
        return KeyAnswers(key, paper_test::ReadPdfInfo(key).pages, &entries, letters);
    }

    // Every label a screen chart of the target shows, as the tutor draws it.
    std::set<std::string> ScreenLabels(const std::vector<std::string>& target,
                                       const std::string& mode) {
        std::vector<std::string> args = {"--mode", mode};
        args.insert(args.end(), target.begin(), target.end());
        args.insert(args.end(), {"--out", "screen.svg"});
        const e2e::ProgramResult r = Run(args);
        // This can't be an ASSERT: GoogleTest's fatal checks return without a value, and this
        // method returns a set.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::set<std::string> labels;
        const std::string svg = e2e::ReadFile(Path("screen.svg"));
        // The group takes the text between the tags up to the next angle bracket, so an element
        // with others nested inside it isn't matched.
        const std::regex text("<text[^>]*>([^<]*)</text>");
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text);
             it != std::sregex_iterator(); ++it) {
            // A set is enough, because the caller asks only whether a label is on the chart, not
            // how often.
            labels.insert((*it)[1]);
        }
        return labels;
    }

    std::string data_;
    std::string dir_;
};

// The choices of a question page, "A  Scutum (Sct)" and so on, in order.
std::vector<std::string> ChoicesOn(const std::string& text) {
    std::vector<std::string> choices;
    // A choice is a letter A to D after a space or the start, then the shortest text that reaches
    // the next letter, the end or the page footer. From " A Scutum (Sct) B Lyra (Lyr)" the third
    // group is "Scutum (Sct)". The lookahead leaves the space before B unread, as the next match
    // needs it.
    const std::regex choice("(^|\\s)([A-D]) {1,2}(.+?)(?=\\s+[A-D] {1,2}|\\s*$|\\s+Page )");
    const std::string line = OneLine(text);
    // The search starts at the first lone A, so the question's wording before it isn't read as
    // choices. Without one the list comes back empty, and the caller's check for four fails.
    const size_t at = line.find(" A ");
    if (at == std::string::npos) {
        return choices;
    }
    std::string rest = line.substr(at);
    for (std::smatch m; std::regex_search(rest, m, choice);) {
        // The match points into rest, so its text must be copied out before rest is replaced on
        // the next line.
        choices.push_back(m[3]);
        rest = m.suffix();
        // Stopping at four keeps a lone capital further down the page from being read as another
        // choice.
        if (choices.size() == 4) {
            break;
        }
    }
    return choices;
}

// For each question the test finds the right choice by the key's letter, has the program draw a
// screen chart of that same target, and counts how many of the other choices are labels there.
TEST_F(SheetChoices, WrongChoicesAreOnTheQuestionsChart) {
    // Constellation labels on, so that the screen's chart shows which lie on it.
    paper_test::SetRecord(data_, 1, -90, "NAAYYNN");
    paper_test::SetRecord(data_, 2, -90, "NAAYYNN");
    struct Case {
        const char* kind;
        const char* chartOption;
        const char* mode;
        std::regex name;  // a choice's label on the chart
    };
    // A constellation is looked up by the abbreviation in its brackets, so "Scutum (Sct)" becomes
    // "Sct". A star's choice is looked up whole.
    const Case cases[] = {
        {"constellation", "--constellation", "1", std::regex("\\(([A-Za-z]{3})\\)")},
        {"star", "--star", "2", std::regex("(.+)")},
    };
    constexpr int kCount = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const e2e::ProgramResult r =
            Sheet({"--worksheet", c.kind, "--count", std::to_string(kCount), "--seed", "5",
                   "--choices", "4", "--per-page", "1"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> letters;
        const std::vector<std::string> key = Key(&letters);
        ASSERT_EQ(key.size(), static_cast<size_t>(kCount));
        int onChart = 0;
        int wrongs = 0;
        // With one question to a page, question k is on page k of the sheet and its answer is
        // key[k - 1].
        for (int k = 1; k <= kCount; ++k) {
            SCOPED_TRACE("question " + std::to_string(k) + ", " + key[k - 1]);
            const std::vector<std::string> choices = ChoicesOn(PdfText(Path("sheet.pdf"), k));
            ASSERT_EQ(choices.size(), 4u);
            // The lettered key names the right one.
            ASSERT_EQ(letters[k - 1].size(), 1u);
            // The letter becomes an index: C gives 2, the third choice. The two checks above must
            // come first, as they make sure there is a letter and four choices to index.
            const std::string right = choices[letters[k - 1][0] - 'A'];
            // The choice may say more than the key, as a full name with its abbreviation does, so
            // it has to contain the answer and not equal it.
            EXPECT_TRUE(Holds(right, key[k - 1])) << right;
            const std::set<std::string> labels = ScreenLabels({c.chartOption, key[k - 1]}, c.mode);
            for (const std::string& choice : choices) {
                // Choices are compared by their text, so a wrong one that repeated the right one
                // would be skipped too and leave the count of wrong choices short.
                if (choice == right) {
                    continue;
                }
                std::smatch m;
                ASSERT_TRUE(std::regex_search(choice, m, c.name)) << choice;
                ++wrongs;
                onChart += labels.count(m[1]) ? 1 : 0;
            }
        }
        // Each wrong choice is a label of the chart, save where a crowded
        // chart has fewer than three others on it.
        EXPECT_EQ(wrongs, 3 * kCount);
        // Eight questions give 24 wrong choices, and 24 * 9 / 10 is 21 in whole numbers, so at
        // most three in each kind may be off their charts.
        EXPECT_GE(onChart, wrongs * 9 / 10) << onChart << " of " << wrongs;
    }
}

// Each object is asked for its number and its type, so three objects make a sheet marked out of
// six. The same holds whether answers are written on a line, chosen by letter or taken from a
// bank.
TEST_F(SheetChoices, MessierBothAsksTwoQuestionsAndCountsTwo) {
    constexpr int kCount = 3;
    for (const char* answering : {"line", "choices", "bank"}) {
        SCOPED_TRACE(answering);
        // The count is written out here as "3" and must change together with kCount.
        std::vector<std::string> args = {"--worksheet", "messier",    "--ask", "both",   "--count",
                                         "3",           "--per-page", "1",     "--seed", "4"};
        const std::string how = answering;
        if (how == "choices") {
            args.insert(args.end(), {"--choices", "4"});
        } else if (how == "bank") {
            args.push_back("--word-bank");
        }
        const e2e::ProgramResult r = Sheet(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string first = OneLine(PdfText(Path("sheet.pdf"), 1));
        EXPECT_TRUE(Holds(first, "/ " + std::to_string(2 * kCount))) << first;
        std::vector<std::string> letters;
        const std::vector<std::string> key = Key(&letters);
        // The key still has one entry for each object, not one for each of its two answers.
        ASSERT_EQ(key.size(), static_cast<size_t>(kCount));
        for (int k = 1; k <= kCount; ++k) {
            const std::string page = OneLine(PdfText(Path("sheet.pdf"), k));
            EXPECT_TRUE(Holds(page, "Messier number:")) << page;
            EXPECT_TRUE(Holds(page, "Object type:")) << page;
            if (how == "choices") {
                // A letter for the number and one for the type.
                EXPECT_TRUE(std::regex_match(letters[k - 1], std::regex("[A-D], [A-D]")))
                    << letters[k - 1];
                // The number's four choices are numbers only, the type's types only.
                EXPECT_FALSE(std::regex_search(page, std::regex("M[0-9]+, [A-Z]{3}"))) << page;
            }
        }
        if (how == "bank") {
            EXPECT_TRUE(Holds(first, "Word bank: numbers")) << first;
            EXPECT_TRUE(Holds(first, "Word bank: types")) << first;
        }
    }
}

TEST_F(SheetChoices, WordBankHasDecoysSortedAsOneLooksThemUp) {
    struct Case {
        std::vector<std::string> args;
        bool numbers;
    };
    const Case cases[] = {
        {{"--worksheet", "constellation", "--seed", "3"}, false},
        {{"--worksheet", "star", "--seed", "3"}, false},
        {{"--worksheet", "messier", "--seed", "3"}, true},
    };
    constexpr int kCount = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args = c.args;
        // No number of decoys is given, so the test sees how many the program adds by itself.
        args.insert(args.end(), {"--count", std::to_string(kCount), "--word-bank"});
        ASSERT_EQ(Sheet(args).exitCode, 0);
        // The bank's lines, from its title to the legend drawn after it.
        const std::string first = PdfText(Path("sheet.pdf"), 1);
        const size_t at = first.find("Word bank");
        ASSERT_NE(at, std::string::npos);
        // The title is nine characters long, which is where both nines come from. If no legend
        // followed, the length would be huge and substr would stop at the end of the page.
        const std::string bank = first.substr(at + 9, first.find("Legend", at) - at - 9);
        std::vector<std::string> words;
        const std::regex bullet("\\s*\u2022\\s*");
        for (const std::string& line : e2e::Lines(bank)) {
            // The index -1 asks for the pieces between the bullets, not the bullets. The text is
            // split into lines first, so a line break parts two words just as a bullet does.
            for (std::sregex_token_iterator it(line.begin(), line.end(), bullet, -1);
                 it != std::sregex_token_iterator(); ++it) {
                const std::string w = std::regex_replace(it->str(), std::regex("^\\s+|\\s+$"), "");
                // A bullet at the start or end of a line leaves an empty piece, which would spoil
                // the count of words.
                if (!w.empty()) {
                    words.push_back(w);
                }
            }
        }
        const std::vector<std::string> key = Key();
        // As many decoys again as answers, every answer among them.
        EXPECT_EQ(words.size(), 2 * key.size()) << bank;
        for (const std::string& answer : key) {
            // The answer may be only part of the bank's entry, so it is looked for inside each
            // word.
            EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const std::string& w) {
                return Holds(w, answer);
            })) << answer;
        }
        std::vector<std::string> sorted = words;
        if (c.numbers) {
            // Messier numbers go by value: M9 comes before M31, though as text it would come
            // after. Dropping the first character leaves the digits for stoi, which throws if
            // there are none.
            std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
                return std::stoi(a.substr(1)) < std::stoi(b.substr(1));
            });
        } else {
            std::sort(sorted.begin(), sorted.end());
        }
        // Comparing with a sorted copy checks the order printed on the page, not just which words
        // are there.
        EXPECT_EQ(words, sorted) << bank;
    }
}

// Each kind of sheet must explain its own mark and neither of the other two. The whole first page
// is searched, so another kind's wording would fail the test outside the legend as well.
TEST_F(SheetChoices, TheLegendShowsWhatTheSheetMarks) {
    struct Case {
        const char* kind;
        const char* shown;
        std::vector<const char*> notShown;
    };
    const Case cases[] = {
        {"constellation", "the asked constellation", {"the star asked", "the object asked"}},
        {"star", "the star asked", {"the asked constellation", "the object asked"}},
        {"messier", "the object asked", {"the asked constellation", "the star asked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(Sheet({"--worksheet", c.kind, "--count", "1"}).exitCode, 0);
        const std::string first = OneLine(PdfText(Path("sheet.pdf"), 1));
        EXPECT_TRUE(Holds(first, c.shown)) << first;
        for (const char* other : c.notShown) {
            EXPECT_FALSE(Holds(first, other)) << first;
        }
    }
}

TEST_F(SheetChoices, MoreQuestionsThanTargetsSaySoOnStderrAndTheKey) {
    paper_test::SetRecord(data_, 1, -90, nullptr);  // every one of the 20 north of the limit
    const e2e::ProgramResult r =
        Sheet({"--worksheet", "constellation", "--count", "25", "--targets", "best-known"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string notice = "20 constellations can be asked; 5 questions repeat";
    // Repeats are a notice and not an error: the run succeeds, and stderr holds this one line and
    // nothing else.
    EXPECT_EQ(r.err, "zenthora-chart: " + notice + "\n");
    EXPECT_TRUE(Holds(OneLine(PdfText(Path("sheet-key.pdf"), 1)), notice));
    const std::vector<std::string> key = Key();
    // The 25 answers hold 20 different ones, so every target is used and only the five left over
    // are repeats.
    EXPECT_EQ(std::set<std::string>(key.begin(), key.end()).size(), 20u);
    // As many as there are: nothing said.
    const e2e::ProgramResult all =
        Sheet({"--worksheet", "constellation", "--count", "20", "--targets", "best-known"});
    EXPECT_EQ(all.err, "");
}

TEST_F(SheetChoices, TargetsAndTheSkyLimitTheSheet) {
    // Every constellation may be asked, so that only the limits tell.
    paper_test::SetRecord(data_, 1, -90, nullptr);
    // The set drops repeats. Thirty questions are more than the 20 best-known targets, so a
    // constellation missing from the result was kept out by the limits, not by the draw.
    auto asked = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--worksheet", "constellation", "--count", "30", "--seed", "2"});
        const e2e::ProgramResult r = Sheet(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::vector<std::string> key = Key();
        return std::set<std::string>(key.begin(), key.end());
    };
    // The list is written with a space after a comma and with "cas" in small letters; both are
    // accepted, and the key has the usual spelling.
    const std::set<std::string> listed = asked({"--targets", "Ori, UMa,cas,Cru"});
    EXPECT_EQ(listed, (std::set<std::string>{"Cas", "Cru", "Ori", "UMa"}));
    // A January evening at 50 degrees north: Orion up, Crux never.
    const std::set<std::string> january =
        asked({"--targets", "best-known", "--sky", "2027-01-15", "21:00+01:00", "50", "8"});
    EXPECT_TRUE(january.count("Ori"));
    EXPECT_TRUE(january.count("Cas"));
    // At 50 degrees north only declinations above 50 - 90 = -40 ever rise, and Crux lies near -60.
    EXPECT_FALSE(january.count("Cru"));
    EXPECT_FALSE(january.count("Sco"));  // below the horizon on January evenings
    // This reads the sheet of the January call, so it has to come before asked runs again and
    // replaces sheet.pdf.
    const std::string first = OneLine(PdfText(Path("sheet.pdf"), 1));
    EXPECT_TRUE(Holds(first, "2027-01-15 21:00 (UTC+01:00), 50.0\u00b0 N 8.0\u00b0 E")) << first;
    // Crux is never above the horizon at 50 degrees north, at any hour.
    for (const char* time : {"00:00", "06:00", "12:00", "18:00"}) {
        const std::set<std::string> day =
            asked({"--targets", "best-known", "--sky", "2027-04-15", time, "50", "0"});
        EXPECT_FALSE(day.count("Cru")) << time;
    }
    // From the south, Crux on an April evening.
    EXPECT_TRUE(
        asked({"--targets", "Cru,Ori,UMa", "--sky", "2027-04-15", "20:00-03:00", "-34.6", "-58.4"})
            .count("Cru"));
}

TEST_F(SheetChoices, BadTargetsAndSkiesAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The skies fail one by one on a day February doesn't have, an hour past 23, a latitude beyond
    // 90 and a missing longitude. The last has a message of its own, since values are missing and
    // not wrong.
    const Case cases[] = {
        {{"--targets", "Ori,,UMa"},
         "--targets takes a list of targets apart by commas, for example Ori,UMa,Cas"},
        {{"--targets", "Ori,Pluto"},
         "--targets: Pluto is no constellation abbreviation, star name, Messier number or set "
         "(best-known)"},
        {{"--sky", "2027-02-30", "21:00", "50", "8"},
         "--sky takes a date, a time and a place: 2027-01-15 21:00 (UTC, or 21:00+01:00) 50.1 8.7 "
         "(latitude and longitude in degrees, north and east positive)"},
        {{"--sky", "2027-01-15", "25:00", "50", "8"},
         "--sky takes a date, a time and a place: 2027-01-15 21:00 (UTC, or 21:00+01:00) 50.1 8.7 "
         "(latitude and longitude in degrees, north and east positive)"},
        {{"--sky", "2027-01-15", "21:00", "95", "8"},
         "--sky takes a date, a time and a place: 2027-01-15 21:00 (UTC, or 21:00+01:00) 50.1 8.7 "
         "(latitude and longitude in degrees, north and east positive)"},
        {{"--sky", "2027-01-15", "21:00", "50"}, "--sky needs 4 values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"--worksheet", "constellation", "--count", "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Sheet puts --out straight after the case's arguments, so the short --sky also shows that
        // the next option isn't taken as its fourth value.
        const e2e::ProgramResult r = Sheet(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, std::string("zenthora-chart: ") + c.message + "\n");
        // The directory starts empty and no case may make a sheet, so a file here means that a
        // refused run wrote something.
        EXPECT_FALSE(fs::exists(Path("sheet.pdf")));
    }
}

TEST_F(SheetChoices, AnOutputNamedTwiceIsRefusedAndNothingIsOverwritten) {
    // A record may have any name, even one an output could take.
    const std::string record = "# zenthora progress 1\n";
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the program runs.
    std::ofstream(Path("rec.pdf")) << record;
    std::ofstream(Path("old.pdf")) << "old";
    const std::string config = e2e::ReadFile(data_ + "/CONFIG.DAT");
    // The link is a second name for the same file, in another directory, so comparing paths as
    // text wouldn't find the clash. Writing to it would change CONFIG.DAT in the data copy.
    fs::create_hard_link(data_ + "/CONFIG.DAT", Path("config.pdf"));
    const std::vector<std::string> sheet = {"--worksheet", "star", "--count", "2"};
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The cases cover one name given twice, one file spelled two ways, a record as the sheet, the
    // second of two records as the key, and a data file under another name.
    const Case cases[] = {
        {{"--key", "old.pdf", "--out", "old.pdf"}, "--key and --out name the same file, old.pdf"},
        {{"--key", "./old.pdf", "--out", "old.pdf"}, "--key and --out name the same file, old.pdf"},
        {{"--practice", "rec.pdf", "--out", "rec.pdf"},
         "--out names the progress record rec.pdf, which it would overwrite"},
        {{"--practice", "old.pdf", "rec.pdf", "--key", "rec.pdf", "--out", "s.pdf"},
         "--key names the progress record rec.pdf, which it would overwrite"},
        {{"--out", "config.pdf"}, "--out names the data file CONFIG.DAT, which it would overwrite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = sheet;
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Run is used here and not Sheet, because each case brings its own --out.
        const e2e::ProgramResult r = Run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "zenthora-chart: " + c.message + "\n");
        // All three files are compared after every case, so damage to one that the case doesn't
        // name shows too.
        EXPECT_EQ(e2e::ReadFile(Path("old.pdf")), "old");
        EXPECT_EQ(e2e::ReadFile(Path("rec.pdf")), record);
        EXPECT_EQ(e2e::ReadFile(data_ + "/CONFIG.DAT"), config);
        // In the case that writes to s.pdf only the key's name is at fault, yet the sheet mustn't
        // appear either: the refusal has to come before any output.
        EXPECT_FALSE(fs::exists(Path("s.pdf")));
        EXPECT_FALSE(fs::exists(Path("s-key.pdf")));
    }
    // The progress report's output is not its record either.
    const e2e::ProgramResult report = Run({"--progress", "rec.pdf", "--out", "rec.pdf"});
    EXPECT_EQ(
        report.err,
        "zenthora-chart: --out names the progress record rec.pdf, which it would overwrite\n");
    EXPECT_EQ(e2e::ReadFile(Path("rec.pdf")), record);
}

TEST_F(SheetChoices, PracticeForAClassNamesItAndIgnoresTheOrder) {
    // Two learners who both miss Ori, UMa and Cas; one also misses Leo.
    auto write = [&](const std::string& name, const std::set<std::string>& missed) {
        // Binary mode keeps each line ending a single newline on every platform.
        std::ofstream out(Path(name), std::ios::binary);
        out << "# zenthora progress 1\n";
        for (int round = 0; round < 5; ++round) {
            for (const char* a : {"Ori", "UMa", "Cas", "Leo", "Cyg", "Lyr", "Aql", "Tau", "Gem",
                                  "Per", "And", "Peg", "Aur", "Boo", "Vir", "Sgr", "Sco", "CMa"}) {
                // A missed constellation is right in the first four rounds and wrong in the fifth,
                // so its latest answer is the wrong one. The others are right all five times.
                const bool right = !missed.count(a) || round < 4;
                // The fields are parted by tabs and the last is left empty. Every line has the
                // same time, so only its place in the file tells which answer came later.
                out << "2026-01-05T20:00:00Z\tconstellation\t" << a << "\t"
                    << (right ? "right" : "wrong") << "\t\n";
            }
        }
    };
    write("anna.tsv", {"Ori", "UMa", "Cas", "Leo"});
    write("ben.tsv", {"Ori", "UMa", "Cas"});
    // The seed is the same for every call, so two sheets can differ only through the records. The
    // answers come back in the key's order, and comparing two results compares the order of the
    // questions too.
    auto sheet = [&](const std::vector<std::string>& records) {
        std::vector<std::string> args = {"--worksheet", "constellation", "--count", "10", "--seed",
                                         "7",           "--practice"};
        args.insert(args.end(), records.begin(), records.end());
        const e2e::ProgramResult r = Sheet(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return Key();
    };
    const std::vector<std::string> ab = sheet({"anna.tsv", "ben.tsv"});
    // The sheet's text is read now, because the next call writes over it.
    const std::string said = OneLine(PdfText(Path("sheet.pdf"), 1));
    EXPECT_TRUE(Holds(said, "Practice for the class of 2: anna, ben")) << said;
    EXPECT_TRUE(Holds(OneLine(PdfText(Path("sheet-key.pdf"), 1)),
                      "Practice for the class of 2: anna, ben"));
    // Naming the records the other way round must give the same questions in the same order.
    EXPECT_EQ(sheet({"ben.tsv", "anna.tsv"}), ab);
    // A record named twice counts once.
    EXPECT_EQ(sheet({"ben.tsv", "anna.tsv", "./anna.tsv"}), ab);
    // With a single record the heading names the learner alone, without the words for a class.
    sheet({"anna.tsv"});
    EXPECT_TRUE(Holds(OneLine(PdfText(Path("sheet.pdf"), 1)), "Practice for anna"));
}

}  // namespace
