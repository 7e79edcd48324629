// The limits are resolved once, when they are set: each constellation, star
// and object gets its yes or no, so that a draw's test is a look-up that
// reads no file and moves no frame.
#include "quizzes/targets.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "chart/catalogue.h"
#include "quizzes/memory.h"
#include "quizzes/progress.h"
#include "quizzes/quizframe.h"
#include "quizzes/quizzes_state.h"

namespace quizzes {

namespace {

// In capitals because LimitTargets compares it with the item put in upper case, so "best-known"
// matches in any case.
constexpr const char* kBestKnownName = "BEST-KNOWN";
constexpr const char* kBestKnown[] = {"Ori", "UMa", "UMi", "Cas", "Cyg", "Lyr", "Aql",
                                      "Leo", "Sco", "Sgr", "Tau", "Gem", "CMa", "Cru",
                                      "Boo", "Peg", "And", "Per", "Aur", "Vir"};
constexpr double kDegreesPerHour = 15;
constexpr double kUnixEpochJulianDay = 2440587.5;
constexpr double kJ2000JulianDay = 2451545.0;

TargetsState& S() {
    return FloorState().targets;
}

// Strips spaces and tabs from both ends; a text of nothing else becomes empty, which
// SplitTargetList refuses.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "M31" or "31": the number, or 0.
int MessierNumberOf(const std::string& item) {
    std::string digits = item;
    if (!digits.empty() && (digits[0] == 'M' || digits[0] == 'm')) {
        digits = digits.substr(1);
    }
    // Three digits at most keep atoi well within range. "M031" gives 31, while "M", "M0" and "M3x"
    // give 0, which the caller takes as no Messier number.
    if (digits.empty() || digits.size() > 3 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const int n = std::atoi(digits.c_str());
    return n >= 1 && n <= chart::kMessierCount ? n : 0;
}

bool ReadNumber(const std::string& text, double low, double high, double* value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // The number must use up the whole text, so "50x" fails. The finiteness test is needed because
    // strtod accepts "nan", which would slip past both range comparisons.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < low || v > high) {
        return false;
    }
    *value = v;
    return true;
}

// "HH:MM" into minutes of the day; false unless exactly that.
bool ReadClock(const std::string& text, int* minutes) {
    int h = 0;
    int m = 0;
    char rest = 0;
    // A count of 2 means that nothing followed the minutes. The digit test is there because %2d
    // also takes signs and leading spaces: "+1:05" would otherwise read as 01:05.
    if (text.size() != 5 || text[2] != ':' ||
        std::sscanf(text.c_str(), "%2d:%2d%c", &h, &m, &rest) != 2 ||
        text.find_first_not_of("0123456789:") != std::string::npos || h > 23 || m > 59) {
        return false;
    }
    *minutes = h * 60 + m;
    return true;
}

}  // namespace

bool SplitTargetList(const std::string& list, std::vector<std::string>* items, std::string* error) {
    items->clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        // For the last item comma is npos, and the huge count that results makes substr take the
        // rest of the list.
        const std::string item = Trimmed(list.substr(start, comma - start));
        // An empty list, a doubled comma and a comma at the end all stop here. The items read
        // before it stay in the list, so a caller must go by the return value.
        if (item.empty()) {
            *error = "--targets takes a list of targets apart by commas, for example Ori,UMa,Cas";
            return false;
        }
        items->push_back(item);
        if (comma == std::string::npos) {
            return true;
        }
        start = comma + 1;
    }
}

// The usage message is set first, so that each early return carries it, and is cleared on success.
// The place is written only once every part has been read, so a failure leaves it as it was.
bool ParseSkyPlace(const std::string& date, const std::string& time, const std::string& latitude,
                   const std::string& longitude, SkyPlace* place, std::string* error) {
    *error =
        "--sky takes a date, a time and a place: 2027-01-15 21:00 (UTC, or 21:00+01:00) "
        "50.1 8.7 (latitude and longitude in degrees, north and east positive)";
    int64_t midnight = 0;
    int minutes = 0;
    int offset = 0;
    std::string clock = time;
    if (!clock.empty() && (clock.back() == 'Z' || clock.back() == 'z')) {
        // With an offset the time has eleven characters, as in "21:00+01:00". The offset may reach
        // 14 hours either way, and the sign is applied after its clock part is read.
        clock.pop_back();
    } else if (clock.size() == 11 && (clock[5] == '+' || clock[5] == '-')) {
        int offsetMinutes = 0;
        if (!ReadClock(clock.substr(6), &offsetMinutes) || offsetMinutes > 14 * 60) {
            return false;
        }
        offset = clock[5] == '-' ? -offsetMinutes : offsetMinutes;
        clock = clock.substr(0, 5);
    }
    double lat = 0;
    double lon = 0;
    if (!ParseUtcTime(date + "T00:00:00Z", &midnight) || !ReadClock(clock, &minutes) ||
        !ReadNumber(latitude, -90, 90, &lat) || !ReadNumber(longitude, -180, 180, &lon)) {
        return false;
    }
    error->clear();
    // The offset is taken away to reach UTC: 21:00+01:00 is 1260 - 60 = 1200 minutes after
    // midnight, or 20:00 UTC. A negative result falls on the day before, as it should.
    place->time = midnight + static_cast<int64_t>(minutes - offset) * 60;
    place->offsetMinutes = offset;
    place->latitude = lat;
    place->longitude = lon;
    return true;
}

