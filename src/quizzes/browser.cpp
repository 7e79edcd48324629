/*
 * Runs a loop of prompt, chart and pause until Escape is pressed at the pause. Each entry typed
 * goes to ChartEntry, which tries it as a Messier number, then as a constellation, and draws the
 * chart it finds. The catalogue and the first-prompt flag sit in the shared floor state, which
 * outlives a call, so ChartBrowser sets both before its loop. The loop has one exit, and the
 * catalogue and graphics are released after it.
 */
#include "quizzes/browser.h"

#include <string>

#include "chart/catalogue.h"
#include "chart/frame.h"
#include "chart/layers.h"
#include "config/options.h"
#include "entry/editor.h"
#include "entry/field.h"
#include "gfx/gfx.h"
#include "quizzes/quizframe.h"
#include "quizzes/quizzes_state.h"
#include "runtime/graphics.h"
#include "runtime/keys.h"

namespace quizzes {

namespace {

constexpr int kTextColour = 14;
constexpr int kLeft = 4;
constexpr int kTop = 445;
constexpr int kBottom = 460;
constexpr int kPromptRight = 335;
constexpr int kPauseRight = 415;
constexpr int kTextX = 5;
constexpr int kLineY = 455;
constexpr int kFirstPromptY = 451;  // top-aligned: no field has been drawn yet
constexpr int16_t kFieldX = 298;
constexpr int16_t kFieldY = 448;
constexpr int16_t kFieldLength = 3;
constexpr const char* kPrompt = "Enter const. (F1=list) or Messier #: ";
constexpr const char* kPause = "Press any key for another chart or escape to quit.";

BrowserState& S() {
    return FloorState().browser;
}

// Blanks the text strip with colour 0 as far as right. The pause text is longer than the prompt,
// so it needs the wider limit, 415 against 335.
void ClearLine(int right) {
    gfx::SetFillStyle(gfx::kSolidFill, 0);
    gfx::Bar(kLeft, kTop, right, kBottom);
}

// Charts what the entry names; false when it names nothing.
bool ChartEntry(const std::string& entryText) {
    int n = 0;
    if (!RunTimeInteger(entryText, &n)) {
        // Text that is no number becomes 0, which is outside the Messier range, so it falls
        // through to the constellation lookup, as a number too large does.
        n = 0;
    }
    if (n >= 1 && n <= chart::kMessierCount) {
        const chart::MessierRecord object = chart::MessierRecordAt(S().objects, n);
        // DrawChart takes no arguments, so the constellation and the centre must be set before it;
        // the mark goes on after the chart.
        chart::CurrentConstellation() = object.constellation;
        chart::SetChartCentre(object.ra, object.dec);
        chart::DrawChart();
        chart::MarkTarget(object.ra, object.dec);
        return true;
    }
    const int k = chart::ConstellationIndexOf(entryText);
    // Nothing has been set or drawn by this point, so a failed entry leaves the current chart in
    // place.
    if (k < 0) {
        return false;
    }
    chart::CurrentConstellation() = static_cast<int16_t>(k);
    chart::CentreOnConstellation();
    chart::DrawChart();
    return true;
}

}  // namespace

void ChartBrowser() {
    BrowserState& s = S();
    entry::SetPickListKind('C');
    config::LoadPlotOptions(config::kChartMode);
    s.firstEntry = true;
    EnterGraphics();
    s.objects = chart::LoadCatalogue(chart::kMessierFile, chart::kMessierBytes);
    for (;;) {
        entry::MakeFieldStyle(&AnswerStyle(), 0, kTextColour, 1, gfx::kSolidFill);
        entry::SetInsertAtStart(false);
        entry::SetCursorType(1);
        gfx::SetColor(kTextColour);
        ClearLine(kPromptRight);
        int y = kLineY;
        if (s.firstEntry) {
            y = kFirstPromptY;
            s.firstEntry = false;
        }
        gfx::OutTextXY(kTextX, y, kPrompt);
        std::string& entryText = AnswerText();
        // The field is given this text to start from, so the last entry is cleared first.
        entryText.clear();
        entryText =
            entry::EditLine(kFieldX, kFieldY, kFieldLength, 1, true, AnswerStyle(), entryText)
                .text;  // Escape in the field submits the entry as typed
        if (!ChartEntry(entryText)) {
            ErrorBeep();  // the chart on the screen stays
        }
        gfx::SetColor(kTextColour);
        ClearLine(kPauseRight);
        gfx::OutTextXY(kTextX, kLineY, kPause);
        const bool ends = runtime::IsEscape(runtime::WaitKey());
        // Clears to the wide limit before the next prompt, whose own clearing would leave the end
        // of the pause text.
        ClearLine(kPauseRight);
        if (ends) {
            break;
        }
    }
    chart::ReleaseCatalogue(&s.objects);
    runtime::StopGraphics();
}

}  // namespace quizzes
