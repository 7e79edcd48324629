// Choices and decoys come from a generator of their own, seeded from the
// sheet's seed, so that they never change which targets the quiz draws.
#include "paper/worksheet_choices.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "chart/frame.h"

namespace paper {

namespace {

// Apart from the sheet's seed, so that choices and decoys differ.
constexpr uint32_t kDecoySeedOffset = 0x9E3779B9u;

// Angle in radians between the offer and a place given in hours and degrees, by the spherical law
// of cosines. Rounding can carry the cosine just past 1 for two places that coincide; acos would
// then give NaN, which std::sort cannot order, hence the clamp.
double AngleBetween(const Offer& a, double ra, double dec) {
    const double a1 = a.ra * chart::kRadiansPerHour;
    const double a2 = ra * chart::kRadiansPerHour;
    const double d1 = a.dec * chart::kRadiansPerDegree;
    const double d2 = dec * chart::kRadiansPerDegree;
    const double c = std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(a1 - a2);
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// Tests against the chart frame as it stands, so the frame must already be centred on the
// question's target.
bool OnChart(const Offer& offer) {
    const chart::ScreenPoint p = chart::ProjectToScreen(offer.ra, offer.dec);
    return !chart::IsFar(p) && chart::IsOnScreen(p.x, p.y);
}

// "M15" before "M104"; any other answer by its characters.
bool ReadsBefore(const std::string& a, const std::string& b) {
    // Gives the number after the M when nothing but digits follow it, otherwise -1: "M104" gives
    // 104, "GAL" gives -1. Numbers decide the order only when both answers have one.
    auto number = [](const std::string& s) {
        return s.size() > 1 && s[0] == 'M' &&
                       s.find_first_not_of("0123456789", 1) == std::string::npos
                   ? std::stoi(s.substr(1))
                   : -1;
    };
    const int na = number(a);
    const int nb = number(b);
    if (na >= 0 && nb >= 0) {
        return na < nb;
    }
    return a < b;
}

}  // namespace

// picks[q] is the target of question q, so both lists must run in the same order. One generator
// serves the whole sheet: adding, dropping or reordering a draw changes the choices of later
// questions for the same seed.
void AddChoices(const std::vector<Offer>& offers, const std::vector<int>& picks, uint32_t seed,
                std::vector<SheetQuestion>* questions) {
    std::mt19937 choose(seed);
    for (size_t q = 0; q < questions->size(); ++q) {
        const auto target = std::find_if(offers.begin(), offers.end(),
                                         [&](const Offer& o) { return o.pick == picks[q]; });
        // A target that is not among the offers leaves its question without choices, and
        // DrawAnswerSpace then rules a line for it.
        if (target == offers.end()) {
            continue;
        }
        chart::SetChartCentre(target->ra, target->dec);
        std::vector<const Offer*> shown;
        std::vector<const Offer*> others;
        for (const Offer& o : offers) {
            if (o.pick != target->pick) {
                (OnChart(o) ? shown : others).push_back(&o);
            }
        }
        // Nearest first, because these are used only once the offers on the chart run out.
        std::sort(others.begin(), others.end(), [&](const Offer* a, const Offer* b) {
            return AngleBetween(*a, target->ra, target->dec) <
                   AngleBetween(*b, target->ra, target->dec);
        });
        std::shuffle(shown.begin(), shown.end(), choose);
        shown.insert(shown.end(), others.begin(), others.end());
        for (size_t p = 0; p < (*questions)[q].parts.size(); ++p) {
            AnswerPart& part = (*questions)[q].parts[p];
            std::vector<std::string> wrong;
            for (const Offer* o : shown) {
                const std::string& a = o->answers[p];
                // Offers often share an answer: several galaxies around the target give the type
                // once, and none when the target is a galaxy itself.
                if (static_cast<int>(wrong.size()) < kChoices - 1 && !a.empty() &&
                    a != part.answer && std::find(wrong.begin(), wrong.end(), a) == wrong.end()) {
                    wrong.push_back(a);
                }
            }
            std::shuffle(wrong.begin(), wrong.end(), choose);
            // With three wrong answers the index runs from 0 to 3, where 3 puts the right answer
            // last; with none it is 0.
            part.right = static_cast<int>(choose() % (wrong.size() + 1));
            wrong.insert(wrong.begin() + part.right, part.answer);
            part.choices = wrong;
        }
    }
}

std::vector<WordBank> MakeWordBanks(const std::vector<Offer>& offers,
                                    const std::vector<SheetQuestion>& questions,
                                    const std::vector<std::string>& titles, uint32_t seed) {
    std::mt19937 choose(seed + kDecoySeedOffset);
    std::vector<WordBank> banks;
    for (size_t p = 0; p < titles.size(); ++p) {
        // A set, so a target asked twice puts one word in the bank.
        std::set<std::string> answers;
        for (const SheetQuestion& q : questions) {
            answers.insert(q.parts[p].answer);
        }
        std::vector<std::string> decoys;
        for (const Offer& o : offers) {
            const std::string& a = o.answers[p];
            if (!a.empty() && !answers.count(a) &&
                std::find(decoys.begin(), decoys.end(), a) == decoys.end()) {
                decoys.push_back(a);
            }
        }
        std::shuffle(decoys.begin(), decoys.end(), choose);
        // Cut after the shuffle, so chance picks which decoys stay: 10 different answers and 40
        // decoys make a bank of 20 words. The min keeps resize from padding the bank with empty
        // words.
        decoys.resize(std::min(decoys.size(), answers.size()));
        WordBank bank{titles[p], std::vector<std::string>(answers.begin(), answers.end())};
        bank.words.insert(bank.words.end(), decoys.begin(), decoys.end());
        std::sort(bank.words.begin(), bank.words.end(), ReadsBefore);
        banks.push_back(bank);
    }
    return banks;
}

}  // namespace paper
