/*
 * Runs the star quiz under scripted keys and checks its prompt box, its choice of stars, its
 * matching of names and the ways it ends. A test queues its steps before the quiz starts, so they
 * must stand in the order in which the quiz will wait for a key. Steps learn which star is on the
 * chart from the quiz's recent picks, looked up in the star name catalogue, and may note it for
 * checks after the run. Two limits steer the choice: the magnitude typed at the prompt and the
 * south limit written to the configuration beforehand.
 */
#include <set>

#include "quiz_fixture.h"

namespace quiztest {
namespace {

// Entry 0 of the recent picks is the question now up, given as a record number in the name
// catalogue. Call it only from a step that runs during a question; the block is loaded and
// released again on each call.
chart::NamedStarRecord AskedStar() {
    chart::CatalogueBlock block = chart::LoadCatalogue(chart::kStarNameFile, chart::kStarNameBytes);
    const chart::NamedStarRecord star =
        chart::NamedStarRecordAt(block, quizzes::RecentPicks().recentStars[0]);
    chart::ReleaseCatalogue(&block);
    return star;
}

class StarQuizTest : public QuizTest {
   protected:
    // Sets the magnitude limit at the prompt, then answers count questions
    // with answer(question), noting each star asked, and ends at the last.
    void Questions(const std::string& limit, int count,
                   std::function<std::string(const chart::NamedStarRecord&)> answer) {
        Answer(limit);
        for (int q = 0; q < count; ++q) {
            // answer is captured by value: the step runs later, inside Run, when the parameters of
            // Questions are gone. The star is noted first, so answer gets the one just asked.
            OnWait([this, answer] {
                asked.push_back(AskedStar());
                Type(answer(asked.back()));
            });
            // With a count of 3, questions 0 and 1 go on with a blank and question 2 ends the quiz
            // with Escape.
            OnWait([q, count] { Key(q == count - 1 ? tk::kKeyEscape : tk::Key{' '}); });
        }
        // The quiz waits once more after the Escape; without this key the run would not come to
        // its own end.
        OnWait([] { Key(tk::kKeyEnter); });
    }

