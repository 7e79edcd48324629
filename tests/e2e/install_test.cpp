// The tutor installed as a user installs it: `make install DESTDIR=...` into a
// scratch root and the package from `make deb` unpacked with dpkg-deb -x.
// From each tree the installed zenthora runs in an unrelated folder, with HOME
// and XDG_CONFIG_HOME in a scratch folder, on an X server of the test's own:
// the title appears, the configuration form saves to the user's CONFIG.DAT,
// a second start reads it back, and no file of the tree changes. The checkers of Debian and
// freedesktop accept what was installed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "common/run_program.h"
#include "xwindow.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kAppId = "org.kelvane.zenthora";

// A shell command line in folder dir; its exit code and output.
e2e::ProgramResult Shell(const std::string& command, const std::string& dir = "/tmp",
                         const std::vector<std::string>& env = {}) {
    return e2e::RunProgram({"/bin/sh", "-c", command}, dir, env);
}

// The two trees, made once for the whole test program.
struct Trees {
    std::string root;      // scratch folder of everything below
    std::string staged;    // DESTDIR of make install; its prefix is /usr/local
    std::string unpacked;  // the .deb unpacked; its prefix is /usr
    std::string deb;       // the package file
    std::string failure;   // why they could not be made
};

Trees& TheTrees() {
    static Trees trees = [] {
        Trees t;
        t.root = e2e::MakeTempDir("install");
        t.staged = t.root + "/staged";
        t.unpacked = t.root + "/unpacked";
        // CMAKE_FLAGS= keeps the build folder's own settings.
        const std::string make = std::string("make -C '") + ZEN_SOURCE_DIR + "' BUILD='" +
                                 ZEN_BINARY_DIR + "' CMAKE_FLAGS= ";
        e2e::ProgramResult r =
            Shell(make + "install DESTDIR='" + t.staged + "' > '" + t.root + "/install.log' 2>&1");
        if (r.exitCode != 0) {
            t.failure = "make install failed:\n" + e2e::ReadFile(t.root + "/install.log");
            return t;
        }
        r = Shell(make + "deb DEB_DIR='" + t.root + "/pkg' > '" + t.root + "/deb.log' 2>&1");
        if (r.exitCode != 0) {
            t.failure = "make deb failed:\n" + e2e::ReadFile(t.root + "/deb.log");
            return t;
        }
        for (const auto& entry : fs::directory_iterator(t.root + "/pkg")) {
            if (entry.path().extension() == ".deb") {
                t.deb = entry.path().string();
            }
        }
        r = Shell("dpkg-deb -x '" + t.deb + "' '" + t.unpacked + "'");
        if (t.deb.empty() || r.exitCode != 0) {
            t.failure = "no package to unpack in " + t.root + "/pkg: " + r.err;
        }
        return t;
    }();
    return trees;
}

// The state of every file and folder of a tree: kind, mode, size and bytes.
std::map<std::string, std::string> Checksums(const std::string& tree) {
    std::map<std::string, std::string> sums;
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        struct stat st {};
        lstat(entry.path().c_str(), &st);
        std::string sum = std::to_string(st.st_mode) + " " + std::to_string(st.st_mtime);
        if (entry.is_symlink()) {
            sum += " -> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            uint64_t h = 1469598103934665603ull;  // FNV-1a over the bytes
            for (unsigned char c : e2e::ReadFile(entry.path().string())) {
                h = (h ^ c) * 1099511628211ull;
            }
            sum += " " + std::to_string(st.st_size) + " " + std::to_string(h);
        }
        sums[fs::relative(entry.path(), tree).string()] = sum;
    }
    return sums;
}