std::string SkyPlaceText(const SkyPlace& place) {
    // Adding the offset back and formatting the sum as if it were UTC gives the local date and
    // clock, even where the date differs from the UTC one.
    const int64_t local = place.time + static_cast<int64_t>(place.offsetMinutes) * 60;
    const std::string stamp = UtcTimeText(local);  // 2027-01-15T21:00:00Z
    char zone[24];
    // The sign is printed apart from the size, so -90 minutes reads "UTC-01:30" and not as two
    // negative parts.
    const int off = std::abs(place.offsetMinutes);
    if (place.offsetMinutes == 0) {
        std::snprintf(zone, sizeof zone, "UTC");
    } else {
        std::snprintf(zone, sizeof zone, "UTC%c%02d:%02d", place.offsetMinutes < 0 ? '-' : '+',
                      off / 60, off % 60);
    }
    char text[128];
    std::snprintf(text, sizeof text, "%s %s (%s), %.1f\u00b0 %c %.1f\u00b0 %c",
                  stamp.substr(0, 10).c_str(), stamp.substr(11, 5).c_str(), zone,
                  std::fabs(place.latitude), place.latitude < 0 ? 'S' : 'N',
                  std::fabs(place.longitude), place.longitude < 0 ? 'W' : 'E');
    return text;
}

// Altitude in degrees above the horizon, negative below it, for a right ascension in hours and a
// declination in degrees. It comes from the hour angle by the usual spherical formula, without a
// correction for refraction.
double AltitudeOf(double raHours, double decDegrees, const SkyPlace& place) {
    constexpr double kRad = std::numbers::pi / 180;
    // Days from the J2000 epoch, with a fraction; Unix time 0 gives -10957.5.
    const double days = static_cast<double>(place.time) / static_cast<double>(kSecondsPerDay) +
                        kUnixEpochJulianDay - kJ2000JulianDay;
    // Greenwich mean sidereal time, in degrees.
    const double gmst = 280.46061837 + 360.98564736629 * days;
    // East longitude is positive and adds to Greenwich's sidereal time. The angle is not brought
    // into one turn, since only its cosine is used.
    const double hourAngle = (gmst + place.longitude - raHours * kDegreesPerHour) * kRad;
    const double lat = place.latitude * kRad;
    const double dec = decDegrees * kRad;
    const double s =
        std::sin(lat) * std::sin(dec) + std::cos(lat) * std::cos(dec) * std::cos(hourAngle);
    // Rounding can push the sine a hair past 1 for a target at the zenith, and asin would then
    // return NaN; the clamp prevents it.
    return std::asin(std::fmax(-1.0, std::fmin(1.0, s))) / kRad;
}

