// The world-boss fight's share of the fight scene root: the boss bar and the countdown on the
// wall clock, the link to the service with its status, the damage count and its reports, and
// the end with its result dialog and the way home.
//
// The end runs once a fight, whichever road reaches it first (the time-out, the hero's death or
// a refusal), and a silent service never holds the player: each wait for the answer to the last
// report gives up after 世界Boss上报最长等待秒 and goes on as if it had come.
#include <algorithm>
#include <memory>

#include "engine/core/Callable.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "game/战斗/UI/世界Boss血条.h"
#include "game/战斗/单位/怪物_boss.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗辅助.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/主界面/主场景.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/通用/数字格式.h"
#include "platform/WorldBossManager.h"

using engine::Color;
using engine::Dictionary;
using engine::Variant;

namespace {

constexpr Color kRed(1.0, 0.3, 0.3);
constexpr Color kOrange(1.0, 0.62, 0.15);
constexpr std::string_view kDialogName = "世界Boss成绩弹框";

bool world_boss_mode() {
    const GlobalData* gd = GlobalData::instance();
    return gd != nullptr && gd->世界Boss模式;
}

// A whole number of the status record: the default when absent or not a number.
int64_t whole(const Dictionary& d, std::string_view key, int64_t def) {
    const Variant* v = d.find(key);
    return v != nullptr && v->is_number() ? v->as_int(def) : def;
}

bool flag(const Dictionary& d, std::string_view key, bool def) {
    const Variant* v = d.find(key);
    return v != nullptr && (v->is_bool() || v->is_number()) ? v->as_bool(def) : def;
}

}  // namespace

void 战斗场景::_世界Boss入场() {
    _世界Boss总伤害 = 0;
    _世界Boss待上报伤害 = 0;
    _世界Boss上报计时 = 0.0;
    _创建世界Boss血条();
    _隐藏小地图();
    _隐藏战斗日志();
    _隐藏倍速按钮();
    _世界Boss结束时间戳 = engine::Clock::unix_time_int() + 世界Boss限时秒数;
    _世界Boss已到时返回 = false;
    _世界Boss结束已开始 = false;
    _接入世界Boss服务器();
}

void 战斗场景::_创建世界Boss血条() {
    engine::Node* ui = get_node("UI层");
    if (ui == nullptr || _世界Boss血条块 != nullptr) return;
    auto* block = ui->add_child(new 世界Boss血条());
    _世界Boss血条块 = block;
    _世界Boss血条 = block->血条();
    _世界Boss名称标签 = block->名称标签();
    _世界Boss倒计时标签 = block->倒计时标签();
}

void 战斗场景::_刷新世界Boss血条() {
    if (_世界Boss血条块 == nullptr) return;
    const 战斗管理器* m = 管理器();
    const 单位核心* boss = m != nullptr ? m->Boss实例.get() : nullptr;
    _世界Boss血条块->刷新(boss != nullptr ? std::string_view(boss->单位名称) : std::string_view("世界Boss"),
                          _世界Boss总伤害);
}

void 战斗场景::_刷新世界Boss倒计时() {
    if (_世界Boss血条块 == nullptr) return;
    if (_世界Boss结束时间戳 <= 0) {
        _世界Boss血条块->清空倒计时();
        return;
    }
    const int64_t left = _世界Boss结束时间戳 - engine::Clock::unix_time_int();
    _世界Boss血条块->显示剩余(left);
    if (left <= 0 && !_世界Boss已到时返回) {
        _世界Boss已到时返回 = true;
        _on_世界Boss返回主城();
    }
}

void 战斗场景::_世界Boss拒绝(std::string_view 提示, Color 颜色) {
    // Shown once the loading screen has gone, so the player reads it before the fight ends.
    if (_等待加载界面) {
        _加载后执行 = [this, text = std::string(提示), 颜色] { _世界Boss拒绝(text, 颜色); };
        return;
    }
    // A frame later: the stage prompt of the fight's first frame would cover it otherwise.
    wait_frames(1, [this, text = std::string(提示), 颜色] {
        _显示重要提示(text, 颜色);
        wait_seconds(世界Boss拒绝等待秒, [this] { _on_世界Boss返回主城(); });
    });
}

void 战斗场景::_接入世界Boss服务器() {
    WorldBossManager* service = WorldBossManager::查找(*this);
    if (service == nullptr) {
        engine::Log::print("[世界Boss] WorldBossManager 不存在（插件未启用），返回主城");
        _世界Boss拒绝("世界Boss功能未开放", kRed);
        return;
    }
    if (!service->是否可用()) {
        engine::Log::print("[世界Boss] 未登录，返回主城");
        _世界Boss拒绝("世界Boss需要登录账号后才能参与", kRed);
        return;
    }
    service->状态加载完成.connect(engine::Callable(this, "_on_世界Boss状态加载", [this](bool ok, Dictionary d) {
        _on_世界Boss状态加载(ok, d);
    }));
    service->拉取状态();
}

