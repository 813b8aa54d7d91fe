// The fight scene root's side of the end of a fight: victory, defeat and the world-boss end; the
// death penalty, the revive and the failure popup; the victory countdown, the next stage, the
// cleared map (auto-farm restart or home); the ways home; and the portal fallback.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Timer.h"
#include "engine/ui/RichTextMarkup.h"
#include "game/战斗/UI/战斗失败弹框.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗消耗品.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "platform/LeaderboardManager.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2i;

namespace {

constexpr Color kLoss{1.0f, 0.3f, 0.3f, 1.0f};
constexpr Color kShort{1.0f, 0.4f, 0.35f, 1.0f};
constexpr Color kAutoRevive{1.0f, 0.65f, 0.2f, 1.0f};
constexpr Color kRevived{1.0f, 0.85f, 0.3f, 1.0f};
constexpr Color kCountdown{0.3f, 1.0f, 0.5f, 1.0f};
constexpr Color kPortal{0.7f, 0.3f, 1.0f, 1.0f};

// The fallback serves both missing global data and a map without a name: callers pass "?" for
// texts to show and "" for the stored name.
std::string map_name(const GlobalData* gd, std::string_view fallback) {
    return gd != nullptr ? gd->当前战斗关卡.get_string("名称", fallback) : std::string(fallback);
}

// A cell sent as [x, y] or {"x", "y"}; (0, 0), "no portal", otherwise.
Vec2i cell_of(const Variant& v) {
    // [5, 7] gives (5, 7), and further elements are ignored. An array with fewer than two falls
    // through to (0, 0).
    if (v.is_array() && v.array_ref().size() >= 2)
        return {int(v.array_ref()[0].as_int()), int(v.array_ref()[1].as_int())};
    if (v.is_dict()) return {int(v.dict_ref().get_int("x")), int(v.dict_ref().get_int("y"))};
    return {};
}

}  // namespace

int64_t 战斗场景::关卡总数(const Dictionary& 地图) {
    const int64_t n = int64_t(地图.get_array("阶段").size());
    return n > 0 ? n : 默认关卡数;
}

// ---- saves and scene loads ----------------------------------------------------------------

void 战斗场景::_保存(std::initializer_list<std::string_view> 分片) {
    SaveManager* sm = SaveManager::instance();
    if (sm == nullptr) return;
    for (std::string_view shard : 分片) {
        sm->保存分片(SaveManager::当前槽位, shard);
        if (shard == SaveManager::分片_背包) _背包脏 = false;  // the delayed save has nothing left
    }
}

// The bag counts as written by the full save, so the delayed bag save is called off as well.
void 战斗场景::_保存全部() {
    if (SaveManager* sm = SaveManager::instance()) sm->保存全部(SaveManager::当前槽位);
    _背包脏 = false;
}

// Both ways home call this before _保存全部, so the save holds the cleared modes and the refilled life
// and spirit.
void 战斗场景::_离开模式并回满() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    gd->世界Boss模式 = false;
    gd->当前世界Boss配置 = Dictionary();
    gd->木桩测试模式 = false;
    gd->木桩强度等级 = 0;
    gd->设置当前生命(gd->最大生命());
    gd->设置当前灵力(gd->最大灵力());
}

// Another road may have switched scenes meanwhile: only a root still in the tree switches.
void 战斗场景::_稍后切换场景(int 帧数, std::string_view 场景, std::string 运行日志) {
    // The path is copied into a string, because the text behind the view may be gone when the
    // frames have passed.
    wait_frames(帧数, [this, path = std::string(场景), line = std::move(运行日志)] {
        engine::SceneTree* t = tree();
        if (t == nullptr) return;
        if (!line.empty())
            if (GlobalData* gd = GlobalData::instance()) gd->记录运行日志(line);
        t->change_scene(path);
    });
}

// ---- the end of a fight -------------------------------------------------------------------

