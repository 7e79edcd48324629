// The four modes end to end: the scripts tests/e2e/scripts/quiz_*.txt run
// through zenthora-script with --seed 7 on a copy of the data files, from the
// main menu to the score window (or back to the menu for the chart browser).
// The answer area is checked through the texts of the graphics snapshots, the
// score window through the cells of the text snapshots, and the beeps (and
// the absence of file writes) through events.log. The targets named in the
// scripts are the ones seed 7 draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/script_run.h"

namespace {

namespace fs = std::filesystem;

using zentest::Lines;
using zentest::ReadFile;
using zentest::TextSnap;

// One text of a graphics snapshot: "x y colour horiz vert text".
struct GText {
    int x = 0, y = 0, colour = 0;
    std::string horiz, vert, text;
};

std::vector<GText> ReadTexts(const std::string& path) {
    std::vector<GText> texts;
    for (const std::string& line : Lines(ReadFile(path))) {
        std::istringstream in(line);
        GText t;
        in >> t.x >> t.y >> t.colour >> t.horiz >> t.vert;
        if (!in) {
            ADD_FAILURE() << path << ": no text record: " << line;
            continue;
        }
        std::getline(in, t.text);
        if (!t.text.empty() && t.text[0] == ' ') {
            t.text.erase(0, 1);
        }
        texts.push_back(t);
    }
    return texts;
}

// Texts in yellow at the foot of the screen; labels of the chart that fall
// there are in their own colours.
bool InAnswerArea(const GText& t) {
    return t.y >= 445 && t.y <= 479 && t.colour == 14;
}

// The prompt, result and continuation lines of the answer area, as
// "x y vert text", in the order drawn; the fields' own texts are left out.
std::vector<std::string> AnswerLines(const std::vector<GText>& texts) {
    std::vector<std::string> lines;
    for (const GText& t : texts) {
        if (InAnswerArea(t) && (t.x == 4 || t.x == 5)) {
            EXPECT_EQ(t.horiz, "left") << t.text;
            lines.push_back(std::to_string(t.x) + " " + std::to_string(t.y) + " " + t.vert + " " +
                            t.text);
        }
    }
    return lines;
}

// The chart's own texts: its labels, drawn on or off the screen.
std::vector<std::string> ChartTexts(const std::vector<GText>& texts) {
    std::vector<std::string> lines;
    for (const GText& t : texts) {
        if (!InAnswerArea(t)) {
            lines.push_back(std::to_string(t.x) + " " + std::to_string(t.y) + " " + t.text);
        }
    }
    return lines;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

const std::vector<std::string> kBeep = {"tone 800 150", "tone 600 100"};

// Start-up, the title picture, text mode for the menu, graphics for the
// mode, then the beeps given, text mode again and the end from the menu.
std::vector<std::string> ExpectedEvents(int beeps) {
    std::vector<std::string> events = {"mode graphics", "mode text", "mode graphics"};
    for (int i = 0; i < beeps; ++i) {
        events.insert(events.end(), kBeep.begin(), kBeep.end());
    }
    events.push_back("mode text");
    events.push_back("exit 0");
    return events;
}

class QuizScript : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(zentest::kScriptDriver))
            << zentest::kScriptDriver << " is not built";
        root = zentest::MakeTempDir("zen-quiz-e2e");
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(zentest::CopyDataFiles(root / "data"));
        config = ReadFile(root / "data" / "CONFIG.DAT");
    }
    void TearDown() override {
        fs::remove_all(root);
    }

    // Runs a script; true when the driver wrote its output.
    bool Run(const std::string& script) {
        const zentest::ProgramResult run =
            zentest::RunScript({(root / "data").string(), script, (root / "out").string(), 7, ""});
        EXPECT_TRUE(run.exitCode == 0) << run.out << run.err;
        // Nothing was written: the events show no write and the options stay.
        EXPECT_EQ(ReadFile(root / "data" / "CONFIG.DAT"), config);
        return run.exitCode == 0;
    }

    std::vector<GText> Texts(const std::string& snap) {
        return ReadTexts((root / "out" / (snap + ".txt")).string());
    }
    std::vector<std::string> Answer(const std::string& snap) {
        return AnswerLines(Texts(snap));
    }
    TextSnap Screen(const std::string& snap) {
        return zentest::ReadTextSnap((root / "out" / (snap + ".txt")).string());
    }
    std::vector<std::string> Events() {
        return Lines(ReadFile(root / "out" / "events.log"));
    }

    // The score window of line 1 and line 2, from column col1 to col2.
    void ExpectScoreWindow(const std::string& snap, const std::string& line1,
                           const std::string& line2, int col1, int col2) {
        const TextSnap s = Screen(snap);
        const int w = col2 - col1 - 1;
        EXPECT_EQ(s.Cells(8, col1, col2), "╔" + Repeat("═", w) + "╗");
        EXPECT_EQ(s.Cells(12, col1, col2), "╚" + Repeat("═", w) + "╝");
        const std::string lines[3] = {line1, line2, "Press escape to continue..."};
        for (int i = 0; i < 3; ++i) {
            const int col = 40 - static_cast<int>(lines[i].size()) / 2;
            EXPECT_EQ(s.Cells(9 + i, col, col + static_cast<int>(lines[i].size()) - 1), lines[i]);
            EXPECT_EQ(s.Cells(9 + i, col1, col1), "║");
            EXPECT_EQ(s.Cells(9 + i, col2, col2), "║");
            EXPECT_EQ(s.Attrs(9 + i, col, col), "4E");  // yellow on red
        }
        EXPECT_EQ(s.Cells(8, col1 - 1, col1 - 1), " ");
        EXPECT_EQ(s.Cells(8, col2 + 1, col2 + 1), " ");
    }

    void ExpectMainMenu(const std::string& snap) {
        const TextSnap s = Screen(snap);
        EXPECT_EQ(s.Cells(9, 35, 43), "MAIN MENU");
        EXPECT_EQ(s.Cells(11, 27, 48), "► 1 Constellation Quiz");
    }

    fs::path root;
    std::string config;
};