void 战斗场景::_on_世界Boss状态加载(bool 成功, const Dictionary& 数据) {
    if (!成功) {
        engine::Log::print("[世界Boss] 服务器状态加载失败，返回主城");
        _世界Boss拒绝("无法连接世界Boss服务器", kRed);
        return;
    }
    if (!flag(数据, "开启", true)) {
        engine::Log::print("[世界Boss] 活动已关闭");
        _世界Boss拒绝("世界Boss活动已关闭", kRed);
        return;
    }
    if (!flag(数据, "活动进行中", true)) {
        const int64_t left = whole(数据, "剩余秒数", 0);
        _世界Boss拒绝(left > 0 ? engine::format("距离活动结束还有 %d 分钟", left / 60)
                               : std::string("世界Boss活动不在时间窗口内"),
                      kOrange);
        return;
    }
    战斗管理器* m = 管理器();
    auto* boss = m != nullptr ? dynamic_cast<怪物_boss*>(m->Boss实例.get()) : nullptr;
    if (boss == nullptr || boss->is_queued_for_deletion()) return;
    const Variant* boss_v = 数据.find("boss");
    const Dictionary stats = boss_v != nullptr && boss_v->is_dict() ? boss_v->dict_ref() : Dictionary();
    const int64_t level = whole(stats, "等级", 0);
    const int64_t low = whole(stats, "攻击最小", 0);
    const int64_t high = whole(stats, "攻击最大", 0);
    const int64_t defence = whole(stats, "防御", 0);
    const Variant* name_v = stats.find("名称");
    const std::string name = name_v != nullptr && name_v->is_string() ? name_v->as_string() : std::string();
    // The record comes from outside: a life of 0 or less would make every hit miss, so the boss
    // keeps its own; an inverted attack range would be no range at all.
    if (const int64_t life = whole(stats, "最大生命", 战斗管理器::世界Boss生命); life > 0) {
        boss->最大生命 = life;
        boss->当前生命 = life;
    }
    if (low > 0) {
        boss->攻击力最小值 = low;
        boss->攻击力最大值 = std::max(low, high);
    }
    if (defence > 0) boss->防御力 = defence;
    if (level > 0) {
        boss->设置标记("level", level);
        if (engine::Label* label = boss->等级标签()) label->set_text(engine::format("Lv%d", level));
    }
    if (!name.empty()) boss->单位名称 = name;
    engine::Log::print(engine::format("[世界Boss] 服务端属性已同步(无敌模式): %s Lv%d 攻击%d-%d", name, level, low, high));
}

void 战斗场景::_上报世界Boss伤害(int64_t 伤害值) {
    WorldBossManager* service = WorldBossManager::查找(*this);
    // Without the service or a login the amount is dropped; it stays in the total.
    if (service == nullptr || !service->是否可用()) return;
    _连接世界Boss回复(*service);
    ++_世界Boss已发上报;
    service->上报伤害(伤害值);
}

void 战斗场景::_计入世界Boss伤害(const 单位核心* 单位, int64_t 伤害) {
    if (单位 == nullptr || !单位->标记值().is_world_boss || !world_boss_mode()) return;
    // A hit landing after the result (a blast on its own timer) counts no more.
    if (_世界Boss结束已开始) return;
    _世界Boss总伤害 += 伤害;
    _世界Boss待上报伤害 += 伤害;
}

void 战斗场景::_更新世界Boss(double 步长) {
    if (!world_boss_mode()) return;
    _刷新世界Boss血条();
    _刷新世界Boss倒计时();
    _世界Boss上报计时 += 步长;
    if (_世界Boss上报计时 < 世界Boss上报间隔) return;
    _世界Boss上报计时 = 0.0;
    if (_世界Boss待上报伤害 <= 0) return;
    const int64_t amount = _世界Boss待上报伤害;
    _世界Boss待上报伤害 = 0;
    _上报世界Boss伤害(amount);
}

void 战斗场景::_连接世界Boss回复(WorldBossManager& 服务) {
    if (_世界Boss回复已连接) return;
    _世界Boss回复已连接 = true;
    服务.伤害上报完成.connect(engine::Callable(this, "_on_世界Boss上报回复", [this](bool, Dictionary) {
        ++_世界Boss已收回复;
        if (_世界Boss上报后 && _世界Boss已收回复 >= _世界Boss等待回复数) _世界Boss上报等待结束();
    }));
}

void 战斗场景::_世界Boss上报等待结束() {
    std::function<void()> next = std::move(_世界Boss上报后);
    _世界Boss上报后 = nullptr;
    if (next) next();
}

