// The look and key rules the tutor gives the toolkit's prompts at start-up:
// yellow on red fields and highlighted options, yellow on blue prompts,
// options and boxes, Escape kept inside a prompt and the first key replacing
// the value shown. Header-only, so that the quizzes (and their tests) can put
// the same settings in force without linking the start-up.
#pragma once

#include "textkit/prompt.h"

namespace runtime {

inline tk::PromptSettings ProgramPromptSettings() {
    tk::PromptSettings s = tk::DefaultPromptSettings();
    s.escapeLeaves = false;
    s.firstKeyReplaces = true;
    s.fieldFg = 14;
    s.fieldBg = 4;
    s.highlightFg = 14;
    s.highlightBg = 4;
    s.optionFg = 14;
    s.optionBg = 1;
    s.promptFg = 14;
    s.promptBg = 1;
    s.boxFg = 14;
    s.boxBg = 1;
    return s;
}

}  // namespace runtime
