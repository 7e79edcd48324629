// How the tests and the benchmarks start a program: fork, set the child up
// (its folder, environment, standard files, a descriptor kept across exec, an
// end tied to this process's), exec. Written once so that every run of a
// built program is set up the same way.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace zentest {

struct SpawnSpec {
    std::vector<std::string> argv;  // argv[0]: a path, or a name looked up on PATH
    std::string dir;                // the folder it runs in; this one when empty
    std::vector<std::string> env;   // NAME=VALUE settings added to the environment
    std::string in = "/dev/null";   // its standard input
    std::string out;                // its standard output, made afresh; inherited when empty
    std::string err;                // its error output likewise; the same file when equal to out
    int keepFd = -1;                // a descriptor left open across exec
    bool endWithParent = false;     // SIGTERM to it when this process ends
};

// Starts the program and returns its process id without waiting (-1 when no
// process could be made). A child that cannot be set up ends with 126, one
// that cannot be started with 127.
inline pid_t Spawn(const SpawnSpec& s) {
    std::vector<char*> args;
    for (const std::string& a : s.argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    if (s.endWithParent && (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)) {
        _exit(126);
    }
    if (!s.dir.empty() && chdir(s.dir.c_str()) != 0) {
        _exit(126);
    }
    for (const std::string& setting : s.env) {
        const size_t eq = setting.find('=');
        setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
    }
    const int in = open(s.in.c_str(), O_RDONLY);
    if (in < 0 || dup2(in, 0) < 0) {
        _exit(126);
    }
    int out = -1;
    if (!s.out.empty()) {
        out = open(s.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, 1) < 0) {
            _exit(126);
        }
    }
    if (!s.err.empty()) {
        const int err =
            s.err == s.out ? out : open(s.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || dup2(err, 2) < 0) {
            _exit(126);
        }
    }
    if (s.keepFd >= 0) {
        fcntl(s.keepFd, F_SETFD, 0);
    }
    execvp(args[0], args.data());
    _exit(127);
}

}  // namespace zentest
