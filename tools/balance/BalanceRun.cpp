/*
 * Plays seeded fights in forked children, then turns their results into table rows and a list of
 * missed goals. run_many() forks one child per job, the child calls play(), and the filled Result
 * comes back through a pipe as raw bytes, so Result must stay a plain struct without strings or
 * pointers. play() steps the game's tree frame by frame on a fake clock and learns of stage starts
 * from the captured log. The second half reads the map and tier tables, builds the profiles from
 * them and judges a profile's runs together. There an unreadable table gives an empty list, not an
 * exception.
 */
#include "BalanceRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "engine/app/CommandLine.h"
#include "engine/app/MainLoop.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputRouter.h"
#include "engine/io/FileSystem.h"
#include "engine/io/WriterThread.h"
#include "engine/render/Canvas.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/BaseButton.h"
#include "game/主界面/启动场景.h"
#include "game/全部场景注册.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/特效/技能特效系统.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/启动流程.h"
#include "game/装备生成器.h"

namespace balance {

namespace {

// Game seconds per frame. The clock and the main loop both advance by it, so a fight's length does
// not depend on how fast the machine is.
constexpr double kStep = 1.0 / 60.0;
constexpr double kStageCap = 300.0;  // game seconds before a stage counts as lost
constexpr int kFallCap = 10;
// The messages of missed_goals() and the column comments in the header spell this out as 3 s, and
// the test looks for that text, so they change together.
constexpr double kEarly = 3.0;
// Node path inside the fight scene. play() notices a fall by this button alone, so the path has to
// follow the scene when a node there is renamed.
constexpr std::string_view kRevive = "UI层/战斗失败弹框/面板/布局/复活按钮";

using Maker = engine::Dictionary (*)(std::string_view, int64_t, std::string_view);
// A gear slot: name is the key under which the hero wears the piece, make rolls a random one from
// quality and level.
struct Slot {
    const char* name;
    Maker make;
};
const Slot kSlots[] = {{"武器", &装备生成器::生成随机武器}, {"衣服", &装备生成器::生成随机衣服},
                       {"鞋子", &装备生成器::生成随机鞋子}, {"饰品", &装备生成器::生成随机饰品},
                       {"头盔", &装备生成器::生成随机头盔}, {"护手", &装备生成器::生成随机护手}};

// Sets the skills of a list to one level, each within its own cap: asked for 11, a skill with
// max_level 10 gets 10. A skill without max_level counts as capped at 1. Entries that are not
// dictionaries stay as they are.
void set_skill_levels(engine::Array& list, int64_t level) {
    for (engine::Variant& v : list) {
        if (!v.is_dict()) continue;
        engine::Dictionary s = v.dict_ref();
        s.set("level", std::clamp<int64_t>(level, 1, s.get_int("max_level", 1)));
        v = engine::Variant(s);
    }
}

// The hero of the profile, on the slot the fight start has loaded.
void dress(GlobalData& gd, const Profile& p) {
    // Starter gear takes neither gear branch below, and level 1 skips the level call, so such a
    // hero keeps what the fresh folder gave.
    gd.难度档位 = p.tier;
    if (p.level > 1) gd.设置等级(p.level);
    // A hero past a rebirth's level has taken it: it costs nothing and only gives.
    gd.设置转生次数(p.level / gd.有效转生所需等级());
    if (p.gear == Gear::none) gd.已装备栏 = engine::Dictionary();
    if (p.gear == Gear::generated) {
        engine::Dictionary worn;
        // White mostly, a blue now and then: what drops at that level before the first orange.
        for (const Slot& s : kSlots) {
            // Rolled anew for each slot, so one hero can wear both qualities. The draws follow the
            // order of kSlots; reordering that table changes which piece a draw decides.
            const bool blue = engine::Random::chance(0.3);
            worn.set(s.name, s.make(blue ? "蓝色" : "白色", p.level, ""));
        }
        gd.已装备栏 = worn;
    }
    if (p.skill_level > 1) {
        set_skill_levels(gd.已装备功法, p.skill_level);
        set_skill_levels(gd.已学习功法, p.skill_level);
    }
    // Filled last: the maxima are asked for only once level, rebirths, gear and skills are in
    // place, so the hero starts the fight at full life.
    gd.设置当前生命(gd.最大生命());
    gd.设置当前灵力(gd.最大灵力());
}

// Sum of the running kill counters over the six kinds of monster. The counters are totals, so
// play() takes the difference between two calls.
int64_t kills_of(GlobalData& gd) {
    return gd.累计普通怪击杀() + gd.累计魔法怪击杀() + gd.累计稀有怪击杀() + gd.累计boss击杀() + gd.累计宝箱怪击杀() +
           gd.累计宝石怪击杀();
}

}  // namespace

// Leaves ok false when the folder cannot be made or the fight cannot be prepared or opened. A
// fight that is lost or cut short still ends with ok true, so ok says nothing about winning.
Result play(const Profile& p, uint64_t seed) {
    Result r;
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp writes the final name over the X's in
    // this same string, so dir is the real folder afterwards.
    std::string dir = std::string(base && *base ? base : "/tmp") + "/zelvoran-balance-XXXXXX";
    // BALANCE_KEEP_DIR=folder plays in that folder and leaves it, to open the dressed hero in
    // the game afterwards.
    const char* keep_dir = std::getenv("BALANCE_KEEP_DIR");
    const bool keep = keep_dir != nullptr && *keep_dir != '\0';
    if (keep) dir = keep_dir;
    else if (mkdtemp(dir.data()) == nullptr) return r;
    // Lives outside the block below, so it still captures while the tree and the writer thread are
    // torn down.
    engine::LogCapture quiet(false);
    {
        const std::string seed_text = engine::format("%u", seed);
        // argv points into these strings, so args must be complete before argv is filled and must
        // outlive the parsing.
        std::vector<std::string> args = {"zelvoran", "--headless", "--user-dir", dir, "--seed", seed_text};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        engine::CommandLine options = engine::CommandLine::parse(int(argv.size()), argv.data());
        options.apply();
        // From here on time moves only with Clock::advance() in the loop.
        engine::Clock::set_fake(1735689600.0, 0, 0);
        engine::Canvas::set_screen_size({720, 1280});
        engine::InputRouter::shared().reset();

        auto tree = std::make_unique<engine::SceneTree>();
        启动流程::运行(*tree);
        注册全部场景();
        启动场景::准备运行模式(*tree);
        GlobalData* gd = GlobalData::instance();
        if (gd == nullptr || !战斗场景::准备命令行战斗(p.map)) return r;
        // Has to sit between the two calls: preparing loads the slot that is changed here, and
        // opening starts the fight with the finished hero.
        dress(*gd, p);
        r.level_before = gd->等级();
        const int64_t kills0 = kills_of(*gd);
        if (!战斗场景::打开命令行战斗(*tree, p.map)) return r;
        auto loop = std::make_unique<engine::MainLoop>(*tree);
        // Holds tree by reference, one more reason to destroy the loop before the tree.
        loop->input_hook = [&] { engine::InputRouter::shared().dispatch_pending(*tree); };

        // Stages are told by the log: each stage is a new scene and manager, which may come back
        // at the address of the last one.
        size_t seen = 0;
        int started = 0;
        // won_counted starts true so that no win is counted before the first start line has
        // cleared it.
        bool cleared = false, won_counted = true;
        double t = 0;
        double stage_life = 1.0;  // the hero's life share when the stage began
        bool life_pending = false;
        // Room for every stage at its cap plus one more for loading and changing scenes: 300 * 60
        // * 6 = 108000 frames. It ends runs in which no fight is going on, where t stands still.
        // The 60 is the frame rate behind kStep.
        const int64_t frame_cap = int64_t(kStageCap * 60) * (kStages + 1);
        for (int64_t f = 0; f < frame_cap && !cleared; ++f) {
            engine::Clock::advance(kStep);
            loop->iteration(kStep);
            // seen remembers how far the log has been read, so each line is handled once. rfind
            // with position 0 matches only at the start of a line, and both texts must equal what
            // the game logs.
            for (; seen < quiet.lines().size(); ++seen) {
                const std::string& line = quiet.lines()[seen].text;
                if (line.rfind("[战斗管理器] 战斗开始", 0) == 0) {
                    ++started;
                    t = 0;
                    life_pending = true;
                    won_counted = false;
                } else if (line.rfind("[战斗场景] 通关", 0) == 0) {
                    // The loop condition is tested only before the next frame, so the rest of this
                    // one still runs and can count the win of the last stage.
                    cleared = true;
                }
            }
            auto* fight = dynamic_cast<战斗场景*>(tree->current_scene());
            // No fight scene before the first start line means it is still loading; after one it
            // means the fight is over.
            if (fight == nullptr) {
                if (started > 0) break;  // home again
                continue;
            }
            战斗管理器* m = fight->管理器();
            主角* hero = fight->当前主角();
            if (m == nullptr || hero == nullptr || started == 0) continue;
            // Zero stands for not read yet, so later stages do not overwrite the value.
            if (r.hero_life == 0) r.hero_life = hero->最大生命;
            // Waits for a frame in which the hero has a maximum, which also keeps the division
            // from zero.
            if (life_pending && hero->最大生命 > 0) {
                stage_life = double(hero->当前生命) / double(hero->最大生命);
                life_pending = false;
            }
            // Only frames of a running fight count, so time spent on popups or between stages is
            // left out. A revive does not reset t here; only a start line does.
            if (m->当前状态 == 战斗管理器::进行中) {
                t += kStep;
                r.fight_seconds += kStep;
                // Life of zero is skipped: the share is the lowest the hero survived at, and a
                // fall shows up in deaths instead.
                if (hero->最大生命 > 0 && hero->当前生命 > 0)
                    r.min_life_share = std::min(r.min_life_share, double(hero->当前生命) / double(hero->最大生命));
                if (t > kStageCap) {
                    r.timed_out = true;
                    break;
                }
            }
            // The win state can last for many frames, and won_counted lets it count once per start
            // line. stages_won is still the index of the stage just won when its time is stored.
            if (m->当前状态 == 战斗管理器::胜利 && !won_counted) {
                won_counted = true;
                if (r.stages_won < kStages) r.stage_seconds[r.stages_won] = t;
                ++r.stages_won;
            }
            if (auto* button = dynamic_cast<engine::BaseButton*>(fight->get_node(kRevive));
                button != nullptr && button->is_visible_in_tree()) {
                // Only the first fall is kept in detail. stages_won + 1 is the stage being fought:
                // after two wins the fall is in stage 3.
                if (r.deaths == 0) {
                    r.first_death_at = t;
                    r.first_death_stage = r.stages_won + 1;
                    std::snprintf(r.killer, sizeof r.killer, "%s", m->_获取击杀者名称().c_str());
                }
                ++r.deaths;
                if (t < kEarly) {
                    ++r.early_deaths;
                    std::snprintf(r.early, sizeof r.early, "s%d %.1fs %s from %.0f%%", r.stages_won + 1, t,
                                  m->_获取击杀者名称().c_str(), 100.0 * stage_life);
                }
                // The eleventh fall ends the run without another revive, and timed_out keeps it
                // from counting as won.
                if (r.deaths > kFallCap) {
                    r.timed_out = true;
                    break;
                }
                button->pressed.emit();
            }
            // Bounds the memory of a long run. seen must go back to 0 with the list, or the lines
            // that follow would be passed over. A log kept through BALANCE_LOG then holds only
            // what came after the last clear.
            if (quiet.lines().size() > 200000) {
                quiet.clear();
                seen = 0;
            }
        }
        // BALANCE_LOG=file keeps the fight's log lines of a single run, to look into one.
        if (const char* keep = std::getenv("BALANCE_LOG"); keep != nullptr && *keep != '\0') {
            std::ofstream log(keep);
            for (const engine::LogLine& l : quiet.lines()) log << l.text << '\n';
        }
        r.level_after = gd->等级();
        r.kills = kills_of(*gd) - kills0;
        // The order matters: the loop refers to the tree and goes first, the second flush lands
        // writes handed over during the teardown, and the writer is stopped before the folder is
        // removed, so that no late write meets a deleted folder.
        tree->quit(0);
        engine::WriterThread::flush();
        loop.reset();
        tree.reset();
        engine::WriterThread::flush();
        engine::WriterThread::stop();
        技能特效系统::释放进程状态();
    }
    if (!keep) engine::FileSystem::remove_all(dir);
    r.ok = true;
    return r;
}

// Keeps up to parallel children going and counts zero or less as one. Each job's index travels
// with its child, so results land in the order of the jobs.
std::vector<Result> run_many(const std::vector<Job>& jobs, int parallel) {
    std::vector<Result> out(jobs.size());
    // A fork copies only the calling thread: the writer thread must not be running, or a child
    // inherits its locks and queue half-way (it starts again with the next write).
    engine::WriterThread::stop();
    // A running child: its process, the read end of its pipe and the place of its result in out.
    struct Child {
        pid_t pid;
        int fd;
        size_t index;
    };
    std::vector<Child> live;
    size_t next = 0, done = 0;
    // Blocks until the child has sent a whole Result or closed its end. read may deliver less than
    // asked, hence the loop. The pipe is emptied before waitpid, so a child can't hang on a full
    // pipe while the parent waits for it to exit.
    auto reap = [&](Child c) {
        Result r;
        size_t got = 0;
        auto* bytes = reinterpret_cast<char*>(&r);
        while (got < sizeof r) {
            const ssize_t n = read(c.fd, bytes + got, sizeof r - got);
            if (n <= 0) break;
            got += size_t(n);
        }
        close(c.fd);
        int status = 0;
        waitpid(c.pid, &status, 0);
        // A child that died early leaves too few bytes. Its slot gets a default Result with ok
        // false, which missed_goals() reports.
        out[c.index] = got == sizeof r ? r : Result{};
        if (++done % 50 == 0) std::fprintf(stderr, "%zu of %zu fights played\n", done, jobs.size());
    };
    while (next < jobs.size() || !live.empty()) {
        while (next < jobs.size() && int(live.size()) < std::max(parallel, 1)) {
            int fds[2];
            if (pipe(fds) != 0) break;
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const Result r = play(jobs[next].profile, jobs[next].seed);
                const char* bytes = reinterpret_cast<const char*>(&r);
                for (size_t done = 0; done < sizeof r;) {
                    const ssize_t n = write(fds[1], bytes + done, sizeof r - done);
                    if (n <= 0) break;
                    done += size_t(n);
                }
                // _exit skips the exit handlers and the stdio buffers copied from the parent,
                // which would otherwise run or print a second time.
                _exit(0);
            }
            // Without this the parent would itself hold the write end open, and reading from a
            // child that died would never reach the end.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                break;
            }
            live.push_back({pid, fds[0], next++});
        }
        // The oldest child first: results are small and every child ends.
        reap(live.front());
        live.erase(live.begin());
    }
    return out;
}

}  // namespace balance

