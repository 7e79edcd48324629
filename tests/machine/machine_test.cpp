// The machine's memory: modes, palette, planes, teletype, keys, clock, files.
#include <cstdio>
#include <string>
#include <vector>

#include "machine/shown_screen.h"
#include "machine_fixture.h"

using machine::BiosKey;

namespace {

std::string RowText(int row) {
    std::string s;
    for (int c = 0; c < machine::kTextCols; ++c) {
        s += static_cast<char>(machine::ReadTextCells()[row * machine::kTextCols + c].ch);
    }
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

}  // namespace

TEST_F(MachineTest, ModeSwitchClearsScreenAndBringsBackDefaultPalette) {
    ASSERT_TRUE(machine::SetVideoMode(machine::kModeGraphics));
    machine::Pixels()[1234] = 9;
    const machine::Rgb odd[2] = {{1, 2, 3}, {63, 0, 63}};
    machine::SetDacBlock(0, 2, odd);
    EXPECT_EQ(machine::ShownColour(1).r, 255);

    ASSERT_TRUE(machine::SetVideoMode(machine::kModeText));
    EXPECT_EQ(machine::ReadPixels()[1234], 0);
    for (int i = 0; i < 16; ++i) {
        const machine::Rgb shown = machine::ShownColour(i);
        const machine::Rgb wanted = machine::DefaultColour(i);
        EXPECT_EQ(shown.r, wanted.r) << "colour " << i;
        EXPECT_EQ(shown.g, wanted.g) << "colour " << i;
        EXPECT_EQ(shown.b, wanted.b) << "colour " << i;
    }
    EXPECT_EQ(machine::GetCursorShape(), machine::CursorShape::Underline);
    EXPECT_EQ(machine::ReadTextCells()[0].attr, 0x07);

    machine::WriteTeletype("abc");
    ASSERT_TRUE(machine::SetVideoMode(machine::kModeText));
    EXPECT_EQ(RowText(0), "");
    EXPECT_EQ(machine::CursorColumn(), 0);
    EXPECT_EQ(backend.Events(),
              (std::vector<std::string>{"mode graphics", "mode text", "mode text"}));
}

TEST_F(MachineTest, DefaultPaletteIsTheVgaSixteenColours) {
    // Brown is the one colour that is not a plain mix of the thirds.
    EXPECT_EQ(machine::DefaultColour(6).r, 170);
    EXPECT_EQ(machine::DefaultColour(6).g, 85);
    EXPECT_EQ(machine::DefaultColour(6).b, 0);
    EXPECT_EQ(machine::DefaultColour(15).r, 255);
    EXPECT_EQ(machine::DefaultColour(8).b, 85);
}

TEST_F(MachineTest, FailedDisplayLeavesModeAndReportsWhy) {
    backend.FailDisplay("no video device");
    EXPECT_FALSE(machine::SetVideoMode(machine::kModeGraphics));
    EXPECT_EQ(machine::DisplayError(), "no video device");
    EXPECT_EQ(machine::VideoMode(), machine::kModeText);
    EXPECT_FALSE(machine::DisplayOpen());
    EXPECT_TRUE(backend.Events().empty());
}

TEST_F(MachineTest, PlaneWritesSetOnlyTheMaskedPlanes) {
    ASSERT_TRUE(machine::SetVideoMode(machine::kModeGraphics));
    const uint8_t ones[2] = {0xFF, 0x81};
    const uint8_t zeros[2] = {0x00, 0x00};
    machine::WritePlanes(0x0F, 80, ones, 2);   // row 1, pixels 0-15: all planes
    machine::WritePlanes(0x02, 80, zeros, 1);  // clear plane 1 of pixels 0-7
    const uint8_t* px = machine::ReadPixels() + machine::kScreenWidth;
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(px[x], 13) << "x " << x;
    }
    EXPECT_EQ(px[8], 15);  // 0x81: leftmost and rightmost pixel of the byte
    for (int x = 9; x < 15; ++x) {
        EXPECT_EQ(px[x], 0) << "x " << x;
    }
    EXPECT_EQ(px[15], 15);
    EXPECT_EQ(machine::ReadPixels()[0], 0);  // row 0 untouched

    // Bytes past the end of video memory are dropped, not written elsewhere.
    machine::WritePlanes(0x0F, 80 * 480 - 1, ones, 2);
    EXPECT_EQ(machine::ReadPixels()[640 * 480 - 1], 15);
}

