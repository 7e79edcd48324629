// What a worksheet offers besides its questions' charts: the wrong choices of
// a question with choices, taken from the chart itself (the constellations,
// stars or objects drawn around the target, then the nearest), so that every
// choice is plausible on the picture; and the word banks, the sheet's answers
// with as many decoys again, sorted as a reader looks them up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paper/worksheet_pages.h"

namespace paper {

// A target the sheet may offer: its place in the sky and its short answers,
// one for each part of a question.
struct Offer {
    int pick;
    double ra;   // hours
    double dec;  // degrees
    std::vector<std::string> answers;
};

// Gives every part of every question kChoices choices: its answer and the
// answers of the offers whose place is on the question's chart (the frame
// centred on the target, with the field of view in force), in an order from
// choose, then of the nearest others. Moves the chart frame.
void AddChoices(const std::vector<Offer>& offers, const std::vector<int>& picks, uint32_t seed,
                std::vector<SheetQuestion>* questions);

// One bank a part: the questions' answers and as many decoys again from the
// offers, sorted (alphabetically; Messier numbers by number).
std::vector<WordBank> MakeWordBanks(const std::vector<Offer>& offers,
                                    const std::vector<SheetQuestion>& questions,
                                    const std::vector<std::string>& titles, uint32_t seed);

}  // namespace paper
