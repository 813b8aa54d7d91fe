/*
 * Builds the popup's controls in code, fills them from GlobalData and sends confirmed changes back
 * to it. Entering the tree refreshes the texts and subscribes to two talent events on EventBus;
 * leaving it unsubscribes. A press on a rebirth or reset button checks GlobalData, then opens a
 * dialog whose callback makes the change and redraws the popup. The labels are just a view, so a
 * change made here has to be followed by _刷新显示. GlobalData and EventBus may be absent, and the
 * controls then stay as built.
 */
#include "game/主界面/转生弹框.h"

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/通用/弹框外观.h"
#include "game/通用/确认弹框.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"

using engine::Button;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::format;
using C = engine::UiColors;

namespace {

constexpr Color kCard = Color::rgba8(0x1E, 0x21, 0x2B);
constexpr Color kDanger = Color::rgba8(0xE0, 0x6C, 0x5A);

// Looks up the stat name joined with its suffix. A missing or non-numeric entry counts as 0, and
// fractions are cut off, so 12.9 reads as 12.
int64_t 取值(const Dictionary& 加成, std::string_view 属性, std::string_view 后缀) {
    const engine::Variant* v = 加成.find(std::string(属性) + std::string(后缀));
    return v != nullptr && v->is_number() ? engine::num::trunc_to_int(v->as_float()) : 0;
}

engine::PanelContainer* 卡片(engine::Node* parent, std::string_view name) {
    auto* card = parent->add_child(new engine::PanelContainer(name));
    auto style = engine::StyleBoxFlat::make_rounded(kCard, 10, 1, C::LINE);
    style->set_content_margin_all(16);
    card->set_style(style);
    return card;
}

Label* 标签(engine::Node* parent, std::string_view name, std::string_view text, int size, Color colour) {
    return 弹框外观::标签(parent, name, text, size, colour);
}

// May answer nullptr, so callers test the result before use.
GlobalData* 数据() { return GlobalData::instance(); }

}  // namespace

void 转生弹框::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 转生弹框(); });
}

// Zero, which also stands for a missing entry, becomes "无"; _刷新显示 compares against exactly this
// text to grey the label out.
std::string 转生弹框::_格式化固定值(const Dictionary& 加成, std::string_view 属性) {
    const int64_t v = 取值(加成, 属性, "_固定");
    return v != 0 ? format("+%d", v) : std::string("无");
}

std::string 转生弹框::_格式化百分比值(const Dictionary& 加成, std::string_view 属性) {
    const int64_t v = 取值(加成, 属性, "_百分比");
    return v != 0 ? format("+%d%%", v) : std::string("无");
}

// Joins both forms of a bonus: 120 flat and 15 percent give "+120  (+15%)". If one of them is 0
// the other stands alone, without brackets.
std::string 转生弹框::_格式化加成(const Dictionary& 加成, std::string_view 属性) {
    const int64_t flat = 取值(加成, 属性, "_固定");
    const int64_t pct = 取值(加成, 属性, "_百分比");
    if (flat != 0 && pct != 0) return format("+%d  (+%d%%)", flat, pct);
    if (flat != 0) return format("+%d", flat);
    if (pct != 0) return format("+%d%%", pct);
    return "无";
}

