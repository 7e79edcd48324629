// One catalogue file (ZEN_FUZZ_FILE: STARS.DAT, MESSIER.DAT, STARNAME.DAT,
// LINES.DAT, BOUNDS.DAT or CONST.DAT) through a real chart draw with every
// layer on, then the target marked as a quiz marks it. The chart's centre,
// field of view and the "all or current" switches come from the input's
// length and first bytes, so the same file is charted over different parts
// of the sky. A file of the wrong length takes the file-error stop.
#include "chart/catalogue.h"

#include <cstddef>
#include <cstdint>

#include "chart/frame.h"
#include "chart/layers.h"
#include "config/options.h"
#include "fuzz/harness.h"
#include "runtime/graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zenfuzz::EnterScratchData();
    zenfuzz::WriteDataFile(ZEN_FUZZ_FILE, data, size);
    uint32_t mix = static_cast<uint32_t>(size);
    for (size_t i = 0; i < size && i < 16; ++i) {
        mix = mix * 31 + data[i];
    }
    zenfuzz::RunProgram({}, [mix] {
        if (!runtime::StartGraphics()) {
            zenfuzz::Finding("graphics did not start on the headless machine");
        }
        config::PlotOptions& o = config::OptionsInForce();
        o = config::DefaultOptions(config::kChartMode);
        o.fieldOfView = static_cast<int16_t>(15 + mix % 166);
        o.constBounds() = (mix >> 8) & 1 ? 'A' : '1';
        o.constLines() = (mix >> 9) & 1 ? 'A' : '1';
        chart::CurrentConstellation() =
            static_cast<int16_t>((mix >> 10) % chart::kConstellationCount);
        if ((mix >> 17) & 1) {
            chart::CentreOnConstellation();
        } else {
            chart::SetChartCentre((mix >> 18) % 24, static_cast<int>((mix >> 23) % 181) - 90);
        }
        chart::DrawChart();
        chart::MarkTarget((mix >> 18) % 24, static_cast<int>((mix >> 23) % 181) - 90);
    });
    return 0;
}