// Works in two passes: the items are first sorted into named constellations, stars and objects,
// then each target gets its yes or no from those names and the sky. An unknown item returns false
// with its message and leaves no limits in force.
bool LimitTargets(const TargetLimits& limits, std::string* error) {
    // Old limits go first, so a call with neither a list nor a sky lifts them, and a failed call
    // does not leave the earlier ones standing.
    ResetTargets();
    if (limits.items.empty() && !limits.sky) {
        return true;
    }
    TargetsState& s = S();
    chart::CatalogueBlock names = chart::LoadCatalogue(chart::kStarNameFile, chart::kStarNameBytes);
    chart::CatalogueBlock objects = chart::LoadCatalogue(chart::kMessierFile, chart::kMessierBytes);
    std::array<bool, chart::kConstellationCount> namedConstellation{};
    std::array<bool, chart::kConstellationCount> holdsNamed{};  // of a star or object named
    std::array<bool, chart::kNamedStarCount + 1> namedStar{};
    std::array<bool, chart::kMessierCount + 1> namedObject{};
    bool anyConstellation = false;
    bool ok = true;
    for (const std::string& item : limits.items) {
        if (UpperCase(item) == kBestKnownName) {
            for (const char* abbrev : kBestKnown) {
                namedConstellation[chart::ConstellationIndexOf(abbrev)] = true;
            }
            anyConstellation = true;
            continue;
        }
        // An item is tried as a constellation, then as a Messier number, then as a star name.
        // "M31" also has three characters, so it falls through to the second test when no
        // constellation bears that abbreviation.
        const int k = item.size() == 3 ? chart::ConstellationIndexOf(item) : -1;
        if (k >= 0) {
            namedConstellation[k] = true;
            anyConstellation = true;
            continue;
        }
        if (const int n = MessierNumberOf(item); n != 0) {
            namedObject[n] = true;
            holdsNamed[chart::MessierRecordAt(objects, n).constellation %
                       chart::kConstellationCount] = true;
            continue;
        }
        bool found = false;
        // The scan does not stop at a match, so a name borne by several records chooses them all.
        for (int i = 1; i <= chart::kNamedStarCount; ++i) {
            const chart::NamedStarRecord star = chart::NamedStarRecordAt(names, i);
            if (UpperCase(star.name) == UpperCase(item)) {
                namedStar[i] = true;
                holdsNamed[star.constellation % chart::kConstellationCount] = true;
                found = true;
            }
        }
        if (!found) {
            *error = "--targets: " + item +
                     " is no constellation abbreviation, star name, Messier number or set "
                     "(best-known)";
            ok = false;
            // Leaves the loop and does not return, so that both catalogues are still released
            // below; ok being false skips the three passes between.
            break;
        }
    }
    const bool list = !limits.items.empty();
    // Without a sky every position passes. With one, a target must stand above kLowestAltitude;
    // exactly at it is not enough.
    auto up = [&](double ra, double dec) {
        return !limits.sky || AltitudeOf(ra, dec, limits.place) > kLowestAltitude;
    };
    for (int k = 0; ok && k < chart::kConstellationCount; ++k) {
        const chart::ConstellationRecord c = chart::ReadConstellationRecord(k);
        // Constellations that hold a named star or object count only when no constellation was
        // named. "M31" alone chooses the constellation it lies in, but "Ori,M31" chooses Ori alone
        // here, while M31 is still chosen among the objects.
        const bool named = anyConstellation ? namedConstellation[k] : holdsNamed[k];
        s.constellations[k] = (!list || named) && up(c.ra, c.dec);
    }
    for (int i = 1; ok && i <= chart::kNamedStarCount; ++i) {
        const chart::NamedStarRecord star = chart::NamedStarRecordAt(names, i);
        // A named constellation brings in its stars, but a named star does not bring in its
        // neighbours: holdsNamed is not consulted here. The Messier pass below follows the same
        // rule.
        const bool named =
            namedStar[i] || namedConstellation[star.constellation % chart::kConstellationCount];
        s.stars[i] = (!list || named) && up(star.ra, star.dec);
    }
    for (int n = 1; ok && n <= chart::kMessierCount; ++n) {
        const chart::MessierRecord m = chart::MessierRecordAt(objects, n);
        const bool named =
            namedObject[n] || namedConstellation[m.constellation % chart::kConstellationCount];
        s.messier[n] = (!list || named) && up(m.ra, m.dec);
    }
    chart::ReleaseCatalogue(&names);
    chart::ReleaseCatalogue(&objects);
    // Set last, once the arrays are filled, since the Chosen tests read them only when this is
    // true.
    s.limited = ok;
    return ok;
}

bool TargetsLimited() {
    return S().limited;
}

bool ConstellationChosen(int k) {
    // Without limits the answer is yes for whatever number is given. With them the range is
    // checked before the array is read, so a number outside it gets a no.
    return !S().limited || (k >= 0 && k < chart::kConstellationCount && S().constellations[k]);
}

bool StarChosen(int i) {
    // Records count from 1, so 0 is refused and the array's first place stays unused.
    return !S().limited || (i >= 1 && i <= chart::kNamedStarCount && S().stars[i]);
}

bool MessierChosen(int n) {
    return !S().limited || (n >= 1 && n <= chart::kMessierCount && S().messier[n]);
}

void ResetTargets() {
    S() = TargetsState{};
}

}  // namespace quizzes
