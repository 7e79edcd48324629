// The real window, on an X server of the test's own: zenthora opens "The
// Kelvane Zenthora" with the program's icon at the largest whole multiple of
// the VGA size that fits the desktop, shows the screen in its 16 colours
// (exactly at a whole multiple, with only the edges between pixels mixed at
// other sizes), takes keys, keeps 4:3 with black bars, and its close button
// ends the program with exit code 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/run_program.h"
#include "hosts/headless/png.h"
#include "hosts/sdl/scaler.h"
#include "xwindow.h"

namespace {

using e2e::Pause;
using e2e::Shot;

class WindowTest : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string why;
        display = e2e::OpenTestDisplay(&why);
        ASSERT_NE(display, nullptr) << why;
        dir = e2e::CopyOfData("window");
        e2e::WriteBandTitle(dir);
        Launch();
    }
    // Ends the run and starts a fresh one, as SetUp did.
    void Restart() {
        if (pid > 0 && !ended) {
            e2e::KillProgram(pid);
        }
        ended = false;
        window = 0;
        Launch();
    }
    // Starts the program and waits for its window and first picture.
    void Launch() {
        pid = Start();
        for (int i = 0; i < 400 && !window; ++i) {
            XSync(display, False);
            window = e2e::FindWindowByTitle(display, DefaultRootWindow(display), pid);
            if (!window) {
                Pause(50);
            }
        }
        ASSERT_NE(window, 0u) << "no window named " << e2e::kWindowTitle;
        // Wait for the first picture.
        for (int i = 0; i < 200; ++i) {
            if (Take().AnyLit()) {
                return;
            }
            Pause(50);
        }
        FAIL() << "the window stayed black";
    }
    // Starts the program, as a user does from its folder.
    virtual int Start() {
        return e2e::StartProgram({ZEN_ZENTHORA_BIN}, dir, {"SDL_AUDIODRIVER=dummy"});
    }
    void TearDown() override {
        if (pid > 0 && !ended) {
            e2e::KillProgram(pid);
        }
        if (display) {
            XCloseDisplay(display);
        }
    }

    Shot Take() {
        return e2e::TakeShot(display, window);
    }

    // Keeps the screenshot beside the test for a look (indexed, as shown).
    void Save(const Shot& s, const std::string& name) {
        std::vector<uint32_t> colours;
        std::vector<uint8_t> indices(s.rgb.size());
        for (size_t i = 0; i < s.rgb.size(); ++i) {
            size_t k = 0;
            while (k < colours.size() && colours[k] != s.rgb[i]) {
                ++k;
            }
            if (k == colours.size() && colours.size() < 16) {
                colours.push_back(s.rgb[i]);
            }
            indices[i] = static_cast<uint8_t>(k < 16 ? k : 0);
        }
        machine::Rgb palette[16] = {};
        for (size_t k = 0; k < colours.size(); ++k) {
            palette[k] = machine::Rgb{static_cast<uint8_t>(colours[k] >> 16),
                                      static_cast<uint8_t>(colours[k] >> 8),
                                      static_cast<uint8_t>(colours[k])};
        }
        hosts::WriteIndexedPng(std::string(ZEN_E2E_OUT) + "/" + name, s.width, s.height,
                               indices.data(), palette);
    }

    // Resizes the window and waits for the picture at the new size.
    Shot ResizeTo(int width, int height) {
        XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(display, False);
        Shot s;
        for (int i = 0; i < 100; ++i) {
            Pause(50);
            s = Take();
            if (s.width == width && s.height == height) {
                break;
            }
        }
        Pause(300);  // the redraw after the resize
        return Take();
    }

    Display* display = nullptr;
    Window window = 0;
    std::string dir;
    int pid = -1;
    bool ended = false;
};

