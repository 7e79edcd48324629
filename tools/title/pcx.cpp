/*
 * Turns a picture of 16-colour pixels into the bytes of a PCX file and writes such bytes to disk.
 * EncodePcx fills the fixed 128-byte header, then splits each row into four one-bit planes and
 * appends it through EncodeLine. WritePcx stands apart and stores whatever bytes it is given.
 */
#include "pcx.h"

#include <algorithm>
#include <cstdio>

namespace title {

namespace {

constexpr int kHeaderSize = 128;
constexpr int kPlanes = 4;
constexpr int kMaxRun = 63;
constexpr uint8_t kRunMark = 0xC0;

void Put16(std::vector<uint8_t>* out, size_t offset, int value) {
    (*out)[offset] = static_cast<uint8_t>(value & 0xFF);
    (*out)[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// One scan line's bytes: a run of equal bytes becomes a count byte and the
// value; a single byte below C0 hex stands for itself.
void EncodeLine(const std::vector<uint8_t>& line, std::vector<uint8_t>* out) {
    size_t i = 0;
    while (i < line.size()) {
        size_t run = 1;
        // A run stops at 63 because the count shares its byte with the two mark bits: 100 equal
        // bytes become runs of 63 and 37.
        while (i + run < line.size() && line[i + run] == line[i] && run < kMaxRun) {
            ++run;
        }
        // A lone byte of C0 hex or more would read as a count, so it becomes a run of one: C5 is
        // written as C1 C5.
        if (run == 1 && line[i] < kRunMark) {
            out->push_back(line[i]);
        } else {
            out->push_back(static_cast<uint8_t>(kRunMark | run));
            out->push_back(line[i]);
        }
        i += run;
    }
}

}  // namespace

std::vector<uint8_t> EncodePcx(int width, int height, const uint8_t* pixels,
                               const machine::Rgb palette[16]) {
    const int bytesPerLine = ((width + 15) / 16) * 2;  // even, as the format asks
    std::vector<uint8_t> out(kHeaderSize, 0);
    out[0] = 10;  // manufacturer
    out[1] = 5;   // version: the header palette is used
    out[2] = 1;   // run-length encoding
    out[3] = 1;   // bits per pixel and plane
    Put16(&out, 4, 0);
    Put16(&out, 6, 0);
    Put16(&out, 8, width - 1);
    Put16(&out, 10, height - 1);
    Put16(&out, 12, width);
    Put16(&out, 14, height);
    for (int c = 0; c < 16; ++c) {
        out[16 + 3 * c] = palette[c].r;
        out[17 + 3 * c] = palette[c].g;
        out[18 + 3 * c] = palette[c].b;
    }
    out[65] = kPlanes;
    Put16(&out, 66, bytesPerLine);
    Put16(&out, 68, 1);  // colour palette
    std::vector<uint8_t> line(static_cast<size_t>(kPlanes * bytesPerLine));
    for (int y = 0; y < height; ++y) {
        std::fill(line.begin(), line.end(), 0);
        for (int x = 0; x < width; ++x) {
            const int colour = pixels[y * width + x] & 15;
            for (int p = 0; p < kPlanes; ++p) {
                if (colour & (1 << p)) {
                    // The leftmost pixel is the top bit: x = 10 with colour 5 sets 20 hex in byte
                    // 1 of planes 0 and 2.
                    line[p * bytesPerLine + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                }
            }
        }
        EncodeLine(line, &out);
    }
    return out;
}

bool WritePcx(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; a failed flush also
    // gives false.
    return std::fclose(f) == 0 && ok;
}

}  // namespace title
