// A short form of the balance run: real seeded fights through the game's tree, so that a later
// change of a data table cannot bring back a hero who falls over and over on the early maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BalanceRun.h"

namespace {

std::string lines(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += "  " + s + "\n";
    return out;
}

// A fresh folder on map 1 and the typical hero of two later maps, three seeds each, all meet
// the goals of a fair fight: won, at most the falls allowed, no fall in a stage's first
// seconds, stages neither over at once nor a slog.
TEST(BalanceRunTest, NewPlayerAndTypicalHeroesWinTheirMaps) {
    const std::vector<balance::MapLevels> maps = balance::read_maps();
    const std::vector<balance::Tier> tiers = balance::read_tiers();
    ASSERT_GE(tiers.size(), 2u);
    std::vector<balance::Profile> chosen;
    for (const balance::Profile& p : balance::profiles(tiers[1], maps, true)) {
        if (p.name == "new player" || (p.name == "typical" && (p.map == 2 || p.map == 4))) chosen.push_back(p);
    }
    ASSERT_EQ(chosen.size(), 3u);
    constexpr int kSeeds = 3;
    std::vector<balance::Job> jobs;
    for (const balance::Profile& p : chosen)
        for (int s = 1; s <= kSeeds; ++s) jobs.push_back({p, uint64_t(s)});
    const std::vector<balance::Result> results = balance::run_many(jobs, 3);
    ASSERT_EQ(results.size(), jobs.size());
    for (size_t i = 0; i < chosen.size(); ++i) {
        balance::Row row{chosen[i], {}};
        for (int s = 0; s < kSeeds; ++s) row.runs.push_back(results[i * kSeeds + size_t(s)]);
        const std::vector<std::string> missed = balance::missed_goals(row);
        EXPECT_TRUE(missed.empty()) << balance::header() << "\n" << balance::format_row(row) << "\n" << lines(missed);
        for (const balance::Result& r : row.runs) EXPECT_GT(r.kills, 0) << balance::format_row(row);
    }
}

// The goals themselves: a row that falls early, or loses, is reported; a clean row is not.
TEST(BalanceRunTest, GoalsReportWhatARowMisses) {
    balance::Row row{{"typical", 2, 1, 17, balance::Gear::generated, 3}, {}};
    balance::Result clean;
    clean.ok = true;
    clean.stages_won = balance::kStages;
    for (double& s : clean.stage_seconds) s = 40;
    row.runs = {clean, clean, clean, clean, clean};
    EXPECT_TRUE(balance::missed_goals(row).empty()) << lines(balance::missed_goals(row));

    balance::Result early = clean;
    early.deaths = 1;
    early.early_deaths = 1;
    row.runs = {clean, clean, clean, clean, early};
    ASSERT_EQ(balance::missed_goals(row).size(), 1u);
    EXPECT_NE(balance::missed_goals(row)[0].find("first 3 s"), std::string::npos);

    balance::Result lost = clean;
    lost.stages_won = 2;
    lost.deaths = 3;
    row.runs = {clean, clean, clean, lost, lost};  // 3 of 5 is under eight in ten
    EXPECT_EQ(balance::missed_goals(row).size(), 1u) << lines(balance::missed_goals(row));
    row.runs = {clean, clean, lost};  // a short run may miss on one seed in five, rounded up
    EXPECT_TRUE(balance::missed_goals(row).empty()) << lines(balance::missed_goals(row));
    row.runs = std::vector<balance::Result>(8, clean);
    row.runs.push_back(lost);
    row.runs.push_back(lost);
    EXPECT_TRUE(balance::missed_goals(row).empty()) << lines(balance::missed_goals(row));
    row.runs[0] = lost;  // 7 of 10
    EXPECT_EQ(balance::missed_goals(row).size(), 1u) << lines(balance::missed_goals(row));

    row.profile.name = "new player";  // nine in ten without a fall, and no seed with two
    balance::Result fell = clean;
    fell.deaths = 1;
    row.runs = {clean, clean, fell};
    EXPECT_EQ(balance::missed_goals(row).size(), 1u) << lines(balance::missed_goals(row));
    row.runs = std::vector<balance::Result>(9, clean);
    row.runs.push_back(fell);
    EXPECT_TRUE(balance::missed_goals(row).empty()) << lines(balance::missed_goals(row));
    row.profile.name = "typical";

    balance::Result quick = clean;
    quick.stage_seconds[2] = 6;
    row.runs = {clean, clean, clean, clean, quick};
    EXPECT_EQ(balance::missed_goals(row).size(), 1u) << lines(balance::missed_goals(row));

    row.profile.name = "next tier";  // the next tier's row shows it can be won; fast is fine
    EXPECT_TRUE(balance::missed_goals(row).empty()) << lines(balance::missed_goals(row));

    row.profile.name = "no gear";  // without gear a fall is wanted on most seeds
    row.runs = {clean, clean, clean, clean, lost};
    EXPECT_EQ(balance::missed_goals(row).size(), 1u) << lines(balance::missed_goals(row));
}

}  // namespace
