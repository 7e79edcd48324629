// The name is looked at before it is opened, so that a FIFO (whose open for
// writing would wait or fail) or a device (which may act on being opened) is
// never opened, and what was opened is looked at again, so that a name swapped
// meanwhile is refused as what it became. A lock that the file system cannot
// give (some network file systems) does not stop the append: one write of an
// appending file still lands whole at its end on a local disk.
#include "machine/appendfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "machine/fileplaces.h"
#include "machine/machine.h"

namespace machine {

namespace {

constexpr int kAppendFlags = O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr mode_t kNewFileMode = 0666;  // less the umask
constexpr int kOpenTries = 4;          // a name made and taken away meanwhile

std::function<void()>& BeforeMake() {
    static std::function<void()> hook;
    return hook;
}

std::string WhyNotOf(const struct stat& info, bool looked) {
    if (looked && S_ISLNK(info.st_mode)) {
        return "it is a symbolic link";
    }
    if (S_ISDIR(info.st_mode)) {
        return "it is a folder";
    }
    if (S_ISFIFO(info.st_mode)) {
        return "it is a FIFO";
    }
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        return "it is a device";
    }
    if (!S_ISREG(info.st_mode)) {
        return "it is not a regular file";
    }
    if (info.st_nlink > 1) {
        return "it has other names (hard links)";
    }
    return "";
}

// The file at path opened for appending, made when missing; -1 with *reason.
int OpenForAppend(const std::string& path, std::string* reason) {
    for (int attempt = 0; attempt < kOpenTries; ++attempt) {
        const std::string why = WhyNotAPlainFile(path);
        if (!why.empty()) {
            *reason = why;
            return -1;
        }
        int fd = open(path.c_str(), kAppendFlags);
        if (fd < 0 && errno == ENOENT) {
            if (!MakeFolderFor(path)) {
                *reason = "its folder cannot be made";
                return -1;
            }
            if (BeforeMake()) {
                BeforeMake()();
            }
            fd = open(path.c_str(), kAppendFlags | O_CREAT | O_EXCL, kNewFileMode);
            if (fd < 0 && (errno == EEXIST || errno == ENOENT)) {
                continue;  // another writer made it first (or a link was planted): look again
            }
        }
        if (fd < 0) {
            const int error = errno;
            const std::string now = WhyNotAPlainFile(path);
            *reason = !now.empty() ? now : std::strerror(error);
            return -1;
        }
        struct stat info;
        const std::string opened =
            fstat(fd, &info) != 0 ? std::strerror(errno) : WhyNotOf(info, false);
        if (!opened.empty()) {
            close(fd);
            *reason = opened;
            return -1;
        }
        const int status = fcntl(fd, F_GETFL);
        if (status >= 0) {
            fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
        }
        return fd;
    }
    *reason = "it was made and taken away again while it was opened";
    return -1;
}

bool Lock(int fd) {
    for (;;) {
        if (flock(fd, LOCK_EX) == 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;  // no locks here: appending alone still keeps lines whole
        }
    }
}

long ReadAt(int fd, char* buffer, long count, long offset) {
    for (;;) {
        const ssize_t got = pread(fd, buffer, static_cast<size_t>(count), offset);
        if (got >= 0 || errno != EINTR) {
            return static_cast<long>(got);
        }
    }
}

bool WriteAll(int fd, const std::string& bytes, int* error) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            *error = put < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

}  // namespace

void SetBeforeMakeHook(std::function<void()> hook) {
    BeforeMake() = std::move(hook);
}

std::string WhyNotAPlainFile(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        return "";
    }
    return WhyNotOf(info, true);
}

bool AppendToFile(const char* name, const AppendComposer& compose, std::string* reason) {
    FileProblem problem = FileProblem::None;
    const std::string path = FileLocation(name, true, &problem);
    if (path.empty()) {
        *reason = std::strerror(problem == FileProblem::Denied ? EACCES : ENOENT);
        return false;
    }
    const int fd = OpenForAppend(path, reason);
    if (fd < 0) {
        return false;
    }
    Lock(fd);
    AppendView view;
    struct stat info;
    bool ok = fstat(fd, &info) == 0;
    int error = ok ? 0 : errno;
    std::string bytes;
    if (ok) {
        view.size = static_cast<long>(info.st_size);
        char head[kAppendHeadBytes];
        const long got = ReadAt(fd, head, kAppendHeadBytes, 0);
        view.head.assign(head, got > 0 ? static_cast<size_t>(got) : 0);
        if (view.size > 0 && ReadAt(fd, &view.last, 1, view.size - 1) != 1) {
            view.last = '\n';
        }
        ok = compose(view, &bytes, reason);
        if (!ok) {
            close(fd);
            return false;
        }
        ok = WriteAll(fd, bytes, &error);
    }
    const bool closed = close(fd) == 0;  // the lock goes with it
    if (!ok || !closed) {
        *reason = std::strerror(ok ? errno : error);
        return false;
    }
    // Told with the file closed again: the backend may read it (the page
    // keeps a copy of the record in the browser's storage).
    if (Backend* backend = InstalledBackend()) {
        backend->RecordEvent("write " + std::string(name) + " " + std::to_string(view.size) + " " +
                             std::to_string(bytes.size()));
        backend->FileWritten(name);
    }
    return true;
}

}  // namespace machine