#include <fstream>
#include <nlohmann/json.hpp>

namespace balance {

namespace {

// Looks under ZELVORAN_RES_DIR, or the source folder when that is unset or empty. Parsing runs
// with exceptions off: a missing or broken file gives a discarded value, which fails the callers'
// is_array() test.
nlohmann::json read_table(const char* name) {
    const char* root = std::getenv("ZELVORAN_RES_DIR");
    const std::string dir = root && *root ? root : ZELVORAN_SOURCE_DIR;
    std::ifstream in(dir + "/数据/" + name);
    return nlohmann::json::parse(in, nullptr, false);
}

// An empty list gives 0, so a row without a won stage still prints.
double mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / double(v.size());
}

}  // namespace

std::vector<MapLevels> read_maps() {
    std::vector<MapLevels> out;
    const nlohmann::json t = read_table("关卡配置.json");
    if (!t.is_array()) return out;
    for (const auto& m : t) {
        // Special maps get no per-map profiles, even if a tier lists them.
        if (m.value("特殊地图", false)) continue;
        out.push_back({m.value("编号", int64_t(0)), m.value("推荐等级", int64_t(1)), m.value("等级下限", int64_t(1))});
    }
    return out;
}

// Keeps the table's order. The program and the test pick a tier by its position in this list, not
// by its id.
std::vector<Tier> read_tiers() {
    std::vector<Tier> out;
    const nlohmann::json t = read_table("世界难度配置.json");
    if (!t.is_array()) return out;
    for (const auto& d : t) {
        Tier tier{d.value("id", int64_t(0)), d.value("等级偏移", int64_t(0)), {}};
        for (const auto& m : d.value("开放地图", nlohmann::json::array())) tier.maps.push_back(m.get<int64_t>());
        out.push_back(tier);
    }
    return out;
}

