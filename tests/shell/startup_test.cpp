// Start-up from the command line to the main menu and the end of the run.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <cstring>

#include "config/options.h"
#include "runtime/keys.h"
#include "runtime/random.h"
#include "shell/shell_state.h"
#include "shell_fixture.h"
#include "textkit/prompt.h"

namespace {

using namespace shelltest;

// Runs the whole tutor on the headless machine and checks what it shows, what it leaves and how it
// ends. Run is given a callback that is called when the tutor waits with no key queued; it reads
// the live state, and the keys it returns are what the tutor gets next. With a good title picture
// and no key queued beforehand, wait 0 is the title and wait 1 the main menu, where '6' exits.
// Tests that run the tutor more than once set up or reset the state before each further run.
class StartUp : public TutorRun {};

TEST_F(StartUp, TitleThenKeyThenTextModeOptionsAndMenuThenExitZero) {
    struct Seen {
        int mode;
        bool optionsLoaded;
        int pixel;
        int marked;
        bool breakCheck;
        tk::PromptSettings prompts;
    };
    std::vector<Seen> seen;
    const machine::ProgramEnd end = Run("", nullptr, [&](int wait) -> std::vector<int> {
        const config::PlotOptions& o = config::OptionsInForce();
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&o);
        bool loaded = false;
        // One nonzero byte among the 11 of an option record counts as loaded, so this relies on
        // the first record in CONFIG.DAT not being all zeros.
        for (int i = 0; i < 11; ++i) {
            loaded = loaded || bytes[i] != 0;
        }
        // Copied at each wait because the run goes on to change this state. Pixel 1000 is x 360 on
        // row 1 (1000 - 640), inside the title picture.
        seen.push_back(Seen{machine::VideoMode(), loaded, machine::ReadPixels()[1000], MarkedItem(),
                            tk::BreakCheck(), tk::Prompts()});
        return wait == 0 ? std::vector<int>{'x'} : std::vector<int>{'6'};
    });
    EXPECT_EQ(end.code, 0);
    EXPECT_FALSE(end.unplugged);
    // Stops the test on any other count, since seen[0] and seen[1] are indexed below.
    ASSERT_EQ(seen.size(), 2u);
    // First wait: the title picture, before any options are loaded.
    EXPECT_EQ(seen[0].mode, machine::kModeGraphics);
    EXPECT_EQ(seen[0].pixel, 1);
    EXPECT_FALSE(seen[0].optionsLoaded);
    EXPECT_FALSE(seen[0].breakCheck);
    EXPECT_FALSE(seen[0].prompts.escapeLeaves);
    // Second wait: the main menu in text mode over the loaded options.
    EXPECT_EQ(seen[1].mode, machine::kModeText);
    EXPECT_TRUE(seen[1].optionsLoaded);
    EXPECT_EQ(seen[1].marked, 1);
    // The menu took its '6' after this 'x', so the menu's keys leave LastKey as the title set it.
    EXPECT_EQ(runtime::LastKey(), 'x');

    const tk::PromptSettings& p = seen[1].prompts;
    EXPECT_FALSE(p.escapeLeaves);
    EXPECT_TRUE(p.firstKeyReplaces);
    // The background is the high hex digit and the foreground the low one: yellow (14) on red (4)
    // gives 0x4E, yellow on blue (1) gives 0x1E.
    EXPECT_EQ(tk::Attr(p.fieldFg, p.fieldBg), 0x4E);
    EXPECT_EQ(tk::Attr(p.highlightFg, p.highlightBg), 0x4E);
    EXPECT_EQ(tk::Attr(p.optionFg, p.optionBg), 0x1E);
    EXPECT_EQ(tk::Attr(p.promptFg, p.promptBg), 0x1E);
    EXPECT_EQ(tk::Attr(p.boxFg, p.boxBg), 0x1E);
    EXPECT_EQ(p.fillChar, 250);
    EXPECT_TRUE(p.emptyKeepsValue);
    EXPECT_EQ(p.decimals, 2);
    EXPECT_TRUE(p.zeroAsBlank);
    EXPECT_EQ(tk::Attr(p.messageFg, p.messageBg), 0x0C);

