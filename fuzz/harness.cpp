/*
 * Feeds a string of bytes to the program as user input and aborts the process when a rule is
 * broken. One State, built on first use, holds the scratch folder, the headless machine and the
 * open-file count, so runs must follow one another and not overlap. RunProgram renews the machine,
 * and at each wait its callback passes a byte through EventOfByte to Push. The file functions take
 * bare names, so EnterScratchData has to come first; the write checks read the machine's event
 * list, which the next RunProgram discards.
 */
#include "fuzz/harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "machine/keyboard.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "tests/common/scratch.h"

namespace zenfuzz {

namespace {

// Bytes 128 and up, in turn: extended keys, then mouse events, then a tick.
constexpr const char* kExtendedKeys[] = {
    "F1",       "Up",      "Down",     "Left",     "Right",     "Home",          "End",
    "PgUp",     "PgDn",    "Ins",      "Del",      "ShiftTab",  "CtrlLeft",      "CtrlRight",
    "CtrlHome", "CtrlEnd", "CtrlPgUp", "CtrlPgDn", "CtrlPrtSc", "CtrlBreak",     "F2",
    "F10",      "F11",     "F12",      "Alt-X",    "Alt-Q",     "CtrlBackspace",
};
constexpr int kExtendedCount = sizeof kExtendedKeys / sizeof kExtendedKeys[0];
constexpr machine::MouseEvent kMouseEvents[] = {
    machine::MouseEvent::Up,    machine::MouseEvent::Down,       machine::MouseEvent::Left,
    machine::MouseEvent::Right, machine::MouseEvent::LeftButton, machine::MouseEvent::RightButton,
};
// Must equal the number of entries in kMouseEvents, as EventOfByte indexes that table by it.
constexpr int kMouseCount = 6;
// 27 keys + 6 mouse events + 1 tick = 34 slots. Another entry shifts the meaning of high bytes in
// saved inputs.
constexpr int kEventTableSize = kExtendedCount + kMouseCount + 1;

struct State {
    std::filesystem::path scratch;
    hosts::HeadlessBackend backend;
    int openBefore = 0;
};

State& S() {
    static State state;
    return state;
}

void RemoveScratch() {
    std::error_code ec;
    if (!S().scratch.empty()) {
        std::filesystem::remove_all(S().scratch, ec);
    }
}

void Push(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::kKey:
            machine::PushKey(e.key);
            break;
        case InputEvent::kMouse:
            machine::PushMouse(e.mouse);
            break;
        case InputEvent::kTick:
            S().backend.QueueTicks(1);
            break;
    }
}

}  // namespace

InputEvent EventOfByte(uint8_t byte) {
    InputEvent e;
    if (byte < 128) {
        e.key = machine::CharKey(byte);
        return e;
    }
    // Byte 128 gives slot 0 (F1), 155 slot 27 (mouse Up), 161 slot 33 (the tick), and 162 wraps to
    // F1 again.
    const int i = (byte - 128) % kEventTableSize;
    if (i < kExtendedCount) {
        machine::KeyByName(kExtendedKeys[i], &e.key);
    } else if (i < kExtendedCount + kMouseCount) {
        e.kind = InputEvent::kMouse;
        e.mouse = kMouseEvents[i - kExtendedCount];
    } else {
        e.kind = InputEvent::kTick;
    }
    return e;
}

void EnterScratchData() {
    State& s = S();
    if (!s.scratch.empty()) {
        return;
    }
    s.scratch = zentest::MakeTempDir("zenfuzz");
    if (s.scratch.empty()) {
        Finding("cannot make a scratch folder");
    }
    // Registered after S() has built the State, so at exit it runs before the State is destroyed.
    std::atexit(RemoveScratch);
    if (!zentest::CopyDataFiles(s.scratch) || chdir(s.scratch.c_str()) != 0) {
        Finding("cannot copy the data folder to " + s.scratch.string());
    }
}

void WriteDataFile(const char* name, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    // Closing can fail too, when buffered bytes are flushed, so its result counts. Size 0 leaves
    // an empty file and never touches data.
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
        Finding(std::string("cannot write ") + name);
    }
}