std::vector<uint8_t> Bytes(const std::string& path) {
    const std::string text = e2e::ReadFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

class InstalledTree : public ::testing::TestWithParam<const char*> {
   protected:
    void SetUp() override {
        const Trees& t = TheTrees();
        ASSERT_EQ(t.failure, "");
        prefix = std::string(GetParam()) == "make install" ? t.staged + "/usr/local"
                                                           : t.unpacked + "/usr";
    }
    std::string Path(const std::string& relative) const {
        return prefix + "/" + relative;
    }
    // The prefix the tree was installed for (where it lies on a user's machine).
    std::string InstalledPrefix() const {
        return std::string(GetParam()) == "make install" ? "/usr/local" : "/usr";
    }
    std::string prefix;
};

TEST_P(InstalledTree, HoldsTheProgramsTheDataAndTheDesktopFiles) {
    std::vector<std::string> files = {
        "bin/zenthora",
        "bin/zenthora87",
        "bin/zenthora-chart",
        "bin/zenthora-chart87",
        "bin/zenthora-script",
        "libexec/zenthora/zenthora-chart-paper",
        "libexec/zenthora/zenthora-chart87-paper",
        std::string("share/applications/") + kAppId + ".desktop",
        std::string("share/metainfo/") + kAppId + ".metainfo.xml",
        "share/man/man1/zenthora.1.gz",
        "share/man/man1/zenthora87.1.gz",
        "share/man/man1/zenthora-chart.1.gz",
        "share/man/man1/zenthora-chart87.1.gz",
        "share/man/man1/zenthora-script.1.gz",
        "share/doc/zenthora/README.md",
        "share/doc/zenthora/guide.html",
        "share/doc/zenthora/NEWS.md",
        "share/doc/zenthora/NOTICE",
        "share/doc/zenthora/LICENSE",
        "share/doc/zenthora/copyright",
        "share/doc/zenthora/changelog.gz",
    };
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string n = std::to_string(size);
        files.push_back("share/icons/hicolor/" + n + "x" + n + "/apps/zenthora.png");
    }
    files.push_back("share/icons/hicolor/scalable/apps/zenthora.svg");
    int dataFiles = 0;
    for (const auto& entry : fs::directory_iterator(ZEN_DATA_DIR)) {
        if (entry.path().extension() == ".DAT") {
            const std::string installed = "share/zenthora/" + entry.path().filename().string();
            files.push_back(installed);
            EXPECT_EQ(e2e::ReadFile(Path(installed)), e2e::ReadFile(entry.path().string()))
                << installed;
            ++dataFiles;
        }
    }
    EXPECT_EQ(dataFiles, 11);
    for (const std::string& f : files) {
        EXPECT_TRUE(fs::exists(Path(f))) << f;
    }
    EXPECT_EQ(e2e::ReadFile(Path("share/doc/zenthora/LICENSE")),
              e2e::ReadFile(ZEN_SOURCE_DIR "/LICENSE"));
    // The builds for the newer processor share the manual pages.
    for (const auto& [link, page] : {std::pair{"zenthora87.1.gz", "zenthora.1.gz"},
                                     std::pair{"zenthora-chart87.1.gz", "zenthora-chart.1.gz"}}) {
        const fs::path at = Path(std::string("share/man/man1/") + link);
        EXPECT_TRUE(fs::is_symlink(at)) << link;
        EXPECT_EQ(fs::read_symlink(at).string(), page);
    }
    EXPECT_FALSE(fs::exists(Path("share/man/man6"))) << "the programs' pages are in section 1";
}

// The package's README is the user's guide, not the developers' README, and
// every picture it shows is installed beside it.
TEST_P(InstalledTree, TheReadmeIsTheUsersGuideWithItsPictures) {
    const std::string guide = e2e::ReadFile(Path("share/doc/zenthora/README.md"));
    EXPECT_EQ(guide, e2e::ReadFile(ZEN_SOURCE_DIR "/docs/guide.md"));
    for (const char* part :
         {"## How to play", "## Keys", "## Mouse and touch", "## The files it keeps", "## Install",
          "Escape saves the form and leaves it"}) {
        EXPECT_NE(guide.find(part), std::string::npos) << part;
    }
    int pictures = 0;
    for (size_t at = guide.find("]("); at != std::string::npos; at = guide.find("](", at + 2)) {
        const std::string target = guide.substr(at + 2, guide.find(')', at) - at - 2);
        EXPECT_EQ(target.find('/'), std::string::npos) << target << ": beside the guide";
        EXPECT_TRUE(fs::is_regular_file(Path("share/doc/zenthora/" + target))) << target;
        pictures += target.size() > 4 && target.substr(target.size() - 4) == ".png" ? 1 : 0;
    }
    EXPECT_GE(pictures, 4);
}

