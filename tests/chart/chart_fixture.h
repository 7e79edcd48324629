// A headless machine in graphics mode, working in a fresh temporary folder,
// with writers for small catalogue files. Records a test does not give are
// "parked" at one sky position far from the charts the tests draw.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "chart/chart_state.h"
#include "chart/frame.h"
#include "chart/layers.h"
#include "common/keys.h"
#include "config/options.h"
#include "gfx/gfx.h"
#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "runtime/fileerror.h"

namespace charttest {

using Bytes = std::vector<uint8_t>;

// The six-byte real nearest v: the first dropped bit decides the rounding.
inline std::array<uint8_t, 6> EncodeReal6(double v) {
    std::array<uint8_t, 6> out{};
    if (v == 0.0) {
        return out;
    }
    const bool negative = v < 0;
    int e2 = 0;
    const double m = std::frexp(std::fabs(v), &e2);  // m in [0.5, 1)
    // value = 1.f x 2^(e2 - 1); 40 significant bits plus the first dropped one.
    uint64_t bits = static_cast<uint64_t>(std::ldexp(m, 41));  // 41 bits, leading 1
    const bool roundUp = bits & 1;
    bits >>= 1;  // 40 bits with the leading 1
    if (roundUp) {
        ++bits;
    }
    int exponent = e2 - 1 + 129;
    if (bits >> 40) {
        bits >>= 1;
        ++exponent;
    }
    if (exponent < 1) {
        return out;
    }
    const uint64_t fraction = bits & ((uint64_t{1} << 39) - 1);
    out[0] = static_cast<uint8_t>(exponent);
    for (int i = 0; i < 4; ++i) {
        out[1 + i] = static_cast<uint8_t>(fraction >> (8 * i));
    }
    out[5] = static_cast<uint8_t>((fraction >> 32) | (negative ? 0x80 : 0));
    return out;
}

// v as a catalogue file holds it.
inline double AsStored(double v) {
    const auto r = EncodeReal6(v);
    return chart::Real6ToDouble(r.data());
}

inline void PutReal(Bytes* b, double v) {
    const auto r = EncodeReal6(v);
    b->insert(b->end(), r.begin(), r.end());
}

inline void PutString(Bytes* b, const std::string& s, int capacity) {
    b->push_back(static_cast<uint8_t>(s.size()));
    for (int i = 0; i < capacity; ++i) {
        b->push_back(i < static_cast<int>(s.size()) ? static_cast<uint8_t>(s[i]) : 0);
    }
}

inline void WriteBytes(const std::string& name, const Bytes& b) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

struct SkyPos {
    double ra;
    double dec;
};

// Far from every chart of the tests (they look at the northern sky around
// 0-8 h), and a position no cell near them contains.
constexpr SkyPos kPark{15.0, -70.0};

struct Star {
    double ra, dec, mag;
};
struct Messier {
    int number;  // 1-110
    double ra, dec;
    int constellation = 0;
    std::string type = "OCL";
};
struct Named {
    double ra, dec, mag;
    int constellation;
    std::string name;
};
struct Segment {
    int index;
    double ra1, dec1, ra2, dec2;
};
struct Vertex {
    int code;
    double ra, dec;
};
struct Centre {
    int index;
    double ra, dec;
};

inline void WriteStars(const std::vector<Star>& stars, int count = chart::kStarCount) {
    Bytes b;
    for (int i = 0; i < count; ++i) {
        const Star s = i < static_cast<int>(stars.size()) ? stars[i] : Star{kPark.ra, kPark.dec, 6};
        PutReal(&b, s.ra);
        PutReal(&b, s.dec);
        PutReal(&b, s.mag);
    }
    WriteBytes(chart::kStarsFile, b);
}

inline void WriteMessier(const std::vector<Messier>& objects) {
    std::vector<Messier> all(chart::kMessierCount, Messier{0, kPark.ra, kPark.dec});
    for (const Messier& m : objects) {
        all[m.number - 1] = m;
    }
    Bytes b;
    for (const Messier& m : all) {
        PutReal(&b, m.ra);
        PutReal(&b, m.dec);
        b.push_back(static_cast<uint8_t>(m.constellation));
        PutString(&b, m.type, 3);
    }
    WriteBytes(chart::kMessierFile, b);
}

inline void WriteStarNames(const std::vector<Named>& stars) {
    Bytes b;
    for (int i = 0; i < chart::kNamedStarCount; ++i) {
        const Named s = i < static_cast<int>(stars.size())
                            ? stars[i]
                            : Named{kPark.ra, kPark.dec, 5, 0, "Pad" + std::to_string(i)};
        PutReal(&b, s.ra);
        PutReal(&b, s.dec);
        PutReal(&b, s.mag);
        b.push_back(static_cast<uint8_t>(s.constellation));
        PutString(&b, s.name, 15);
    }
    WriteBytes(chart::kStarNameFile, b);
}

// Parked segments and vertices carry index 87 (Vul), which no test selects.
inline void WriteLines(const std::vector<Segment>& segments) {
    Bytes b;
    for (int i = 0; i < chart::kFigureLineCount; ++i) {
        const Segment s = i < static_cast<int>(segments.size())
                              ? segments[i]
                              : Segment{87, kPark.ra, kPark.dec, kPark.ra, kPark.dec};
        b.push_back(static_cast<uint8_t>(s.index));
        PutReal(&b, s.ra1);
        PutReal(&b, s.dec1);
        PutReal(&b, s.ra2);
        PutReal(&b, s.dec2);
    }
    WriteBytes(chart::kLinesFile, b);
}

// The given polygons first, then the rest of the file as one parked polygon.
inline void WriteBounds(const std::vector<Vertex>& vertices) {
    Bytes b;
    for (int i = 0; i < chart::kBoundaryCount; ++i) {
        const Vertex v =
            i < static_cast<int>(vertices.size()) ? vertices[i] : Vertex{87, kPark.ra, kPark.dec};
        b.push_back(static_cast<uint8_t>(v.code));
        PutReal(&b, v.ra);
        PutReal(&b, v.dec);
    }
    WriteBytes(chart::kBoundsFile, b);
}

// Records 0-87 with their own index bytes, parked unless given; extra records
// (beyond 88) are appended as given.
inline void WriteConst(const std::vector<Centre>& centres, const std::vector<Centre>& extra = {}) {
    std::vector<Centre> all;
    for (int k = 0; k < chart::kConstellationCount; ++k) {
        all.push_back(Centre{k, kPark.ra, kPark.dec});
    }
    for (const Centre& c : centres) {
        all[c.index] = c;
    }
    all.insert(all.end(), extra.begin(), extra.end());
    Bytes b;
    for (const Centre& c : all) {
        b.push_back(static_cast<uint8_t>(c.index));
        PutReal(&b, c.ra);
        PutReal(&b, c.dec);
    }
    WriteBytes(chart::kConstFile, b);
}

inline void WriteEmptySky() {
    WriteStars({});
    WriteMessier({});
    WriteStarNames({});
    WriteLines({});
    WriteBounds({});
    WriteConst({});
}

inline config::PlotOptions Options(int fov, const char* letters) {
    config::PlotOptions o{};
    o.fieldOfView = static_cast<int16_t>(fov);
    o.southLimit = -90;
    for (int i = 0; i < config::kLayerCount; ++i) {
        o.layers[i] = static_cast<uint8_t>(letters[i]);
    }
    return o;
}

// The text drawn that reads exactly s, or nullptr.
inline const gfx::TextRecord* FindText(const std::string& s) {
    for (const gfx::TextRecord& t : gfx::TextLog()) {
        if (t.text == s) {
            return &t;
        }
    }
    return nullptr;
}

inline int CountText(const std::string& s) {
    int n = 0;
    for (const gfx::TextRecord& t : gfx::TextLog()) {
        n += t.text == s ? 1 : 0;
    }
    return n;
}

inline int Pixel(int x, int y) {
    return machine::Pixels()[y * machine::kScreenWidth + x];
}

inline int CountColour(int colour) {
    int n = 0;
    const uint8_t* p = machine::Pixels();
    for (int i = 0; i < machine::kScreenWidth * machine::kScreenHeight; ++i) {
        n += p[i] == colour ? 1 : 0;
    }
    return n;
}

class ChartTest : public ::testing::Test {
   protected:
    void SetUp() override {
        char pattern[] = "/tmp/zen-chart-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        machine::ResetMachine();
        machine::Install(&backend);
        chart::ResetProgramState();
        ASSERT_EQ(gfx::InitGraph(), gfx::kGrOk);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    // Options in force, and the frame centred on a position with them.
    void Frame(double ra, double dec, int fov, const char* letters = "NNNNNNN") {
        config::OptionsInForce() = Options(fov, letters);
        chart::SetChartCentre(ra, dec);
    }

    // Runs f, which must end the program through a file error; returns the
    // standard error text. The report waits for a key, so one is queued.
    template <typename F>
    std::string ExpectFileErrorStop(F f) {
        zentest::PressKey(tk::kKeyEnter);
        testing::internal::CaptureStderr();
        int code = -1;
        bool unplugged = true;
        try {
            f();
        } catch (const machine::ProgramEnd& end) {
            code = end.code;
            unplugged = end.unplugged;
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1);
        EXPECT_FALSE(unplugged);
        return err;
    }

    hosts::HeadlessBackend backend;
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

}  // namespace charttest
