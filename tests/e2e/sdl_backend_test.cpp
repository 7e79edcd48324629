// The SDL backend without a window: key translation, text input, the pointer,
// the close button and the tick clock, fed through SDL's own event queue.
#include "hosts/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_keys.h"
#include "machine/machine.h"

using machine::BiosKey;

// The window's pixel under the pointer as the picture's pixel: through the
// scaling of the 4:3 rectangle and past its black bars.
TEST(PicturePixel, FollowsTheScalingAndRefusesTheBars) {
    struct Case {
        int x, y;  // in the window
        int rectX, rectY, rectW, rectH;
        int width, height;  // the picture
        bool inside;
        int px, py;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 640, 480, 640, 480, true, 0, 0},
        {639, 479, 0, 0, 640, 480, 640, 480, true, 639, 479},
        {639, 479, 0, 0, 640, 480, 720, 400, true, 719, 399},  // text mode's cells
        {1, 1, 0, 0, 1280, 960, 640, 480, true, 0, 0},         // twice the size
        {1279, 959, 0, 0, 1280, 960, 640, 480, true, 639, 479},
        {240, 0, 240, 0, 1440, 1080, 640, 480, true, 0, 0},      // full screen, bars beside
        {239, 500, 240, 0, 1440, 1080, 640, 480, false, 0, 0},   // on the left bar
        {1680, 500, 240, 0, 1440, 1080, 640, 480, false, 0, 0},  // on the right bar
        {1679, 1079, 240, 0, 1440, 1080, 640, 480, true, 639, 479},
        {960, 540, 240, 0, 1440, 1080, 720, 400, true, 360, 200},  // the middle of the cells
        {10, 99, 0, 100, 800, 600, 640, 480, false, 0, 0},         // above, a bar on top
        {400, 100, 0, 100, 800, 600, 640, 480, true, 320, 0},
    };
    for (const Case& c : cases) {
        int px = 0;
        int py = 0;
        const bool inside = hosts::PicturePixel(c.x, c.y, c.rectX, c.rectY, c.rectW, c.rectH,
                                                c.width, c.height, &px, &py);
        EXPECT_EQ(inside, c.inside) << c.x << "," << c.y;
        if (inside && c.inside) {
            EXPECT_EQ(px, c.px) << c.x << "," << c.y;
            EXPECT_EQ(py, c.py) << c.x << "," << c.y;
        }
    }
}

TEST(TranslateKey, GivesTheBiosWordsOfThePcKeyboard) {
    struct Case {
        SDL_Keycode sym;
        uint16_t mod;
        uint16_t key;
    };
    const Case cases[] = {
        {SDLK_F1, 0, 0x3B00},
        {SDLK_F10, 0, 0x4400},
        {SDLK_F11, 0, 0x8500},
        {SDLK_F12, 0, 0x8600},
        {SDLK_F1, KMOD_LSHIFT, 0x5400},
        {SDLK_F2, KMOD_LCTRL, 0x5F00},
        {SDLK_F3, KMOD_LALT, 0x6A00},
        {SDLK_UP, 0, 0x4800},
        {SDLK_DOWN, 0, 0x5000},
        {SDLK_LEFT, 0, 0x4B00},
        {SDLK_RIGHT, 0, 0x4D00},
        {SDLK_HOME, 0, 0x4700},
        {SDLK_END, 0, 0x4F00},
        {SDLK_PAGEUP, 0, 0x4900},
        {SDLK_PAGEDOWN, 0, 0x5100},
        {SDLK_INSERT, 0, 0x5200},
        {SDLK_DELETE, 0, 0x5300},
        {SDLK_LEFT, KMOD_LCTRL, 0x7300},
        {SDLK_RIGHT, KMOD_RCTRL, 0x7400},
        {SDLK_HOME, KMOD_LCTRL, 0x7700},
        {SDLK_END, KMOD_LCTRL, 0x7500},
        {SDLK_PAGEUP, KMOD_LCTRL, 0x8400},
        {SDLK_PAGEDOWN, KMOD_LCTRL, 0x7600},
        {SDLK_KP_7, 0, 0x4700},  // keypad with Num Lock off
        {SDLK_KP_PERIOD, 0, 0x5300},
        {SDLK_RETURN, 0, 0x1C0D},
        {SDLK_KP_ENTER, KMOD_NUM, 0x1C0D},
        {SDLK_ESCAPE, 0, 0x011B},
        {SDLK_TAB, 0, 0x0F09},
        {SDLK_TAB, KMOD_LSHIFT, 0x0F00},
        {SDLK_BACKSPACE, 0, 0x0E08},
        {SDLK_BACKSPACE, KMOD_LCTRL, 0x0E7F},
        {SDLK_a, KMOD_LCTRL, 0x1E01},
        {SDLK_c, KMOD_LCTRL, 0x2E03},  // Ctrl-C: a key like any other
        {SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, 0x2C1A},
        {SDLK_a, KMOD_LALT, 0x1E00},
        {SDLK_m, KMOD_RALT, 0x3200},
        {SDLK_1, KMOD_LALT, 0x7800},
        {SDLK_PRINTSCREEN, KMOD_LCTRL, 0x7200},
        {SDLK_PAUSE, KMOD_LCTRL, 0x0000},  // Ctrl-Break
        {SDLK_LEFTBRACKET, KMOD_LCTRL, 0x1A1B},
    };
    for (const Case& c : cases) {
        uint16_t key = 0xFFFF;
        EXPECT_TRUE(hosts::TranslateKey(c.sym, c.mod, &key)) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(key, c.key) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
    }
}

