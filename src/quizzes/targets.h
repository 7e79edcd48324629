// The targets a run of the quizzes, or a printed sheet, is limited to: those
// a list names (--targets) and those above the horizon at a time and place
// (--sky). Without limits every quiz draws as it always has; with them a
// quiz's draw keeps its own tests and then passes over a target the limits
// leave out.
//
// A list is a comma-separated set of items, in any case: a constellation's
// abbreviation (Ori), a star's name (Sirius), a Messier number (M31 or 31), or
// a named set: best-known, the 20 constellations a beginner learns first.
// A constellation item names the constellation and, for the star and
// Messier quizzes, every star and object in it; a star or object item names
// itself and, when the list names no constellation, its constellation.
// Above the horizon means above kLowestAltitude degrees: a constellation's
// chart centre, a star, an object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quizzes {

constexpr double kLowestAltitude = 10;

struct SkyPlace {
    int64_t time = 0;       // seconds since 1970-01-01T00:00:00Z
    int offsetMinutes = 0;  // the local time's offset from UTC, as given
    double latitude = 0;    // degrees, north positive
    double longitude = 0;   // degrees, east positive
};

struct TargetLimits {
    std::vector<std::string> items;  // --targets' items as given; none: no list
    bool sky = false;                // --sky given
    SkyPlace place;
};

// The items of a list ("Ori,UMa, Cas"), blanks round them dropped; false
// with *error set for an empty list or an empty item.
bool SplitTargetList(const std::string& list, std::vector<std::string>* items, std::string* error);
// --sky's four values: DATE as 2027-01-15, TIME as 21:00 in UTC or with an
// offset (21:00+01:00, 21:00Z), LAT -90..90 and LON -180..180 in degrees.
bool ParseSkyPlace(const std::string& date, const std::string& time, const std::string& latitude,
                   const std::string& longitude, SkyPlace* place, std::string* error);
// "2027-01-15 21:00 (UTC+01:00), 50.0° N 8.7° E", in UTF-8.
std::string SkyPlaceText(const SkyPlace& place);
// The altitude in degrees of a position at a time and place.
double AltitudeOf(double raHours, double decDegrees, const SkyPlace& place);

// Sets the limits for the runs and sheets that follow, reading the
// catalogues to resolve the names (call with the data folder in use). False
// with *error set (one line) when an item names nothing.
bool LimitTargets(const TargetLimits& limits, std::string* error);
bool TargetsLimited();  // a list or a sky is in force
// The limits' tests of a constellation (ConstellationIndex), a named star
// (STARNAME.DAT record number) and a Messier object (number); all true when
// nothing is limited.
bool ConstellationChosen(int k);
bool StarChosen(int i);
bool MessierChosen(int n);

void ResetTargets();  // no limits, as at program start

}  // namespace quizzes
