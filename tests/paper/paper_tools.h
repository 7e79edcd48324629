// The charts on paper read back for the tests: zenthora-chart run in a folder,
// and what poppler and xmllint make of its PDFs and SVGs (page count and
// size, the text, a raster of a page, an XPath answer).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "common/run_program.h"

namespace paper_test {

// zenthora-chart with the arguments, run in dir.
inline e2e::ProgramResult RunChart(const std::vector<std::string>& args, const std::string& dir) {
    std::vector<std::string> argv = {ZEN_CHART_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return e2e::RunProgram(argv, dir);
}

// A poppler tool or xmllint; its standard output, or "" with a failure of the
// test when it did not run.
inline std::string Tool(const char* program, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    const e2e::ProgramResult r = e2e::RunProgram(argv, "");
    EXPECT_EQ(r.exitCode, 0) << program << ": " << r.err;
    return r.exitCode == 0 ? r.out : "";
}

struct PdfInfo {
    int pages = 0;
    double width = 0;  // points
    double height = 0;
};

inline PdfInfo ReadPdfInfo(const std::string& pdf) {
    const std::string text = Tool(ZEN_PDFINFO, {pdf});
    PdfInfo info;
    std::smatch m;
    if (std::regex_search(text, m, std::regex("Pages: +([0-9]+)"))) {
        info.pages = std::stoi(m[1]);
    }
    if (std::regex_search(text, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts"))) {
        info.width = std::stod(m[1]);
        info.height = std::stod(m[2]);
    }
    return info;
}

// The text of page `page` (from 1), in the order it was drawn.
inline std::string PdfText(const std::string& pdf, int page) {
    const std::string p = std::to_string(page);
    return Tool(ZEN_PDFTOTEXT, {"-f", p, "-l", p, "-raw", "-enc", "UTF-8", pdf, "-"});
}

// The words of a page with their boxes, in points from the page's top left.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

inline std::vector<Word> PdfWords(const std::string& pdf, int page) {
    const std::string p = std::to_string(page);
    const std::string html = Tool(ZEN_PDFTOTEXT, {"-f", p, "-l", p, "-bbox", pdf, "-"});
    std::vector<Word> words;
    const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        std::string text = m[5];
        text = std::regex_replace(text, std::regex("&amp;"), "&");
        words.push_back(
            Word{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), text});
    }
    return words;
}

// An RGB raster: width x height pixels, three bytes each, row by row.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }
};

// A page of a PDF (the first unless told) at the given resolution, read from
// poppler's PPM.
inline Raster RasterOf(const std::string& pdf, int dpi, const std::string& dir, int page = 1) {
    const std::string base = dir + "/raster";
    const std::string p = std::to_string(page);
    Tool(ZEN_PDFTOPPM, {"-r", std::to_string(dpi), "-f", p, "-l", p, "-singlefile", pdf, base});
    const std::string ppm = e2e::ReadFile(base + ".ppm");
    Raster r;
    // "P6 W H 255" and one white-space byte before the pixels.
    std::smatch m;
    if (!std::regex_search(ppm, m, std::regex("^P6\\s+([0-9]+)\\s+([0-9]+)\\s+255\\s"))) {
        ADD_FAILURE() << "no PPM from " << pdf;
        return r;
    }
    r.width = std::stoi(m[1]);
    r.height = std::stoi(m[2]);
    const size_t start = static_cast<size_t>(m[0].length());
    r.rgb.assign(ppm.begin() + static_cast<long>(start), ppm.end());
    if (r.rgb.size() != static_cast<size_t>(r.width) * r.height * 3) {
        ADD_FAILURE() << "short PPM from " << pdf;
        r = Raster{};
    }
    return r;
}

// xmllint's answer to an XPath expression over an XML file; "" with a
// failure of the test when the file does not parse.
inline std::string XPath(const std::string& file, const std::string& expression) {
    return Tool(ZEN_XMLLINT, {"--xpath", expression, file});
}

// --- worksheets -------------------------------------------------------------------

// Writes the south limit and the layer letters (nullptr: kept) of one mode's
// CONFIG.DAT record.
inline void SetRecord(const std::string& data, int mode, int southLimit, const char* letters) {
    std::fstream file(data + "/CONFIG.DAT", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(11 * (mode - 1) + 2);
    const char limit[2] = {static_cast<char>(southLimit & 0xFF),
                           static_cast<char>((southLimit >> 8) & 0xFF)};
    file.write(limit, 2);
    if (letters != nullptr) {
        file.write(letters, 7);
    }
}

// The answers of the key (its pages end the document): what stands between
// "k." (and, on a sheet with choices, the right letters: "1. B" or "1. B, D")
// and the dash of each entry, in order; the letters in *letters when asked.
inline std::vector<std::string> KeyAnswers(const std::string& pdf, int lastPage, int* entries,
                                           std::vector<std::string>* letters = nullptr) {
    std::vector<std::string> answers;
    const std::regex entry("([0-9]+)\\.\\s+(([A-D](, [A-D])?)\\s+)?(.*?) \u2014 .*");
    *entries = 0;
    int first = lastPage;
    while (first > 1 && PdfText(pdf, first - 1).find("Answer key") != std::string::npos) {
        --first;
    }
    std::string text;
    for (int page = first; page <= lastPage; ++page) {
        text += PdfText(pdf, page);
    }
    for (const std::string& line : e2e::Lines(text)) {
        std::smatch m;
        if (std::regex_match(line, m, entry)) {
            ++*entries;
            EXPECT_EQ(std::stoi(m[1]), *entries) << line;
            answers.push_back(m[5]);
            if (letters) {
                letters->push_back(m[3]);
            }
        }
    }
    return answers;
}

}  // namespace paper_test
