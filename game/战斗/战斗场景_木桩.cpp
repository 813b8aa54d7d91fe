// The dummy test ground's share of the fight scene root: the meter panel, its counting and
// one-second windows, the strength choice and the return; and the three HUD hiders that the
// dummy ground and the world-boss fight share.
#include <cmath>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "game/战斗/UI/木桩DPS面板.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗辅助.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/主界面/主场景.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"

namespace {

// Both the damage count and the window timer ask this first, so fights outside the test ground
// leave the meter fields alone. Missing global data counts as "off".
bool dummy_mode() {
    const GlobalData* gd = GlobalData::instance();
    return gd != nullptr && gd->木桩测试模式;
}

}  // namespace

// Runs its body once: a set panel pointer ends a second call, so the buttons are not connected
// twice. The label and button pointers kept here belong to the panel's own nodes.
void 战斗场景::_创建木桩DPS面板() {
    engine::Node* ui = get_node("UI层");
    if (ui == nullptr || _木桩DPS面板 != nullptr) return;
    auto* panel = ui->add_child(new 木桩DPS面板());
    _木桩DPS面板 = panel;
    _木桩DPS标签 = panel->DPS标签();
    _木桩总伤害标签 = panel->总伤害标签();
    _木桩暴击标签 = panel->暴击标签();
    _木桩时长标签 = panel->时长标签();
    _木桩强度标签 = panel->强度标签();
    _木桩强度按钮组.clear();
    for (size_t i = 0; i < 木桩DPS面板::强度选项表.size(); ++i) {
        engine::Button* b = panel->强度按钮(i);
        _木桩强度按钮组.push_back(b);
        // Each handler captures its own copy of the number; the loop variable is gone by the time
        // a button is pressed.
        const int64_t index = int64_t(i);
        b->pressed.connect(engine::Callable(this, "_on_木桩强度选择", [this, index] { _on_木桩强度选择(index); }));
    }
    panel->返回按钮()->pressed.connect(engine::Callable(this, "_on_木桩返回主城", [this] { _on_木桩返回主城(); }));
    _木桩当前强度索引 = 0;
    panel->选中强度(0);
    // The stage title and the entry banner move down out from under the panel.
    const double below = panel->position().y + panel->minimum_size().y + 10.0;
    // Only y changes. A panel at y 20 with a minimum height of 200 puts the title at 230 and the
    // banner at 268.
    if (auto* title = get_node_as<engine::Control>("UI层/地图信息")) title->set_position({title->position().x, below});
    if (auto* banner = get_node_as<engine::Control>("UI层/战斗信息"))
        banner->set_position({banner->position().x, below + 38.0});
}

void 战斗场景::_刷新木桩DPS显示() {
    if (_木桩DPS面板 == nullptr) return;
    _木桩DPS面板->刷新(int64_t(_木桩DPS当前值), _木桩DPS累计伤害, _木桩DPS总暴击, _木桩DPS计时);
}

// Units already queued for deletion are skipped, since they can still stand in the list. The
// result is nullptr without a manager or a dummy, so callers must check it.
单位核心* 战斗场景::_查找木桩节点() const {
    const 战斗管理器* m = 管理器();
    if (m == nullptr) return nullptr;
    for (单位核心* u : *m->怪物列表)
        if (u != nullptr && !u->is_queued_for_deletion() && u->标记值().is_wooden_dummy) return u;
    return nullptr;
}

