// zenthora-title --data DIR --out FILE: draws the title picture with the
// catalogue of DIR and writes it as a 16-colour PCX.
#include <iostream>
#include <string>

#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "pcx.h"
#include "title_render.h"

int main(int argc, char** argv) {
    std::string data;
    std::string out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--data") {
            data = argv[i + 1];
        } else if (a == "--out") {
            out = argv[i + 1];
        }
    }
    if (data.empty() || out.empty()) {
        std::cerr << "usage: zenthora-title --data DIR --out FILE\n";
        return 1;
    }
    hosts::HeadlessBackend backend;
    hosts::StartUnattended(&backend);
    try {
        const title::TitlePicture picture = title::RenderTitle(data);
        const auto bytes = title::EncodePcx(machine::kScreenWidth, machine::kScreenHeight,
                                            picture.pixels.data(), picture.palette);
        if (!title::WritePcx(out, bytes)) {
            std::cerr << "zenthora-title: cannot write " << out << "\n";
            return 1;
        }
        std::cout << "zenthora-title: " << out << ", " << bytes.size() << " bytes\n";
    } catch (const machine::ProgramEnd& end) {
        return end.code;  // a catalogue file is missing or damaged: reported on stderr
    }
    return 0;
}