转生弹框::转生弹框() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    add_child(new DimOverlay("遮罩"));
    // A minimum height of 0 leaves the panel's height to its content.
    PanelContainer* panel = 弹框外观::居中面板(this, {640, 0});
    auto* body = panel->add_child(new VBoxContainer("内容"));
    body->set_separation(16);
    关闭按钮 = 弹框外观::标题栏(body, "转生轮回", 34);

    // Level, count and the next requirement side by side.
    auto* status = 卡片(body, "状态")->add_child(new HBoxContainer("行"));
    status->set_separation(8);
    // Returns the value label, which starts out with the same name "数值" in every column; the
    // callers rename it so that the three can be told apart by name.
    auto column = [&](std::string_view name, std::string_view caption) {
        auto* col = status->add_child(new VBoxContainer(name));
        col->set_h_size_flags(SIZE_EXPAND_FILL);
        标签(col, "说明", caption, 18, C::TEXT_DIM)->set_horizontal_alignment(HAlign::CENTER);
        Label* value = 标签(col, "数值", "", 30, C::GOLD);
        value->set_horizontal_alignment(HAlign::CENTER);
        return value;
    };
    等级标签 = column("等级", "当前等级");
    等级标签->set_name("等级标签");
    转生标签 = column("转生", "转生");
    转生标签->set_name("转生标签");
    需求标签 = column("需求", "下次转生需要");
    需求标签->set_name("需求标签");

    加成标题 = 标签(body, "加成标题", "", 24, C::GOLD_MUTED);
    auto* bonus_card = 卡片(body, "加成");
    // Four columns hold two pairs of caption and value per line, so a bonus has to add exactly two
    // cells or the later ones shift. The eleven bonuses fill five lines and half of a sixth.
    auto* grid = bonus_card->add_child(new GridContainer(4, "加成表"));
    grid->add_theme_constant_override("h_separation", 14);
    grid->add_theme_constant_override("v_separation", 10);
    auto row = [&](std::string_view node, std::string_view caption) {
        标签(grid, std::string(node) + "说明", caption, 20, C::TEXT_DIM);
        Label* value = 标签(grid, node, "无", 20, C::TEXT);
        value->set_h_size_flags(SIZE_EXPAND_FILL);
        return value;
    };
    攻击加成 = row("攻击加成", "攻击");
    攻击百分比加成 = row("攻击百分比加成", "攻击加成");
    防御加成 = row("防御加成", "防御");
    生命加成 = row("生命加成", "生命");
    灵力加成 = row("灵力加成", "灵力");
    移速加成 = row("移速加成", "移速");
    暴击率加成 = row("暴击率加成", "暴击率");
    暴击伤害加成 = row("暴击伤害加成", "暴击伤害");
    经验加成 = row("经验加成", "经验");
    减伤加成 = row("减伤加成", "减伤");
    掉落加成 = row("掉落加成", "掉落");

    auto* talent = 卡片(body, "天赋")->add_child(new VBoxContainer("内容"));
    talent->set_separation(6);
    auto* points = talent->add_child(new HBoxContainer("点数"));
    points->set_separation(8);
    auto point = [&](std::string_view node, std::string_view caption) {
        // The box takes the suffix "行" because the value label inside it bears the plain name.
        auto* box = points->add_child(new HBoxContainer(std::string(node) + "行"));
        box->set_h_size_flags(SIZE_EXPAND_FILL);
        标签(box, "说明", caption, 20, C::TEXT_DIM);
        return 标签(box, node, "0", 24, C::GOLD);
    };
    人物天赋点标签 = point("人物天赋点标签", "累计人物天赋点");
    地图天赋点标签 = point("地图天赋点标签", "累计地图天赋点");
    Label* hint = 标签(talent, "说明", "转生达到一定次数时获得天赋点，可在人物天赋与地图天赋中使用。", 17, C::TEXT_DIM);
    hint->set_autowrap(true);

    auto buttons = [&](std::string_view name) {
        auto* r = body->add_child(new HBoxContainer(name));
        r->set_alignment(BoxAlign::CENTER);
        r->set_separation(18);
        return r;
    };
    auto* main_row = buttons("主按钮");
    转生按钮 = main_row->add_child(new Button("转生按钮", "立即转生"));
    一键转生按钮 = main_row->add_child(new Button("一键转生按钮", "一键转生"));
    auto* more_row = buttons("次按钮");
    一览按钮 = more_row->add_child(new Button("一览按钮", "转生一览"));
    重置按钮 = more_row->add_child(new Button("重置按钮", "重置转生"));
    for (Button* b : {转生按钮, 一键转生按钮, 一览按钮, 重置按钮}) {
        b->set_custom_minimum_size({270, 72});
        b->set_font_size(b == 一览按钮 || b == 重置按钮 ? 22 : 26);
    }
    转生按钮->set_font_color(C::GOLD);
    一键转生按钮->set_font_color(C::GOLD);
    重置按钮->set_font_color(kDanger);
}

void 转生弹框::_ready() {
    关闭按钮->pressed.connect(Callable(this, "_关闭", [this] { _关闭(); }));
    转生按钮->pressed.connect(Callable(this, "_on_转生按钮按下", [this] { _on_转生按钮按下(); }));
    一键转生按钮->pressed.connect(Callable(this, "_on_一键转生按钮按下", [this] { _on_一键转生按钮按下(); }));
    一览按钮->pressed.connect(Callable(this, "_on_一览按钮按下", [this] { _on_一览按钮按下(); }));
    重置按钮->pressed.connect(Callable(this, "_on_重置按钮按下", [this] { _on_重置按钮按下(); }));
}