// The default colours as the window shows them.
constexpr uint32_t kColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Each channel of c lies between those of a and b: a mix of the two.
bool Between(uint32_t c, uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const uint32_t v = (c >> shift) & 0xFF;
        const uint32_t lo = std::min((a >> shift) & 0xFF, (b >> shift) & 0xFF);
        const uint32_t hi = std::max((a >> shift) & 0xFF, (b >> shift) & 0xFF);
        if (v < lo || v > hi) {
            return false;
        }
    }
    return true;
}

// The band title in a picture of width x height at left, top: a window pixel
// whose source pixels lie in one band is exactly that band's colour; one on
// the edge between two bands is a mix of both. "" or the first fault.
std::string BandFault(const Shot& s, int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            // The source columns the window column covers.
            const int first = (x - left) * 640 / width;
            const int last = ((x - left + 1) * 640 - 1) / width;
            const uint32_t a = kColours[first / 40];
            const uint32_t b = kColours[std::min(last, 639) / 40];
            const uint32_t got = s.At(x, y);
            if (a == b ? got != a : !Between(got, a, b)) {
                return "window pixel " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

TEST_F(WindowTest, ShowsTheTitleAtTheLargestSizeThatFitsAndTakesAKey) {
    Shot title;
    // The whole picture: the first lit pixels may come before the last row.
    for (int i = 0; i < 100; ++i) {
        title = Take();
        if (title.width > 0 && title.At(title.width - 1, title.height - 1) == kColours[15]) {
            break;
        }
        Pause(50);
    }
    Save(title, "window-title.png");
    // On the test's 1600 x 1200 desktop twice the VGA size is the largest
    // whole multiple that fits with a title bar, so the title opens sharp:
    // its own few colours and no mix of them.
    EXPECT_EQ(title.width, 1280);
    EXPECT_EQ(title.height, 960);
    EXPECT_LE(std::set<uint32_t>(title.rgb.begin(), title.rgb.end()).size(), 16u);
    EXPECT_EQ(BandFault(title, 0, 0, title.width, title.height), "");

    ASSERT_EQ(std::system(("xdotool key --window " + std::to_string(window) + " Escape").c_str()),
              0);
    // The key leaves the title for the main menu in text mode.
    Shot menu;
    for (int i = 0; i < 200; ++i) {
        Pause(50);
        menu = Take();
        if (menu.rgb != title.rgb) {
            break;
        }
    }
    Save(menu, "window-menu.png");
    EXPECT_NE(menu.rgb, title.rgb) << "the key changed nothing";
    int code = -1;
    EXPECT_FALSE(e2e::WaitForEnd(pid, 0, &code)) << "the program ended with " << code;
    // Text mode is never a whole multiple in both directions at 4:3: each
    // colour shown is one of the 16 or a mix of two of them.
    const std::set<uint32_t> colours(menu.rgb.begin(), menu.rgb.end());
    for (uint32_t c : colours) {
        bool mixOfTwo = false;
        for (uint32_t a : kColours) {
            for (uint32_t b : kColours) {
                mixOfTwo = mixOfTwo || Between(c, a, b);
            }
        }
        EXPECT_TRUE(mixOfTwo) << std::hex << c;
    }
    EXPECT_GT(colours.count(kColours[12]), 0u) << "the menu's light red items";
}

// At a whole multiple every window pixel is its picture pixel's colour.
TEST_F(WindowTest, AtTwiceTheSizeEachPixelIsItsPicturePixel) {
    const Shot s = ResizeTo(1280, 960);
    ASSERT_EQ(s.width, 1280);
    ASSERT_EQ(s.height, 960);
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 1280; ++x) {
            ASSERT_EQ(s.At(x, y), kColours[x / 80]) << "window pixel " << x << "," << y;
        }
    }
}