void 战斗场景::_on_战斗结束(const Variant& 数据) {
    // Anything but a dictionary becomes an empty one, which is neither victory nor defeat: the
    // three shards are saved and nothing else happens.
    const Dictionary d = 数据.is_dict() ? 数据.dict_ref() : Dictionary();
    // The world-boss end returns before the ordinary results, so it brings no death count, penalty
    // or revive, only a save and a delayed way home.
    if (d.get_bool("世界Boss")) {
        写入战斗日志("[color=#e85d3a]挑战世界Boss失败[/color]");
        _显示重要提示("挑战世界Boss失败", kLoss);
        _保存({SaveManager::分片_角色, SaveManager::分片_进度, SaveManager::分片_背包});
        wait_seconds(世界Boss返回延时秒, [this] { _on_世界Boss返回主城(); });
        return;
    }
    const std::string result = d.get_string("结果");
    const bool victory = result == "胜利", defeat = result == "失败";
    std::string killer;
    if (victory) {
        写入战斗日志("[color=#5cb874]战斗胜利！[/color]");
        if (LeaderboardManager* board = LeaderboardManager::查找(*this); board != nullptr && board->是否可用())
            board->提交通关分数();
        _启动胜利切换倒计时();
    } else if (defeat) {
        killer = d.get_string("击杀者");
        if (killer.empty()) killer = "未知敌人";
        // The name is escaped only for the log's markup; the failure popup receives it as it came.
        写入战斗日志(engine::format("[color=#e85d3a]被 %s 击败[/color]", engine::RichTextMarkup::escape(killer)));
    }
    _保存({SaveManager::分片_角色, SaveManager::分片_进度, SaveManager::分片_背包});
    // The magnet starts after this save, so what it brings in is covered by the later bag save in
    // _执行切换下一层.
    if (victory && _启用磁吸飞行) _磁吸收取所有掉落物();
    if (defeat) _死亡流程(killer);
}

// Counts the death, works out the price, and takes it only if the hero can pay in full. Then the
// hero is revived at once or the popup offers the choice; a hero who cannot pay is sent home after
// a delay.
void 战斗场景::_死亡流程(const std::string& 击杀者) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    ++_本次复活次数;
    // The saturating add holds the lifetime counter at its top value instead of letting it
    // overflow.
    gd->设置累计死亡(engine::num::add_sat(gd->累计死亡(), 1));

    const Dictionary penalty = gd->获取死亡惩罚();
    // A negative amount counts as zero, so a penalty can never hand out stones.
    const int64_t stones = std::max<int64_t>(0, penalty.get_int("复活石", 0));
    const int64_t spirit = std::max<int64_t>(0, penalty.get_int("灵石", 0));
    const double percent = penalty.get_float("经验", 0.0);
    const int64_t exp_now = gd->当前经验();
    int64_t exp_loss = 0;
    // The loss is a share of the current experience, rounded down: 10 percent of 1255 is 125.5, so
    // 125 is taken. Below the starting level it stays 0.
    if (gd->等级() >= 经验惩罚起始等级 && percent > 0)
        exp_loss = std::max<int64_t>(0, int64_t(std::floor(double(exp_now) * percent / 100.0)));

    const int64_t held_stones = gd->获取复活石数量(), held_spirit = gd->获取灵石();
    // Both amounts are checked before either is spent, so a hero short of one does not lose the
    // other. Holding exactly the price is enough.
    if (held_stones < stones || held_spirit < spirit) {
        _显示重要提示(engine::format("资源不足无法复活！需要复活石%d(持有%d)、灵石%d(持有%d)", stones, held_stones,
                                     spirit, held_spirit),
                      kShort);
        写入战斗日志("[color=#ff6666]资源不足，无法复活，返回主页[/color]");
        _保存({SaveManager::分片_角色, SaveManager::分片_背包});
        wait_seconds(无法复活返回秒, [this] { _on_失败弹框返回(); });
        return;
    }

    if (stones > 0) gd->消耗复活石(stones);
    if (spirit > 0) gd->消耗灵石(spirit);
    // The floor at zero covers a percentage above 100.
    gd->设置当前经验(std::max<int64_t>(0, exp_now - exp_loss));
    engine::Log::print(engine::format("[死亡惩罚] 难度%d、地图%d、等级%d：复活石-%d、灵石-%d、经验-%d", gd->难度档位,
                                      gd->当前地图索引, gd->等级(), stones, spirit, exp_loss));
    // The price is saved before the player chooses, so closing the game at the popup does not
    // bring it back.
    _保存({SaveManager::分片_角色, SaveManager::分片_背包});

    if (_自动复活开关) {
        // The revive first: its own prompt would cover this one, which tells what was paid.
        _on_复活();
        if (stones > 0 || spirit > 0 || exp_loss > 0)
            _显示重要提示(engine::format("自动复活！死亡惩罚：复活石-%d、灵石-%d、经验-%d", stones, spirit, exp_loss),
                          kAutoRevive);
        else
            _显示重要提示("自动复活！", kAutoRevive);
        return;
    }
    // The amounts passed on have already been taken; the popup's revive button leads to _on_复活,
    // which charges nothing more.
    显示战斗失败弹框(击杀者, stones, spirit, exp_loss);
}