TEST(TranslateKey, LeavesTypedCharactersToTextInput) {
    struct Case {
        SDL_Keycode sym;
        uint16_t mod;
    };
    const Case cases[] = {
        {SDLK_a, 0},           {SDLK_a, KMOD_LSHIFT}, {SDLK_1, 0},
        {SDLK_SPACE, 0},       {SDLK_KP_7, KMOD_NUM}, {SDLK_q, KMOD_MODE | KMOD_RALT},  // AltGr
        {SDLK_PRINTSCREEN, 0}, {SDLK_PAUSE, 0},       {SDLK_LSHIFT, KMOD_LSHIFT},
    };
    for (const Case& c : cases) {
        uint16_t key = 0;
        EXPECT_FALSE(hosts::TranslateKey(c.sym, c.mod, &key)) << SDL_GetKeyName(c.sym);
    }
    EXPECT_TRUE(hosts::IsFullScreenToggle(SDLK_RETURN, KMOD_LALT));
    EXPECT_FALSE(hosts::IsFullScreenToggle(SDLK_RETURN, 0));
}

namespace {

class SdlEvents : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        machine::ResetMachine();
        machine::Install(hosts::SdlBackend());
    }
    void TearDown() override {
        machine::Install(nullptr);
        SDL_Quit();
    }
    // Clicks the window's close button; how the run ended (code -1 if it did not).
    static machine::ProgramEnd CloseTheWindow() {
        SDL_Event q{};
        q.type = SDL_QUIT;
        SDL_PushEvent(&q);
        try {
            machine::KeyPressed();
        } catch (const machine::ProgramEnd& end) {
            return end;
        }
        ADD_FAILURE() << "the close button did not end the program";
        return machine::ProgramEnd{-1, false};
    }
    static void Press(SDL_Keycode sym, uint16_t mod, const char* text) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        if (text) {
            SDL_Event t{};
            t.type = SDL_TEXTINPUT;
            SDL_strlcpy(t.text.text, text, sizeof t.text.text);
            SDL_PushEvent(&t);
        }
    }
};

}  // namespace

TEST_F(SdlEvents, KeysAndTextReachTheBiosBufferOnce) {
    Press(SDLK_a, 0, "a");
    Press(SDLK_a, KMOD_LALT, "a");  // X sends the letter as text too
    Press(SDLK_e, 0, "\xC3\xA9");   // é in code page 437 is 130
    Press(SDLK_F1, 0, nullptr);
    Press(SDLK_UNKNOWN, 0, "\xE2\x82\xAC");  // the euro sign: no such character
    Press(SDLK_x, 0, "x");
    machine::KeyPressed();  // takes the pending events
    EXPECT_EQ(machine::ReadBiosKey(), 0x1E61);
    EXPECT_EQ(machine::ReadBiosKey(), 0x1E00);
    EXPECT_EQ(machine::ReadBiosKey(), 0x0082);
    EXPECT_EQ(machine::ReadBiosKey(), 0x3B00);
    EXPECT_EQ(machine::ReadBiosKey(), 0x2D78);
    EXPECT_FALSE(machine::KeyPressed());
}

