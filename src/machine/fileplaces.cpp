#include "machine/fileplaces.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace machine {

namespace {

namespace fs = std::filesystem;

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

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Makes place.path from its seed; false when that fails. The copy is the
// user's own and writable even when the seed was installed read-only.
bool MakeFromSeed(const Place& place) {
    std::error_code ec;
    const fs::path target(place.path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
    }
    if (ec || !fs::copy_file(place.seed, target, ec) || ec) {
        return false;
    }
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
    return true;
}

}  // namespace

void SetReadOnlyFolder(const std::string& folder) {
    S().readOnlyFolder = folder;
}

void PlaceFile(const std::string& name, const std::string& path, const std::string& seed) {
    S().places[name] = Place{path, seed};
}

std::string FileLocation(const std::string& name, bool forWriting) {
    const State& s = S();
    const auto placed = s.places.find(name);
    if (placed == s.places.end()) {
        if (s.readOnlyFolder.empty()) {
            return name;
        }
        return forWriting ? "" : (fs::path(s.readOnlyFolder) / name).string();
    }
    const Place& place = placed->second;
    if (place.seed.empty() || Exists(place.path)) {
        return place.path;
    }
    if (!forWriting) {
        return place.seed;
    }
    // No seed to make the place from: the open fails as for a missing file.
    return Exists(place.seed) && MakeFromSeed(place) ? place.path : "";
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