// Moving the mouse and clicking while an answer line waits for a key must
// leave the window drawing: a key typed afterwards shows in the field.
TEST_F(WindowTest, MouseEventsAtAnAnswerLineLeaveTheWindowDrawing) {
    ASSERT_EQ(ResizeTo(1280, 960).width, 1280);
    const std::string win = " --window " + std::to_string(window);
    ASSERT_EQ(std::system(("xdotool key" + win + " Escape key" + win + " 1").c_str()), 0);
    // The constellation quiz's field starts at (355, 448), twice that in the
    // window; its first cell is blue until something is typed into it.
    auto firstCellYellow = [this] {
        const Shot s = Take();
        int yellow = 0;
        for (int y = 902; y < 914 && s.width == 1280; ++y) {
            for (int x = 710; x < 726; ++x) {
                yellow += s.At(x, y) == kColours[14] ? 1 : 0;
            }
        }
        return yellow;
    };
    bool fieldUp = false;
    for (int i = 0; i < 200 && !fieldUp; ++i) {
        Pause(50);
        const Shot s = Take();
        fieldUp = s.width == 1280 && s.At(740, 900) == kColours[1];
    }
    ASSERT_TRUE(fieldUp) << "no answer field at the foot of the chart";
    ASSERT_EQ(firstCellYellow(), 0);
    for (int i = 0; i < 10; ++i) {
        const std::string to = std::to_string(100 + 80 * i) + " " + std::to_string(100 + 60 * i);
        ASSERT_EQ(std::system(("xdotool mousemove" + win + " " + to).c_str()), 0);
    }
    ASSERT_EQ(std::system(("xdotool click" + win + " 1 click" + win + " 3").c_str()), 0);
    ASSERT_EQ(std::system(("xdotool key" + win + " U").c_str()), 0);
    int yellow = 0;
    for (int i = 0; i < 200 && yellow == 0; ++i) {
        Pause(50);
        yellow = firstCellYellow();
    }
    EXPECT_GT(yellow, 0) << "the typed letter never showed";
    int code = -1;
    EXPECT_FALSE(e2e::WaitForEnd(pid, 0, &code)) << "the program ended with " << code;
}