const std::string kConstPrompt = "Enter constellation abbreviation (F1=list): ";
const std::string kConstMore = "Press any key for another constellation or escape to quit.";

TEST_F(QuizScript, ConstellationQuizFromTheMenuToTheScore) {
    ASSERT_TRUE(Run("quiz_constellation.txt"));
    // XYZ is refused: the field shows it again and nothing is judged.
    EXPECT_EQ(Answer("refused"), (std::vector<std::string>{"5 451 top " + kConstPrompt}));
    const std::vector<GText> refused = Texts("refused");
    EXPECT_EQ(refused.back().x, 355);
    EXPECT_EQ(refused.back().text, "xyz");
    EXPECT_EQ(Answer("right"),
              (std::vector<std::string>{"5 451 top " + kConstPrompt, "5 465 centre Correct!",
                                        "5 475 centre " + kConstMore}));
    EXPECT_EQ(Answer("wrong"),
              (std::vector<std::string>{"5 453 centre " + kConstPrompt,
                                        "4 463 centre Wrong! The correct answer was Cep.",
                                        "5 473 centre " + kConstMore}));
    ExpectScoreWindow("score", "You got 1 correct and missed 1.", "Your score is 50%.", 22, 57);
    ExpectMainMenu("menu");
    EXPECT_EQ(Events(), ExpectedEvents(2));  // the refusal and the wrong answer
}