// Maps 1, 2 and 3 give 1, 3 and 5; map 10 gives 19, and from map 11 on the cap of 20 holds.
int64_t skill_level_at(int64_t map) {
    // Map 1 pays for nothing yet; each later map two ranks, up to the starter skills' cap.
    return std::clamp<int64_t>(1 + 2 * (map - 1), 1, 20);
}

// Rows follow the order of maps, not that of the tier's own list. The tier's offset is added to
// the map's levels: recommended 20 with offset 30 makes a typical hero of level 50. The low end is
// held at 1 or above, and the new player is level 1 in any tier.
std::vector<Profile> profiles(const Tier& tier, const std::vector<MapLevels>& maps, bool new_player) {
    std::vector<Profile> out;
    if (new_player && !tier.maps.empty())
        out.push_back({"new player", tier.maps.front(), tier.id, 1, Gear::starter, 1});
    for (const MapLevels& m : maps) {
        if (std::find(tier.maps.begin(), tier.maps.end(), m.number) == tier.maps.end()) continue;
        const int64_t skill = skill_level_at(m.number);
        out.push_back({"typical", m.number, tier.id, m.recommended + tier.offset, Gear::generated, skill});
        out.push_back({"low end", m.number, tier.id, std::max<int64_t>(1, m.lowest + tier.offset), Gear::generated,
                       skill});
        out.push_back({"no gear", m.number, tier.id, m.recommended + tier.offset, Gear::none, skill});
    }
    return out;
}