    // The options in force are CONFIG.DAT's first record.
    std::ifstream file(folder + "/CONFIG.DAT", std::ios::binary);
    char record[11];
    file.read(record, 11);
    EXPECT_EQ(std::memcmp(record, &config::OptionsInForce(), 11), 0);

    // The whole list is compared, so an unexpected tone or a second mode change fails too. SetUp
    // cleared what starting the machine had logged.
    const std::vector<std::string> expectedEvents = {"mode graphics", "mode text", "exit 0"};
    EXPECT_EQ(backend.Events(), expectedEvents);
    // The screen is cleared for the prompt that follows the program.
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(tk::RowText(row), std::string(80, ' ')) << "row " << row;
    }
    EXPECT_EQ(tk::CellAttr(40, 12), 0x07);
    EXPECT_EQ(tk::CursorCol(), 1);
    EXPECT_EQ(tk::CursorRow(), 1);
}

TEST_F(StartUp, AKeyPressedDuringTheTitleLeadsToTheMenu) {
    // Queued before Run, so the title finds a key at once and the callback is not called for it.
    zentest::PressKey(tk::kKeyF1);
    int marked = 0;
    const machine::ProgramEnd end = Run("", nullptr, [&](int) -> std::vector<int> {
        marked = MarkedItem();
        return {'6'};
    });
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(waits, 1);  // the first wait was already the menu's
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(runtime::LastKey(), 59);  // an extended key's bare second code
}

TEST_F(StartUp, TheSeedComesFromTheTimeOfDayUnlessGiven) {
    auto drawsAtMenu = [&](const uint32_t* seed) {
        std::vector<int> draws;
        Run("", seed, [&](int wait) -> std::vector<int> {
            if (wait == 0) {
                return {tk::kKeyEnter};
            }
            // Drawing from the tutor's own generator at the menu matches the reference only if
            // nothing has drawn from it since it was seeded.
            for (int i = 0; i < 8; ++i) {
                draws.push_back(runtime::Random(1000000));
            }
            return {'6'};
        });
        return draws;
    };
    auto reference = [](uint32_t seed) {
        // This reseeds the generator the tutor uses, so the tutor's draws must be collected before
        // the reference is made.
        runtime::Randomize(seed);
        std::vector<int> draws;
        for (int i = 0; i < 8; ++i) {
            draws.push_back(runtime::Random(1000000));
        }
        return draws;
    };
    backend.SetTimeOfDay(machine::TimeOfDay{21, 7, 45, 33});
    const std::vector<int> fromClock = drawsAtMenu(nullptr);
    EXPECT_EQ(fromClock, reference(runtime::SeedFromTimeOfDay(21, 7, 45, 33)));

    SetUp();
    const uint32_t seed = 4242;
    const std::vector<int> fromSeed = drawsAtMenu(&seed);
    EXPECT_EQ(fromSeed, reference(4242));
    // If both seeds gave the same draws, the matches above could not tell which one was used.
    EXPECT_NE(fromSeed, fromClock);
}

TEST_F(StartUp, QuietSwitchFromTheFirstParameter) {
    // A q of either case silences the beep wherever it stands in the parameter, as "xQx" shows;
    // "loud" and "/b" have none.
    struct Case {
        const char* parameter;
        bool beepOn;
    } cases[] = {{"", true},     {"quiet", false}, {"Q", false}, {"/q", false},
                 {"xQx", false}, {"loud", true},   {"/b", true}};
    for (const Case& c : cases) {
        SetUp();
        // Starts as the wrong answer, so a run that never reaches a wait fails the check.
        bool beepOn = !c.beepOn;
        Run(c.parameter, nullptr, [&](int wait) -> std::vector<int> {
            beepOn = runtime::ErrorBeepOn();
            return {wait == 0 ? tk::kKeyEnter : tk::Key{'6'}};
        });
        EXPECT_EQ(beepOn, c.beepOn) << '"' << c.parameter << '"';
        TearDown();
    }
}

