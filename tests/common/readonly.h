// A file the test process can read but not write. A mode bit alone does not
// stop root, and the tests run as root in CI: as root the process then works
// with the effective user id of nobody (the folder made reachable for it)
// until the lock ends, so the kernel really refuses the write.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace zentest {

class ReadOnlyLock {
   public:
    ReadOnlyLock() = default;
    ReadOnlyLock(const ReadOnlyLock&) = delete;
    ReadOnlyLock& operator=(const ReadOnlyLock&) = delete;
    ~ReadOnlyLock() {
        Unlock();
    }

    // Makes file (in folder) read-only for this process; false when that
    // cannot be done here (root without the right to act as another user).
    bool Lock(const std::filesystem::path& folder, const std::filesystem::path& file) {
        namespace fs = std::filesystem;
        file_ = file;
        std::error_code ec;
        fs::permissions(file,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, ec);
        if (geteuid() == 0) {
            fs::permissions(folder,
                            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec,
                            ec);
            if (seteuid(kNobody) != 0) {
                return false;
            }
            asNobody_ = true;
        }
        std::FILE* f = std::fopen(file.c_str(), "r+b");
        if (f) {
            std::fclose(f);
            return false;
        }
        return true;
    }

    // Back to the test's own user and a writable file.
    void Unlock() {
        if (asNobody_) {
            if (seteuid(0) != 0) {
                std::perror("seteuid");
            }
            asNobody_ = false;
        }
        if (!file_.empty()) {
            std::error_code ec;
            std::filesystem::permissions(file_, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
            file_.clear();
        }
    }

   private:
    static constexpr uid_t kNobody = 65534;
    std::filesystem::path file_;
    bool asNobody_ = false;
};

}  // namespace zentest
