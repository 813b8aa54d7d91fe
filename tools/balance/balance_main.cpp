// Plays seeded headless fights of every map and tier for a set of player profiles and prints
// what they gave: stages won, deaths, stage seconds, the lowest life share, kills per minute and
// the level before and after, then the goals a profile misses. Exit code 1 when one is missed.
//
//   zelvoran_balance [--tiers 0,1,2] [--maps 1,2] [--seeds 10] [--jobs 3] [--profiles typical,...]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BalanceRun.h"

namespace {

// Empty parts are dropped, so "1,,2" gives 1 and 2. atoll reads a part that is no number as 0.
std::vector<int64_t> numbers(const char* text) {
    std::vector<int64_t> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.push_back(std::atoll(part.c_str()));
    return out;
}

// Names are not checked against the known profiles; an unknown one simply matches nothing.
std::set<std::string> names(const char* text) {
    std::set<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.insert(part);
    return out;
}

}  // namespace

// Picks the profiles, lists one job per profile and seed, plays them all, and only then prints the
// table and the missed goals. An empty map or profile filter lets everything through.
int main(int argc, char** argv) {
    std::vector<int64_t> tiers = {0, 1, 2}, only_maps;
    std::set<std::string> only_profiles;
    int seeds = 10, jobs = 3;
    bool each = false;  // --runs 1: a line per fight as well
    // Options come in pairs of flag and value. An unknown flag is skipped together with its value,
    // and a last flag without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--tiers")) tiers = numbers(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--maps")) only_maps = numbers(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seeds")) seeds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--jobs")) jobs = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--profiles")) only_profiles = names(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--runs")) each = std::atoi(argv[i + 1]) != 0;
    }
    const std::vector<balance::MapLevels> maps = balance::read_maps();
    const std::vector<balance::Tier> all_tiers = balance::read_tiers();
    std::vector<balance::Profile> chosen;
    for (int64_t id : tiers) {
        // The number is a position in the tier table; one outside it is passed over.
        if (id < 0 || size_t(id) >= all_tiers.size()) continue;
        for (balance::Profile& p : balance::profiles(all_tiers[size_t(id)], maps, true)) {
            if (!only_maps.empty() && std::find(only_maps.begin(), only_maps.end(), p.map) == only_maps.end()) continue;
            if (!only_profiles.empty() && !only_profiles.count(p.name)) continue;
            chosen.push_back(p);
        }
        // A hero geared from the tier's last map on the next tier's first map.
        const balance::Tier& t = all_tiers[size_t(id)];
        // The last tier has no next one, and this row answers to --profiles by its own name, as
        // profiles() does not make it.
        if (size_t(id) + 1 < all_tiers.size() && !t.maps.empty() &&
            (only_profiles.empty() || only_profiles.count("next tier"))) {
            const balance::Tier& next = all_tiers[size_t(id) + 1];
            for (const balance::MapLevels& m : maps) {
                // m is the last map of the current tier and gives the hero's level and skills; the
                // fight itself takes place on the first map of the next tier.
                if (m.number != t.maps.back() || next.maps.empty()) continue;
                chosen.push_back({"next tier", next.maps.front(), next.id, m.recommended + t.offset,
                                  balance::Gear::generated, balance::skill_level_at(m.number)});
            }
        }
    }
    // Seeds run from 1 and all seeds of a profile stand together. The table below relies on that
    // order to find a profile's runs.
    std::vector<balance::Job> list;
    for (const balance::Profile& p : chosen)
        for (int s = 1; s <= seeds; ++s) list.push_back({p, uint64_t(s)});
    // Progress goes to stderr, so stdout holds only the table and the goals and can be redirected.
    std::fprintf(stderr, "%zu fights over %zu profiles, %d at once\n", list.size(), chosen.size(), jobs);
    const std::vector<balance::Result> results = balance::run_many(list, jobs);

    std::printf("%s\n", balance::header().c_str());
    std::vector<std::string> missed;
    for (size_t i = 0; i < chosen.size(); ++i) {
        balance::Row row{chosen[i], {}};
        // run_many() keeps the order of the jobs: with 10 seeds, the third profile's fourth run is
        // results[23].
        for (int s = 0; s < seeds; ++s) row.runs.push_back(results[i * size_t(seeds) + size_t(s)]);
        std::printf("%s\n", balance::format_row(row).c_str());
        // Without --runs the condition fails at once and only the profile's row is printed.
        for (int s = 0; each && s < seeds; ++s) {
            const balance::Result& r = row.runs[size_t(s)];
            std::printf("    seed %2d: won %d deaths %d%s lvl %lld->%lld stages", s + 1, r.stages_won, r.deaths,
                        r.timed_out ? " TIMED OUT" : "", (long long)r.level_before, (long long)r.level_after);
            for (int k = 0; k < std::min(r.stages_won, balance::kStages); ++k) std::printf(" %.0f", r.stage_seconds[k]);
            if (r.deaths > 0) std::printf(" | first fall s%d %.1fs %s", r.first_death_stage, r.first_death_at, r.killer);
            if (r.early_deaths > 0) std::printf(" | early fall %s", r.early);
            std::printf("\n");
        }
        // Shows each row as soon as it is done, even when stdout goes to a file or a pipe.
        std::fflush(stdout);
        // Collected here and printed after the last row, so that the table stays in one piece.
        for (std::string& m : balance::missed_goals(row)) missed.push_back(std::move(m));
    }
    std::printf("\n%zu goals missed\n", missed.size());
    for (const std::string& m : missed) std::printf("  %s\n", m.c_str());
    return missed.empty() ? 0 : 1;
}