// The guide as a web page, for a desktop to open: every heading of the
// Markdown as a heading, its tables as tables, and each picture it shows
// found beside it.
TEST_P(InstalledTree, TheGuideIsAWebPageWithItsPicturesBesideIt) {
    const std::string html = e2e::ReadFile(Path("share/doc/zenthora/guide.html"));
    ASSERT_FALSE(html.empty());
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<title>The Kelvane Zenthora: user's guide</title>"), std::string::npos);
    for (const char* part : {"<h2>How to play</h2>", "<h2>Keys</h2>", "<h2>Mouse and touch</h2>",
                             "<table>", "<strong>Escape saves the form and leaves it."}) {
        EXPECT_NE(html.find(part), std::string::npos) << part;
    }
    int pictures = 0;
    for (size_t at = html.find("<img "); at != std::string::npos; at = html.find("<img ", at + 5)) {
        const size_t src = html.find("src=\"", at) + 5;
        const std::string target = html.substr(src, html.find('"', src) - src);
        EXPECT_EQ(target.find('/'), std::string::npos) << target << ": beside the guide";
        EXPECT_TRUE(fs::is_regular_file(Path("share/doc/zenthora/" + target))) << target;
        ++pictures;
    }
    const std::string markdown = e2e::ReadFile(Path("share/doc/zenthora/README.md"));
    int shown = 0;
    for (size_t at = markdown.find("!["); at != std::string::npos;
         at = markdown.find("![", at + 2)) {
        ++shown;
    }
    EXPECT_EQ(pictures, shown) << "every picture of the guide";
}

// One version: the programs', the changelog's newest entry, the AppStream
// release and NEWS.md's first release are the build's, so that a package
// archive offers the newer build and its notes say what it brought.
TEST_P(InstalledTree, EveryPlaceNamesTheOneVersion) {
    const e2e::ProgramResult version = e2e::RunProgram({Path("bin/zenthora"), "--version"}, "/tmp");
    EXPECT_EQ(version.out.rfind("zenthora " ZEN_VERSION, 0), 0u) << version.out;
    const e2e::ProgramResult changelog =
        Shell("gzip -dc '" + Path("share/doc/zenthora/changelog.gz") + "' | head -1");
    EXPECT_EQ(changelog.out, "zenthora (" ZEN_VERSION ") unstable; urgency=medium\n");
    const std::string metainfo =
        e2e::ReadFile(Path(std::string("share/metainfo/") + kAppId + ".metainfo.xml"));
    const size_t release = metainfo.find("<release ");
    ASSERT_NE(release, std::string::npos);
    EXPECT_EQ(metainfo.find("<release version=\"" ZEN_VERSION "\""), release);
    const std::string news = e2e::ReadFile(Path("share/doc/zenthora/NEWS.md"));
    EXPECT_EQ(news.find("\n## "), news.find("\n## " ZEN_VERSION " ")) << "the newest release first";
    // No address that leads nowhere.
    EXPECT_EQ(metainfo.find("example."), std::string::npos);
}

// Help where people look: --help ends with the manual page and the guide as
// installed beside the program.
TEST_P(InstalledTree, TheHelpSaysWhereToReadMore) {
    const e2e::ProgramResult help = e2e::RunProgram({Path("bin/zenthora"), "--help"}, "/tmp");
    EXPECT_EQ(help.exitCode, 0);
    const std::vector<std::string> lines = e2e::Lines(help.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[lines.size() - 2].find("man zenthora"), std::string::npos) << help.out;
    EXPECT_EQ(lines.back(),
              fs::weakly_canonical(Path("share/doc/zenthora/guide.html")).string() + ".");
}

