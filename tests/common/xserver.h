// An X server of the caller's own, for every test and benchmark that needs
// one: Xvfb started with -displayfd, so that the server itself takes a display
// number that no other server holds and says which. Two tests started at the
// same moment thus never share a server, and none waits on a lock file.
//
//   zentest::XServer server(1600, 1200);  // starts Xvfb with one screen of that size
//   zentest::XServer black(1600, 1200, {"-br"});  // with more of Xvfb's options
//   if (!server.Ok()) { ... server.Error() ... }
//   XOpenDisplay(server.Name().c_str());  // ":N"
//   // the server stops when the object goes (and when this process ends)
//
//   zentest::TestXServer()  // the one server of a test program, 1600 x 1200,
//                           // started on the first call; it also sets DISPLAY,
//                           // so that the programs a test starts (the tutor,
//                           // xdotool) draw on it
//
// The server listens on its local socket only and ends with the process that
// started it, even when that process is killed, so that no server outlives
// its test.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "common/scratch.h"
#include "common/spawn.h"

namespace zentest {

#ifndef ZEN_XVFB_BIN
#define ZEN_XVFB_BIN "Xvfb"
#endif

class XServer {
   public:
    XServer(int width, int height, const std::vector<std::string>& options = {}) {
        Start(width, height, options);
    }
    ~XServer() {
        Stop();
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Ok() const {
        return !name_.empty();
    }
    // ":N"; empty when the server could not be started.
    const std::string& Name() const {
        return name_;
    }
    // Why it could not be started, with what the server wrote.
    const std::string& Error() const {
        return error_;
    }

   private:
    // How long a server may take to start on a loaded machine.
    static constexpr int kStartLimitMs = 30000;

    void Start(int width, int height, const std::vector<std::string>& options) {
        logDir_ = MakeTempDir("zen-xvfb");
        const std::string log = logDir_ + "/xvfb.log";
        int fds[2];
        if (logDir_.empty() || pipe2(fds, O_CLOEXEC) != 0) {
            error_ = "cannot set up the X server";
            return;
        }
        const std::string fdText = std::to_string(fds[1]);
        std::vector<std::string> args = {
            ZEN_XVFB_BIN, "-displayfd",
            fdText,       "-screen",
            "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
            "-nolisten",  "tcp",
            "-noreset"};
        args.insert(args.end(), options.begin(), options.end());
        SpawnSpec spec;
        spec.argv = args;
        spec.out = spec.err = log;
        // The write end stays open across exec: the server writes its display
        // number there once it takes connections.
        spec.keepFd = fds[1];
        // The server goes when the test does, however the test ends.
        spec.endWithParent = true;
        pid_ = Spawn(spec);
        close(fds[1]);
        std::string number;
        bool lineEnded = false;
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        while (pid_ > 0 && !lineEnded) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const long spent =
                (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
            pollfd p{fds[0], POLLIN, 0};
            if (spent >= kStartLimitMs ||
                poll(&p, 1, static_cast<int>(kStartLimitMs - spent)) <= 0) {
                break;
            }
            char c = 0;
            if (read(fds[0], &c, 1) != 1) {
                break;  // the server ended before it said its number
            }
            lineEnded = c == '\n';
            if (c >= '0' && c <= '9') {
                number += c;
            }
        }
        close(fds[0]);
        if (!lineEnded || number.empty()) {
            std::ifstream in(log);
            std::stringstream text;
            text << in.rdbuf();
            error_ = std::string("Xvfb (") + ZEN_XVFB_BIN + ") did not start:\n" + text.str();
            Stop();
            return;
        }
        name_ = ":" + number;
    }

    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        name_.clear();
        if (!logDir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(logDir_, ec);
            logDir_.clear();
        }
    }

    pid_t pid_ = -1;
    std::string name_;
    std::string error_;
    std::string logDir_;
};

// The test program's own server (see the top of this file).
inline XServer& TestXServer() {
    static XServer server(1600, 1200);
    if (server.Ok()) {
        setenv("DISPLAY", server.Name().c_str(), 1);
    }
    return server;
}

}  // namespace zentest