void 战斗场景::_发送并等待世界Boss上报(WorldBossManager& 服务, std::function<void()> 然后) {
    _连接世界Boss回复(服务);
    const int64_t amount = _世界Boss待上报伤害;
    _世界Boss待上报伤害 = 0;
    _世界Boss等待回复数 = ++_世界Boss已发上报;
    _世界Boss上报后 = std::move(然后);
    const uint64_t wait = ++_世界Boss等待序号;
    // A service that never answers does not keep the player here.
    wait_seconds(世界Boss上报最长等待秒, [this, wait] {
        if (wait != _世界Boss等待序号 || !_世界Boss上报后) return;
        engine::Log::warning("[世界Boss] 伤害上报无回应，继续");
        _世界Boss上报等待结束();
    }, true);
    服务.上报伤害(amount);
}

void 战斗场景::_on_世界Boss返回主城() {
    if (_世界Boss结束已开始 || _世界Boss返回已开始) return;
    _世界Boss结束已开始 = true;
    // The fight stops where the result is taken: the bar and counters show it as it ended.
    _刷新世界Boss血条();
    if (战斗辅助 != nullptr) 战斗辅助->更新怪物数量();
    _冻结战斗(true);
    engine::Log::print(engine::format("[世界Boss] 战斗结束，总伤害：%d", _世界Boss总伤害));
    WorldBossManager* service = WorldBossManager::查找(*this);
    // The last report goes out even when the service says it is unavailable.
    if (service != nullptr && _世界Boss待上报伤害 > 0) {
        _发送并等待世界Boss上报(*service, [this] { _世界Boss返回主城_显示成绩(); });
        return;
    }
    _世界Boss返回主城_显示成绩();
}

void 战斗场景::_世界Boss返回主城_显示成绩() {
    if (_世界Boss按钮返回) return;
    if (_世界Boss总伤害 <= 0) {
        _世界Boss返回主城_实际();
        return;
    }
    const std::string total = 数字格式::大数字(double(_世界Boss总伤害));
    _显示世界Boss提示弹框(engine::format(
        "📊 世界Boss挑战结束\n\n本次伤害：%s\n\n奖励将在每日凌晨结算\n以最终排名为准发放奖励\n\n奖励规则：\n"
        "第1名：500w灵石 + 500经验石\n第2名：450w灵石 + 450经验石\n...\n最低档：100w灵石 + 100经验石",
        total));
}

void 战斗场景::_显示世界Boss提示弹框(std::string_view 文本) {
    if (世界Boss成绩弹框() != nullptr) return;
    auto* dialog = new engine::AcceptDialog(kDialogName);
    dialog->set_title("世界Boss");
    dialog->set_text(文本);
    dialog->set_dialog_size({420, 350});
    dialog->text_label()->set_autowrap(true);
    // However it is closed (its button or Escape), the dialog leads home.
    dialog->confirmed.connect(engine::Callable(this, "_世界Boss返回主城_实际", [this] { _世界Boss返回主城_实际(); }));
    dialog->canceled.connect(engine::Callable(this, "_世界Boss返回主城_取消", [this] { _世界Boss返回主城_实际(); }));
    // In the current scene, above the HUD: the loading screen frees stray controls at the root.
    engine::Node* ui = get_node("UI层");
    (ui != nullptr ? ui : this)->add_child(dialog);
    dialog->popup_centered();
}

engine::AcceptDialog* 战斗场景::世界Boss成绩弹框() const {
    if (const engine::Node* ui = get_node("UI层"))
        if (auto* d = ui->get_node_as<engine::AcceptDialog>(kDialogName)) return d;
    return get_node_as<engine::AcceptDialog>(kDialogName);
}

void 战斗场景::_世界Boss返回主城_实际() {
    if (_世界Boss返回已开始) return;
    _世界Boss返回已开始 = true;
    if (GlobalData* gd = GlobalData::instance()) {
        gd->世界Boss模式 = false;
        gd->当前世界Boss配置 = Dictionary();
    }
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->显示("返回主城...", "返回主界面");
    wait_frames(1, [this] {
        if (engine::SceneTree* t = tree()) t->change_scene(主界面场景);
    });
}

bool 战斗场景::_世界Boss上报后返回() {
    if (!world_boss_mode()) return false;
    // The button's road shows no result: no end starts from now on, and one already waiting
    // for its report's answer shows nothing.
    _世界Boss结束已开始 = true;
    _世界Boss按钮返回 = true;
    _冻结战斗(true);
    WorldBossManager* service = WorldBossManager::查找(*this);
    if (_世界Boss待上报伤害 <= 0 || service == nullptr) return false;
    _发送并等待世界Boss上报(*service, [this] { _do_return_home(); });
    return true;
}

bool 战斗场景::打开命令行世界Boss(engine::SceneTree& 树) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return false;
    if (!gd->_已初始化) 主场景::_首次加载存档();
    gd->木桩测试模式 = false;
    gd->世界Boss模式 = true;
    gd->当前世界Boss配置 = Dictionary();
    // The fight names its map in its first lines; the world boss has none of its own.
    gd->当前关卡序号 = 1;
    gd->当前战斗关卡 = Dictionary{{"名称", "世界Boss"}, {"阶段", engine::Array()}};
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->显示("进入世界Boss战...");
    树.change_scene(场景路径);
    return true;
}