// The window pixels that zenthora-script's snapshot name of script, run in
// the test's data folder, shows at width x height through the window's scaler.
std::vector<uint32_t> ScriptScreenInWindow(const std::string& dir, const std::string& script,
                                           const std::string& name, int width, int height) {
    const std::string work = e2e::MakeTempDir("window-script");
    const std::string path = work + "/pointer.zs";
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        ADD_FAILURE() << "cannot write " << path;
        return {};
    }
    std::fputs(script.c_str(), f);
    std::fclose(f);
    const e2e::ProgramResult run =
        e2e::RunProgram({ZEN_SCRIPT_BIN, "--data", dir, path, work + "/out"}, "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    hosts::IndexedImage image;
    if (!hosts::ReadIndexedPng(work + "/out/" + name + ".png", &image)) {
        ADD_FAILURE() << "no snapshot " << name;
        return {};
    }
    uint32_t colours[16] = {};
    for (int i = 0; i < 16; ++i) {
        const machine::Rgb c = image.palette[i];
        colours[i] = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    hosts::PictureScaler scaler;
    scaler.SetSizes(image.width, image.height, width, height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    scaler.Draw(reinterpret_cast<const uint8_t*>(image.indices.data()), colours, pixels.data(),
                width, 0, 0, width, height);
    return pixels;
}

// Pointing with the window's own pointer: moving over "3 Messier Quiz"
// highlights it and a click chooses it, and the window shows exactly what
// zenthora-script shows for the arrows and for the digit.
TEST_F(WindowTest, PointingAtAnItemAndClickingChoosesIt) {
    ASSERT_EQ(ResizeTo(1280, 960).width, 1280);
    const std::string win = " --window " + std::to_string(window);
    const Shot title = Take();
    ASSERT_EQ(std::system(("xdotool key" + win + " Escape").c_str()), 0);
    for (int i = 0; i < 200 && Take().rgb == title.rgb; ++i) {
        Pause(50);
    }
    // The pointer acts on a screen a moment after it has appeared (not on
    // one still being drawn, nor within the double-click time).
    Pause(2 * machine::kDoubleClickMs);
    // The middle of text cell 40, 13 (the 720 x 400 picture) in the window.
    const int x = (39 * 9 + 4) * 1280 / 720;
    const int y = (12 * 16 + 8) * 960 / 400;
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    auto expectShown = [&](const std::vector<uint32_t>& expected, const char* what) {
        Shot s;
        for (int i = 0; i < 200; ++i) {
            s = Take();
            if (s.rgb == expected) {
                break;
            }
            Pause(50);
        }
        ASSERT_EQ(s.rgb.size(), expected.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(s.rgb[i], expected[i])
                << what << ": window pixel " << i % 1280 << "," << i / 1280;
        }
    };
    const std::vector<uint32_t> lit =
        ScriptScreenInWindow(dir, "key Esc\nkey Down\nkey Down\nsnap lit\n", "lit", 1280, 960);
    ASSERT_EQ(std::system(("xdotool mousemove" + win + " " + at).c_str()), 0);
    expectShown(lit, "pointing at the item");
    const std::vector<uint32_t> chosen =
        ScriptScreenInWindow(dir, "key Esc\nkey 3\nsnap choice\n", "choice", 1280, 960);
    ASSERT_EQ(std::system(("xdotool click" + win + " 1").c_str()), 0);
    expectShown(chosen, "clicking it");
    int code = -1;
    EXPECT_FALSE(e2e::WaitForEnd(pid, 0, &code)) << "the program ended with " << code;
}

// A double-click with the window's own mouse does what one click does: on
// the title, on "5 Configuration", on "5 Return To Main Menu" of the
// configuration menu (which once ended the program, the second click
// landing on "6 End Program") and on "3 Messier Quiz", the window shows
// what zenthora-script shows for one key each time.
TEST_F(WindowTest, ADoubleClickDoesWhatOneClickDoes) {
    ASSERT_EQ(ResizeTo(1280, 960).width, 1280);
    const std::string win = " --window " + std::to_string(window);
    auto cell = [](int col, int row) {
        return std::to_string(((col - 1) * 9 + 4) * 1280 / 720) + " " +
               std::to_string(((row - 1) * 16 + 8) * 960 / 400);
    };
    auto expectShown = [&](const std::vector<uint32_t>& expected, const std::string& what) {
        Shot s;
        for (int i = 0; i < 200; ++i) {
            s = Take();
            if (s.rgb == expected) {
                break;
            }
            Pause(50);
        }
        ASSERT_TRUE(s.rgb == expected) << what;
    };
    const struct {
        const char* what;
        std::string at;      // where the double-click is made
        std::string script;  // the keys of the screen it must give
    } steps[] = {
        {"the title", "640 480", "key Esc\nsnap s\n"},
        {"5 Configuration", cell(40, 15), "key Esc\nkey 5\nsnap s\n"},
        {"5 Return To Main Menu", cell(40, 16), "key Esc\nkey 5\nkey 5\nsnap s\n"},
        {"3 Messier Quiz", cell(40, 13), "key Esc\nkey 5\nkey 5\nkey 3\nsnap s\n"},
    };
    for (const auto& step : steps) {
        const std::vector<uint32_t> expected =
            ScriptScreenInWindow(dir, step.script, "s", 1280, 960);
        // As a person does: the pointer there first, then two quick clicks.
        ASSERT_EQ(std::system(("xdotool mousemove" + win + " " + step.at).c_str()), 0);
        Pause(2 * machine::kDoubleClickMs);
        ASSERT_EQ(std::system(("xdotool click --repeat 2 --delay 80" + win + " 1").c_str()), 0);
        Pause(2 * machine::kDoubleClickMs);  // time for a stray second click to act
        expectShown(expected, std::string("after a double-click on ") + step.what);
        int code = -1;
        ASSERT_FALSE(e2e::WaitForEnd(pid, 0, &code))
            << step.what << ": the program ended with " << code;
    }
}

// The same on each other item of both menus and on the score window, each on
// a fresh run: the window after a double-click shows what zenthora-script
// shows after one click there ("1 Constellation Quiz" draws a chart of a
// target the clock picks, so only the script's test compares it).
TEST_F(WindowTest, ADoubleClickOnEachItemDoesWhatOneClickDoes) {
    struct Case {
        std::string what;
        std::string keys;    // xdotool's keys to the screen clicked on
        std::string before;  // the script's keys to it
        int col, row;        // the text cell clicked
    };
    std::vector<Case> cases;
    for (int item = 2; item <= 6; ++item) {
        cases.push_back(
            {"main menu item " + std::to_string(item), "Escape", "key Esc\n", 40, 10 + item});
    }
    for (int item = 1; item <= 4; ++item) {
        cases.push_back({"configuration menu item " + std::to_string(item), "Escape 5",
                         "key Esc\nkey 5\n", 40, 11 + item});
    }
    cases.push_back({"the score window", "Escape 1 U M a Return Escape",
                     "key Esc\nkey 1\ntype UMa\nkey Enter\nkey Esc\n", 40, 13});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases.front()) {
            Restart();
        }
        ASSERT_EQ(ResizeTo(1280, 960).width, 1280);
        const std::string win = " --window " + std::to_string(window);
        std::istringstream keys(c.keys);
        for (std::string key; keys >> key;) {
            ASSERT_EQ(std::system(("xdotool key" + win + " " + key).c_str()), 0);
            Pause(300);
        }
        Pause(1000);  // the screen drawn
        const int x = (c.col - 1) * 9 + 4;
        const int y = (c.row - 1) * 16 + 8;
        const std::string at = std::to_string(x * 1280 / 720) + " " + std::to_string(y * 960 / 400);
        ASSERT_EQ(std::system(("xdotool mousemove" + win + " " + at).c_str()), 0);
        Pause(2 * machine::kDoubleClickMs);
        const bool ends = c.row == 16 && c.keys == "Escape";
        // After "6 End Program" the second click finds no window: xdotool says so.
        const int clicked =
            std::system(("xdotool click --repeat 2 --delay 80" + win + " 1 2>/dev/null").c_str());
        ASSERT_TRUE(ends || clicked == 0);
        Pause(2 * machine::kDoubleClickMs);
        int code = -1;
        if (ends) {
            // "6 End Program" ends the program, once, with code 0.
            ASSERT_TRUE(e2e::WaitForEnd(pid, 10, &code));
            ended = true;
            EXPECT_EQ(code, 0);
            continue;
        }
        const std::vector<uint32_t> expected =
            ScriptScreenInWindow(dir,
                                 c.before + "snap b\nclick " + std::to_string(x) + " " +
                                     std::to_string(y) + "\nsnap s\n",
                                 "s", 1280, 960);
        Shot shot;
        for (int i = 0; i < 200 && shot.rgb != expected; ++i) {
            shot = Take();
            if (shot.rgb != expected) {
                Pause(50);
            }
        }
        EXPECT_TRUE(shot.rgb == expected) << "the window after a double-click";
        ASSERT_FALSE(e2e::WaitForEnd(pid, 0, &code)) << "the program ended with " << code;
    }
}