// Through the configuration form: a letter the Y/N field refuses beeps unless
// the first parameter silenced the error beep.
TEST_F(StartUp, QuietSwitchSilencesTheErrorBeepEndToEnd) {
    for (const char* parameter : {"", "q"}) {
        SetUp();
        const machine::ProgramEnd end = Run(parameter, nullptr, [&](int wait) -> std::vector<int> {
            switch (wait) {
                case 0:
                    return {tk::kKeyEnter};  // leave the title
                case 1:
                    return {'5'};  // Configuration
                case 2:
                    return {'1'};  // the constellation quiz's form
                case 3:
                    return {tk::kKeyTab, tk::kKeyTab, 'X',
                            tk::kKeyEscape};  // X in Coordinate Grid, then finish
                case 4:
                    return {'5'};  // back to the main menu
                default:
                    return {'6'};
            }
        });
        EXPECT_EQ(end.code, 0) << parameter;
        EXPECT_FALSE(end.unplugged) << parameter;
        // The one refused X sounds both tones once; a beep anywhere else in the run would raise
        // the counts.
        const int expected = parameter[0] == '\0' ? 1 : 0;
        EXPECT_EQ(Count("tone 800 150"), expected) << '"' << parameter << '"';
        EXPECT_EQ(Count("tone 600 100"), expected) << '"' << parameter << '"';
        TearDown();
    }
}

TEST_F(StartUp, CtrlBreakDoesNotEndTheProgram) {
    const machine::ProgramEnd end = Run("", nullptr, [&](int wait) -> std::vector<int> {
        if (wait == 0) {
            return {tk::kKeyCtrlBreak};  // at the title
        }
        // Ctrl-Break has closed the title like another key. Here it comes before Down, and the
        // marker on item 2 at the next wait shows that only Down had an effect.
        if (wait == 1) {
            return {tk::kKeyCtrlBreak, tk::kKeyDown};
        }
        EXPECT_EQ(MarkedItem(), 2);
        return {'6'};
    });
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(waits, 3);
}

TEST_F(StartUp, ADisplayThatCannotOpenEndsTheRunWithCodeTwo) {
    // Must be set before Run, because the title is the first thing to open the display.
    backend.FailDisplay("no display here");
    const machine::ProgramEnd end =
        Run("", nullptr, [](int) -> std::vector<int> { return {tk::kKeyEnter}; });
    EXPECT_EQ(end.code, 2);
    EXPECT_FALSE(end.unplugged);
    EXPECT_EQ(Count("mode text"), 0);
}

TEST_F(StartUp, AMissingTitlePictureStopsBeforeTheMenu) {
    std::filesystem::remove(folder + "/TITLE.DAT");
    bool menuSeen = false;
    const machine::ProgramEnd end = Run("", nullptr, [&](int) -> std::vector<int> {
        // Kept true once set, so a menu at an earlier wait is not forgotten.
        menuSeen = menuSeen || MarkedItem() != 0;
        return {tk::kKeyEnter};
    });
    EXPECT_FALSE(end.unplugged);
    EXPECT_FALSE(menuSeen);
    // Rows count from 1 here; the message stands under the ERROR heading on row 1.
    EXPECT_NE(tk::RowText(2).find("Can't open file - TITLE.DAT"), std::string::npos);
}

TEST_F(StartUp, ResetProgramLetsTheTutorRunAgainFromTheStart) {
    // The second pass starts from what the first left, so it fails if the resets miss state that
    // matters. The folder and its files stay the same.
    for (int run = 0; run < 2; ++run) {
        shell::ResetProgramState();
        machine::ResetMachine();
        backend.ClearEvents();
        int marked = 0;
        const machine::ProgramEnd end = Run("q", nullptr, [&](int wait) -> std::vector<int> {
            if (wait == 0) {
                EXPECT_TRUE(runtime::ErrorBeepOn() == false);
                return {tk::kKeyEnter};
            }
            marked = MarkedItem();
            return {tk::kKeyEscape, tk::kKeyEnter};
        });
        EXPECT_EQ(end.code, 0) << "run " << run;
        EXPECT_EQ(marked, 1) << "run " << run;
    }
}

}  // namespace
