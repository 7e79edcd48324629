// zenthora-icon --data DIR --out DIR [--source FILE.cpp] [--web DIR]: draws
// the program's icon at every hicolor size as OUT/SIZExSIZE/apps/zenthora.png
// and as the scalable OUT/scalable/apps/zenthora.svg; with --source, writes
// the window's icon as a C++ source of 0xAARRGGBB pixels; with --web, the web
// page's icons icon-SIZE.png and icon-maskable.png (palette PNGs, small to
// download).
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>

#include "hosts/headless/headless.h"
#include "icon_render.h"
#include "machine/machine.h"

namespace {

// Writes the pixels as hexadecimal constants, eight to a line, followed by the function that hands
// them out with their size. The result is false if opening, writing or closing failed.
bool WriteSource(const std::string& path, const std::vector<uint32_t>& argb) {
    std::ofstream out(path, std::ios::trunc);
    out << "// Written by zenthora-icon (tools/icon) at build time: the window's icon.\n"
           "#include \"app/window_icon.h\"\n\n"
           "namespace app {\n\nnamespace {\n\nconstexpr uint32_t kPixels[] = {\n";
    for (size_t i = 0; i < argb.size(); ++i) {
        // The width holds for the next value only, so it is set again for each pixel; the zero
        // fill keeps leading zeros, and a transparent pixel is written as 0x00000000.
        out << (i % 8 == 0 ? "    " : " ") << "0x" << std::hex << std::setw(8) << std::setfill('0')
            << argb[i] << ',' << (i % 8 == 7 ? "\n" : "");
    }
    // Hexadecimal output stays on until it is switched off. Without the return to decimal a size
    // of 48 would be written as 30.
    out << std::dec << "};\n\n}  // namespace\n\nconst uint32_t* WindowIcon(int* size) {\n"
        << "    *size = " << icon::kWindowIconSize << ";\n    return kPixels;\n}\n\n"
        << "}  // namespace app\n";
    // Closing flushes what is still buffered, so a full disk may show only now; the stream is
    // therefore tested after it.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string data;
    std::string outDir;
    std::string source;
    std::string web;
    // Arguments are read in pairs of name and value. A last name without a value is not read, an
    // unknown name is passed over with its value, and a repeated one takes the later value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--data") {
            data = argv[i + 1];
        } else if (a == "--out") {
            outDir = argv[i + 1];
        } else if (a == "--source") {
            source = argv[i + 1];
        } else if (a == "--web") {
            web = argv[i + 1];
        }
    }
    if (data.empty() || outDir.empty()) {
        std::cerr << "usage: zenthora-icon --data DIR --out DIR [--source FILE.cpp] [--web DIR]\n";
        return 1;
    }
    // Declared outside the try block, so the backend still exists while the handler runs.
    hosts::HeadlessBackend backend;
    hosts::StartUnattended(&backend);
    try {
        // Projected once, and every picture below is drawn from it, so all sizes show the same
        // figure and stars. ProjectIconChart has returned to the starting directory by now, so
        // relative output paths keep their meaning.
        const icon::IconChart chart = icon::ProjectIconChart(data);
        for (int size : icon::kSizes) {
            const std::string sized = std::to_string(size) + "x" + std::to_string(size);
            const std::filesystem::path dir = std::filesystem::path(outDir) / sized / "apps";
            std::filesystem::create_directories(dir);
            if (!icon::WriteRgbaPng((dir / "zenthora.png").string(), size,
                                    icon::DrawIcon(chart, size))) {
                std::cerr << "zenthora-icon: cannot write " << (dir / "zenthora.png") << "\n";
                return 1;
            }
        }
        const std::filesystem::path scalable = std::filesystem::path(outDir) / "scalable" / "apps";
        std::filesystem::create_directories(scalable);
        std::ofstream svg(scalable / "zenthora.svg", std::ios::trunc);
        svg << icon::IconSvg(chart);
        svg.close();
        if (!svg) {
            std::cerr << "zenthora-icon: cannot write " << (scalable / "zenthora.svg") << "\n";
            return 1;
        }
        if (!web.empty()) {
            std::filesystem::create_directories(web);
            // Drawn first and written in one loop below, since the maskable icon differs from the
            // others only in its shape and name.
            std::vector<std::pair<std::string, std::vector<uint32_t>>> icons;
            for (int size : icon::kWebSizes) {
                icons.emplace_back("icon-" + std::to_string(size) + ".png",
                                   icon::DrawIcon(chart, size));
            }
            icons.emplace_back("icon-maskable.png", icon::DrawIcon(chart, icon::kMaskableSize,
                                                                   icon::IconShape::Maskable));
            for (const auto& [name, pixels] : icons) {
                const std::filesystem::path path = std::filesystem::path(web) / name;
                // The pictures are square, so the side is the root of the pixel count: 36864
                // pixels give 192.
                const int size = static_cast<int>(std::lround(std::sqrt(pixels.size())));
                if (!icon::WriteIndexedPng(path.string(), size, icon::IndexIcon(pixels))) {
                    std::cerr << "zenthora-icon: cannot write " << path << "\n";
                    return 1;
                }
            }
        }
        // The window's icon is drawn only when a source path was given, as && stops at an empty
        // one.
        if (!source.empty() && !WriteSource(source, icon::DrawIcon(chart, icon::kWindowIconSize))) {
            std::cerr << "zenthora-icon: cannot write " << source << "\n";
            return 1;
        }
    } catch (const machine::ProgramEnd& end) {
        return end.code;  // a catalogue file is missing or damaged: reported on stderr
    }
    return 0;
}
