// zenthora-chart's worksheets from outside: their pages and paper, their
// answer keys against the answers zenthora-script's runs of the same quizzes
// give with the same seed and CONFIG.DAT, the answers kept off the question
// charts, and refusals that leave no file behind.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "paper_tools.h"

namespace {

namespace fs = std::filesystem;

using paper_test::RunChart;

using paper_test::KeyAnswers;
using paper_test::SetRecord;

class Worksheet : public ::testing::Test {
   protected:
    void SetUp() override {
        data_ = e2e::CopyOfData("sheet-data");
        dir_ = e2e::MakeTempDir("sheet");
        ASSERT_FALSE(data_.empty());
        ASSERT_FALSE(dir_.empty());
    }

    // The worksheet made in dir_ with the copy of the data.
    e2e::ProgramResult Make(std::vector<std::string> args, const std::string& out = "sheet.pdf") {
        std::vector<std::string> all = {"--data", data_};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back("--out");
        all.push_back(out);
        return RunChart(all, dir_);
    }

    // The first n answers of a quiz that zenthora-script gives with the seed:
    // every question answered with nothing, the right answer read from the
    // wrong-answer line. opening: the keys from the main menu to the first
    // question.
    // The first n different targets the seeded quiz asks, from its first
    // asked questions.
    std::vector<std::string> ScriptAnswers(unsigned seed, const std::string& opening, int n) {
        const int asked = 3 * n;
        std::string script = "key Enter\n" + opening;
        for (int k = 1; k <= asked; ++k) {
            script += "key Enter\nsnap q" + std::to_string(k) + "\nkey Space\n";
        }
        const std::string run = e2e::MakeTempDir("sheet-script");
        std::ofstream(run + "/quiz.zs") << script;
        const e2e::ProgramResult r = e2e::RunProgram(
            {ZEN_SCRIPT_BIN, "--seed", std::to_string(seed), "--data", data_, "quiz.zs", "out"},
            run);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> answers;
        const std::regex wrong(".* Wrong! The correct answer was (.*?)\\.?");
        for (int k = 1; k <= asked && static_cast<int>(answers.size()) < n; ++k) {
            std::string found;
            for (const std::string& line :
                 e2e::Lines(e2e::ReadFile(run + "/out/q" + std::to_string(k) + ".txt"))) {
                std::smatch m;
                if (std::regex_match(line, m, wrong)) {
                    found = m[1];
                }
            }
            EXPECT_FALSE(found.empty()) << "question " << k << " of the script";
            if (std::find(answers.begin(), answers.end(), found) == answers.end()) {
                answers.push_back(found);
            }
        }
        return answers;
    }

