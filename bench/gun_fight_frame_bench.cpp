// The fight's frame under gun fire: a real fight scene of map 1 with 150 tough monsters (their
// own AI stopped) gathered round the hero, who fires six-pellet gun shots every second frame
// (about 80 bullets in flight) inside an endless six-ring whirlwind; the bullets' hits keep the
// 50 damage numbers of the root's pool playing, and the run log is on.
//   BM_枪战帧       the fight's share of a frame: the root's update, skills, bullets, damage
//                   numbers and effects (the battle manager's own work stopped, no drawing);
//                   600 frames an iteration, the counters give the mean and slowest frame.
//   BM_枪战帧绘制   drawing such a frame in the offscreen software renderer (/0: the same
//                   fight with the gun silent, for the bullets' share).
//                   With ZELVORAN_BENCH_SHOT=PREFIX, the 60th frame drawn before the timing is
//                   saved as PREFIX_gun.png (or PREFIX_silent.png), to compare two builds' pictures.
//   BM_火花绘制     60 hit sparks alone drawn offscreen, spread over their tween's scales and
//                   fades.
//   BM_子弹一次命中 one bullet hit: the skill hit from the hero's snapshot, the event, the
//                   damage number and the spark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <time.h>

#include "BenchFight.h"
#include "Offscreen.h"
#include "engine/backend/Backend.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneRegistry.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位列表.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗场景注册.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/伤害飘字.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/特效/火花节点.h"
#include "game/战斗/特效/旋风攻击.h"
#include "game/战斗/特效/穿透子弹.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"