void 战斗场景::显示战斗失败弹框(std::string_view 击杀者名称, int64_t 复活石, int64_t 灵石, int64_t 经验) {
    // The clear time stands still while the popup is open; _on_复活 lets it run again.
    _通关计时暂停 = true;
    auto* popup = new 战斗失败弹框();
    // Without the UI layer the popup hangs under the scene root, so the player still gets the
    // choice.
    engine::Node* host = get_node("UI层");
    (host != nullptr ? host : this)->add_child(popup);
    popup->复活.connect(engine::Callable(this, "_on_复活", [this] { _on_复活(); }));
    popup->返回主界面.connect(engine::Callable(this, "_on_失败弹框返回", [this] { _on_失败弹框返回(); }));
    popup->显示(击杀者名称, 复活石, 灵石, 经验);
}

// Reached from the popup and from the automatic revive, in both cases after _死亡流程 has taken the
// price.
void 战斗场景::_on_复活() {
    _通关计时暂停 = false;
    GlobalData* gd = GlobalData::instance();
    if (gd != nullptr) {
        gd->设置累计复活次数(engine::num::add_sat(gd->累计复活次数(), 1));
        gd->设置当前生命(gd->最大生命());
        gd->设置当前灵力(gd->最大灵力());
    }
    if (主角* hero = hero_.get()) {
        // The hero node carries its own life value beside the one in the global data, so both must
        // be filled. Left at 0, it would make _更新胜利切换倒计时 report a defeat again during a countdown.
        hero->当前生命 = hero->最大生命;
        hero->show();
        hero->set_process(true);
    }
    if (战斗管理器* m = 管理器()) m->当前状态 = 战斗管理器::进行中;
    战斗消耗品->清空药剂冷却();
    战斗消耗品->从背包加载药剂();
    _保存({SaveManager::分片_角色});
    写入战斗日志("[color=#ffd700]复活成功，继续战斗！[/color]");
    _显示重要提示("已复活！继续战斗", kRevived);
    engine::Log::print(engine::format("[复活] 第 %d 次复活", _本次复活次数));
}

// ---- victory: the countdown, the next stage, the cleared map --------------------------------

void 战斗场景::_启动胜利切换倒计时() {
    // A second victory report while the countdown runs does not start it over.
    if (_胜利切换中) return;
    _胜利切换中 = true;
    _胜利切换倒计时 = 胜利切换倒计时秒;
    // No announced second equals -1, so the first step with time left shows its prompt.
    _胜利切换上次秒数 = -1;
    _掉落物等待次数 = 0;
    const int64_t secs = int64_t(std::ceil(胜利切换倒计时秒));
    写入战斗日志(engine::format("[color=#5cb874]%d 秒后自动进入下一层...[/color]", secs));
    _显示重要提示(engine::format("进入下一关卡 %d 秒", secs), kCountdown);
}

// Returns true when the countdown ran out and the switch was tried. That is no promise of a scene
// change: _执行切换下一层 may have set a new countdown to wait for drops.
bool 战斗场景::_更新胜利切换倒计时(double 步长) {
    if (!_胜利切换中) return false;
    if (const 主角* hero = hero_.get(); hero != nullptr && hero->当前生命 <= 0) {
        // The flag falls before the defeat is reported, so the next step does not report the same
        // death again.
        _胜利切换中 = false;
        engine::Log::print("[战斗场景] 倒计时期间主角死亡，取消自动切层，转入失败流程");
        _on_战斗结束(Dictionary{{"结果", "失败"}, {"击杀者", "未知敌人"}});
        return false;
    }
    _胜利切换倒计时 -= 步长;
    // Rounding up shows 3 while 2.4 s are left. The prompt changes only with the whole second, and
    // 0 is never shown.
    const int64_t secs = int64_t(std::ceil(_胜利切换倒计时));
    if (secs != _胜利切换上次秒数 && secs > 0) {
        _胜利切换上次秒数 = secs;
        _显示重要提示(engine::format("进入下一关卡 %d 秒", secs), kCountdown);
    }
    if (_胜利切换倒计时 > 0) return false;
    _胜利切换中 = false;
    _执行切换下一层();
    return true;
}