// Before anything is shown there is nothing to point at: the window's
// pointer queues nothing, and no step of the old mouse either.
TEST_F(SdlEvents, ThePointerQueuesNothingBeforeAPictureIsShown) {
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 100;
    m.motion.y = 100;
    m.motion.xrel = 40;
    m.motion.yrel = -17;
    SDL_PushEvent(&m);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&b);
    EXPECT_FALSE(machine::MouseEventPending());
}

TEST_F(SdlEvents, TheCloseButtonEndsTheProgramWithCodeZero) {
    const machine::ProgramEnd end = CloseTheWindow();
    EXPECT_EQ(end.code, 0);
    EXPECT_FALSE(end.unplugged);
}

TEST_F(SdlEvents, TheCloseButtonKeepsAFailureAFailure) {
    // A failure report waiting to be read: closing the window must not end
    // the run as success.
    machine::SetCloseExitCode(1);
    EXPECT_EQ(CloseTheWindow().code, 1);
}

TEST_F(SdlEvents, TheClockCountsTicksSinceMidnight) {
    const auto secondsNow = [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        localtime_r(&now.tv_sec, &local);
        return local.tm_hour * 3600.0 + local.tm_min * 60 + local.tm_sec + now.tv_nsec / 1e9;
    };
    const double before = secondsNow();
    const uint32_t ticks = hosts::SdlBackend()->Ticks();
    const double after = secondsNow();
    if (after < before) {
        GTEST_SKIP() << "midnight passed during the test";
    }
    EXPECT_GE(ticks, static_cast<uint32_t>(std::floor(before * 1193180.0 / 65536.0)));
    EXPECT_LE(ticks, static_cast<uint32_t>(std::floor(after * 1193180.0 / 65536.0)));
    EXPECT_EQ(machine::BiosTicks(), hosts::SdlBackend()->Ticks() & 0xFFFF);

    // With nothing to read, a wait returns once the next tick has come.
    const uint32_t start = hosts::SdlBackend()->Ticks();
    machine::WaitForInputOrTick();
    EXPECT_NE(hosts::SdlBackend()->Ticks(), start);
    // A key waiting ends the wait at once, on the same key.
    Press(SDLK_ESCAPE, 0, nullptr);
    machine::WaitForInputOrTick();
    EXPECT_EQ(machine::ReadBiosKey(), 0x011B);
}

// The speaker through SDL's disk audio driver, which writes what it plays to
// a file: a square wave of the tone's frequency, then silence.
TEST(SdlSpeaker, PlaysASquareWaveOfTheTone) {
    const std::string path = ::testing::TempDir() + "zenthora-speaker.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    machine::Backend* speaker = hosts::SdlBackend();
    speaker->SetTone(1000);
    // The driver writes as it plays; wait until a tenth of a second is out.
    for (int i = 0; i < 100; ++i) {
        SDL_Delay(50);
        std::error_code ec;
        if (std::filesystem::file_size(path, ec) >= 4410 * sizeof(int16_t) && !ec) {
            break;
        }
    }
    speaker->SetTone(0);
    speaker->Shutdown();
    unsetenv("SDL_AUDIODRIVER");

    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << "the disk audio driver wrote nothing";
    std::vector<int16_t> samples(44100);
    samples.resize(std::fread(samples.data(), sizeof(int16_t), samples.size(), f));
    std::fclose(f);
    std::remove(path.c_str());
    ASSERT_GT(samples.size(), 4410u) << "less than a tenth of a second played";
    // Two levels only, changing every half period: 22 or 23 samples at
    // 44100 samples a second.
    int changes = 0;
    int run = 1;
    for (size_t i = 1; i < 4410; ++i) {
        ASSERT_TRUE(samples[i] == samples[0] || samples[i] == -samples[0]) << i;
        if (samples[i] != samples[i - 1]) {
            ++changes;
            if (changes > 1) {
                EXPECT_TRUE(run == 22 || run == 23) << "half period of " << run << " samples";
            }
            run = 1;
        } else {
            ++run;
        }
    }
    EXPECT_NE(samples[0], 0);
    EXPECT_GE(changes, 190);  // 1000 Hz: 200 changes in a tenth of a second
}