// Every byte value through every map mask, over pixels that already hold
// every colour: each pixel keeps its unmasked planes and takes the byte's bit
// (leftmost pixel = bit 0x80) in each masked plane.
TEST_F(MachineTest, PlaneWritesMatchTheBitOfEachPixelForEveryByteAndMask) {
    ASSERT_TRUE(machine::SetVideoMode(machine::kModeGraphics));
    uint8_t bytes[256];
    for (int b = 0; b < 256; ++b) {
        bytes[b] = static_cast<uint8_t>(b);
    }
    for (int mask = 0; mask < 16; ++mask) {
        uint8_t* px = machine::Pixels();
        for (int i = 0; i < 256 * 8; ++i) {
            px[i] = static_cast<uint8_t>((i * 7 + mask) & 15);
        }
        machine::WritePlanes(static_cast<uint8_t>(mask), 0, bytes, 256);
        const uint8_t* shown = machine::ReadPixels();
        for (int i = 0; i < 256 * 8; ++i) {
            const uint8_t before = static_cast<uint8_t>((i * 7 + mask) & 15);
            const bool on = (bytes[i / 8] >> (7 - i % 8)) & 1;
            const int expected = (before & ~mask) | (on ? mask : 0);
            ASSERT_EQ(shown[i], expected)
                << "mask " << mask << " byte " << i / 8 << " bit " << i % 8;
        }
    }
}

TEST_F(MachineTest, TeletypeWrapsAndScrollsAtTheFoot) {
    ASSERT_TRUE(machine::SetVideoMode(machine::kModeText));
    for (int i = 0; i < 25; ++i) {
        machine::WriteTeletype("line " + std::to_string(i) + "\r\n");
    }
    EXPECT_EQ(RowText(0), "line 1");
    EXPECT_EQ(RowText(23), "line 24");
    EXPECT_EQ(RowText(24), "");
    EXPECT_EQ(machine::CursorRow(), 24);
    machine::WriteTeletype(std::string(81, 'x'));
    EXPECT_EQ(RowText(23), std::string(80, 'x'));
    EXPECT_EQ(RowText(24), "x");
    EXPECT_EQ(RowText(0), "line 2");
}

TEST_F(MachineTest, ReadKeyGivesZeroThenTheSecondCode) {
    machine::PushKey(BiosKey(machine::kScanF1, 0));
    machine::PushKey(BiosKey(30, 'a'));
    machine::PushKey(0x0000);  // Ctrl-Break
    EXPECT_TRUE(machine::KeyPressed());
    EXPECT_EQ(machine::ReadKey(), 0);
    EXPECT_TRUE(machine::KeyPressed());
    EXPECT_EQ(machine::ReadKey(), machine::kScanF1);
    EXPECT_EQ(machine::ReadKey(), 'a');
    EXPECT_EQ(machine::ReadKey(), 0);
    EXPECT_EQ(machine::ReadKey(), 0);
    EXPECT_FALSE(machine::KeyPressed());
}

TEST_F(MachineTest, TickClockMovesOnlyWhileTheProgramWaits) {
    backend.AdvanceTicks(0xFFFE);
    EXPECT_EQ(machine::BiosTicks(), 0xFFFE);
    backend.QueueTicks(3);
    EXPECT_EQ(machine::BiosTicks(), 0xFFFE);
    machine::WaitForInputOrTick();
    machine::WaitForInputOrTick();
    EXPECT_EQ(machine::BiosTicks(), 0);  // the low 16 bits wrap
    machine::WaitForInputOrTick();
    EXPECT_EQ(machine::BiosTicks(), 1);
    EXPECT_EQ(backend.Ticks(), 0x10001u);
    // A queued key ends a wait without using up a tick.
    backend.QueueTicks(1);
    machine::PushKey(BiosKey(28, 13));
    machine::WaitForInputOrTick();
    EXPECT_EQ(machine::BiosTicks(), 1);
}