// The desktop entry's action, StartupNotify, and an AppStream <binary> for
// every installed program.
TEST_P(InstalledTree, TheDesktopEntryAndTheMetainfoNameEveryWayIn) {
    const std::string entry =
        e2e::ReadFile(Path(std::string("share/applications/") + kAppId + ".desktop"));
    const std::string guide = "[Desktop Action Guide]\nName=User's guide\nExec=xdg-open " +
                              InstalledPrefix() + "/share/doc/zenthora/guide.html\n";
    for (const std::string& line :
         {std::string("Exec=zenthora\n"), std::string("StartupNotify=true\n"),
          std::string("Actions=Quiet;Guide;\n"),
          std::string("[Desktop Action Quiet]\nName=Quiet: no error beep\nExec=zenthora q\n"),
          guide}) {
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    }
    EXPECT_TRUE(fs::is_regular_file(Path("share/doc/zenthora/guide.html")));
    const std::string metainfo =
        e2e::ReadFile(Path(std::string("share/metainfo/") + kAppId + ".metainfo.xml"));
    int programs = 0;
    for (const auto& program : fs::directory_iterator(Path("bin"))) {
        const std::string name = program.path().filename().string();
        EXPECT_NE(metainfo.find("<binary>" + name + "</binary>"), std::string::npos) << name;
        ++programs;
    }
    EXPECT_EQ(programs, 5);
}

TEST_P(InstalledTree, TheCheckersAcceptTheDesktopEntryMetainfoAndManualPages) {
    e2e::ProgramResult r =
        Shell("desktop-file-validate '" + Path("share/applications/") + kAppId + ".desktop'");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out + r.err, "");
    r = Shell("appstreamcli validate --no-net '" + Path("share/metainfo/") + kAppId +
              ".metainfo.xml'");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const char* page :
         {"zenthora.1.gz", "zenthora87.1.gz", "zenthora-chart.1.gz", "zenthora-script.1.gz"}) {
        r = Shell(
            std::string("man --warnings -l '") + Path("share/man/man1/") + page + "' > /dev/null",
            "/tmp", {"MANWIDTH=80", "LC_ALL=C.UTF-8"});
        EXPECT_EQ(r.exitCode, 0) << page << ": " << r.err;
        EXPECT_EQ(r.err, "") << page;
    }
    // The program's man page is what man shows for its name, and says how
    // the Plotting Options form is left.
    r = Shell(std::string("man -l '") + Path("share/man/man1/zenthora.1.gz") + "'", "/tmp",
              {"MANWIDTH=80", "LC_ALL=C.UTF-8", "MAN_KEEP_FORMATTING="});
    EXPECT_NE(r.out.find("--data"), std::string::npos);
    EXPECT_NE(r.out.find("ZENTHORA(1)"), std::string::npos);
    EXPECT_NE(r.out.find("Escape saves the form and leaves it"), std::string::npos);
    EXPECT_NE(r.out.find("MOUSE AND TOUCH"), std::string::npos);
    // It names the installed guide, the record's format and what stays
    // in the home folder after removal.
    EXPECT_NE(r.out.find("share/doc/zenthora/guide.html"), std::string::npos);
    EXPECT_NE(r.out.find("THE PROGRESS FILE"), std::string::npos);
    EXPECT_NE(r.out.find("AFTER REMOVAL"), std::string::npos);
    EXPECT_EQ(r.out.find("README.md of the source"), std::string::npos);
}