void 转生弹框::_enter_tree() {
    // The refresh catches up on whatever changed while the popup was outside the tree and no
    // events reached it.
    _刷新显示();
    _订阅(true);
}

void 转生弹框::_exit_tree() { _订阅(false); }

void 转生弹框::_订阅(bool on) {
    EventBus* bus = EventBus::instance();
    // The flag keeps the subscription single: a repeated call with the same value does nothing.
    // Without a bus the flag stays as it is, so a later call can still subscribe.
    if (bus == nullptr || on == _已订阅) return;
    // The callables are built afresh on each call, so off() gets other objects than on() did; what
    // they share is the owner and the name, which must stay the same for both.
    const Callable reward(this, "_on_天赋奖励", [this](Dictionary d) { _on_天赋奖励(d); });
    const Callable upgrade(this, "_on_天赋升级", [this] { _刷新天赋显示(); });
    if (on) {
        bus->on("天赋奖励", reward);
        bus->on("天赋升级", upgrade);
    } else {
        bus->off("天赋奖励", reward);
        bus->off("天赋升级", upgrade);
    }
    _已订阅 = on;
}

// The parameter hides the helper 数据() inside this method; GlobalData is reached through _刷新天赋显示
// instead.
void 转生弹框::_on_天赋奖励(const Dictionary& 数据) {
    _刷新天赋显示();
    engine::Log::print(format("[UI] 天赋奖励：转生%d次，人物天赋点+%d，地图天赋点+%d", 数据.get_int("reborn"),
                              数据.get_int("person_points"), 数据.get_int("map_points")));
}

// Whole steps only: level 250 with a step of 80 gives 3. The step must not be 0. The result counts
// from the first rebirth, so callers subtract the rebirths already done.
int64_t 转生弹框::_可达转数() const {
    GlobalData* gd = 数据();
    return gd != nullptr ? gd->玩家.等级() / gd->有效转生所需等级() : 0;
}

void 转生弹框::_刷新天赋显示() {
    GlobalData* gd = 数据();
    if (gd == nullptr) return;
    人物天赋点标签->set_text(format("%d", gd->玩家天赋数据.get_int("已获取人物天赋点")));
    地图天赋点标签->set_text(format("%d", gd->玩家天赋数据.get_int("已获取地图天赋点")));
}

void 转生弹框::_刷新显示() {
    GlobalData* gd = 数据();
    if (gd == nullptr) return;
    const int64_t count = gd->转生次数();
    等级标签->set_text(format("Lv.%d", gd->玩家.等级()));
    转生标签->set_text(format("第 %d 世", count));
    需求标签->set_text(format("Lv.%d", gd->转生需求等级()));
    // The title and the table describe the tier after the next rebirth: with 4 rebirths done they
    // show tier 5.
    加成标题->set_text(format("第 %d 转属性加成", count + 1));

    const Dictionary b = gd->获取指定转生次数加成(count + 1);
    攻击加成->set_text(_格式化固定值(b, "攻击力"));
    // Attack is split over two cells, flat and percentage, while the stats below put both forms in
    // one.
    攻击百分比加成->set_text(_格式化百分比值(b, "攻击力"));
    防御加成->set_text(_格式化加成(b, "防御力"));
    生命加成->set_text(_格式化加成(b, "最大生命值"));
    灵力加成->set_text(_格式化加成(b, "最大灵力"));
    移速加成->set_text(_格式化加成(b, "移动速度"));
    暴击率加成->set_text(_格式化加成(b, "暴击率"));
    暴击伤害加成->set_text(_格式化加成(b, "暴击伤害"));
    // These last three show the percentage alone; a flat entry for them would not appear.
    经验加成->set_text(_格式化百分比值(b, "经验加成"));
    减伤加成->set_text(_格式化百分比值(b, "伤害减免"));
    掉落加成->set_text(_格式化百分比值(b, "掉落加成"));
    for (Label* l : {攻击加成, 攻击百分比加成, 防御加成, 生命加成, 灵力加成, 移速加成, 暴击率加成, 暴击伤害加成, 经验加成,
                     减伤加成, 掉落加成}) {
        l->set_font_color(l->text() == "无" ? C::TEXT_DISABLED : Color::rgba8(0x7F, 0xE0, 0x8A));
    }
    _刷新天赋显示();

    const bool can = gd->可以转生();
    转生按钮->set_disabled(!can);
    转生按钮->set_text(can ? "立即转生" : "等级不足");
    const int64_t reach = _可达转数();
    // The chain needs at least one reachable tier beyond the current count. With 2 rebirths done
    // and 5 reachable the button reads "一键转生至5转"; with 2 reachable it is disabled and keeps its
    // plain text.
    const bool chain = can && reach - count >= 1;
    一键转生按钮->set_disabled(!chain);
    一键转生按钮->set_text(chain ? format("一键转生至%d转", reach) : std::string("一键转生"));
}