// An index outside the table changes nothing. Otherwise the choice goes to the global level, the
// live dummy, the label and the meter, all from the same table row.
void 战斗场景::_on_木桩强度选择(int64_t 索引) {
    const auto& options = 木桩DPS面板::强度选项表;
    if (索引 < 0 || 索引 >= int64_t(options.size())) return;
    const auto& option = options[size_t(索引)];
    _木桩当前强度索引 = 索引;
    // The chosen button stays pressed even when it is tapped again.
    for (size_t i = 0; i < _木桩强度按钮组.size(); ++i)
        if (engine::Button* b = _木桩强度按钮组[i]) b->set_pressed_no_signal(int64_t(i) == 索引);
    if (GlobalData* gd = GlobalData::instance()) gd->木桩强度等级 = option.等级;
    const int64_t defence = 战斗管理器::_计算木桩防御(option.等级);
    // With no dummy standing, the choice is still kept in the global strength level and shown on
    // the label.
    if (单位核心* dummy = _查找木桩节点()) dummy->防御力 = defence;
    if (_木桩强度标签 != nullptr) _木桩强度标签->set_text(木桩DPS面板::强度文本(option.名称, defence));
    // A new strength starts a new measurement.
    _木桩DPS累计伤害 = 0;
    // The open window is emptied along with the totals, so damage dealt against the old defence
    // cannot enter the first figure of the new one.
    _木桩DPS窗口伤害 = 0;
    _木桩DPS窗口计时 = 0.0;
    _木桩DPS当前值 = 0;
    _木桩DPS总暴击 = 0;
    _木桩DPS计时 = 0.0;
    _刷新木桩DPS显示();
    engine::Log::print(engine::format("[木桩测试] 木桩强度：%s（防御 %d）", option.名称, defence));
}

// Hits only add to the sums; the panel shows them when _更新木桩DPS closes the window.
void 战斗场景::_计入木桩伤害(const 单位核心* 单位, int64_t 伤害, bool 暴击) {
    if (单位 == nullptr || !单位->标记值().is_wooden_dummy || !dummy_mode()) return;
    _木桩DPS累计伤害 += 伤害;
    _木桩DPS窗口伤害 += 伤害;
    if (暴击) ++_木桩DPS总暴击;
}

void 战斗场景::_更新木桩DPS(double 步长) {
    if (!dummy_mode()) return;
    _木桩DPS窗口计时 += 步长;
    _木桩DPS计时 += 步长;
    // With a 1 s window and steps of 0.4 s, the timer reads 0.4, 0.8, 1.2 and the window closes on
    // the third step. The total time is not reset here and keeps the full 1.2 s.
    if (_木桩DPS窗口计时 < 木桩DPS窗口秒) return;
    // The shown figure is the last whole window's damage; the overshoot past 1 s is dropped.
    _木桩DPS当前值 = double(_木桩DPS窗口伤害);
    _木桩DPS窗口伤害 = 0;
    _木桩DPS窗口计时 = 0.0;
    _刷新木桩DPS显示();
}

void 战斗场景::_on_木桩返回主城() {
    if (GlobalData* gd = GlobalData::instance()) gd->木桩测试模式 = false;
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->显示("返回主城...", "返回主界面");
    // The change waits a frame after the loading screen is asked for, and the tree is looked up
    // again then because this node may have left it.
    wait_frames(1, [this] {
        if (engine::SceneTree* t = tree()) t->change_scene(主界面场景);
    });
}

void 战斗场景::_隐藏小地图() {
    if (auto* c = get_node_as<engine::Control>("UI层/上区/小地图")) c->set_visible(false);
}

void 战斗场景::_隐藏战斗日志() {
    if (auto* c = get_node_as<engine::Control>("UI层/上区/日志区域")) c->set_visible(false);
}

void 战斗场景::_隐藏倍速按钮() {
    if (_倍速按钮 != nullptr) _倍速按钮->set_visible(false);
    // The speed goes back to 1 together with the hidden button, so a faster setting does not stay
    // on with no button to undo it.
    _倍速档位 = 1;
    战斗辅助->_设置倍速(1);
    战斗辅助->_更新倍速按钮样式();
}

bool 战斗场景::打开命令行木桩(engine::SceneTree& 树) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return false;
    // This road can start without the main scene having loaded the save, so it is loaded here
    // before any mode field is set.
    if (!gd->_已初始化) 主场景::_首次加载存档();
    gd->木桩测试模式 = true;
    gd->木桩强度等级 = 0;
    gd->世界Boss模式 = false;
    gd->当前关卡序号 = 1;
    // The stage list is left empty, which 关卡总数 counts as 默认关卡数 stages. All these fields are set
    // before the scene change, so the new scene finds them ready.
    gd->当前战斗关卡 = engine::Dictionary{{"名称", "木桩测试场"}, {"阶段", engine::Array()}};
    gd->当前地图修饰器 = engine::Array();
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->显示("进入木桩测试场...");
    树.change_scene(场景路径);
    return true;
}
