// How much CPU zenthora uses while it waits for a key in its window: starts
// the program on an X server of its own (when DISPLAY names none), lets it
// settle, and reads the process's user and system time over 10 seconds at
// its first screen (the title picture), again at the main menu after Escape,
// and again at the constellation quiz's answer line after the mouse has been
// moved and clicked over the window. Target: under 1% of one core.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/xserver.h"
#include "timing.h"

namespace {

constexpr double kSeconds = 10.0;

// User plus system time of a process, in seconds, from /proc.
double CpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) {
            utime = std::stol(field);
        } else if (i == 15) {
            stime = std::stol(field);
        }
    }
    return static_cast<double>(utime + stime) / sysconf(_SC_CLK_TCK);
}

}  // namespace

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::unique_ptr<zentest::XServer> server;
    if (!std::getenv("DISPLAY")) {
        server = std::make_unique<zentest::XServer>(1600, 1200);
        if (!server->Ok()) {
            std::fprintf(stderr, "idle_cpu: %s\n", server->Error().c_str());
            return 1;
        }
        setenv("DISPLAY", server->Name().c_str(), 1);
    }
    // The program in a folder holding a copy of the data, as make run does.
    const std::string dir = bench::CopyOfData();
    if (dir.empty()) {
        std::perror("mkdtemp");
        return 1;
    }
    zentest::SpawnSpec spec;
    spec.argv = {ZEN_ZENTHORA_BIN};
    spec.dir = dir;
    spec.env = {"SDL_AUDIODRIVER=dummy"};
    const pid_t pid = zentest::Spawn(spec);
    const int found =
        std::system("timeout 30 xdotool search --sync --name 'The Kelvane Zenthora' >/dev/null");
    if (found != 0) {
        std::fprintf(stderr, "idle_cpu: the window did not appear\n");
        kill(pid, SIGKILL);
        return 1;
    }
    // Each screen and the xdotool commands that lead to it from the one before.
    const struct {
        const char* name;
        const char* keys;
    } phases[] = {
        {"first screen (the title picture)", nullptr},
        {"screen after Escape (the main menu)", "key --window %1 Escape"},
        {"constellation quiz's answer line after mouse moves and clicks",
         "key --window %1 1 sleep 2 mousemove --window %1 100 100 mousemove --window %1 300 200 "
         "mousemove --window %1 600 500 mousemove --window %1 900 700 click --window %1 1 "
         "mousemove --window %1 200 800 click --window %1 3 mousemove --window %1 640 480"},
    };
    bool ok = true;
    for (const auto& phase : phases) {
        if (phase.keys &&
            std::system(("xdotool search --name 'The Kelvane Zenthora' " + std::string(phase.keys))
                            .c_str()) != 0) {
            ok = false;
            break;
        }
        sleep(2);  // the pictures are drawn; from here on it only waits
        const double cpu0 = CpuSeconds(pid);
        const double wall0 = bench::Now();
        const timespec wait{static_cast<time_t>(kSeconds), 0};
        nanosleep(&wait, nullptr);
        const double cpu1 = CpuSeconds(pid);
        const double wall1 = bench::Now();
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != 0 || cpu0 < 0 || cpu1 < 0) {
            std::fprintf(stderr, "idle_cpu: zenthora ended before the %s was measured\n",
                         phase.name);
            ok = false;
            break;
        }
        const double used = cpu1 - cpu0;
        const double wall = wall1 - wall0;
        std::printf(
            "idle_cpu: zenthora waiting for a key at the %s: %.3f s CPU in %.2f s = %.2f%% of "
            "one core (target < 1%%; CPU clock resolution %.3f s)\n",
            phase.name, used, wall, 100.0 * used / wall, 1.0 / sysconf(_SC_CLK_TCK));
    }
    int status = 0;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return ok ? 0 : 1;
}