// Waits for drops first, then saves and takes one of three roads: the next stage, a restart of the
// map under auto-farm, or home.
void 战斗场景::_执行切换下一层() {
    engine::SceneTree* t = tree();
    bool lying = false;
    if (t != nullptr) {
        for (engine::Node* n : t->group_view("掉落物")) {
            const auto* item = dynamic_cast<const engine::CanvasItem*>(n);
            // Hidden drops count as gone; a single visible one is enough to wait.
            if (item != nullptr && item->is_visible()) {
                lying = true;
                break;
            }
        }
    }
    if (lying) {
        if (_掉落物等待次数 < 掉落物等待最大次数) {
            ++_掉落物等待次数;
            // The caller has just cleared this flag, so it must be set again for the countdown to
            // run and lead back here. With a limit of 3, the first three checks that find drops
            // wait, and the fourth goes on regardless.
            _胜利切换中 = true;
            _胜利切换倒计时 = 掉落物等待秒;
            return;
        }
        engine::Log::print(
            engine::format("[战斗场景] 掉落物等待超过 %d 次，强制切换下一层", int64_t(掉落物等待最大次数)));
    }
    if (t == nullptr) return;
    // Drops may have been picked up since the save at victory, so the bag is written again before
    // the scene is replaced.
    _保存({SaveManager::分片_背包, SaveManager::分片_角色});

    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    const int64_t total = 关卡总数(gd->当前战斗关卡);
    const std::string shown = map_name(gd, "?");
    LoadingScreen* loading = LoadingScreen::instance();
    // Stages count from 1: with a total of 3, stages 1 and 2 move on, and finishing stage 3 clears
    // the map.
    if (gd->当前关卡序号 < total) {
        ++gd->当前关卡序号;
        gd->记录运行日志(engine::format("胜利切换：进入下一关 地图=%s 关卡=%d", shown, gd->当前关卡序号));
        if (loading != nullptr) loading->显示(engine::format("进入 %s 第%d关...", shown, gd->当前关卡序号));
        _稍后切换场景(2, 场景路径, "场景切换前：战斗场景→战斗场景");
        return;
    }

    // The map is cleared.
    const double time = _通关计时器;
    gd->设置上次通关用时(time);
    gd->设置上次通关地图(map_name(gd, ""));
    gd->记录通关关卡(gd->当前战斗关卡);
    engine::Log::print(engine::format("[战斗场景] 通关 %s，用时 %.1f 秒", map_name(gd, ""), time));
    _上报本局掉落统计(shown, time);
    _保存全部();
    gd->设置当前生命(gd->最大生命());
    gd->设置当前灵力(gd->最大灵力());

    if (gd->自动刷图开关) {
        engine::Log::print(engine::format("[自动刷图] 触发！地图=%s 总关数=%d 已通关全部关卡，重置为第1关重新刷图",
                                          shown, total));
        // Each automatic restart pays for the map's modifiers again. The effects of unpaid stones
        // must be removed before the scene loads anew, or the next run would start with them.
        const Dictionary used = gd->消耗当前修饰器换界石();
        _移除缺少换界石的效果(used.get_array("缺少位置"));
        engine::Log::print(engine::format("[换界石消耗] 自动刷图重进地图=%s 消耗%d个，不足%d个", shown,
                                          used.get_int("已消耗", 0), used.get_int("缺少", 0)));
        gd->当前关卡序号 = 1;
        if (loading != nullptr) loading->显示("自动刷图中...", engine::format("重新进入 %s", shown));
        _稍后切换场景(2, 场景路径, "自动刷图重进：战斗场景→战斗场景");
        return;
    }
    gd->记录运行日志("通关返回：战斗场景→主场景");
    if (loading != nullptr) loading->显示("通关！返回主界面...", "返回主界面");
    _稍后切换场景(2, 主界面场景, "");
}

// A stone's effects never count without the stone: the k-th placed id goes with the k-th effect
// dictionary (the launch writes both in slot order), so a missing stone takes its dictionary
// out and its id becomes "", and the next restart does not ask for it again.
void 战斗场景::_移除缺少换界石的效果(const Array& 缺少位置) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || 缺少位置.empty()) return;
    // The ids are a reference, so blanking one changes the global data directly; the effects are
    // copied, filtered and stored back at the end.
    Array& ids = gd->当前修饰器石头ID;
    std::vector<bool> missing(ids.size(), false);
    for (const Variant& p : 缺少位置) {
        // Positions that are not numbers or lie outside the id list are ignored.
        const int64_t i = p.as_int(-1);
        if (i >= 0 && size_t(i) < ids.size()) missing[size_t(i)] = true;
    }
    const Array effects = gd->当前地图修饰器;
    Array kept;
    size_t k = 0;
    // Empty slots do not advance k. With ids "a", "", "b", effects E0, E1 and position 2 missing,
    // "a" keeps E0, the empty slot is passed over, and "b" loses E1. The ids end as "a", "", ""
    // and the effects as E0.
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string id = ids[i].as_string("");
        if (id.empty()) continue;
        const size_t effect = k++;
        if (!missing[i]) {
            if (effect < effects.size()) kept.push_back(effects[effect]);
            continue;
        }
        engine::Log::print(engine::format("[换界石消耗] 换界石 %s（%s）不足，其效果不再生效", id,
                                          gd->获取物品名称(id)));
        ids[i] = Variant("");
    }
    // Dictionaries beyond the placed ids (none from the launch) stay as they were.
    for (size_t e = k; e < effects.size(); ++e) kept.push_back(effects[e]);
    gd->当前地图修饰器 = kept;
}