TEST_F(QuizScript, StarQuizFromTheMenuToTheScore) {
    ASSERT_TRUE(Run("quiz_star.txt"));
    const TextSnap limit = Screen("limit");
    EXPECT_EQ(limit.Cells(9, 30, 51), "╔" + Repeat("═", 20) + "╗");
    EXPECT_EQ(limit.Cells(10, 30, 51), "║Magnitude limit: 5.0║");
    EXPECT_EQ(limit.Attrs(10, 48, 48), "4E");
    const std::string prompt = "Enter star name (F1=list): ";
    const std::string more = "Press any key for another star or escape to quit.";
    EXPECT_EQ(Answer("refused"), (std::vector<std::string>{"5 451 top " + prompt}));
    EXPECT_EQ(Texts("refused").back().text, "Alkai");
    EXPECT_EQ(Answer("right"),
              (std::vector<std::string>{"5 451 top " + prompt, "5 465 centre Correct!",
                                        "5 475 centre " + more}));
    // The star's wrong-answer line has no full stop.
    EXPECT_EQ(Answer("wrong"),
              (std::vector<std::string>{"5 453 centre " + prompt,
                                        "4 463 centre Wrong! The correct answer was Deneb",
                                        "5 473 centre " + more}));
    ExpectScoreWindow("score", "You got 1 correct and missed 1.", "Your score is 50%.", 22, 57);
    EXPECT_EQ(Events(), ExpectedEvents(2));
}

TEST_F(QuizScript, MessierQuizOnBothEndsAfterANumber) {
    ASSERT_TRUE(Run("quiz_messier.txt"));
    const TextSnap choice = Screen("choice");
    EXPECT_EQ(choice.Cells(5, 4, 63),
              "║Quiz on Messier numbers, types or both? Numbers Types Both║");
    EXPECT_EQ(choice.Attrs(5, 59, 59), "4E");  // Both is current
    EXPECT_EQ(choice.Attrs(5, 45, 45), "1E");
    const std::string number = "Enter Messier number: ";
    const std::string type = "Enter object type (F1=list): ";
    const std::string nextQuestion = "Press any key for next question or escape to quit.";
    const std::string nextObject = "Press any key for another object or escape to quit.";
    const std::vector<std::string> numberLines = {"5 451 top " + number, "5 465 centre Correct!",
                                                  "5 475 centre " + nextQuestion};
    EXPECT_EQ(Answer("number"), numberLines);  // $28 is 40
    std::vector<std::string> typeLines = numberLines;
    typeLines.insert(typeLines.end(), {"5 453 centre " + type, "5 463 centre Correct!",
                                       "5 473 centre " + nextObject});
    EXPECT_EQ(Answer("type"), typeLines);  // dbl is DBL
    EXPECT_EQ(Answer("refused"), (std::vector<std::string>{"5 453 centre " + number}));
    EXPECT_EQ(Texts("refused").back().text, "102");
    EXPECT_EQ(Answer("wrong"),
              (std::vector<std::string>{"5 453 centre " + number,
                                        "4 463 centre Wrong! The correct answer was M30.",
                                        "5 473 centre " + nextQuestion}));
    ExpectScoreWindow("score", "You got 2 correct and missed 1.", "Your score is 67%.", 22, 57);
    EXPECT_EQ(Events(), ExpectedEvents(2));  // 102 refused, 31 wrong
}

TEST_F(QuizScript, ChartBrowserFromTheMenuAndBack) {
    ASSERT_TRUE(Run("quiz_browser.txt"));
    const std::string prompt = "Enter const. (F1=list) or Messier #: ";
    const std::string pause = "Press any key for another chart or escape to quit.";
    EXPECT_EQ(Answer("first"), (std::vector<std::string>{"5 451 top " + prompt}));
    EXPECT_TRUE(ChartTexts(Texts("first")).empty());
    EXPECT_EQ(Answer("m31"), (std::vector<std::string>{"5 455 centre " + pause}));
    // 111 names nothing: the M31 chart stays, under the new prompt and pause;
    // drawn in one place, the prompt and the pause leave the pause shown.
    EXPECT_EQ(Answer("nothing"), (std::vector<std::string>{"5 455 centre " + pause}));
    EXPECT_FALSE(ChartTexts(Texts("m31")).empty());
    EXPECT_EQ(ChartTexts(Texts("nothing")), ChartTexts(Texts("m31")));
    EXPECT_NE(ChartTexts(Texts("and")), ChartTexts(Texts("m31")));
    ExpectMainMenu("menu");
    EXPECT_EQ(Events(), ExpectedEvents(1));
}

}  // namespace
