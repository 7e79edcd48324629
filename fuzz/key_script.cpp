// zenthora-script's script language through the driver's own machinery: the
// script is parsed as the driver parses it and fed to the whole tutor on the
// headless machine whenever it waits, its snapshots taken of the screen in
// memory. A script that does not parse is refused, as the driver refuses it.
// Every run must end, leave no file open, write no file but CONFIG.DAT, and
// leave CONFIG.DAT as 44 bytes of records the form can write.
#include "hosts/headless/key_script.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "machine/machine.h"
#include "machine/textscreen.h"
#include "shell/startup.h"

namespace {

// More clock ticks than this in one script only make the run slow.
constexpr long kMostTicks = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zenfuzz::EnterScratchData();
    hosts::ScriptRun run;
    std::string error;
    if (!hosts::ParseScript(std::string(reinterpret_cast<const char*>(data), size), &run.commands,
                            &error)) {
        return 0;
    }
    long ticks = 0;
    for (const hosts::ScriptCommand& c : run.commands) {
        ticks += c.ticks;
    }
    if (ticks > kMostTicks) {
        return 0;
    }
    zenfuzz::RestoreDataFile("CONFIG.DAT");
    std::vector<uint8_t> picture(machine::kTextPixelWidth * machine::kTextPixelHeight);
    run.snap = [&picture](const std::string&) {
        if (machine::VideoMode() != machine::kModeGraphics) {
            machine::RenderTextScreen(picture.data(), true);
            machine::TextScreenDump();
        }
        return true;
    };
    const uint32_t seed = static_cast<uint32_t>(size);
    zenfuzz::RunProgram({}, [&run, seed] {
        zenfuzz::Backend().SetStarved([&run] { hosts::FeedScript(&run, &zenfuzz::Backend()); });
        shell::RunTutor("", &seed);
    });
    hosts::FinishScript(&run);
    zenfuzz::CheckOnlyConfigWritten();
    zenfuzz::CheckConfigRecords(44);
    return 0;
}
