// The limits of --targets and --sky on the quizzes' own draws: a run asks
// only what the list names and the sky of a time and place shows, every
// other test of the draw kept; without limits the draws are as ever.
#include "quizzes/targets.h"

#include <set>
#include <string>
#include <vector>

#include "quiz_fixture.h"
#include "quizzes/constquiz.h"

namespace {

class TargetLimitsTest : public quiztest::QuizTest {
   protected:
    void TearDown() override {
        quizzes::ResetTargets();
        QuizTest::TearDown();
    }

    // The constellations the quiz's draw asks in n draws, as abbreviations.
    static std::set<std::string> Drawn(int n) {
        const quizzes::DrawRule rule = quizzes::ConstellationTargets();
        const int eligible = quizzes::CountEligible(rule);
        std::set<std::string> drawn;
        for (int i = 0; i < n && eligible > 0; ++i) {
            drawn.insert(chart::AbbrevFor(quizzes::DrawEligible(rule, eligible)));
        }
        return drawn;
    }

    static quizzes::TargetLimits Limits(const std::string& list) {
        quizzes::TargetLimits limits;
        std::string error;
        EXPECT_TRUE(quizzes::SplitTargetList(list, &limits.items, &error)) << error;
        return limits;
    }

    static quizzes::TargetLimits AtSky(quizzes::TargetLimits limits, const char* date,
                                       const char* time, const char* lat, const char* lon) {
        std::string error;
        limits.sky = true;
        EXPECT_TRUE(quizzes::ParseSkyPlace(date, time, lat, lon, &limits.place, &error)) << error;
        return limits;
    }
};

TEST_F(TargetLimitsTest, WithoutLimitsTheDrawsAreAsEver) {
    config::LoadPlotOptions(config::kConstellationQuizMode);
    runtime::Randomize(99);
    std::vector<int> plain;
    const quizzes::DrawRule rule = quizzes::ConstellationTargets();
    for (int i = 0; i < 30; ++i) {
        plain.push_back(quizzes::DrawEligible(rule, quizzes::CountEligible(rule)));
    }
    std::string error;
    ASSERT_TRUE(quizzes::LimitTargets(quizzes::TargetLimits{}, &error));
    EXPECT_FALSE(quizzes::TargetsLimited());
    quizzes::RecentPicks() = {};
    runtime::Randomize(99);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(quizzes::DrawEligible(rule, quizzes::CountEligible(rule)), plain[i]) << i;
    }
}

TEST_F(TargetLimitsTest, AListLimitsEveryQuizToWhatItNames) {
    WriteConfig(config::kConstellationQuizMode,
                [](config::PlotOptions* o) { o->southLimit = -90; });
    config::LoadPlotOptions(config::kConstellationQuizMode);
    std::string error;
    ASSERT_TRUE(quizzes::LimitTargets(Limits("best-known"), &error)) << error;
    EXPECT_EQ(quizzes::CountEligible(quizzes::ConstellationTargets()), 20);
    const std::set<std::string> drawn = Drawn(400);
    EXPECT_EQ(drawn.size(), 20u);
    for (const char* a : {"Ori", "UMa", "Cru", "Cas", "Lyr"}) {
        EXPECT_TRUE(drawn.count(a)) << a;
    }
    EXPECT_FALSE(drawn.count("Crt"));

    // A star names its constellation when the list names none; a
    // constellation names its stars and objects.
    ASSERT_TRUE(quizzes::LimitTargets(Limits("Sirius, m42"), &error)) << error;
    EXPECT_EQ(Drawn(50), (std::set<std::string>{"CMa", "Ori"}));
    quizzes::HoldStarTargets(5.0);
    ASSERT_TRUE(quizzes::LimitTargets(Limits("Ori"), &error)) << error;
    const quizzes::DrawRule stars = quizzes::StarTargets();
    const int eligible = quizzes::CountEligible(stars);
    EXPECT_GE(eligible, 5);  // Betelgeuse, Rigel, Bellatrix, the belt...
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(chart::AbbrevFor(
                      quizzes::HeldStar(quizzes::DrawEligible(stars, eligible)).constellation),
                  "Ori");
    }
    quizzes::ReleaseStarTargets();

    EXPECT_FALSE(quizzes::LimitTargets(Limits("Ori,Vulcan"), &error));
    EXPECT_EQ(error,
              "--targets: Vulcan is no constellation abbreviation, star name, Messier number or "
              "set (best-known)");
    EXPECT_FALSE(quizzes::TargetsLimited());
}

TEST_F(TargetLimitsTest, TheSkyOfATimeAndPlaceKeepsWhatIsUp) {
    WriteConfig(config::kConstellationQuizMode,
                [](config::PlotOptions* o) { o->southLimit = -90; });
    config::LoadPlotOptions(config::kConstellationQuizMode);
    std::string error;
    // A January evening at 50 degrees north, 21:00 local time at 8 degrees east.
    ASSERT_TRUE(quizzes::LimitTargets(
        AtSky(Limits("best-known"), "2027-01-15", "21:00+01:00", "50", "8"), &error));
    const std::set<std::string> january = Drawn(400);
    for (const char* up : {"Ori", "Tau", "Gem", "Aur", "Per", "Cas", "UMa"}) {
        EXPECT_TRUE(january.count(up)) << up;
    }
    for (const char* down : {"Cru", "Sco", "Sgr", "Vir"}) {
        EXPECT_FALSE(january.count(down)) << down;
    }
    // Crux never rises at 50 degrees north.
    for (int hour = 0; hour < 24; hour += 2) {
        const std::string time = (hour < 10 ? "0" : "") + std::to_string(hour) + ":00";
        ASSERT_TRUE(quizzes::LimitTargets(
            AtSky(Limits("Cru,Ori"), "2027-03-01", time.c_str(), "50", "0"), &error));
        EXPECT_FALSE(quizzes::ConstellationChosen(chart::ConstellationIndexOf("Cru"))) << time;
    }
    // The altitude itself: Polaris stands at about the latitude.
    quizzes::SkyPlace place;
    ASSERT_TRUE(quizzes::ParseSkyPlace("2027-01-15", "21:00Z", "50", "8", &place, &error));
    EXPECT_NEAR(quizzes::AltitudeOf(2.53, 89.26, place), 50, 1.0);
    EXPECT_EQ(quizzes::SkyPlaceText(place), "2027-01-15 21:00 (UTC), 50.0\u00b0 N 8.0\u00b0 E");
}

}  // namespace
