// The temporary name is short and fixed in length (".zen" and six random
// characters), so that any name the folder can hold can be replaced: a name
// of 255 bytes with a suffix added would be too long for the file system.
#include "hosts/headless/filewrite.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace hosts {

namespace {

constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kNewFileMode = 0666;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr size_t kPiece = 1 << 20;  // the hook's first part

// The temporary file being written, for the signal handler: a fixed buffer,
// since the handler may only call what is safe in a signal.
char gTemporary[4096];
void (*gPartWritten)() = nullptr;

void RemoveTemporaryAndEnd(int signal) {
    if (gTemporary[0] != '\0') {
        unlink(gTemporary);
    }
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// While one lives, the ending signals remove the temporary file first.
class TemporaryGuard {
   public:
    explicit TemporaryGuard(const std::string& temporary) {
        if (temporary.size() < sizeof gTemporary) {
            std::memcpy(gTemporary, temporary.c_str(), temporary.size() + 1);
        }
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryAndEnd;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
            sigaction(kEndingSignals[i], &action, &old_[i]);
        }
    }
    ~TemporaryGuard() {
        for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
            sigaction(kEndingSignals[i], &old_[i], nullptr);
        }
        gTemporary[0] = '\0';
    }
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;

   private:
    struct sigaction old_[std::size(kEndingSignals)]{};
};

bool WriteAll(int fd, const std::string& bytes) {
    bool hooked = gPartWritten == nullptr;
    for (size_t done = 0; done < bytes.size();) {
        if (!hooked && done > 0) {
            hooked = true;
            gPartWritten();
        }
        const size_t count = hooked ? bytes.size() - done : std::min(kPiece, bytes.size() - done);
        const ssize_t n = write(fd, bytes.data() + done, count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void SetPartWrittenHook(void (*hook)()) {
    gPartWritten = hook;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* reason) {
    mode_t mode = 0;
    struct stat old {};
    if (lstat(path.c_str(), &old) == 0) {
        if (S_ISLNK(old.st_mode)) {
            *reason = "it is a symbolic link";
            return false;
        }
        if (!S_ISREG(old.st_mode)) {
            *reason = S_ISDIR(old.st_mode) ? "it is a folder" : "it is not a regular file";
            return false;
        }
        mode = old.st_mode & kPermissionBits;
        if (access(path.c_str(), W_OK) != 0) {
            *reason = std::strerror(errno);  // as cp: a file the user may not write stays
            return false;
        }
    } else if (errno == ENOENT) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = kNewFileMode & ~mask;
    } else {
        *reason = std::strerror(errno);
        return false;
    }
    std::string temp = FolderOf(path) + "/.zenXXXXXX";
    // Signals wait while the name is made, so that no handler runs before
    // it knows the name.
    sigset_t ending;
    sigset_t before;
    sigemptyset(&ending);
    for (const int signal : kEndingSignals) {
        sigaddset(&ending, signal);
    }
    sigprocmask(SIG_BLOCK, &ending, &before);
    const int fd = mkstemp(temp.data());
    TemporaryGuard guard(fd >= 0 ? temp : "");
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, bytes);
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        *reason = std::strerror(error);
    }
    return ok;
}

std::string PrintableName(const std::string& name) {
    std::string shown;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            shown += "\\\\";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            shown += hex;
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace hosts