TEST_F(WindowTest, AWideWindowKeepsFourByThreeWithBlackBars) {
    const Shot s = ResizeTo(1000, 500);
    ASSERT_EQ(s.width, 1000);
    ASSERT_EQ(s.height, 500);
    Save(s, "window-wide.png");
    // The picture is 666 x 500 in the middle; the bars either side stay black.
    const int width = 500 * 4 / 3;
    const int left = (1000 - width) / 2;
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 1000; ++x) {
            if (x < left || x >= left + width) {
                ASSERT_EQ(s.At(x, y), 0u) << "window pixel " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(BandFault(s, left, 0, width, 500), "");
}

TEST_F(WindowTest, TheWindowHasTheProgramsIcon) {
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, window, icon, 0, 1 << 16, False, XA_CARDINAL, &type,
                                 &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr) << "no icon";
    // Format 32 comes as longs, each holding one 0xAARRGGBB pixel.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    ASSERT_GE(count, 2u);
    EXPECT_EQ(values[0], 64u);
    EXPECT_EQ(values[1], 64u);
    ASSERT_EQ(count, 2u + 64 * 64);
    // Opaque inside, clear in the rounded corners, and stars on the dark sky.
    EXPECT_EQ((values[2 + 32 * 64 + 32] & 0xFFFFFFFF) >> 24, 0xFFu);
    EXPECT_EQ((values[2] & 0xFFFFFFFF) >> 24, 0u);
    int white = 0;
    for (unsigned long i = 2; i < count; ++i) {
        white += (values[i] & 0xFFFFFF) >= 0xF0F0E0 ? 1 : 0;
    }
    EXPECT_GT(white, 10);
    XFree(data);
}