namespace {

// Answers nullptr when the dialog can't be added under the root; it is popped up only after it has
// been added.
确认弹框* 打开确认(std::string_view 标题, std::string_view 内容, std::string_view 确定文字, engine::Callable 确认) {
    确认弹框* d = 确认弹框::创建(标题, 内容, 确认);
    d->确定按钮->set_text(确定文字);
    if (engine::Popups::add_to_root(d) == nullptr) return nullptr;
    d->popup_centered();
    return d;
}

}  // namespace

确认弹框* 转生弹框::_on_转生按钮按下() {
    GlobalData* gd = 数据();
    if (gd == nullptr || !gd->可以转生()) return nullptr;
    return 打开确认("转生确认", "转生后当前等级保留，并永久提升属性。\n\n确定要转生吗？", "确定转生",
                    Callable(this, "_确认转生", [this] {
                        // The condition is tested again because the state may have changed while
                        // the dialog was open. The refresh runs either way, so the popup shows the
                        // current state.
                        if (GlobalData* g = 数据(); g != nullptr && g->可以转生()) g->执行转生();
                        _刷新显示();
                    }));
}

确认弹框* 转生弹框::_on_一键转生按钮按下() {
    GlobalData* gd = 数据();
    if (gd == nullptr || !gd->可以转生()) return nullptr;
    const int64_t reach = _可达转数();
    const int64_t n = reach - gd->转生次数();
    if (n <= 0) {
        engine::Log::print("[转生] 已达到当前等级能支持的最高转数");
        return nullptr;
    }
    // The two numbers are fixed when the dialog opens. 执行连续转生 receives neither of them, so the
    // text is a forecast and not an instruction.
    return 打开确认("一键转生确认",
                    format("将连续转生 %d 次，转生至第 %d 转。\n\n转生后等级保留，并获得相应永久属性加成。\n确定要继续吗？", n, reach),
                    "确定一键转生", Callable(this, "_确认一键转生", [this] {
                        if (GlobalData* g = 数据()) g->执行连续转生();
                        _刷新显示();
                    }));
}

确认弹框* 转生弹框::_on_重置按钮按下() {
    GlobalData* gd = 数据();
    // With no rebirths there is nothing to reset, so no dialog opens.
    if (gd == nullptr || gd->转生次数() <= 0) return nullptr;
    return 打开确认("重置转生确认", "重置转生将清空所有转生次数与转生加成（等级保留不变）。\n\n确定要重置吗？", "确定重置",
                    Callable(this, "_确认重置", [this] {
                        if (GlobalData* g = 数据()) g->重置转生();
                        _刷新显示();
                    }));
}

engine::Node* 转生弹框::_on_一览按钮按下() {
    engine::SceneTree* t = tree();
    // A popup outside the tree and an unregistered scene both end in nullptr here and share the
    // warning below.
    engine::Node* overview = t != nullptr && t->has_scene(一览场景) ? t->scenes().instantiate(一览场景) : nullptr;
    if (overview == nullptr) {
        engine::Log::warning("[转生弹框] 转生一览表场景加载失败");
        return nullptr;
    }
    return engine::Popups::add_to_root(overview);
}

void 转生弹框::_关闭() {
    // The signal goes out before the popup is queued for deletion, so listeners still find it
    // intact.
    关闭请求.emit();
    queue_free();
}
