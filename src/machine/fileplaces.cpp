#include "machine/fileplaces.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

namespace machine {

namespace {

namespace fs = std::filesystem;

// A seed is a small data file; one larger than this is not copied.
constexpr long kLargestSeed = 1 << 20;

struct Place {
    std::string path;
    std::string seed;
};

struct State {
    std::string readOnlyFolder;
    std::map<std::string, Place> places;
};

State& S() {
    static State state;
    return state;
}

void Say(FileProblem* problem, FileProblem what) {
    if (problem) {
        *problem = what;
    }
}

// Whether the name exists at all; a dangling link counts, so that it is
// refused as a link rather than written through.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// A plain file, without blocking: the name is looked at before it is opened,
// so that a FIFO (whose open would wait for a writer) or a device (which may
// act on being opened) is never opened, and what was opened is looked at again
// in case the name changed meanwhile. For writing, the name itself must be the
// file's one name.
int OpenPlain(const std::string& path, bool forWriting, FileProblem* problem) {
    struct stat info;
    const int looked = forWriting ? lstat(path.c_str(), &info) : stat(path.c_str(), &info);
    if (looked != 0) {
        Say(problem, FileProblemOf(errno));
        return -1;
    }
    const auto refusal = [forWriting](const struct stat& i) {
        if (forWriting && S_ISLNK(i.st_mode)) {
            return FileProblem::Linked;
        }
        if (!S_ISREG(i.st_mode)) {
            return FileProblem::NotAFile;
        }
        return forWriting && i.st_nlink > 1 ? FileProblem::Linked : FileProblem::None;
    };
    if (refusal(info) != FileProblem::None) {
        Say(problem, refusal(info));
        return -1;
    }
    const int flags =
        (forWriting ? O_RDWR | O_NOFOLLOW : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = open(path.c_str(), flags);
    if (fd < 0) {
        Say(problem, FileProblemOf(errno));
        return -1;
    }
    const FileProblem opened = fstat(fd, &info) != 0 ? FileProblemOf(errno) : refusal(info);
    if (opened != FileProblem::None) {
        Say(problem, opened);
        close(fd);
        return -1;
    }
    const int status = fcntl(fd, F_GETFL);
    if (status >= 0) {
        fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    }
    return fd;
}

bool ReadWhole(const std::string& path, std::vector<char>* bytes, FileProblem* problem) {
    const int fd = OpenPlain(path, false, problem);
    if (fd < 0) {
        return false;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 || static_cast<long>(bytes->size()) + got > kLargestSeed) {
            Say(problem, got < 0 ? FileProblemOf(errno) : FileProblem::Failed);
            close(fd);
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes->insert(bytes->end(), buffer, buffer + got);
    }
    close(fd);
    return true;
}

bool WriteWhole(int fd, const std::vector<char>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return fsync(fd) == 0 || errno == EINVAL;
}

// The mode a new file of the user's gets: read and write as the umask allows.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Gives the temporary file the place's name unless the name exists; false
// with errno EEXIST when it does. A rename that refuses to replace gives the
// file its one name at once; where there is none, a second name (a link) does,
// and the temporary name is taken away afterwards.
bool PutInPlace(const std::string& temporary, const std::string& path) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
#endif
    return link(temporary.c_str(), path.c_str()) == 0;
}

// Makes place.path from its seed in one step that another run making it at
// the same time cannot interleave with: the copy is written whole to a
// temporary file beside the place and then given the place's name, which
// fails when the name exists. Either way the place then holds a whole copy
// (ours, or that of the run that came first, whose writes are kept), and a
// failure leaves nothing behind. The copy is the user's own and writable even
// when the seed was installed read-only.
bool MakeFromSeed(const Place& place, FileProblem* problem) {
    std::vector<char> seed;
    if (!ReadWhole(place.seed, &seed, problem)) {
        return false;
    }
    std::error_code ec;
    const fs::path target(place.path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
    }
    std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        Say(problem, FileProblemOf(errno));
        return false;
    }
    bool ok = fchmod(fd, NewFileMode()) == 0 && WriteWhole(fd, seed);
    int error = ok ? 0 : errno;
    ok = close(fd) == 0 && ok;
    error = error ? error : (ok ? 0 : errno);
    if (ok && !PutInPlace(temporary, place.path) && errno != EEXIST) {
        // A file system without links: the place is made only when its name
        // is new, and taken away again when the copy cannot be finished.
        const int made =
            open(place.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode());
        if (made >= 0) {
            ok = WriteWhole(made, seed);
            error = ok ? 0 : errno;
            ok = close(made) == 0 && ok;
            if (!ok) {
                unlink(place.path.c_str());
            }
        } else if (errno != EEXIST) {
            ok = false;
            error = errno;
        }
    }
    unlink(temporary.c_str());
    if (!ok) {
        Say(problem, error ? FileProblemOf(error) : FileProblem::Failed);
    }
    return ok;
}

}  // namespace

FileProblem FileProblemOf(int error) {
    switch (error) {
        case 0:
            return FileProblem::None;
        case ENOENT:
        case ENOTDIR:
            return FileProblem::Missing;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileProblem::Denied;
        case EISDIR:
        case ENXIO:
        case ENODEV:
            return FileProblem::NotAFile;
        case ELOOP:
            return FileProblem::Linked;
        case ENOSPC:
        case EDQUOT:
            return FileProblem::DiskFull;
        default:
            return FileProblem::Failed;
    }
}

void SetReadOnlyFolder(const std::string& folder) {
    S().readOnlyFolder = folder;
}

void PlaceFile(const std::string& name, const std::string& path, const std::string& seed) {
    S().places[name] = Place{path, seed};
}

std::string FileLocation(const std::string& name, bool forWriting, FileProblem* problem) {
    const State& s = S();
    const auto placed = s.places.find(name);
    if (placed == s.places.end()) {
        if (s.readOnlyFolder.empty()) {
            return name;
        }
        if (forWriting) {
            Say(problem, FileProblem::Denied);
            return "";
        }
        return (fs::path(s.readOnlyFolder) / name).string();
    }
    const Place& place = placed->second;
    if (place.seed.empty() || Exists(place.path)) {
        return place.path;
    }
    if (!forWriting) {
        return place.seed;
    }
    // No seed to make the place from: the open fails as for a missing file.
    return MakeFromSeed(place, problem) ? place.path : "";
}

int OpenPlacedFile(const std::string& name, bool forWriting, FileProblem* problem) {
    const std::string path = FileLocation(name, forWriting, problem);
    return path.empty() ? -1 : OpenPlain(path, forWriting, problem);
}

bool MakeFolderFor(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) {
        return true;
    }
    std::error_code ec;
    fs::create_directories(parent, ec);
    return !ec && fs::is_directory(parent, ec);
}

void ResetFilePlaces() {
    S() = State{};
}

}  // namespace machine
