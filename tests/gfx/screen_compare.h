// Expected pictures of the graphics screen, and the comparison that names the
// first pixel that differs.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace testpix {

// A 640x480 picture of colour numbers; writes outside it are dropped.
struct Picture {
    std::vector<uint8_t> pixels =
        std::vector<uint8_t>(machine::kScreenWidth * machine::kScreenHeight, 0);

    void Set(long long x, long long y, int colour) {
        if (x >= 0 && x < machine::kScreenWidth && y >= 0 && y < machine::kScreenHeight) {
            pixels[y * machine::kScreenWidth + x] = static_cast<uint8_t>(colour);
        }
    }
    int At(int x, int y) const {
        return pixels[y * machine::kScreenWidth + x];
    }
};

// The machine's screen as a picture.
inline Picture Screen() {
    Picture p;
    const uint8_t* px = machine::ReadPixels();
    p.pixels.assign(px, px + machine::kScreenWidth * machine::kScreenHeight);
    return p;
}

// "" when the screen shows exactly the picture, else the first difference in
// reading order.
inline std::string FirstDifference(const Picture& expected) {
    const uint8_t* px = machine::ReadPixels();
    for (int y = 0; y < machine::kScreenHeight; ++y) {
        for (int x = 0; x < machine::kScreenWidth; ++x) {
            const int want = expected.At(x, y);
            const int got = px[y * machine::kScreenWidth + x];
            if (want != got) {
                std::ostringstream out;
                out << "pixel (" << x << ", " << y << "): expected colour " << want << ", got "
                    << got;
                return out.str();
            }
        }
    }
    return "";
}

}  // namespace testpix
