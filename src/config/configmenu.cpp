// The configuration menu and the Plotting Options form. The form is the
// toolkit's form editor over FormData(): it is built afresh for every mode
// chosen, run once, written back to the options in force, saved to CONFIG.DAT
// and released, and the screen under it is kept in save slot 1 meanwhile so
// that the menu comes back over exactly the screen it left. The save happens
// while the form is still shown, so that a record that could not be written
// is said, with the reason, on the row under the form (the message row of the
// toolkit's refusals is the form's bottom border): the user would otherwise
// lose the settings at the next start without a word.
#include "config/configmenu.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "config/config_state.h"
#include "config/options.h"
#include "runtime/keys.h"
#include "runtime/programmenu.h"
#include "textkit/form.h"
#include "textkit/menu.h"
#include "textkit/screen.h"

namespace config {

namespace {

constexpr int kFirstLetterField = 3;  // fields 3-9 edit the seven letters
constexpr int kReturnItem = 5;
constexpr int kFormSlot = 1;
constexpr int kNotSavedRow = 25;            // under the form's box (rows 3-24)
constexpr int16_t kFieldOfViewLowest = 15;  // the ranges of the two number fields
constexpr int16_t kFieldOfViewHighest = 180;
constexpr int16_t kSouthLimitLowest = -90;
constexpr int16_t kSouthLimitHighest = 45;

ConfigMenuState& S() {
    return FloorState().menu;
}

tk::MenuRecord ConfigurationMenuRecord() {
    return runtime::ProgramMenu("Configuration MENU",
                                {"Con. Quiz Config.", "Star Quiz Config.", "Messier Quiz Config.",
                                 "Con. Charts Config.", "Return To Main Menu"});
}

// A field's place and links: where Up, Down, Shift-Tab and Tab/Enter go.
struct FieldPlace {
    int up, down, previous, next, column, row;
};

constexpr FieldPlace kFieldPlaces[9] = {
    {9, 2, 9, 2, 33, 7},  {1, 3, 1, 3, 41, 9},  {2, 4, 2, 4, 43, 11},
    {3, 5, 3, 5, 43, 13}, {4, 6, 4, 6, 43, 15}, {5, 7, 5, 7, 43, 17},
    {6, 8, 6, 8, 43, 19}, {7, 9, 7, 9, 43, 21}, {8, 1, 8, 1, 43, 23},
};

struct FixedText {
    int column, row;
    const char* text;
};

// Everything written on the form but its title, in the order it is written.
constexpr FixedText kFixedTexts[] = {
    {33, 5, "Plotting Options"}, {27, 7, "Field"},         {37, 7, "degrees (15 - 180)"},
    {27, 9, "South Limit"},      {45, 9, "(-90 - 45)"},    {27, 11, "Coordinate Grid"},
    {45, 11, "(Y/N)"},           {27, 13, "Const Bounds"}, {45, 13, "(A/1/N)"},
    {27, 15, "Const Lines"},     {45, 15, "(A/1/N)"},      {27, 17, "Const Labels"},
    {45, 17, "(Y/N)"},           {27, 19, "Star Labels"},  {45, 19, "(Y/N)"},
    {27, 21, "Messier Objects"}, {45, 21, "(Y/N)"},        {27, 23, "Messier Labels"},
    {45, 23, "(Y/N)"},
};

// What the form says when its record could not be written: the reason, and
// that the values are still the mode's for this run. At most 80 columns.
std::string NotSavedMessage(SaveProblem problem) {
    const char* reason = "could not be written";
    switch (problem) {
        case SaveProblem::Missing:
            reason = "is missing";
            break;
        case SaveProblem::ReadOnly:
            reason = "is read-only";
            break;
        case SaveProblem::NotAFile:
            reason = "is not a plain file";
            break;
        case SaveProblem::Linked:
            reason = "is a link";
            break;
        case SaveProblem::TooLong:
            reason = "is over 44 bytes";  // kConfigFileSize
            break;
        case SaveProblem::DiskFull:
            reason = "is on a full disk";
            break;
        default:
            break;
    }
    return std::string("Options kept for this run - CONFIG.DAT ") + reason + " - press any key";
}

uint8_t UpperCase(uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

void RememberLetters() {
    const OptionsFormData& data = FormData();
    for (int i = 0; i < kLetterFields; ++i) {
        if (!data.letters[i].empty()) {
            S().lastLetters[i] = static_cast<uint8_t>(data.letters[i][0]);
        }
    }
}

// The letters each letter field takes, fields 3 to 9 in order.
constexpr const auto& kFieldLetters = kLayerLetters;

int16_t Within(int16_t value, int16_t lowest, int16_t highest) {
    return value < lowest ? lowest : value > highest ? highest : value;
}

// Whether a letter field taking letters takes c, in either case.
bool Takes(const char* letters, uint8_t c) {
    for (const char* l = letters; *l; ++l) {
        if (UpperCase(c) == static_cast<uint8_t>(*l)) {
            return true;
        }
    }
    return false;
}

// A record the fields cannot hold (a damaged or hand-edited file) must not
// reach the form as it stands: a number field three characters wide would
// show a longer number cut short and, left alone, store it out of range. A
// number out of range becomes its nearest bound, a letter its field does not
// take becomes N, which is how the chart reads such a letter.
void KeepWithinTheFields(OptionsFormData* data) {
    data->fieldOfView = Within(data->fieldOfView, kFieldOfViewLowest, kFieldOfViewHighest);
    data->southLimit = Within(data->southLimit, kSouthLimitLowest, kSouthLimitHighest);
    for (int i = 0; i < kLetterFields; ++i) {
        std::string& letter = data->letters[i];
        if (letter.size() != 1 || !Takes(kFieldLetters[i], static_cast<uint8_t>(letter[0]))) {
            letter = "N";
        }
    }
}

void BuildForm() {
    OptionsFormData& data = FormData();
    tk::CreateTables(1);
    tk::ActivateTable(1);
    tk::CreateFields(9);
    tk::SetFormColours(
        tk::FormColours{.currentFg = 14, .currentBg = 4, .messageFg = 14, .messageBg = 4});
    tk::SetFormBehaviour(tk::FormBehaviour{.firstKeyReplaces = true, .advanceWhenFull = true});
    tk::SetFinishKey(tk::kKeyEscape);
    tk::SetAbandonOnEscape(false);
    tk::SetFormKeyHook(OptionKeyFilter);
    for (int n = 1; n <= 9; ++n) {
        const FieldPlace& p = kFieldPlaces[n - 1];
        tk::AddField(n, p.up, p.down, p.previous, p.next, p.column, p.row);
    }
    tk::DefineIntegerField(1, &data.fieldOfView, "###", kFieldOfViewLowest, kFieldOfViewHighest);
    tk::DefineIntegerField(2, &data.southLimit, "###", kSouthLimitLowest, kSouthLimitHighest);
    for (int i = 0; i < kLetterFields; ++i) {
        tk::DefineTextField(kFirstLetterField + i, &data.letters[i], "!");
    }
}

void DrawFrame() {
    tk::DrawFilledBox(25, 3, 56, 24, tk::kDoubleBorder, 14, 0);
    tk::DrawHorizontalLine(26, 55, 6, tk::kDoubleBorder, 14, 0);
    tk::RecolourArea(25, 3, 56, 24, 14, 0);
    tk::WriteInScreenColours(33, 4, FormData().title);
    for (const FixedText& t : kFixedTexts) {
        tk::WriteInScreenColours(t.column, t.row, t.text);
    }
}

// The edited values become the options in force; letters are upper-cased.
void WriteBack() {
    const OptionsFormData& data = FormData();
    PlotOptions& options = OptionsInForce();
    options.fieldOfView = data.fieldOfView;
    options.southLimit = data.southLimit;
    RememberLetters();
    for (int i = 0; i < kLetterFields; ++i) {
        options.layers[i] = UpperCase(S().lastLetters[i]);
    }
}

}  // namespace

bool IsFormPassKey(int key) {
    return std::find(FormPassKeys.begin(), FormPassKeys.end(), key) != FormPassKeys.end();
}

void OptionKeyFilter(int& key, int& field, int& refresh) {
    RememberLetters();  // a letter stored on leaving a field is seen at the next key
    if (key == tk::kMouseRightButton || key == tk::kPointerRightPress) {
        key = tk::kKeyEscape;
    }
    const int letterField = field - kFirstLetterField;
    // The pointer's other events go to the form, which moves on a press.
    const bool refused =
        letterField >= 0 && letterField < kLetterFields && !IsFormPassKey(key) &&
        !tk::IsPointerCode(key) &&
        !(key > 0 && key <= 0xFF && Takes(kFieldLetters[letterField], static_cast<uint8_t>(key)));
    if (refused) {
        runtime::SoundErrorBeep();
        key = 0;
        refresh = 1;
    }
}

void PlottingOptionsForm(int mode) {
    tk::SaveScreen(kFormSlot);
    KeepWithinTheFields(&FormData());
    const uint8_t* loaded = OptionsInForce().layers;
    std::copy(loaded, loaded + kLetterFields, S().lastLetters);
    RememberLetters();
    BuildForm();
    DrawFrame();
    tk::DisplayAllFields();
    tk::EditForm(1);
    WriteBack();
    SaveProblem problem = SaveProblem::None;
    if (!SavePlotOptions(mode, &problem)) {
        tk::ShowFormMessage(NotSavedMessage(problem), kNotSavedRow);
    }
    tk::RestoreScreen(kFormSlot);
    tk::ReleaseScreen(kFormSlot);
    tk::DisposeFields();
}

void ConfigurationMenu() {
    tk::FillArea(1, 1, tk::kScreenCols, 25, ' ', 14, 0);
    const tk::MenuRecord menu = ConfigurationMenuRecord();
    for (;;) {
        int item = 1;
        int result = tk::kMenuChosen;
        tk::RunMenu(menu, true, item, result);
        if (result == tk::kMenuCancelled) {
            item = kReturnItem;
        }
        if (item < 1 || item > 4) {
            return;
        }
        LoadPlotOptions(item);
        PlottingOptionsForm(item);
    }
}

}  // namespace config