    std::string data_;
    std::string dir_;
};

TEST_F(Worksheet, KeyHoldsTheAnswersOfTheQuizRunWithTheSameSeed) {
    struct Case {
        const char* kind;
        unsigned seed;
        int count;
        std::vector<std::string> extra;
        const char* opening;  // in zenthora-script, from the main menu
        double width, height;
    };
    const Case cases[] = {
        {"constellation", 11, 11, {}, "key 1\n", 595.28, 841.89},
        {"star", 5, 8, {"--faintest", "3.5"}, "key 2\ntype 3.5\nkey Enter\n", 595.28, 841.89},
        // Messier numbers: Right from Both is Numbers.
        {"messier", 7, 9, {"--paper", "letter"}, "key 3\nkey Right\nkey Enter\n", 612, 792},
    };
    // The constellation quiz keeps north of +10 here, so the options are read.
    SetRecord(data_, 1, 10, "YAANNYN");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<std::string> args = {
            "--worksheet",          c.kind,       "--count", std::to_string(c.count), "--seed",
            std::to_string(c.seed), "--per-page", "2"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const e2e::ProgramResult r = Make(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::string pdf = dir_ + "/sheet.pdf";
        const paper_test::PdfInfo info = paper_test::ReadPdfInfo(pdf);
        EXPECT_NEAR(info.width, c.width, 0.01);
        EXPECT_NEAR(info.height, c.height, 0.01);
        // Every question once, in order, on the sheet; the key beside it.
        std::string questions;
        for (int page = 1; page <= info.pages; ++page) {
            questions += paper_test::PdfText(pdf, page);
        }
        size_t at = 0;
        for (int k = 1; k <= c.count; ++k) {
            const std::string heading =
                "Question " + std::to_string(k) + " of " + std::to_string(c.count);
            at = questions.find(heading, at);
            ASSERT_NE(at, std::string::npos) << heading;
        }
        EXPECT_EQ(questions.find("Answer key"), std::string::npos);
        const std::string keyPdf = dir_ + "/sheet-key.pdf";
        const int keyPages = paper_test::ReadPdfInfo(keyPdf).pages;
        int entries = 0;
        const std::vector<std::string> key = KeyAnswers(keyPdf, keyPages, &entries);
        EXPECT_EQ(entries, c.count);
        EXPECT_EQ(key, ScriptAnswers(c.seed, c.opening, c.count));
        EXPECT_NE(paper_test::PdfText(keyPdf, keyPages).find("seed " + std::to_string(c.seed)),
                  std::string::npos);
    }
}

// The words of one question's page (one chart a page), less its heading, the
// label of its answer line and the first page's legend.
std::vector<std::string> ChartWords(const std::string& pdf, int k, int count, double pageHeight,
                                    const std::string& label) {
    std::vector<std::string> words;
    // Above the first page's legend and every page's number.
    const double kFooter = k == 1 ? 120 : 36;
    for (const paper_test::Word& w : paper_test::PdfWords(pdf, k)) {
        if (w.yMin < pageHeight - kFooter) {
            words.push_back(w.text);
        }
    }
    std::vector<std::string> own = {"Question", std::to_string(k), "of", std::to_string(count)};
    std::istringstream labelWords(label);
    for (std::string w; labelWords >> w;) {
        own.push_back(w);
    }
    for (const std::string& w : own) {
        const auto at = std::find(words.begin(), words.end(), w);
        EXPECT_NE(at, words.end()) << "question " << k << " lacks " << w;
        if (at != words.end()) {
            words.erase(at);
        }
    }
    return words;
}

// Whether the words hold the text's words one after the other.
bool HoldsRun(const std::vector<std::string>& words, const std::string& text) {
    std::vector<std::string> run;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        run.push_back(w);
    }
    return std::search(words.begin(), words.end(), run.begin(), run.end()) != words.end();
}

TEST_F(Worksheet, NoQuestionChartShowsItsAnswer) {
    // Every label layer on, so that each answer would be written on its chart.
    for (int mode = 1; mode <= 3; ++mode) {
        SetRecord(data_, mode, -30, "YAAYYYY");
    }
    struct Case {
        const char* kind;
        const char* label;
        const char* chartOption;  // zenthora-chart's option for the same target
        const char* mode;
        bool number;  // the key says M31, the chart would show 31
    };
    const Case cases[] = {
        {"constellation", "Constellation:", "--constellation", "1", false},
        {"star", "Star name:", "--star", "2", false},
        {"messier", "Messier number:", "--messier", "3", true},
    };
    constexpr int kCount = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const e2e::ProgramResult r = Make({"--worksheet", c.kind, "--count", std::to_string(kCount),
                                           "--seed", "3", "--per-page", "1"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string pdf = dir_ + "/sheet.pdf";
        const paper_test::PdfInfo info = paper_test::ReadPdfInfo(pdf);
        const std::string keyPdf = dir_ + "/sheet-key.pdf";
        int entries = 0;
        const std::vector<std::string> key =
            KeyAnswers(keyPdf, paper_test::ReadPdfInfo(keyPdf).pages, &entries);
        ASSERT_EQ(entries, kCount);
        int shownElsewhere = 0;
        for (int k = 1; k <= kCount; ++k) {
            const std::string answer = c.number ? key[k - 1].substr(1) : key[k - 1];
            const std::vector<std::string> words = ChartWords(pdf, k, kCount, info.height, c.label);
            EXPECT_GT(words.size(), 2u) << "question " << k << ": the chart's labels are there";
            EXPECT_FALSE(HoldsRun(words, answer)) << "question " << k << " shows " << answer;
            // The tutor's chart of the same target with these options shows it.
            const e2e::ProgramResult shown =
                Make({"--mode", c.mode, c.chartOption, answer}, "chart.pdf");
            ASSERT_EQ(shown.exitCode, 0) << shown.err;
            std::vector<std::string> chartWords;
            for (const paper_test::Word& w : paper_test::PdfWords(dir_ + "/chart.pdf", 1)) {
                chartWords.push_back(w.text);
            }
            shownElsewhere += HoldsRun(chartWords, answer) ? 1 : 0;
        }
        EXPECT_EQ(shownElsewhere, kCount);
    }
}

// A page a question, or two with --per-page 2 (the first page, under its
// header, holding one at the same size); the key in its own file, or with
// --key inside after a blank page when the questions end on a front side.
// 200 entries at 11 points in two columns take three pages.
TEST_F(Worksheet, PagesAreTheQuestionsAndTheKeyItsOwnFileOrInside) {
    struct Case {
        int count;
        int perPage;
        int questionPages;
        int keyPages;
    };
    const Case cases[] = {{1, 1, 1, 1}, {2, 1, 2, 1}, {3, 1, 3, 1}, {3, 2, 2, 1}, {200, 2, 101, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " questions, " + std::to_string(c.perPage) +
                     " a page");
        const std::vector<std::string> args = {"--worksheet", "constellation",
                                               "--count",     std::to_string(c.count),
                                               "--per-page",  std::to_string(c.perPage)};
        ASSERT_EQ(Make(args).exitCode, 0);
        const std::string pdf = dir_ + "/sheet.pdf";
        const std::string keyPdf = dir_ + "/sheet-key.pdf";
        EXPECT_EQ(paper_test::ReadPdfInfo(pdf).pages, c.questionPages);
        EXPECT_EQ(paper_test::ReadPdfInfo(keyPdf).pages, c.keyPages);
        int entries = 0;
        KeyAnswers(keyPdf, c.keyPages, &entries);
        EXPECT_EQ(entries, c.count);
        fs::remove(keyPdf);

        std::vector<std::string> inside = args;
        inside.insert(inside.end(), {"--key", "inside"});
        ASSERT_EQ(Make(inside).exitCode, 0);
        const int pages = paper_test::ReadPdfInfo(pdf).pages;
        EXPECT_EQ(pages, c.questionPages + c.questionPages % 2 + c.keyPages);
        EXPECT_FALSE(fs::exists(keyPdf));
        entries = 0;
        KeyAnswers(pdf, pages, &entries);
        EXPECT_EQ(entries, c.count);
    }
}

TEST_F(Worksheet, RefusalsSayOneLineAndLeaveNoFile) {
    std::ofstream(dir_ + "/a-file") << "not a folder";
    struct Case {
        std::vector<std::string> args;
        const char* out;
        const char* message;
    };
    const Case cases[] = {
        {{"--constellation", "Ori"},
         "chart.gif",
         "--out takes a file name ending in .png, .svg or .pdf"},
        {{"--constellation", "Ori"},
         "missing/chart.svg",
         "cannot write missing/chart.svg: No such file or directory"},
        {{"--constellation", "Ori"},
         "a-file/chart.pdf",
         "cannot write a-file/chart.pdf: Not a directory"},
        {{"--worksheet", "star", "--count", "0"},
         "sheet.pdf",
         "--count takes a number of questions from 1 to 200"},
        {{"--worksheet", "star", "--count", "201"},
         "sheet.pdf",
         "--count takes a number of questions from 1 to 200"},
        {{"--worksheet", "planet", "--count", "4"},
         "sheet.pdf",
         "unknown worksheet kind planet: give constellation, star or messier"},
        {{"--worksheet", "messier", "--count", "4"},
         "missing/sheet.pdf",
         "cannot write missing/sheet.pdf: No such file or directory"},
        {{"--worksheet", "messier", "--count", "4"},
         "sheet.svg",
         "a worksheet is a PDF: give --out FILE.pdf"},
        {{"--worksheet", "messier", "--count", "4", "--constellation", "Ori"},
         "sheet.pdf",
         "--constellation is not for a worksheet, which draws its quiz's own charts"},
        {{"--worksheet", "constellation", "--count", "4", "--mode", "4"},
         "sheet.pdf",
         "no constellation lies north of the south limit"},
    };
    // Mode 4 keeps north of +89, where no constellation's centre lies.
    SetRecord(data_, 4, 89, "YAAYYYY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        const e2e::ProgramResult r = Make(c.args, c.out);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, std::string("zenthora-chart: ") + c.message + "\n");
        std::vector<std::string> left;
        for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
            left.push_back(e.path().filename().string());
        }
        EXPECT_EQ(left, std::vector<std::string>{"a-file"});
    }
}

}  // namespace