namespace {

constexpr double kFrame = BenchFight::kFrame;
constexpr int kMonsters = 150;

// This thread's CPU time in ms: a frame's cost on one core, whatever else the machine runs.
double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct GunFight : BenchFight {
    战斗技能* skills = nullptr;
    engine::Dictionary gun{{"id", "bench_gun"}, {"name", "枪"}, {"level", 1},
                           {"effects", engine::Dictionary{{"bullet_count", 6}, {"proc_type", "gun_shot"}}}};
    int64_t frame = 0;

    explicit GunFight(const char* tag) : BenchFight(tag, 11, kMonsters) {
        注册战斗场景(engine::SceneRegistry::global());
        GlobalData& gd = globals();
        gd.自动普攻开关 = false;
        gd.自动战斗开关 = false;
        gd.倍速档位 = 1;
        start();
        if (!run_until_spawned(kMonsters) || (skills = scene->技能模块()) == nullptr) {
            hero = nullptr;
            return;
        }
        scene->管理器()->set_process(false);  // the battle manager's own work is not the fight's share
        tree.set_time_scale(1.0);
        gather(60.0, 560.0, kMonsters);
        技能特效系统::生成旋风(50, hero, 6 * 68.0, -1.0, 0.25);
        for (int k = 0; k < 120; ++k) step();  // bullets, numbers and sparks in their steady state
    }
    bool firing = true;
    void step() {
        if (firing && frame++ % 2 == 0) skills->_执行开枪(hero, nullptr, gun);
        tree.advance_frame(kFrame);
    }
    int bullets() const {
        int n = 0;
        for (engine::Node* c : scene->children())
            if (auto* b = dynamic_cast<穿透子弹*>(c); b != nullptr && b->state() == 穿透子弹::状态::飞行) ++n;
        return n;
    }
    int numbers() const {
        int n = 0;
        for (伤害飘字* f : scene->_飘字池) n += f != nullptr && f->is_visible();
        return n;
    }
};

void BM_枪战帧(benchmark::State& s) {
    GunFight f("gun-fight-frame");
    if (f.hero == nullptr) {
        s.SkipWithError("no fight");
        return;
    }
    double total = 0.0, slowest = 0.0, wall = 0.0;
    int64_t frames = 0, in_flight = 0, numbers = 0;
    for (auto _ : s) {
        for (int i = 0; i < 600; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = cpu_ms();
            f.step();
            const double ms = cpu_ms() - c0;
            wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            total += ms;
            slowest = std::max(slowest, ms);
            ++frames;
            if (i % 60 == 0) {
                s.PauseTiming();
                in_flight += f.bullets();
                numbers += f.numbers();
                s.ResumeTiming();
            }
        }
    }
    s.counters["mean_ms"] = total / double(frames);  // CPU time of this thread
    s.counters["mean_wall_ms"] = wall / double(frames);
    s.counters["slowest_ms"] = slowest;
    s.counters["bullets"] = double(in_flight) / double(frames / 60);
    s.counters["numbers"] = double(numbers) / double(frames / 60);
    s.counters["objects"] = double(engine::Object::live_count());
}
BENCHMARK(BM_枪战帧)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_枪战帧绘制(benchmark::State& s) {
    engine::Backend backend;
    if (!bench::open_offscreen(backend, s)) return;
    GunFight f("gun-fight-draw");
    if (f.hero == nullptr) {
        s.SkipWithError("no fight");
        return;
    }
    if (s.range(0) == 0) {  // the same fight without the gun: the share of the bullets
        f.firing = false;
        for (int k = 0; k < 90; ++k) f.step();
    }
    backend.render(f.tree.root());  // first drawing: uploads and text
    if (const char* shot = std::getenv("ZELVORAN_BENCH_SHOT")) {  // a fixed frame, before the timing
        for (int k = 0; k < 60; ++k) {
            f.step();
            backend.render(f.tree.root());
        }
        backend.save_screenshot(std::string(shot) + (s.range(0) == 0 ? "_silent.png" : "_gun.png"));
    }
    for (auto _ : s) {
        s.PauseTiming();
        f.step();
        s.ResumeTiming();
        backend.render(f.tree.root());
    }
    s.counters["bullets"] = double(f.bullets());
    s.counters["numbers"] = double(f.numbers());
    // Batches of one frame: bullets of one look share their triangle batch.
    backend.rasterizer()->reset_stats();
    backend.render(f.tree.root());
    s.counters["geometry_calls"] = double(backend.rasterizer()->stats().geometry_calls);
}
BENCHMARK(BM_枪战帧绘制)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_火花绘制(benchmark::State& s) {
    engine::Backend backend;
    if (!bench::open_offscreen(backend, s)) return;
    engine::SceneTree tree;
    constexpr int kSparks = 60;
    for (int i = 0; i < kSparks; ++i) {
        auto* spark = tree.root()->add_child(new 火花节点());
        const double t = double(i) / kSparks;  // how far through its tween
        spark->spark_color = engine::Color(1.0, 0.85, 0.2);
        spark->spark_r = 26.0;
        spark->set_position({60.0 + 85.0 * (i % 7), 80.0 + 110.0 * (i / 7)});
        spark->set_scale(engine::Vec2(1.0 + 0.5 * t, 1.0 + 0.5 * t));
        spark->set_modulate(engine::Color(1, 1, 1, 1.0 - t));
    }
    tree.step_frames(1);
    backend.render(tree.root());
    for (auto _ : s) backend.render(tree.root());
    s.counters["sparks"] = kSparks;
}
BENCHMARK(BM_火花绘制)->Unit(benchmark::kMicrosecond);

void BM_子弹一次命中(benchmark::State& s) {
    GunFight f("gun-hit");
    if (f.hero == nullptr) {
        s.SkipWithError("no fight");
        return;
    }
    std::vector<单位核心*> live(f.skills->_查询存活敌人().begin(), f.skills->_查询存活敌人().end());
    size_t k = 0;
    for (auto _ : s) {
        单位核心* u = live[k++ % live.size()];
        benchmark::DoNotOptimize(战斗技能::_技能命中(f.hero, u, 4.0));
        if (k % 50 == 0) {
            s.PauseTiming();
            f.tree.advance_frame(kFrame);  // numbers and sparks move on
            s.ResumeTiming();
        }
    }
}
BENCHMARK(BM_子弹一次命中)->Unit(benchmark::kMicrosecond);

}  // namespace
