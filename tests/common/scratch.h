// Scratch folders for the tests: a fresh folder under the temporary folder, a
// copy of the program's data files, and a folder made the current one for the
// length of a test.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace zentest {

// A fresh, empty folder <temporary folder>/<tag>-XXXXXX; "" when none can be
// made.
inline std::string MakeTempDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : "";
}

// Copies the regular files of the program's data folder into dir, which is
// made when missing; false when one of them could not be copied.
inline bool CopyDataFiles(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const auto& entry : std::filesystem::directory_iterator(ZEN_DATA_DIR, ec)) {
        if (entry.is_regular_file() &&
            !std::filesystem::copy_file(entry.path(), dir / entry.path().filename(), ec)) {
            return false;
        }
    }
    return !ec;
}

// The bytes this process has read from files so far (the system's rchar
// count), -1 when the system does not say.
inline long BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string name;
    long value = 0;
    while (io >> name >> value) {
        if (name == "rchar:") {
            return value;
        }
    }
    return -1;
}

// How many files this process has open now.
inline int OpenFiles() {
    int n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
         it != std::filesystem::directory_iterator(); it.increment(ec)) {
        ++n;
    }
    return n;
}

// A fresh folder that is the current one while a test runs, so that the
// files the program opens by bare name are the test's own. Leave (or the end
// of the record) goes back to the folder that was current before and removes
// the scratch folder with everything in it.
class ScratchFolder {
   public:
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        Leave();
    }

    // Makes the folder (named after tag) and enters it; false when either fails.
    bool Enter(const std::string& tag) {
        Leave();
        const std::string made = MakeTempDir(tag);
        if (made.empty()) {
            return false;
        }
        path_ = made;
        std::error_code ec;
        previous_ = std::filesystem::current_path(ec);
        if (ec) {
            return false;
        }
        std::filesystem::current_path(path_, ec);
        return !ec;
    }

    // Does nothing when no folder was entered.
    void Leave() {
        if (path_.empty()) {
            return;
        }
        std::error_code ec;
        if (!previous_.empty()) {
            std::filesystem::current_path(previous_, ec);
        }
        std::filesystem::remove_all(path_, ec);
        path_.clear();
        previous_.clear();
    }

    // The scratch folder; empty when none is entered.
    const std::filesystem::path& Path() const {
        return path_;
    }

   private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace zentest