void RestoreDataFile(const char* name) {
    std::error_code ec;
    std::filesystem::copy_file(std::filesystem::path(ZEN_DATA_DIR) / name, name,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        Finding(std::string("cannot restore ") + name);
    }
}

std::string ReadDataFile(const char* name) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Finding(const std::string& rule) {
    std::fprintf(stderr, "zenfuzz: %s\n", rule.c_str());
    // abort() skips exit handlers, so the scratch folder stays on disk after a finding.
    std::abort();
}

void RunProgram(const RunInput& input, const std::function<void()>& body) {
    State& s = S();
    s.backend = hosts::HeadlessBackend{};
    machine::ResetMachine();
    machine::Install(&s.backend);
    shell::ResetProgramState();
    s.openBefore = zentest::OpenFiles();
    size_t next = 0;
    // The body may replace this callback with its own, as the key script target does.
    s.backend.SetStarved([&input, &next] {
        if (input.atWait) {
            input.atWait();
        }
        if (next < input.size) {
            // With 2 bytes and a tail of 1, waits 0 and 1 take the bytes, wait 2 the tail, and
            // wait 3 queues nothing, which ends the run.
            Push(EventOfByte(input.bytes[next]));
        } else if (next - input.size < input.tail.size()) {
            Push(EventOfByte(static_cast<uint8_t>(input.tail[next - input.size])));
        }
        ++next;
    });
    try {
        body();
    } catch (const machine::ProgramEnd&) {
        // The program's own end, or the input used up while it waited.
    }
    CheckNoFileLeftOpen();
    // The machine outlives this call, but the callback refers to locals of it.
    s.backend.SetStarved(nullptr);
    shell::ResetProgramState();
    machine::Install(nullptr);
}

hosts::HeadlessBackend& Backend() {
    return S().backend;
}

void CheckNoFileLeftOpen() {
    const int now = zentest::OpenFiles();
    // Fewer open files is a finding as well, reported as a negative number.
    if (now != S().openBefore) {
        Finding("the run ended with " + std::to_string(now - S().openBefore) +
                " more file(s) open than it started with");
    }
}

void CheckOnlyConfigWritten() {
    for (const std::string& e : S().backend.Events()) {
        // rfind from position 0 is a prefix test.
        if (e.rfind("write ", 0) == 0 && e.rfind("write CONFIG.DAT ", 0) != 0) {
            Finding("a file other than CONFIG.DAT was written: " + e);
        }
    }
}

bool IsSoundRecord(const uint8_t* r) {
    // Low byte first; the cast restores the sign, so A6 FF is -90.
    const int16_t field = static_cast<int16_t>(r[0] | (r[1] << 8));
    const int16_t south = static_cast<int16_t>(r[2] | (r[3] << 8));
    auto oneOf = [](uint8_t c, const char* letters) {
        // strchr also matches the terminating zero, so a zero byte must be ruled out first.
        return c != 0 && std::strchr(letters, c) != nullptr;
    };
    bool sound = field >= 15 && field <= 180 && south >= -90 && south <= 45;
    sound = sound && oneOf(r[4], "YN") && oneOf(r[5], "A1N") && oneOf(r[6], "A1N");
    for (int i = 7; i < 11; ++i) {
        sound = sound && oneOf(r[i], "YN");
    }
    return sound;
}

void CheckConfigRecords(size_t size) {
    const std::string config = ReadDataFile("CONFIG.DAT");
    if (config.size() != size) {
        Finding("CONFIG.DAT is " + std::to_string(config.size()) + " bytes, not " +
                std::to_string(size));
    }
    for (size_t at = 0; at + 11 <= config.size(); at += 11) {
        if (!IsSoundRecord(reinterpret_cast<const uint8_t*>(config.data() + at))) {
            Finding("CONFIG.DAT holds a record the form cannot write at byte " +
                    std::to_string(at));
        }
    }
}

}  // namespace zenfuzz