std::string header() {
    return "tier map profile    lvl  life  | won 0d 1d | deaths early | stage s (min/avg/max) | low life | kills/min | "
           "lvl after | first fall";
}

std::string format_row(const Row& row) {
    int won = 0, clean = 0, one = 0, deaths = 0, early = 0;
    // lo starts above any real stage time so that the first one replaces it; with no stage won it
    // is set to 0 before printing.
    double lo = 1e9, hi = 0, low_life = 1.0;
    std::vector<double> secs, kpm, after;
    std::string fall;
    for (const Result& r : row.runs) {
        const bool all = r.stages_won >= kStages && !r.timed_out;
        won += all;
        clean += all && r.deaths == 0;
        // The counts nest: a run without a fall is also in the column for at most one.
        one += all && r.deaths <= 1;
        deaths += r.deaths;
        early += r.early_deaths;
        low_life = std::min(low_life, r.min_life_share);
        for (int i = 0; i < std::min(r.stages_won, kStages); ++i) {
            secs.push_back(r.stage_seconds[i]);
            lo = std::min(lo, r.stage_seconds[i]);
            hi = std::max(hi, r.stage_seconds[i]);
        }
        // The row shows the mean of the runs' own rates: 90 kills in 120 seconds enter as 45. A
        // run that never fought has no rate and is left out.
        if (r.fight_seconds > 0) kpm.push_back(double(r.kills) * 60.0 / r.fight_seconds);
        after.push_back(double(r.level_after));
        if (fall.empty() && r.deaths > 0)
            fall = engine::format("s%d %.1fs %s", r.first_death_stage, r.first_death_at, r.killer);
    }
    if (secs.empty()) lo = 0;
    const Profile& p = row.profile;
    return engine::format("%4d %3d %-10s %5d %6d | %3d %2d %2d | %6d %5d | %6.1f %6.1f %6.1f | %7.0f%% | %9.1f | %9.1f | %s",
                          p.tier, p.map, p.name, p.level, row.runs.empty() ? 0 : row.runs.front().hero_life, won, clean, one, deaths, early, lo, mean(secs), hi,
                          low_life * 100.0, mean(kpm), mean(after), fall);
}

