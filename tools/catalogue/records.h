// The pieces the data tool builds its files from: records of six-byte
// reals, length-prefixed strings and CR LF lines; positions and texts of the
// source.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sky.h"

namespace catalogue {

// The bytes of one file as they are built; ok turns false if a value does not fit.
struct Bytes {
    std::vector<uint8_t> data;
    bool ok = true;

    void Byte(int value) {
        data.push_back(static_cast<uint8_t>(value));
    }
    void Real(double value);                                // six bytes
    void String(const std::string& text, size_t capacity);  // length byte and capacity bytes
    void Line(const std::string& text);                     // the text and CR LF
};

// The whole JSON file, or false with a message.
bool ReadJson(const std::string& path, nlohmann::json* out, std::string* error);
// A source position [lon, lat] in degrees: hours of right ascension from the
// longitude taken into 0-360, the latitude as the declination.
SkyPoint FromLonLat(const nlohmann::json& coordinates);
double Separation(SkyPoint a, SkyPoint b);  // degrees, good for small distances
// UTF-8 text in code page 437; false for a letter it does not hold.
bool Cp437(const std::string& utf8, std::string* out);
bool PrintableAscii(const std::string& text);
std::string Lower(std::string text);
std::string Fixed(double value, int decimals);  // "%.*f"
// One line of the report: a file's name, records and bytes.
std::string RecordLine(const std::string& name, size_t records, size_t bytes);

}  // namespace catalogue