// A desktop that started the program from its entry (StartupNotify) knows
// the window by the class the entry names, as SDL does not send the end of
// the start-up notice itself.
TEST_F(WindowTest, TheWindowsClassIsTheOneTheDesktopEntryNames) {
    const std::string entry = e2e::ReadFile(ZEN_SOURCE_DIR "/dist/zenthora.desktop");
    const std::string key = "\nStartupWMClass=";
    const size_t at = entry.find(key);
    ASSERT_NE(at, std::string::npos);
    const std::string wmClass =
        entry.substr(at + key.size(), entry.find('\n', at + key.size()) - at - key.size());
    XClassHint hint{};
    ASSERT_NE(XGetClassHint(display, window, &hint), 0);
    const std::string name = hint.res_name ? hint.res_name : "";
    const std::string cls = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    EXPECT_TRUE(name == wmClass || cls == wmClass) << name << " / " << cls << " / " << wmClass;
}

// The launcher's options and the program's own parameter together: the
// program runs in the folder --data names, wherever it was started.
class DataOptionTest : public WindowTest {
   protected:
    int Start() override {
        elsewhere = e2e::MakeTempDir("elsewhere");
        return e2e::StartProgram({ZEN_ZENTHORA_BIN, "--data", dir, "q"}, elsewhere,
                                 {"SDL_AUDIODRIVER=dummy"});
    }
    std::string elsewhere;
};

TEST_F(DataOptionTest, TheProgramRunsInTheFolderOfData) {
    // The band title is that folder's own.
    const Shot s = ResizeTo(1280, 960);
    ASSERT_EQ(s.width, 1280);
    EXPECT_EQ(s.At(40, 100), kColours[0]);
    EXPECT_EQ(s.At(1240, 100), kColours[15]);
    EXPECT_EQ(BandFault(s, 0, 0, 1280, 960), "");
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

// The speaker where SDL finds no sound device (as in the test's machine, or
// a desktop without sound), or a device it cannot open: the error beep is
// silent and the error output stays empty, with none of ALSA's lines.
class NoSoundDeviceTest : public WindowTest {
   protected:
    int Start() override {
        err = dir + "/sound.err";
        return e2e::StartProgram({"/usr/bin/env", "-u", "SDL_AUDIODRIVER", ZEN_ZENTHORA_BIN}, dir,
                                 {"AUDIODEV=/nonexistent", "ALSA_CARD=none"}, dir + "/sound.out",
                                 err);
    }
    std::string err;
};

TEST_F(NoSoundDeviceTest, AnErrorBeepIsSilentAndSaysNothing) {
    const std::string win = " --window " + std::to_string(window);
    const Shot title = Take();
    ASSERT_EQ(std::system(("xdotool key" + win + " Escape").c_str()), 0);
    for (int i = 0; i < 200 && Take().rgb == title.rgb; ++i) {
        Pause(50);
    }
    // An abbreviation that is none: the error beep, twice.
    ASSERT_EQ(std::system(("xdotool key" + win + " 1").c_str()), 0);
    Pause(500);
    ASSERT_EQ(std::system(("xdotool type" + win + " zzz").c_str()), 0);
    ASSERT_EQ(std::system(("xdotool key" + win + " Return Return").c_str()), 0);
    Pause(1000);
    int code = -1;
    EXPECT_FALSE(e2e::WaitForEnd(pid, 0, &code)) << "the program ended with " << code;
    EXPECT_EQ(e2e::ReadFile(err), "");
}

TEST_F(WindowTest, TheCloseButtonEndsTheProgramWithCodeZero) {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(deleteWindow);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &e);
    XFlush(display);
    int code = -1;
    ASSERT_TRUE(e2e::WaitForEnd(pid, 10, &code)) << "still running after the close button";
    ended = true;
    EXPECT_EQ(code, 0);
}