// Counts the runs first, then holds the counts against the goals of the profile's name. For a new
// player 2 clean wins of 3 miss, as 20 is under 27, while 9 of 10 pass. A typical hero may miss on
// (2 * n + 9) / 10 seeds: 1 of 3, 1 of 5, 2 of 10.
std::vector<std::string> missed_goals(const Row& row) {
    std::vector<std::string> out;
    const Profile& p = row.profile;
    const int n = int(row.runs.size());
    int won = 0, clean = 0, one = 0, fell = 0, early = 0;
    for (const Result& r : row.runs) {
        const bool all = r.ok && r.stages_won >= kStages && !r.timed_out;
        won += all;
        clean += all && r.deaths == 0;
        one += all && r.deaths <= 1;
        fell += r.deaths > 0;
        early += r.early_deaths;
        if (!r.ok) out.push_back("a run did not report back");
        // Stage length is asked of the heroes a map is made for; the next tier's row is a hero
        // of a tier's last map, there to show the next tier can be won, who fells it fast.
        if (p.name == "new player" || p.name == "typical")
            for (int i = 0; i < std::min(r.stages_won, kStages); ++i) {
                const double s = r.stage_seconds[i];
                if (s < 15.0 || s > 120.0)
                    out.push_back(engine::format("stage %d lasted %.1f s (15 to 120 wanted)", i + 1, s));
            }
    }
    const std::string tag = engine::format("tier %d map %d %s: ", p.tier, p.map, p.name);
    // Puts the tag on the lines gathered per run. The goals below add it themselves, so this has
    // to come before them.
    for (std::string& s : out) s = tag + s;
    if (early > 0) out.push_back(tag + engine::format("%d deaths in a stage's first 3 s", early));
    // Shares of the seeds, so that a short run of three seeds asks the same.
    if (p.name == "new player" && (clean * 10 < 9 * n || one < n))
        out.push_back(tag + engine::format("%d/%d won without a death, %d/%d with at most one", clean, n, one, n));
    // Eight in ten: a short run of a few seeds may miss on one seed in five, rounded up.
    if (p.name == "typical" && n - one > (2 * n + 9) / 10)
        out.push_back(tag + engine::format("%d/%d won with at most one death", one, n));
    // Half the seeds are enough: 5 of 10 pass, 4 of 10 miss.
    if (p.name == "low end" && won * 2 < n) out.push_back(tag + engine::format("%d/%d won", won, n));
    // The goal is turned round here: more than half of the runs must have a fall, so 5 of 10 still
    // miss.
    if (p.name == "no gear" && fell * 2 <= n) out.push_back(tag + engine::format("%d/%d fell at least once", fell, n));
    return out;
}

}  // namespace balance
