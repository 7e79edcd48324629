// CONFIG.DAT through load, the Plotting Options form and save: the first
// byte gives the file's length (0-44), the next bytes are the file, and the
// rest are the keys typed at the configuration menu and its form, followed
// by keys that finish the form and leave the menu. Whatever the file held
// and whatever was typed, the form shows only what a number field's picture
// takes in its number fields, and every record it saves is one it can write;
// the file never shrinks and never grows past its four records.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "config/configmenu.h"
#include "config/options.h"
#include "fuzz/harness.h"
#include "textkit/form.h"
#include "textkit/screen.h"

namespace {

constexpr size_t kFileSize = 44;
constexpr int kRecordSize = 11;

bool FormShown() {
    return tk::RowText(5, 33, 48) == "Plotting Options";
}

// The cells of the two number fields hold digits, '-', '.', 'E', 'e' or the
// fill character.
void CheckNumberFields() {
    if (!FormShown()) {
        return;
    }
    const struct { int col, row; } fields[] = {{33, 7}, {41, 9}};
    for (const auto& f : fields) {
        for (int col = f.col; col < f.col + 3; ++col) {
            const uint8_t c = tk::CellChar(col, f.row);
            const bool taken = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'E' ||
                               c == 'e' || c == tk::kFormFillChar;
            if (!taken) {
                zenfuzz::Finding("a number field shows '" + std::string(1, static_cast<char>(c)) +
                                 "', which its picture does not take");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zenfuzz::EnterScratchData();
    const size_t fileSize = size == 0 ? 0 : data[0] % (kFileSize + 1);
    const size_t head = size == 0 ? 0 : 1;
    const size_t have = size - head < fileSize ? size - head : fileSize;
    zenfuzz::WriteDataFile("CONFIG.DAT", data + head, have);
    // Escape finishes the form (a refusal's message takes one of them), then
    // highlights Return To Main Menu, which Enter chooses.
    zenfuzz::RunProgram(
        {data + head + have, size - head - have, "\x1b\x1b\x1b\x1b\x1b\r", CheckNumberFields}, [] {
            if (!tk::SetTextMode()) {
                zenfuzz::Finding("the text screen did not open");
            }
            config::LoadPlotOptions(config::kConstellationQuizMode);
            config::ConfigurationMenu();
        });
    zenfuzz::CheckOnlyConfigWritten();
    const std::string file = zenfuzz::ReadDataFile("CONFIG.DAT");
    if (file.size() < have || file.size() > kFileSize) {
        zenfuzz::Finding("CONFIG.DAT went from " + std::to_string(have) + " to " +
                         std::to_string(file.size()) + " bytes");
    }
    for (const std::string& e : zenfuzz::Backend().Events()) {
        // "write CONFIG.DAT OFFSET 11": a mode's record saved by the form.
        // (Bytes that fill a gap before it come from the built-in records.)
        long offset = 0;
        long length = 0;
        if (std::sscanf(e.c_str(), "write CONFIG.DAT %ld %ld", &offset, &length) == 2 &&
            length == kRecordSize && offset % kRecordSize == 0 &&
            !zenfuzz::IsSoundRecord(reinterpret_cast<const uint8_t*>(file.data() + offset))) {
            zenfuzz::Finding("the form saved a record it cannot write at byte " +
                             std::to_string(offset));
        }
    }
    return 0;
}
