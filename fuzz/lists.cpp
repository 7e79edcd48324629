// The three list files (the input is written as each of them) through the
// pick lists over a chart: the constellation and star lists paged with three
// keys and closed with Escape, the object-type list closed with a key. After
// each list the chart must be back exactly as it was, and no page may read
// more than what it shows once: at most twice the file and two read buffers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "entry/picklist.h"
#include "fuzz/harness.h"
#include "gfx/gfx.h"
#include "machine/machine.h"
#include "runtime/graphics.h"
#include "tests/common/scratch.h"

namespace {

constexpr long kReadSlack = 2 * 16384 + 4096;

constexpr int kPixels = machine::kScreenWidth * machine::kScreenHeight;

// A busy picture under the windows, so that anything not put back shows.
void DrawPattern() {
    static const std::vector<uint8_t> pattern = [] {
        std::vector<uint8_t> p(kPixels);
        for (int i = 0; i < kPixels; ++i) {
            p[i] = static_cast<uint8_t>((i * 7 + i / machine::kScreenWidth * 3) % 16);
        }
        return p;
    }();
    std::memcpy(machine::Pixels(), pattern.data(), kPixels);
}

void ShowList(void (*show)(), const char* keys, long fileSize) {
    long pageStart = -1;
    const auto atWait = [&pageStart, fileSize] {
        const long now = zentest::BytesRead();
        if (pageStart >= 0 && now - pageStart > 2 * fileSize + kReadSlack) {
            zenfuzz::Finding("a list page read " + std::to_string(now - pageStart) +
                             " bytes of a file of " + std::to_string(fileSize));
        }
        pageStart = zentest::BytesRead();
    };
    zenfuzz::RunProgram({nullptr, 0, keys, atWait}, [&pageStart, show] {
        if (!runtime::StartGraphics()) {
            zenfuzz::Finding("graphics did not start on the headless machine");
        }
        DrawPattern();
        const std::vector<uint8_t> chart(machine::ReadPixels(), machine::ReadPixels() + kPixels);
        pageStart = zentest::BytesRead();
        show();
        if (std::memcmp(chart.data(), machine::ReadPixels(), chart.size()) != 0) {
            zenfuzz::Finding("the chart under a list window was not put back as it was");
        }
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zenfuzz::EnterScratchData();
    for (const char* name : {"CONSTLST.DAT", "STARLST.DAT", "MTYPELST.DAT"}) {
        zenfuzz::WriteDataFile(name, data, size);
    }
    const long fileSize = static_cast<long>(size);
    ShowList(entry::ShowConstellationList, "   \x1b", fileSize);
    ShowList(entry::ShowStarList, "   \x1b", fileSize);
    ShowList(entry::ShowTypeList, " ", fileSize);
    return 0;
}