// zenthora-chart started in an unrelated folder reads the installed data.
TEST_P(InstalledTree, TheChartToolFindsTheInstalledData) {
    const std::string work = e2e::MakeTempDir("chart-work");
    const std::string home = e2e::MakeTempDir("chart-home");
    const e2e::ProgramResult r =
        e2e::RunProgram({Path("bin/zenthora-chart"), "--constellation", "Ori", "--out", "ori.png"},
                        work, {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/xdg"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string here = e2e::MakeTempDir("chart-here");
    const e2e::ProgramResult built =
        e2e::RunProgram({ZEN_BINARY_DIR "/zenthora-chart", "--data", ZEN_DATA_DIR,
                         "--constellation", "Ori", "--out", here + "/ori.png"},
                        here);
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(e2e::ReadFile(work + "/ori.png"), e2e::ReadFile(here + "/ori.png"));

    // A worksheet's answer key names the constellations from the installed
    // list file, as one made with --data does.
    const std::vector<std::string> sheet = {
        "--worksheet", "constellation", "--count", "3", "--seed", "5", "--out"};
    std::vector<std::string> installed = {Path("bin/zenthora-chart")};
    installed.insert(installed.end(), sheet.begin(), sheet.end());
    installed.push_back("sheet.pdf");
    ASSERT_EQ(e2e::RunProgram(installed, work, {"HOME=" + home}).exitCode, 0);
    std::vector<std::string> withData = {ZEN_BINARY_DIR "/zenthora-chart", "--data", ZEN_DATA_DIR};
    withData.insert(withData.end(), sheet.begin(), sheet.end());
    withData.push_back(here + "/sheet.pdf");
    ASSERT_EQ(e2e::RunProgram(withData, here).exitCode, 0);
    // The key is written beside the sheet.
    EXPECT_EQ(Shell("pdftotext '" + work + "/sheet.pdf' -").out,
              Shell("pdftotext '" + here + "/sheet.pdf' -").out);
    const e2e::ProgramResult key = Shell("pdftotext '" + work + "/sheet-key.pdf' -");
    EXPECT_EQ(key.out, Shell("pdftotext '" + here + "/sheet-key.pdf' -").out);
    EXPECT_NE(key.out.find("Answer key"), std::string::npos);
    // "Psc \u2014 Pisces": without the list the key would hold the codes alone.
    EXPECT_NE(key.out.find(" \u2014 "), std::string::npos) << "names beside the abbreviations:\n"
                                                           << key.out;
}

// The installed data are taken unless the current folder holds the whole set:
// a stray catalogue file in the folder where the tool starts changes nothing,
// and a file missing from the installed data is reported with the folder it
// was looked for in.
TEST_P(InstalledTree, AStrayDataFileIsNoDataFolderAndAMissingOneNamesItsFolder) {
    const std::string work = e2e::MakeTempDir("stray-work");
    const std::string home = e2e::MakeTempDir("stray-home");
    std::ofstream(work + "/STARS.DAT") << "not the stars";
    std::ofstream(work + "/TITLE.DAT") << "not a picture";
    const std::vector<std::string> env = {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/xdg"};
    const e2e::ProgramResult stray = e2e::RunProgram(
        {Path("bin/zenthora-chart"), "--constellation", "Ori", "--out", "ori.png"}, work, env);
    EXPECT_EQ(stray.exitCode, 0) << stray.err;
    const std::string here = e2e::MakeTempDir("stray-here");
    ASSERT_EQ(e2e::RunProgram({ZEN_BINARY_DIR "/zenthora-chart", "--data", ZEN_DATA_DIR,
                               "--constellation", "Ori", "--out", here + "/ori.png"},
                              here)
                  .exitCode,
              0);
    EXPECT_EQ(e2e::ReadFile(work + "/ori.png"), e2e::ReadFile(here + "/ori.png"));

    // A copy of the installed tree without its LINES.DAT.
    const std::string copy = e2e::MakeTempDir("stray-tree");
    fs::copy(prefix, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::remove(copy + "/share/zenthora/LINES.DAT");
    const std::string folder = fs::canonical(copy + "/share/zenthora").string();
    const e2e::ProgramResult missing = e2e::RunProgram(
        {copy + "/bin/zenthora-chart", "--constellation", "Ori", "--out", "ori2.png"}, work, env);
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.err.find(("Can't open file - " + folder + "/LINES.DAT").substr(0, 80)),
              std::string::npos)
        << missing.err;
}

// The tutor itself, in its window.
class InstalledTutor : public InstalledTree {
   protected:
    void SetUp() override {
        InstalledTree::SetUp();
        std::string why;
        display = e2e::OpenTestDisplay(&why);
        ASSERT_NE(display, nullptr) << why;
        home = e2e::MakeTempDir("install-home");
        work = e2e::MakeTempDir("install-work");
    }
    void TearDown() override {
        if (pid > 0) {
            e2e::KillProgram(pid);
        }
        if (display) {
            XCloseDisplay(display);
        }
    }

    std::string UserConfig() const {
        return home + "/xdg/zenthora/CONFIG.DAT";
    }

    // Starts the installed tutor in the unrelated folder and waits for its
    // window's first picture.
    void Start() {
        pid = e2e::StartProgram(
            {Path("bin/zenthora")}, work,
            {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/xdg", "SDL_AUDIODRIVER=dummy"});
        window = 0;
        for (int i = 0; i < 400 && !window; ++i) {
            XSync(display, False);
            window = e2e::FindWindowByTitle(display, DefaultRootWindow(display), pid);
            if (!window) {
                e2e::Pause(50);
            }
        }
        ASSERT_NE(window, 0u) << "no window";
        for (int i = 0; i < 200 && !e2e::TakeShot(display, window).AnyLit(); ++i) {
            e2e::Pause(50);
        }
        // The keys come as a keyboard sends them (XTEST), to the window with
        // the focus, which a server without a window manager does not move to
        // a new window by itself. (Keys sent to the window as events of their
        // own are not always taken once another program's window has gone.)
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
    }

    // Types a key and waits until the window shows something else.
    void Press(const std::string& key) {
        const e2e::Shot before = e2e::TakeShot(display, window);
        const e2e::ProgramResult r = Shell("xdotool key " + key);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (int i = 0; i < 100; ++i) {
            e2e::Pause(50);
            const e2e::Shot now = e2e::TakeShot(display, window);
            if (!now.rgb.empty() && now.rgb != before.rgb) {
                return;
            }
        }
        FAIL() << "nothing changed after " << key;
    }

    // Runs the program to its end through keys; its exit code.
    int EndWith(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            Press(key);
        }
        int code = -1;
        Shell("xdotool key 6");
        if (!e2e::WaitForEnd(pid, 20, &code)) {
            ADD_FAILURE() << "still running after End Program";
            e2e::KillProgram(pid);
        }
        pid = -1;
        return code;
    }

    Display* display = nullptr;
    Window window = 0;
    int pid = -1;
    std::string home;
    std::string work;
};

TEST_P(InstalledTutor, RunsFromAnUnrelatedFolderAndKeepsItsSettingsInTheUsersFolder) {
    const std::string tree =
        std::string(GetParam()) == "make install" ? TheTrees().staged : TheTrees().unpacked;
    const auto before = Checksums(tree);
    const std::vector<uint8_t> shipped = Bytes(Path("share/zenthora/CONFIG.DAT"));
    ASSERT_EQ(shipped.size(), 44u);

    Start();
    // The title picture, with its yellow lettering: the data were found.
    const e2e::Shot title = e2e::TakeShot(display, window);
    EXPECT_GT(std::count(title.rgb.begin(), title.rgb.end(), 0xFFFF55u), 500);
    // Main menu, Configuration, the constellation quiz's form: a field of
    // view of 90, saved by Escape; back to the main menu; End Program.
    EXPECT_EQ(EndWith({"Escape", "5", "1", "9", "0", "Escape", "5"}), 0);
    std::vector<uint8_t> expected = shipped;
    expected[0] = 90;
    expected[1] = 0;
    EXPECT_EQ(Bytes(UserConfig()), expected);

    // The second start reads the user's record back: the form saved without
    // a change writes what it loaded.
    Start();
    EXPECT_EQ(EndWith({"Escape", "5", "1", "Escape", "5"}), 0);
    EXPECT_EQ(Bytes(UserConfig()), expected);

    EXPECT_TRUE(fs::is_empty(work)) << "nothing is written where the program was started";
    EXPECT_EQ(Checksums(tree), before) << "the installed tree changed";
}

const char* const kTrees[] = {"make install", "dpkg-deb -x"};

std::string TreeName(const ::testing::TestParamInfo<const char*>& info) {
    return info.index == 0 ? "MakeInstall" : "UnpackedDeb";
}

INSTANTIATE_TEST_SUITE_P(Trees, InstalledTree, ::testing::ValuesIn(kTrees), TreeName);
INSTANTIATE_TEST_SUITE_P(Trees, InstalledTutor, ::testing::ValuesIn(kTrees), TreeName);

// make uninstall takes away what make install put there, the folders it
// made included, and leaves a folder that was there before, with what the
// user keeps in it.
TEST(MakeUninstall, LeavesNothingOfTheInstall) {
    const std::string root = e2e::MakeTempDir("uninstall");
    const std::string mine = root + "/usr/local/share/applications/mine.desktop";
    fs::create_directories(fs::path(mine).parent_path());
    { std::ofstream(mine) << "[Desktop Entry]\n"; }
    const std::string make = std::string("make -C '") + ZEN_SOURCE_DIR + "' BUILD='" +
                             ZEN_BINARY_DIR + "' CMAKE_FLAGS= ";
    e2e::ProgramResult r = Shell(make + "install DESTDIR='" + root + "' > '" + root + ".log' 2>&1");
    ASSERT_EQ(r.exitCode, 0) << e2e::ReadFile(root + ".log");
    ASSERT_TRUE(fs::exists(root + "/usr/local/bin/zenthora"));
    r = Shell(make + "uninstall > '" + root + ".log' 2>&1");
    ASSERT_EQ(r.exitCode, 0) << e2e::ReadFile(root + ".log");
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        left.push_back(fs::relative(entry.path(), root).string());
    }
    std::sort(left.begin(), left.end());
    const std::vector<std::string> kept = {"usr", "usr/local", "usr/local/share",
                                           "usr/local/share/applications",
                                           "usr/local/share/applications/mine.desktop"};
    EXPECT_EQ(left, kept);
    fs::remove(mine);
}

// lintian on the package: no errors and no warnings; its notes go to the log.
TEST(DebianPackage, LintianFindsNoErrorsOrWarnings) {
    const Trees& t = TheTrees();
    ASSERT_EQ(t.failure, "");
    const e2e::ProgramResult r = Shell("lintian --info --tag-display-limit 0 '" + t.deb + "' 2>&1");
    std::cout << "lintian " << t.deb << ":\n" << r.out;
    for (const std::string& line : e2e::Lines(r.out)) {
        EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
        EXPECT_NE(line.rfind("W: ", 0), 0u) << line;
    }
    EXPECT_NE(r.exitCode, 2) << "lintian could not run";
    // The package's own fields.
    const e2e::ProgramResult fields = Shell("dpkg-deb -f '" + t.deb + "' Package Section Depends");
    EXPECT_NE(fields.out.find("Package: zenthora"), std::string::npos);
    EXPECT_NE(fields.out.find("Section: education"), std::string::npos);
    EXPECT_NE(fields.out.find("libsdl2"), std::string::npos) << "dependencies from dpkg-shlibdeps";
    // The worksheets' font, which no library brings in.
    EXPECT_NE(fields.out.find("fonts-dejavu-core"), std::string::npos) << fields.out;
    EXPECT_EQ(fs::path(t.deb).filename().string().rfind("zenthora_" ZEN_VERSION "_", 0), 0u);
}

}  // namespace