// The program ends at End Program with exit code 0 and nothing on its error
// output while the server is busy with other clients, as it is under a test
// that reads the window again and again: an event the program had sent to
// its window and the server took only after the window was gone came back
// as an X error that ended it with exit code 1, a few ends in forty.
TEST(WindowEnd, EndProgramEndsWithCodeZeroWhileTheServerIsBusy) {
    std::string why;
    Display* display = e2e::OpenTestDisplay(&why);
    ASSERT_NE(display, nullptr) << why;
    // Clients that read the whole screen without a pause, each on its own
    // connection.
    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    for (int i = 0; i < 3; ++i) {
        busy.emplace_back([&stop] {
            Display* d = XOpenDisplay(nullptr);
            while (d && !stop) {
                XImage* image =
                    XGetImage(d, DefaultRootWindow(d), 0, 0, 1600, 1200, AllPlanes, ZPixmap);
                if (image) {
                    XDestroyImage(image);
                }
            }
            if (d) {
                XCloseDisplay(d);
            }
        });
    }
    const std::string dir = e2e::CopyOfData("window-end");
    for (int run = 0; run < 24; ++run) {
        const int pid = e2e::StartProgram({ZEN_ZENTHORA_BIN, "q"}, dir, {"SDL_AUDIODRIVER=dummy"},
                                          dir + "/out.txt", dir + "/err.txt");
        Window window = 0;
        for (int i = 0; i < 400 && !window; ++i) {
            XSync(display, False);
            window = e2e::FindWindowByTitle(display, DefaultRootWindow(display), pid);
            if (!window) {
                Pause(50);
            }
        }
        if (!window) {
            e2e::KillProgram(pid);
            ADD_FAILURE() << "run " << run << ": no window";
            break;
        }
        // The title picture: the window is mapped and takes the focus.
        for (int i = 0; i < 200 && !e2e::TakeShot(display, window).AnyLit(); ++i) {
            Pause(50);
        }
        // Escape leaves the title; 6 ends the program at once. The keys come
        // as a keyboard sends them, to the window with the focus.
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
        EXPECT_EQ(std::system("xdotool key Escape sleep 0.2 key 6"), 0);
        int code = -1;
        if (!e2e::WaitForEnd(pid, 20, &code)) {
            e2e::KillProgram(pid);
            ADD_FAILURE() << "run " << run << ": still running after End Program";
            break;
        }
        EXPECT_EQ(code, 0) << "run " << run << ": " << e2e::ReadFile(dir + "/err.txt");
        EXPECT_EQ(e2e::ReadFile(dir + "/err.txt"), "") << "run " << run;
        if (code != 0) {
            break;
        }
    }
    stop = true;
    for (std::thread& t : busy) {
        t.join();
    }
    XCloseDisplay(display);
}

}  // namespace
