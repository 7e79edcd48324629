/*
 * Plays scripted sessions of the chart browser and checks the pixels, texts, beeps and leftover
 * state. A test queues its replies first, in the order the browser will wait for them, and Run
 * then plays them. Pixel copies are filled only during Run, so tests compare them after it or in
 * later replies. A script ends with Escape at the pause line, which ends the browser.
 */
#include "quiz_fixture.h"

namespace quiztest {
namespace {

class ChartBrowserTest : public QuizTest {
   protected:
    // The pixels of the chart part of the screen when the browser next waits
    // in its entry field.
    void KeepChart(std::vector<uint8_t>* chart) {
        // The pointer is copied into the reply, so the vector behind it must outlive Run.
        OnWait([chart] {
            *chart = ChartPixels();
            Key(' ');
        });
    }
};

TEST_F(ChartBrowserTest, MessierNumbersAndAbbreviationsChartTheirTargets) {
    std::vector<uint8_t> m31, dollar, lower, upper;
    Answer("31");
    OnWait([&m31] {
        // Row 240, column 325 of a 640-wide screen: index 153925, five pixels right of the middle.
        EXPECT_EQ(machine::Pixels()[240 * 640 + 325], 13);  // the circle about M31
        m31 = ChartPixels();
        Key(' ');
    });
    // Hexadecimal 1F is 16 + 15 = 31, so this must give the M31 chart again.
    Answer("$1F");
    KeepChart(&dollar);
    Answer("and");
    OnWait([&lower] {
        EXPECT_EQ(chart::CurrentConstellation(), 0);
        lower = ChartPixels();
        Key(' ');
    });
    Answer("AND");
    KeepChart(&upper);
    Answer("Ser");
    OnWait([] {
        EXPECT_EQ(chart::CurrentConstellation(), chart::kSerpensCaput);
        Key(tk::kKeyEscape);
    });
    // Starting from nonzero counts exposes a reset as well as an increment.
    quizzes::ScoreCounters() = quizzes::Score{4, 2};
    ASSERT_TRUE(Run(quizzes::ChartBrowser));
    EXPECT_EQ(dollar, m31);
    EXPECT_EQ(upper, lower);
    // Without this, two blank or unchanging charts would satisfy the equalities above.
    EXPECT_NE(lower, m31);
    EXPECT_EQ(ErrorBeeps(), 0);
    EXPECT_EQ(quizzes::ScoreCounters().correct, 4);  // the browser keeps no score
    EXPECT_EQ(quizzes::ScoreCounters().missed, 2);
    EXPECT_EQ(machine::VideoMode(), machine::kModeText);
    EXPECT_EQ(tk::OpenWindowCount(), 0);
    EXPECT_EQ(chart::CatalogueActivityLog().blocksHeld, 0);
}

TEST_F(ChartBrowserTest, EntriesThatNameNothingBeepAndLeaveTheChart) {
    std::vector<uint8_t> m42;
    Answer("42");
    KeepChart(&m42);
    // 0 and 111 lie just outside Messier numbers 1 to 110; M31 shows that the letter prefix is not
    // accepted.
    const char* nothing[] = {"0", "111", "", "999", "M31", "Cvx"};
    for (const char* typed : nothing) {
        Answer(typed);
        // The typed entry is captured by value because the loop has moved on when the reply runs;
        // m42 is by reference because it is still empty here.
        OnWait([&m42, typed] {
            EXPECT_EQ(ChartPixels(), m42) << '"' << typed << '"';
            Key(' ');
        });
    }
    Answer("Ori");
    OnWait([] { Key(tk::kKeyEscape); });
    ASSERT_TRUE(Run(quizzes::ChartBrowser));
    EXPECT_EQ(ErrorBeeps(), 6);
}

TEST_F(ChartBrowserTest, NothingNamedFirstLeavesTheScreenBlank) {
    Answer("");
    OnWait([] {
        for (uint8_t p : ChartPixels()) {
            ASSERT_EQ(p, 0);
        }
        Key(tk::kKeyEscape);
    });
    ASSERT_TRUE(Run(quizzes::ChartBrowser));
    EXPECT_EQ(ErrorBeeps(), 1);
}

TEST_F(ChartBrowserTest, PromptAndPauseLinesAndTheirClearing) {
    const std::string prompt = "Enter const. (F1=list) or Messier #: ";
    const std::string pause = "Press any key for another chart or escape to quit.";
    OnWait([&] {
        const std::vector<gfx::TextRecord> p = TextsEqual(prompt);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].y, 451);
        EXPECT_EQ(p[0].vert, gfx::kTopText);
        Type("Ori");
    });
    OnWait([&] {
        const std::vector<gfx::TextRecord> p = TextsEqual(pause);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].x, 5);
        EXPECT_EQ(p[0].y, 455);
        Key(' ');
    });
    OnWait([&] {
        // The pause line is gone; the new prompt is centred at 455.
        const std::vector<gfx::TextRecord> p = TextsEqual(prompt);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].y, 455);
        EXPECT_EQ(p[0].vert, gfx::kVCentreText);
        // The pause text is longer than the prompt, so its tail would survive in this block of 80
        // by 16 pixels if it were merely overdrawn.
        for (int y = 445; y <= 460; ++y) {
            for (int x = 336; x <= 415; ++x) {
                ASSERT_EQ(machine::Pixels()[y * 640 + x], 0) << x << "," << y;
            }
        }
        Type("31", tk::kKeyEscape);  // Escape in the field uses the entry as typed
    });
    OnWait([] {
        EXPECT_EQ(machine::Pixels()[240 * 640 + 325], 13);
        Key(tk::kKeyEscape);
    });
    ASSERT_TRUE(Run(quizzes::ChartBrowser));
    EXPECT_EQ(ErrorBeeps(), 0);
}

}  // namespace
}  // namespace quiztest
