#pragma once
// One seeded headless fight of a whole map, played through the game's own tree: the start-up
// steps, a fresh user folder, the fight opened as "--fight" opens it, the hero, the battle
// manager, auto battle and auto skill at their default switches and auto revive off. A fall is
// answered as a player does, with the failure popup's revive, and counted.
//
// Runs are forked, so that each starts from the process state of a fresh start and several run
// side by side.
#include <cstdint>
#include <string>
#include <vector>

namespace balance {

enum class Gear : int { starter = 0, generated = 1, none = 2 };

struct Profile {
    std::string name;   // "new player", "typical", "low end", "no gear"
    int64_t map = 1;    // the map's number
    int64_t tier = 1;   // the difficulty tier
    int64_t level = 1;  // 1 with starter gear is a fresh folder
    Gear gear = Gear::starter;
    int64_t skill_level = 1;  // the starter skills' level
};

constexpr int kStages = 5;

struct Result {
    int stages_won = 0;
    int deaths = 0;
    int early_deaths = 0;        // deaths within the first 3 game seconds of a stage
    bool timed_out = false;      // a stage ran past the time cap or too many falls
    double stage_seconds[kStages] = {};  // game seconds from the start to the win of each stage
    double min_life_share = 1.0;
    int64_t kills = 0;
    double fight_seconds = 0;    // game seconds spent in running fights
    int64_t level_before = 0, level_after = 0;
    int64_t hero_life = 0;       // the hero's full life when the first stage starts
    double first_death_at = -1;  // seconds into its stage
    int first_death_stage = 0;
    char killer[64] = {};        // who took the first fall
    char early[96] = {};         // the last fall in a stage's first seconds: stage, second, killer, life at the stage's start
    bool ok = false;             // the child reported back
};

// Plays one profile with one seed in this process. Changes process-wide state: call it in a
// child (run_many does).
Result play(const Profile& p, uint64_t seed);

// Plays every (profile, seed) pair, `jobs` children at once; results in the order asked.
struct Job {
    Profile profile;
    uint64_t seed = 1;
};
std::vector<Result> run_many(const std::vector<Job>& jobs, int parallel);

}  // namespace balance

namespace balance {

// A map's levels as its table gives them.
struct MapLevels {
    int64_t number = 0, recommended = 1, lowest = 1;
};
// Every map of 数据/关卡配置.json, by number; the tiers' open maps and level offsets.
std::vector<MapLevels> read_maps();
struct Tier {
    int64_t id = 0, offset = 0;
    std::vector<int64_t> maps;
};
std::vector<Tier> read_tiers();

// The starter skills' level a hero has reached at a map: what the stones of the maps before
// it pay for (the first ranks cost little, later ones much more).
int64_t skill_level_at(int64_t map);

// Profiles of one tier: the new player on the tier's first map, then per map the typical
// player at its recommended level, at its lowest level and without gear.
std::vector<Profile> profiles(const Tier& tier, const std::vector<MapLevels>& maps, bool new_player);

// The results of one profile over its seeds, and the goals that concern it.
struct Row {
    Profile profile;
    std::vector<Result> runs;
};
// One line of the table.
std::string format_row(const Row& row);
std::string header();
// The goals a row misses, one line each; empty when it meets them all.
std::vector<std::string> missed_goals(const Row& row);

}  // namespace balance
