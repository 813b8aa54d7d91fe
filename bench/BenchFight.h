#pragma once
// A real fight of map 1 in a tree of its own, for the benchmarks that measure a part of a
// running fight: a throw-away user folder, the log kept quiet, the singletons the fight reads
// and map 1's record set as the fight to start, the way the fight panel starts one.
#include <cstddef>
#include <cstdint>

#include "BenchUserDir.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"

class GlobalData;
class 主角;
class 战斗场景;
class 战斗管理器;

class BenchFight {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr int64_t kTough = int64_t(1) << 50;

    // `seed` seeds the random draws before anything is made; `monsters` > 0 gives the map a
    // single stage of that many monsters, 0 keeps the map's own stages.
    BenchFight(const char* tag, uint64_t seed, int monsters = 0);
    BenchFight(const BenchFight&) = delete;
    BenchFight& operator=(const BenchFight&) = delete;

    GlobalData& globals() { return *gd_; }
    // Makes a new fight scene current; the fight starts in the next frame.
    战斗场景* start();
    // Runs frames until the stage's `count` monsters have all arrived, the hero and every
    // monster made unkillable and the monsters kept from striking. False when the fight never
    // got a hero or a manager.
    bool run_until_spawned(size_t count);
    // Places the listed monsters round the hero on a spiral of `count` places, from `inner` out
    // to inner + spread px, their own updates stopped. Answers how many were placed.
    size_t gather(double inner, double spread, int count);
    // Gives every monster not yet toughened unkillable life and an endless attack cooldown.
    static void toughen(战斗管理器* m);

    BenchUserDir dir;
    engine::LogCapture quiet{false};
    engine::SceneTree tree;
    战斗场景* scene = nullptr;
    主角* hero = nullptr;

private:
    GlobalData* gd_ = nullptr;
};
