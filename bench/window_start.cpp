// How long zenthora takes from exec to the title picture in its window: the
// program is started again and again on an X server of its own (when DISPLAY
// names none; with a black root so that an empty window reads as black), and
// for each run the time is taken at which its window is mapped and at which
// the first picture is on it (a lit pixel on one of three rows that cross the
// title picture's text and chart). Prints the median and quartiles of both.
// Target: the title picture under 35 ms after exec.
//
//   bench_window_start [ZENTHORA]   (default: the one built here)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/xserver.h"
#include "timing.h"

// Xlib last: its macros would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr const char* kTitle = "The Kelvane Zenthora";
constexpr int kWarmUps = 2;
constexpr int kRuns = 20;
constexpr double kLimitSeconds = 10.0;
constexpr long kPollUs = 1000;
// Rows of the 640x480 picture, in 480ths of the window's height: the title
// text, the middle of the chart, "Press any key".
constexpr int kRows[] = {24, 240, 456};

// A window that goes away between two requests is no failure here.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

void Pause(long us) {
    const timespec t{0, us * 1000};
    nanosleep(&t, nullptr);
}

// The program's top-level window once it is mapped, else 0.
Window MappedWindow(Display* d) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        return 0;
    }
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(d, children[i], &name) && name) {
            XWindowAttributes a;
            if (std::strcmp(name, kTitle) == 0 && XGetWindowAttributes(d, children[i], &a) &&
                a.map_state == IsViewable) {
                found = children[i];
            }
            XFree(name);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

bool AnyRowLit(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) {
        return false;
    }
    for (int row : kRows) {
        XImage* image = XGetImage(d, w, 0, row * a.height / 480, a.width, 1, AllPlanes, ZPixmap);
        if (!image) {
            continue;
        }
        bool lit = false;
        for (int x = 0; x < a.width && !lit; ++x) {
            lit = XGetPixel(image, x, 0) != 0;
        }
        XDestroyImage(image);
        if (lit) {
            return true;
        }
    }
    return false;
}

// One run: the seconds to the mapped window and to the first picture; false
// when either did not come in time.
bool TimeOneStart(Display* d, const std::string& program, const std::string& dir, double* mapped,
                  double* shown) {
    const double start = bench::Now();
    zentest::SpawnSpec spec;
    spec.argv = {program};
    spec.dir = dir;
    spec.env = {"SDL_AUDIODRIVER=dummy"};
    const pid_t pid = zentest::Spawn(spec);
    Window w = 0;
    *mapped = -1;
    *shown = -1;
    while (bench::Now() - start < kLimitSeconds) {
        if (!w) {
            w = MappedWindow(d);
            if (w) {
                *mapped = bench::Now() - start;
            }
        }
        if (w && AnyRowLit(d, w)) {
            *shown = bench::Now() - start;
            break;
        }
        Pause(kPollUs);
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Let the server take the window down before the next run looks for one.
    for (int i = 0; i < 1000 && MappedWindow(d); ++i) {
        Pause(1000);
    }
    return *shown >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<zentest::XServer> server;
    if (!std::getenv("DISPLAY")) {
        server = std::make_unique<zentest::XServer>(1600, 1200, std::vector<std::string>{"-br"});
        if (!server->Ok()) {
            std::fprintf(stderr, "window_start: %s\n", server->Error().c_str());
            return 1;
        }
        setenv("DISPLAY", server->Name().c_str(), 1);
    }
    const std::string program = argc > 1 ? argv[1] : ZEN_ZENTHORA_BIN;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "window_start: no X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const std::string dir = bench::CopyOfData();
    if (dir.empty()) {
        std::perror("mkdtemp");
        return 1;
    }
    std::vector<double> mappedMs;
    std::vector<double> shownMs;
    bool ok = true;
    for (int i = 0; i < kWarmUps + kRuns && ok; ++i) {
        double mapped = 0;
        double shown = 0;
        ok = TimeOneStart(d, program, dir, &mapped, &shown);
        if (ok && i >= kWarmUps) {
            mappedMs.push_back(mapped * 1000.0);
            shownMs.push_back(shown * 1000.0);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    XCloseDisplay(d);
    if (!ok) {
        std::fprintf(stderr, "window_start: no title picture within %.0f s\n", kLimitSeconds);
        return 1;
    }
    const bench::Spread m = bench::SpreadOf(mappedMs);
    const bench::Spread s = bench::SpreadOf(shownMs);
    std::printf("window_start: zenthora from exec, %d runs under Xvfb (polled every %ld us)\n",
                kRuns, kPollUs);
    std::printf("  window mapped:         median %6.2f ms (quartiles %.2f .. %.2f)\n", m.median,
                m.lower, m.upper);
    std::printf("  title picture shown:   median %6.2f ms (quartiles %.2f .. %.2f) (target < 35)\n",
                s.median, s.lower, s.upper);
    return 0;
}