// A host's wait asks how long it may sleep: through the ticks when the
// program waits for a key alone and nothing blinks, to the next tick when it
// counts them (an answer line's own cursor), to the blink when the text
// cursor shows.
TEST(MachineWaits, AHostSleepsThroughTheTicksOnlyWhileNoneMatters) {
    struct Probe : hosts::HeadlessBackend {
        void WaitForEvent() override {
            ticksMattered.push_back(machine::TicksMatter());
            sleepMs.push_back(machine::MsToNextTickOrBlink(0.0, 0));
            machine::PushKey(BiosKey(28, 13));
        }
        std::vector<bool> ticksMattered;
        std::vector<int> sleepMs;
    };
    Probe probe;
    machine::ResetMachine();
    machine::Install(&probe);
    ASSERT_TRUE(machine::SetVideoMode(machine::kModeGraphics));
    // Each wait leaves its key queued for the read after it, which then
    // need not wait.
    machine::ReadBiosKey();
    machine::WaitForKeyOrTick();
    machine::ReadBiosKey();
    machine::WaitForInputOrTick();
    machine::ReadKey();
    machine::WaitForInput();
    machine::ReadBiosKey();
    ASSERT_TRUE(machine::SetVideoMode(machine::kModeText));
    machine::SetCursorShape(machine::CursorShape::Underline);
    machine::ReadBiosKey();
    EXPECT_TRUE(machine::TicksMatter());  // after the wait as before it
    machine::Install(nullptr);
    const int tickMs = 55;  // 1000 / 18.2, rounded up
    EXPECT_EQ(probe.ticksMattered, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(probe.sleepMs,
              (std::vector<int>{machine::kRestWakeMs, tickMs, tickMs, machine::kRestWakeMs,
                                static_cast<int>(machine::kCursorBlinkMs)}));
}

// A wait for any key that a click or a tap ends too (the title, the score
// window) counts no ticks either; the pointer's moves do not end it, its
// press does, as a Space at the place pressed.
TEST(MachineWaits, AWaitForAKeyOrAClickSleepsThroughTheTicksUntilAPress) {
    struct Probe : hosts::HeadlessBackend {
        void WaitForEvent() override {
            ticksMattered.push_back(machine::TicksMatter());
            machine::PushPointer(machine::MouseEvent::PointerMoved, 10, 10);
            if (ticksMattered.size() == 3) {
                machine::PushPointer(machine::MouseEvent::LeftPress, 200, 300);
            }
        }
        std::vector<bool> ticksMattered;
    };
    Probe probe;
    machine::ResetMachine();
    machine::Install(&probe);
    ASSERT_TRUE(machine::SetVideoMode(machine::kModeGraphics));
    EXPECT_EQ(machine::ReadKeyOrClick(), ' ');
    EXPECT_EQ(machine::PointerX(), 200);
    EXPECT_EQ(machine::PointerY(), 300);
    EXPECT_TRUE(machine::TicksMatter());
    machine::Install(nullptr);
    EXPECT_EQ(probe.ticksMattered, (std::vector<bool>{false, false, false}));
}

TEST_F(MachineTest, WaitingWithNothingLeftEndsTheRunUnplugged) {
    try {
        machine::ReadKey();
        FAIL() << "ReadKey returned with nothing queued";
    } catch (const machine::ProgramEnd& end) {
        EXPECT_TRUE(end.unplugged);
    }
    EXPECT_EQ(backend.Events().back(), "unplugged");
}

TEST_F(MachineTest, ExitRecordsTheCodeAndUnwinds) {
    try {
        machine::Exit(2);
    } catch (const machine::ProgramEnd& end) {
        EXPECT_EQ(end.code, 2);
        EXPECT_FALSE(end.unplugged);
    }
    EXPECT_EQ(backend.Events().back(), "exit 2");
}

TEST_F(MachineTest, TonesAreRecordedWithTheTimeTheySounded) {
    machine::Sound(800);
    machine::Delay(150);
    machine::Sound(600);
    machine::Delay(60);
    machine::Delay(40);
    machine::NoSound();
    machine::Delay(500);  // silence is not a tone
    machine::NoSound();
    EXPECT_EQ(backend.Events(), (std::vector<std::string>{"tone 800 150", "tone 600 100"}));
    EXPECT_EQ(backend.DelayedMs(), 750);
}

TEST_F(MachineTest, FileWritesAreRecordedAtTheirOffsets) {
    const std::string path = ::testing::TempDir() + "machine_file_test.dat";
    machine::DosFile* f = machine::CreateFile(path.c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(machine::WriteFile(f, "0123456789", 10), 10);
    ASSERT_TRUE(machine::SeekFile(f, 4));
    EXPECT_EQ(machine::WriteFile(f, "ab", 2), 2);
    EXPECT_EQ(machine::FileSize(f), 10);
    EXPECT_EQ(machine::WriteFile(f, "c", 1), 1);  // the size leaves the position as it was
    EXPECT_EQ(machine::FileSize(f), 10);
    EXPECT_TRUE(machine::CloseFile(f));

    f = machine::OpenFile(path.c_str(), machine::FileMode::Read);
    ASSERT_NE(f, nullptr);
    char buffer[16] = {};
    EXPECT_EQ(machine::ReadFile(f, buffer, 16), 10);
    EXPECT_EQ(std::string(buffer, 10), "0123abc789");
    EXPECT_EQ(machine::WriteFile(f, "x", 1), 0);  // opened for reading only
    machine::CloseFile(f);
    EXPECT_EQ(backend.Events(),
              (std::vector<std::string>{"write " + path + " 0 10", "write " + path + " 4 2",
                                        "write " + path + " 6 1"}));
    EXPECT_EQ(machine::OpenFile((path + ".missing").c_str(), machine::FileMode::Read), nullptr);
    std::remove(path.c_str());
}

// A loop that would burn a core in the window stops a headless run loudly,
// so that a test or a fuzzing run sees a crash instead of a run without end.
TEST_F(MachineTest, BusyLoopsStopTheHeadlessRunWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            machine::PushMouse(machine::MouseEvent::LeftButton);
            backend.WaitForEvent();
        },
        "busy loop: the program waits while input it does not read is queued");
    EXPECT_DEATH(
        {
            for (;;) {
                machine::KeyPressed();
            }
        },
        "busy loop: the program polls for input without ever waiting");
}
