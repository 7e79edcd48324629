/*
 * Turns words from a command line into the header's enums: a path's extension into a Format, a
 * word into a worksheet kind or a question. Each is lowered first, so case does not matter.
 */
#include "paper/paper_request.h"

#include <cctype>

namespace paper {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for other negative values,
// which a non-ASCII char can be.
std::string Lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

}  // namespace

Format FormatOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    // A slash after the last dot puts the dot in a folder's name: "a.b/chart" has no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) {
        return Format::Unknown;
    }
    const std::string ext = Lower(path.substr(dot + 1));
    if (ext == "png") {
        return Format::Png;
    }
    if (ext == "svg") {
        return Format::Svg;
    }
    if (ext == "pdf") {
        return Format::Pdf;
    }
    return Format::Unknown;
}

bool WorksheetKindNamed(const std::string& word, WorksheetKind* kind) {
    const std::string w = Lower(word);
    if (w == "constellation") {
        *kind = WorksheetKind::Constellation;
    } else if (w == "star") {
        *kind = WorksheetKind::Star;
    } else if (w == "messier") {
        *kind = WorksheetKind::Messier;
    } else {
        // *kind stays as the caller set it.
        return false;
    }
    return true;
}

bool AskNamed(const std::string& word, Ask* ask) {
    const std::string w = Lower(word);
    if (w == "number") {
        *ask = Ask::Number;
    } else if (w == "type") {
        *ask = Ask::Type;
    } else if (w == "both") {
        *ask = Ask::Both;
    } else {
        return false;
    }
    return true;
}

}  // namespace paper
