/*
 * Checks what the Messier quiz accepts as an answer, and plays whole quizzes by script on a text
 * screen and a chart. The two answer tests call the validators directly on tables of typed texts.
 * The others queue steps with OnWait, one for each point where the quiz waits for keys, and only
 * then call Run, so the steps must match the quiz's questions and pauses in number and order.
 * Steps look at the screen or the text log before they press the keys that move the quiz on.
 */
#include <set>

#include "quiz_fixture.h"

namespace quiztest {
namespace {

// The target is drawn while the quiz runs, so call this inside a step; outside one it gives
// whatever an earlier draw left.
int Target() {
    return quizzes::RecentPicks().recentMessier[0];
}

std::string TargetType() {
    chart::CatalogueBlock block = chart::LoadCatalogue(chart::kMessierFile, chart::kMessierBytes);
    // The type is copied out before the block is released, and the release keeps this helper's own
    // load out of the blocksHeld count checked after a run.
    const std::string type = chart::MessierRecordAt(block, Target()).type;
    chart::ReleaseCatalogue(&block);
    return type;
}

TEST(MessierAnswers, NumberAnswersAsTheRunTimeConversionReadsThem) {
    struct Case {
        const char* typed;
        bool accepted;
        int number;
        const char* shown;  // the answer as kept for the field
    };
    // A leading $ marks hexadecimal: $6E is 6 * 16 + 14 = 110. Spaces are dropped from the kept
    // text, but a plus sign stays. An empty answer is accepted as 0 although a typed 0 is refused,
    // and 102 is refused although it lies between 1 and 110.
    const Case cases[] = {
        {"1 2", true, 12, "12"},  {"$6E", true, 110, "$6E"}, {"", true, 0, ""},
        {" 7 ", true, 7, "7"},    {"+31", true, 31, "+31"},  {"110", true, 110, "110"},
        {"102", false, 0, "102"}, {"0", false, 0, "0"},      {"111", false, 0, "111"},
        {"-5", false, 0, "-5"},   {"999", false, 0, "999"},  {"M", false, 0, "M"},
        {"M31", false, 0, "M31"}, {"$", false, 0, "$"},      {"1.", false, 0, "1."},
    };
    for (const Case& c : cases) {
        std::string answer = c.typed;
        int number = -1;
        EXPECT_EQ(quizzes::IsValidNumberAnswer(&answer, &number), c.accepted) << c.typed;
        EXPECT_EQ(answer, c.shown) << c.typed;
        // The number is compared only for accepted answers; the 0 in the refused rows is a filler.
        if (c.accepted) {
            EXPECT_EQ(number, c.number) << c.typed;
        }
    }
}

TEST(MessierAnswers, TypeAnswersAreUpperCasedAndChecked) {
    struct Case {
        const char* typed;
        bool accepted;
        const char* shown;
    };
    // The text is upper-cased even when it is refused, and a space inside it stays, unlike in
    // number answers.
    const Case cases[] = {
        {"gcl", true, "GCL"},  {"PLN", true, "PLN"}, {"dFn", true, "DFN"},  {"gal", true, "GAL"},
        {"ocl", true, "OCL"},  {"dbl", true, "DBL"}, {"", true, ""},        {"XYZ", false, "XYZ"},
        {"xyz", false, "XYZ"}, {"gc", false, "GC"},  {"g l", false, "G L"},
    };
    for (const Case& c : cases) {
        std::string answer = c.typed;
        EXPECT_EQ(quizzes::IsValidTypeAnswer(&answer), c.accepted) << c.typed;
        EXPECT_EQ(answer, c.shown) << c.typed;
    }
}

class MessierQuizTest : public QuizTest {};

TEST_F(MessierQuizTest, ChoicePromptInItsBoxStartsOnBoth) {
    OnWait([] {
        EXPECT_EQ(tk::CellChar(4, 4), 201);
        EXPECT_EQ(tk::CellChar(63, 6), 188);
        EXPECT_EQ(tk::CellAttr(4, 4), tk::Attr(14, 1));
        EXPECT_EQ(tk::RowText(5, 5, 44), "Quiz on Messier numbers, types or both? ");
        EXPECT_EQ(tk::RowText(5, 45, 62), "Numbers Types Both");
        // The words start at columns 45, 53 and 59, so column 59 is the B of Both and column 45
        // the N of Numbers.
        EXPECT_EQ(tk::CellAttr(59, 5), tk::Attr(14, 4));  // Both is current
        EXPECT_EQ(tk::CellAttr(45, 5), tk::Attr(14, 1));
        Key(tk::kKeyEscape);  // ignored
        Key(tk::kKeyEnter);
    });
    OnWait([] {
        EXPECT_EQ(entry::PickListKind(), 'M');  // F1 shows the type list under the number prompt
        EXPECT_EQ(TextsEqual("Enter Messier number: ").size(), 1u);
        Type(std::to_string(Target()));
    });
    OnWait([] {
        EXPECT_EQ(TextsEqual("Correct!").size(), 1u);
        EXPECT_EQ(TextsEqual("Press any key for next question or escape to quit.").size(), 1u);
        Key('n');
    });
    OnWait([] {
        // The type question of the same object, without the first-question offset.
        const std::vector<gfx::TextRecord> prompt = TextsEqual("Enter object type (F1=list): ");
        ASSERT_EQ(prompt.size(), 1u);
        EXPECT_EQ(prompt[0].y, 453);
        // Typed in lower case, so the answer counts as right only if it is upper-cased before it
        // is judged.
        std::string lower = TargetType();
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        Type(lower);
    });
    OnWait([] {
        const std::vector<gfx::TextRecord> right = TextsEqual("Correct!");
        // The log still holds the number question's message: index 0 is that one, at 465, and
        // index 1 the type question's, 2 higher without the offset.
        ASSERT_EQ(right.size(), 2u);
        EXPECT_EQ(right[0].y, 465);
        EXPECT_EQ(right[1].y, 463);
        EXPECT_EQ(TextsEqual("Press any key for another object or escape to quit.").size(), 1u);
        Key(tk::kKeyEscape);
    });
    OnWait([] {
        // One object scores twice in this mode, once for its number and once for its type.
        EXPECT_EQ(tk::RowText(9, 25, 55), "You got 2 correct and missed 0.");
        Key(tk::kKeyEnter);
    });
    ASSERT_TRUE(Run(quizzes::MessierQuiz));
    EXPECT_EQ(quizzes::QuizKind(), quizzes::kBoth);
    EXPECT_EQ(ErrorBeeps(), 0);
    EXPECT_EQ(chart::CatalogueActivityLog().blocksHeld, 0);
}

TEST_F(MessierQuizTest, BothEndsAfterTheNumberOnEscape) {
    Answer("");  // Both
    OnWait([] { Type("M", tk::kKeyEnter); });
    OnWait([this] {
        EXPECT_EQ(ErrorBeeps(), 1);  // M does not convert
        Key(tk::CtrlKey('Y'));       // Ctrl+Y empties the refused text
        Key(tk::kKeyEnter);          // an empty answer: accepted, judged wrong
    });
    OnWait([] {
        EXPECT_EQ(
            TextsEqual("Wrong! The correct answer was M" + std::to_string(Target()) + ".").size(),
            1u);
        Key(tk::kKeyEscape);
    });
    OnWait([] {
        EXPECT_TRUE(TextsEqual("Enter object type (F1=list): ").empty());
        EXPECT_EQ(tk::RowText(9, 25, 55), "You got 0 correct and missed 1.");
        EXPECT_EQ(tk::CellChar(22, 8), 201);
        EXPECT_EQ(tk::CellChar(57, 8), 187);
        Key(tk::kKeyEnter);
    });
    ASSERT_TRUE(Run(quizzes::MessierQuiz));
    // One beep was already counted when M was refused; the second comes after it, in a run whose
    // only judged answer is wrong.
    EXPECT_EQ(ErrorBeeps(), 2);
    EXPECT_EQ(quizzes::ScoreCounters().missed, 1);
    EXPECT_EQ(quizzes::ScoreCounters().correct, 0);
}

TEST_F(MessierQuizTest, TypesModeLabelsTheTargetNumbersModeDoesNot) {
    struct Case {
        std::vector<int> choiceKeys;
        uint8_t kind;
        bool labelled;
    };
    // The choice starts on Both in every run, whatever the run before chose: Left goes to Types,
    // one Space wraps round to Numbers, and three Spaces come back to Both.
    const Case cases[] = {
        {{tk::kKeyLeft, tk::kKeyEnter}, quizzes::kTypes, true},
        {{tk::kKeySpace, tk::kKeyEnter}, quizzes::kNumbers, false},
        {{tk::kKeySpace, tk::kKeySpace, tk::kKeySpace, tk::kKeyEnter}, quizzes::kBoth, false},
    };
    for (const Case& c : cases) {
        quizzes::FloorState().frame = {};
        OnWait([&c] {
            for (int k : c.choiceKeys) {
                Key(k);
            }
        });
        for (int q = 0; q < 2; ++q) {
            // q is captured by value because the steps run inside Run, after this loop has ended;
            // c lives until the end of the case, so a reference will do.
            OnWait([&c, q] {
                const std::vector<gfx::TextRecord> label = TextsEqual(std::to_string(Target()));
                if (c.labelled) {
                    ASSERT_EQ(label.size(), 1u);
                    EXPECT_EQ(label[0].x, 327);
                    EXPECT_EQ(label[0].y, 240);
                    EXPECT_EQ(label[0].colour, 13);
                    // The justification in force: top at the first target, centred later.
                    EXPECT_EQ(label[0].vert, q == 0 ? gfx::kTopText : gfx::kVCentreText);
                } else {
                    EXPECT_TRUE(label.empty());
                }
                Type("");
            });
            // Both asks two questions for each target, so it needs a key for the pause between
            // them and a second answer.
            if (c.kind == quizzes::kBoth) {
                OnWait([] { Key(' '); });
                OnWait([] { Type(""); });
            }
            OnWait([q] { Key(q == 1 ? tk::kKeyEscape : tk::Key{' '}); });
        }
        OnWait([] { Key(tk::kKeyEnter); });
        ASSERT_TRUE(Run(quizzes::MessierQuiz));
        EXPECT_EQ(quizzes::QuizKind(), c.kind);
        // Two targets with every answer empty: 2 * 2 = 4 misses for Both and 2 otherwise. The
        // counts do not add up over the three runs.
        EXPECT_EQ(quizzes::ScoreCounters().missed, c.kind == quizzes::kBoth ? 4 : 2);
    }
}

TEST_F(MessierQuizTest, EveryObjectButM102IsDrawn) {
    std::set<int> drawn;
    OnWait([] {
        Key(tk::kKeySpace);
        Key(tk::kKeyEnter);
    });  // Numbers
    // 600 questions give each of the 109 objects about 5.5 draws on average; far fewer would leave
    // some undrawn.
    constexpr int kTargets = 600;
    for (int q = 0; q < kTargets; ++q) {
        OnWait([&drawn] {
            drawn.insert(Target());
            Type("");
        });
        OnWait([q] { Key(q == kTargets - 1 ? tk::kKeyEscape : tk::Key{' '}); });
    }
    OnWait([] { Key(tk::kKeyEnter); });
    ASSERT_TRUE(Run(quizzes::MessierQuiz));
    EXPECT_EQ(drawn.count(102), 0u);
    // 110 objects less M102 leave 109, so together with the line above this shows that no other
    // number is left out.
    EXPECT_EQ(drawn.size(), 109u);
}

}  // namespace
}  // namespace quiztest
