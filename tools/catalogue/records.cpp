/*
 * Builds output records in a byte buffer and turns source positions and names into the forms that
 * the files and the report need. The buffer's methods append a fixed number of bytes even when a
 * value does not fit, and note the failure in ok, so a caller can write a whole record and check
 * once at the end. The free functions share no state.
 */
#include "records.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "real6.h"

namespace catalogue {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

using nlohmann::json;

// EncodeReal6 stands left of && so that it runs even after an earlier failure. A value it refuses
// leaves r at zeros, and six bytes still go out.
void Bytes::Real(double value) {
    Real6Bytes r{};
    ok = EncodeReal6(value, &r) && ok;
    data.insert(data.end(), r.begin(), r.end());
}

// Text beyond capacity is cut and clears ok. "Orion" with capacity 8 gives 5, the five letters and
// three zeros. The length takes one byte, so capacity must not exceed 255.
void Bytes::String(const std::string& text, size_t capacity) {
    ok = text.size() <= capacity && ok;
    const size_t n = std::min(text.size(), capacity);
    Byte(static_cast<int>(n));
    for (size_t i = 0; i < capacity; ++i) {
        Byte(i < n ? static_cast<uint8_t>(text[i]) : 0);
    }
}

void Bytes::Line(const std::string& text) {
    data.insert(data.end(), text.begin(), text.end());
    Byte('\r');
    Byte('\n');
}

bool ReadJson(const std::string& path, json* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    *out = json::parse(in, nullptr, false);
    // Parsing runs with exceptions turned off, so a syntax error shows only as a discarded value.
    if (out->is_discarded()) {
        *error = "not valid JSON: " + path;
        return false;
    }
    return true;
}

SkyPoint FromLonLat(const json& coordinates) {
    double lon = coordinates.at(0).get<double>();
    if (lon < 0.0) {
        lon += 360.0;
    }
    double ra = lon / 15.0;
    // A tiny negative longitude plus 360 can round to exactly 360, which would give 24 h.
    if (ra >= 24.0) {
        ra -= 24.0;
    }
    return SkyPoint{ra, coordinates.at(1).get<double>()};
}

double Separation(SkyPoint a, SkyPoint b) {
    double dRa = (a.ra - b.ra) * 15.0;
    if (dRa > 180.0) {
        dRa -= 360.0;
    } else if (dRa < -180.0) {
        dRa += 360.0;
    }
    return std::hypot(dRa * std::cos(0.5 * (a.dec + b.dec) * kPi / 180.0), a.dec - b.dec);
}

bool Cp437(const std::string& utf8, std::string* out) {
    // The few accented letters of the constellation names.
    static const std::map<unsigned, char> kTable = {{0xE4, '\x84'}, {0xE9, '\x82'}, {0xEB, '\x89'},
                                                    {0xEF, '\x8B'}, {0xF6, '\x94'}, {0xFC, '\x81'}};
    out->clear();
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out->push_back(static_cast<char>(c));
            continue;
        }
        if ((c & 0xE0) != 0xC0 || i + 1 >= utf8.size()) {
            return false;
        }
        // Joins a two-byte sequence and steps over its second byte: C3 B6 gives F6, stored as 94
        // hex.
        const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        const auto found = kTable.find(code);
        if (found == kTable.end()) {
            return false;
        }
        out->push_back(found->second);
    }
    return true;
}

bool PrintableAscii(const std::string& text) {
    // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (above 0x7F).
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // tolower is undefined for negative values other than EOF, hence the unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string RecordLine(const std::string& name, size_t records, size_t bytes) {
    char text[96];
    std::snprintf(text, sizeof text, "%-12s %5zu records %6zu bytes", name.c_str(), records, bytes);
    return text;
}

}  // namespace catalogue
