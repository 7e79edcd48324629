// The tutor's start-up, in its fixed order: the modules' own start, the
// Ctrl-Break switch, the prompt settings, the quiet switch, the random seed,
// the title picture and the key that leaves it, text mode, the constellation
// quiz's options, the main menu, and the clean end. A display that cannot
// open, or a title picture that cannot be read, ends the run inside
// ShowTitlePicture; nothing here catches that.
#include "shell/startup.h"

#include "config/options.h"
#include "entry/field.h"
#include "machine/machine.h"
#include "runtime/graphics.h"
#include "runtime/keys.h"
#include "runtime/promptsettings.h"
#include "runtime/random.h"
#include "shell/mainmenu.h"
#include "shell/title.h"
#include "textkit/prompt.h"
#include "textkit/screen.h"

namespace shell {

void RunTutor(const std::string& firstParameter, const uint32_t* seed) {
    // The toolkit takes up the text screen; the answer line's blink clock
    // starts from the tick of the start.
    tk::TakeScreenSize();
    entry::ResetCursorClock();

    tk::SetBreakCheck(false);
    tk::Prompts() = runtime::ProgramPromptSettings();
    runtime::SetErrorBeepOn(!runtime::QuietSwitch(firstParameter.c_str()));
    if (seed) {
        runtime::Randomize(*seed);
    } else {
        const machine::TimeOfDay now = machine::Now();
        runtime::Randomize(
            runtime::SeedFromTimeOfDay(now.hours, now.minutes, now.seconds, now.hundredths));
    }

    ShowTitlePicture(kTitleFile);
    runtime::WaitKey();

    if (!tk::SetTextMode()) {
        // The display was open for the title picture; should it fail now,
        // the run ends as a failed graphics start does.
        runtime::FatalError(2);
    }
    config::LoadPlotOptions(config::kConstellationQuizMode);
    MainMenu();

    tk::ClearScreen(7, 0);
    tk::MoveCursor(1, 1);
    machine::Exit(0);
}

}  // namespace shell