    // Filled by the steps while the quiz runs, so it is empty until Run is called.
    std::vector<chart::NamedStarRecord> asked;
};

TEST_F(StarQuizTest, MagnitudePromptSitsInItsBox) {
    // RowText takes the row first, CellAttr and CellChar the column. The 17 characters of the
    // prompt fill columns 31 to 47 of row 10, and the field starts at column 48 with its own
    // background.
    OnWait([] {
        EXPECT_EQ(tk::RowText(10, 31, 47), "Magnitude limit: ");
        EXPECT_EQ(tk::RowText(10, 48, 50), "5.0");
        EXPECT_EQ(tk::CellAttr(48, 10), tk::Attr(14, 4));
        EXPECT_EQ(tk::CellChar(30, 9), 201);  // the double-line box, columns 30-51
        EXPECT_EQ(tk::CellChar(51, 11), 188);
        EXPECT_EQ(tk::CellAttr(31, 10), tk::Attr(14, 1));
        Type("3");
    });
    OnWait([] { Type("", tk::kKeyEscape); });
    OnWait([] { Key(tk::kKeyEscape); });
    OnWait([] { Key(tk::kKeyEnter); });
    ASSERT_TRUE(Run(quizzes::StarQuiz));
    // The typed 3 replaced the 5.0 shown in the field; it was not added to it.
    EXPECT_EQ(quizzes::MagnitudeLimit(), 3.0);
}

TEST_F(StarQuizTest, StarsWithinTheLimitsAreAskedAndCircled) {
    Questions("2", 10, [](const chart::NamedStarRecord&) { return ""; });
    ASSERT_TRUE(Run(quizzes::StarQuiz));
    ASSERT_EQ(asked.size(), 10u);
    for (const chart::NamedStarRecord& star : asked) {
        EXPECT_LE(star.magnitude, 2.0) << star.name;
        EXPECT_GT(star.dec, -30.0) << star.name;  // the shipped south limit
    }
    // An empty answer is a wrong one, not a refused one: each of the ten adds a miss and a beep.
    EXPECT_EQ(quizzes::ScoreCounters().missed, 10);
    EXPECT_EQ(ErrorBeeps(), 10);
}

TEST_F(StarQuizTest, NamesMatchWithoutCaseButEveryLetterCounts) {
    Answer("");  // magnitude 5.0 as shown
    // Index 240 * 640 + 325 is row 240, column 325, five pixels right of the middle of a 640-pixel
    // row: on the ring, not on the star itself.
    OnWait([] {
        // The circle about the star at the centre of the chart.
        EXPECT_EQ(machine::Pixels()[240 * 640 + 325], 13);
        std::string lower = AskedStar().name;
        for (char& c : lower) {
            // std::tolower is undefined for negative values, which a plain char may hold, hence
            // the cast.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        Type(lower + " ");  // an extra blank: no name at all
    });
    // A refused name beeps but scores nothing, and the same question waits for another answer.
    OnWait([this] {
        EXPECT_EQ(ErrorBeeps(), 1);
        EXPECT_EQ(quizzes::ScoreCounters().correct + quizzes::ScoreCounters().missed, 0);
        std::string lower = AskedStar().name;
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        Type(lower);
    });
    OnWait([] {
        EXPECT_EQ(TextsEqual("Correct!").size(), 1u);
        Key('a');
    });
    OnWait([] { Type("Siriu"); });  // a letter missing: refused
    // The wrong answer must be a name the quiz knows, or it would be refused and not scored. Deneb
    // stands in when Vega itself is asked.
    OnWait([] { Type(AskedStar().name == "Vega" ? "Deneb" : "Vega"); });
    OnWait([] {
        // The star's wrong-answer line ends without a full stop.
        EXPECT_EQ(TextsEqual("Wrong! The correct answer was " + AskedStar().name).size(), 1u);
        Key(tk::kKeyEscape);
    });
    OnWait([] { Key(tk::kKeyEnter); });
    ASSERT_TRUE(Run(quizzes::StarQuiz));
    EXPECT_EQ(quizzes::ScoreCounters().correct, 1);
    EXPECT_EQ(quizzes::ScoreCounters().missed, 1);
    EXPECT_EQ(ErrorBeeps(), 3);  // two refusals and one wrong answer
}

TEST_F(StarQuizTest, TwoStarsLeftComeInTurn) {
    // North of +45 and no fainter than 1.3: Capella and Deneb only.
    WriteConfig(config::kStarQuizMode, [](config::PlotOptions* o) { o->southLimit = 45; });
    // Deneb, at about 1.25, just passes the limit of 1.3. With two stars left, never repeating the
    // last one means strict turns, which the loop below checks pair by pair.
    Questions("1.3", 6, [](const chart::NamedStarRecord&) { return ""; });
    ASSERT_TRUE(Run(quizzes::StarQuiz));
    ASSERT_EQ(asked.size(), 6u);
    std::set<std::string> names;
    for (size_t i = 0; i < asked.size(); ++i) {
        names.insert(asked[i].name);
        if (i > 0) {
            EXPECT_NE(asked[i].name, asked[i - 1].name);
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"Capella", "Deneb"}));
}

TEST_F(StarQuizTest, OneStarLeftIsAskedAgain) {
    WriteConfig(config::kStarQuizMode, [](config::PlotOptions* o) { o->southLimit = 45; });
    // The limit of 1 drops Deneb as well and leaves Capella, so here the rule against asking a
    // star twice running has to give way.
    Questions("1", 3, [](const chart::NamedStarRecord& star) { return star.name; });
    ASSERT_TRUE(Run(quizzes::StarQuiz));
    ASSERT_EQ(asked.size(), 3u);
    for (const chart::NamedStarRecord& star : asked) {
        EXPECT_EQ(star.name, "Capella");
    }
    EXPECT_EQ(quizzes::ScoreCounters().correct, 3);
}

TEST_F(StarQuizTest, NoStarLeftEndsWithAMessage) {
    WriteConfig(config::kStarQuizMode,
                [](config::PlotOptions* o) { o->southLimit = 90; });  // Polaris lies at +89
    Answer("");
    OnWait([] {
        EXPECT_EQ(TextsEqual("No named star lies within the south and magnitude limits.").size(),
                  1u);
        // This one key ends the quiz; no closing wait follows as it does after a question.
        Key('x');
    });
    ASSERT_TRUE(Run(quizzes::StarQuiz));
    EXPECT_EQ(machine::VideoMode(), machine::kModeText);
    EXPECT_EQ(chart::CatalogueActivityLog().blocksHeld, 0);
}

TEST_F(StarQuizTest, MissingCatalogueStopsWithTheFileNamed) {
    // The prompt still comes up without the file, as the catalogue is only needed once the limit
    // is entered.
    std::filesystem::remove("STARNAME.DAT");
    Answer("");
    OnWait([] {
        EXPECT_EQ(machine::VideoMode(), machine::kModeText);
        EXPECT_NE(tk::RowText(1).find("ERROR"), std::string::npos);
        EXPECT_NE(tk::RowText(2).find("Can't open file - STARNAME.DAT"), std::string::npos);
        Key(tk::kKeyEnter);
    });
    // The quiz is called directly, so that the ProgramEnd it throws can be caught and looked at
    // here. unplugged is false when the Enter, not a lack of keys, ended the wait.
    try {
        quizzes::StarQuiz();
        ADD_FAILURE() << "the quiz went on without its catalogue";
    } catch (const machine::ProgramEnd& end) {
        EXPECT_FALSE(end.unplugged);
    }
    EXPECT_TRUE(TextsEqual("Enter star name (F1=list): ").empty());
}

}  // namespace
}  // namespace quiztest
