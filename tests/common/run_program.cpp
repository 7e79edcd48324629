#include "common/run_program.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace e2e {

namespace {

// Every folder made for a test, removed when the test program ends.
struct TempDirs {
    std::vector<std::string> paths;
    ~TempDirs() {
        std::error_code ec;
        for (const std::string& p : paths) {
            std::filesystem::remove_all(p, ec);
        }
    }
};
TempDirs& Made() {
    static TempDirs dirs;
    return dirs;
}

}  // namespace

bool WaitForEnd(int pid, double limitSeconds, int* exitCode) {
    const int steps = static_cast<int>(limitSeconds * 20);
    for (int i = 0; i <= steps; ++i) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return true;
        }
        const timespec pause{0, 50000000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

void KillProgram(int pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

std::string MakeTempDir(const std::string& tag) {
    const std::string dir = zentest::MakeTempDir("zenthora-e2e-" + tag);
    if (!dir.empty()) {
        Made().paths.push_back(dir);
    }
    return dir;
}

std::string CopyOfData(const std::string& tag) {
    const std::string dir = MakeTempDir(tag);
    if (!dir.empty()) {
        zentest::CopyDataFiles(dir);
    }
    return dir;
}

void WriteBandTitle(const std::string& dir) {
    std::string header(128, '\0');
    header[0] = 10;  // PCX
    header[1] = 5;   // with its 16-colour palette
    header[2] = 1;   // run-length coded
    header[3] = 1;   // bit per pixel and plane
    const auto put16 = [&header](int at, int v) {
        header[at] = static_cast<char>(v & 0xFF);
        header[at + 1] = static_cast<char>(v >> 8);
    };
    put16(8, 639);
    put16(10, 479);
    // The default colours: each third of a primary is 0x55 of 8 bits.
    const uint8_t rgb[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i) {
        for (int c = 0; c < 3; ++c) {
            header[16 + i * 3 + c] = static_cast<char>(rgb[i][c]);
        }
    }
    header[65] = 4;
    put16(66, 80);
    // One scan line, the same for every row: plane p of pixel x is bit p of
    // its band's colour x / 40.
    std::string line;
    for (int plane = 0; plane < 4; ++plane) {
        for (int byte = 0; byte < 80; ++byte) {
            uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int colour = (byte * 8 + bit) / 40;
                if (colour & (1 << plane)) {
                    bits = static_cast<uint8_t>(bits | (0x80 >> bit));
                }
            }
            if (bits >= 0xC0) {
                line += static_cast<char>(0xC1);  // a run of one: the byte looks like a count
            }
            line += static_cast<char>(bits);
        }
    }
    std::ofstream out(dir + "/TITLE.DAT", std::ios::binary | std::ios::trunc);
    out << header;
    for (int row = 0; row < 480; ++row) {
        out << line;
    }
}

}  // namespace e2e
