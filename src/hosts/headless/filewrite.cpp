// The temporary name is short and fixed in length (".zen" and six random
// characters), so that any name the folder can hold can be replaced: a name
// of 255 bytes with a suffix added would be too long for the file system.
#include "hosts/headless/filewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

bool WriteAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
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
    } else if (errno == ENOENT) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = kNewFileMode & ~mask;
    } else {
        *reason = std::strerror(errno);
        return false;
    }
    std::string temp = FolderOf(path) + "/.zenXXXXXX";
    const int fd = mkstemp(temp.data());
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