// ---- the ways home ------------------------------------------------------------------------

void 战斗场景::_on_返回按钮按下() {
    // A true result means the world-boss road has taken over the return, so the ordinary one must
    // not start as well.
    if (_世界Boss上报后返回()) return;
    _do_return_home();
}

void 战斗场景::_do_return_home() {
    _离开模式并回满();
    _保存全部();
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->显示("返回主界面...", "返回主界面");
    _稍后切换场景(2, 主界面场景, "");
}

void 战斗场景::_on_失败弹框返回() {
    _离开模式并回满();
    _保存全部();
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->显示("返回主界面...", "返回主界面");
    _稍后切换场景(1, 主界面场景, "");
}

// ---- the portal fallback: nothing announces "传送门已生成" today, so it stays idle ------------

void 战斗场景::_on_传送门已生成(const Variant& 数据) {
    // A payload without a usable cell leaves (0, 0), which _强制传送到传送门附近 treats as no portal and
    // does nothing.
    _传送门格子 = 数据.is_dict() ? cell_of(数据.dict_ref().get("格子")) : Vec2i();
    写入战斗日志(engine::format("[color=#b44ae0]传送门已开启（%d, %d）[/color]", _传送门格子.x, _传送门格子.y));
    写入战斗日志("[color=#ffaa55]触发兜底保护机制，5秒后自动传送至传送门[/color]");
    _显示重要提示("传送门已开启！", kPortal);
    _启动传送门兜底定时器();
}

void 战斗场景::_启动传送门兜底定时器() {
    // A new announcement replaces the pending check. The old timer is stopped first because
    // queue_free only removes it later, and it could still fire until then.
    if (engine::Node* old = _传送门兜底定时器.get()) {
        if (auto* timer = dynamic_cast<engine::Timer*>(old)) timer->stop();
        old->queue_free();
    }
    auto* timer = new engine::Timer("传送门兜底定时器");
    timer->set_one_shot(true);
    timer->set_wait_time(传送门兜底秒);
    timer->timeout.connect(engine::Callable(this, "_传送门兜底超时", [this] { _传送门兜底超时(); }));
    add_child(timer);
    timer->start();
    _传送门兜底定时器 = timer;
}

void 战斗场景::_传送门兜底超时() {
    const 主角* hero = hero_.get();
    if (hero == nullptr) return;
    const Vec2i d = hero->当前格子 - _传送门格子;
    // Nearness is a square, not a circle. With a range of 2 and the portal at (10, 10), a hero at
    // (12, 8) is near and one at (13, 10) is not.
    if (std::abs(d.x) <= 传送门范围格 && std::abs(d.y) <= 传送门范围格) {
        engine::Log::print(engine::format("[战斗场景] 兜底检查：主角已在传送门附近（%d, %d）", hero->当前格子.x,
                                          hero->当前格子.y));
        return;
    }
    写入战斗日志("[color=#ffaa55]兜底保护生效，自动传送至传送门[/color]");
    _强制传送到传送门附近();
}

void 战斗场景::_强制传送到传送门附近() {
    主角* hero = hero_.get();
    if (_传送门格子 == Vec2i() || hero == nullptr || hero->网格数据 == nullptr) return;
    const GridData& grid = *hero->网格数据;
    // The square around the portal grows by one cell each round, so cells of a closer square are
    // tried first. Within a round the scan runs from the lowest x and y: around (10, 10) it tries
    // (9, 9), (9, 10), (9, 11), then (10, 9). The first walkable cell wins.
    for (int r = 1; r <= 传送门范围格; ++r) {
        for (int dx = -r; dx <= r; ++dx) {
            for (int dy = -r; dy <= r; ++dy) {
                const Vec2i cell = _传送门格子 + Vec2i(dx, dy);
                if (!grid.是否可通行(cell)) continue;
                hero->设置到格子(cell);
                // The last walkable position moves with the hero, so it does not keep pointing to
                // the place left behind.
                hero->_上次可通行位置 = hero->position();
                写入战斗日志("[color=#55ff55]已自动传送到传送门附近[/color]");
                return;
            }
        }
    }
    // The last resort, when no cell within range is walkable, is the portal's own cell.
    hero->设置到格子(_传送门格子);
    hero->_上次可通行位置 = hero->position();
}
