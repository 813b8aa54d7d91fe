/*
 * Sells a draw for stones and turns it into a relic in the bag, with a wheel that only displays a
 * result already decided. _执行抽奖 checks bag and stones, takes the price, picks the sector and
 * computes the end angle; _process then moves the wheel by the clock and hands over to _转盘旋转结束,
 * which picks the affix and stores the relic or refunds the price. _当前技能列表 is shared by the wheel,
 * the draw and the number table, so its order fixes the sector numbers. It must stay the same
 * between draw and settlement, because only the index is kept.
 */
#include "game/主界面/遗物抽奖.h"

#include <cmath>

#include "engine/core/Callable.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/遗物详情.h"
#include "game/主界面/遗物转盘.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/弹框外观.h"
#include "game/通用/数字格式.h"
#include "game/遗物生成器.h"
#include "game/遗物词条数据.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::format;
using C = engine::UiColors;

namespace {

// fmod keeps the sign of its argument, so negative results are shifted up: 750 gives 30 and -30
// gives 330.
double wrap360(double deg) {
    double d = std::fmod(deg, 360.0);
    return d < 0 ? d + 360.0 : d;
}

}  // namespace

void 遗物抽奖::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 遗物抽奖(); });
}

Array 遗物抽奖::构建技能列表() {
    std::vector<Array> by_skill(std::size(主动技能列表));
    for (const Variant& v : 遗物词条数据::获取技能词条池()) {
        if (!v.is_dict()) continue;
        const Array props = v.dict_ref().get_array("属性列表");
        if (props.empty() || !props[0].is_dict()) continue;
        const std::string first = props[0].dict_ref().get_string("名称");
        for (size_t i = 0; i < std::size(主动技能列表); ++i) {
            // An affix belongs to the skill whose name starts its first property, so a property
            // named 火球术伤害 falls under 火球术; an affix that matches no skill is left out.
            if (engine::str::begins_with(first, 主动技能列表[i])) {
                by_skill[i].push_back(v);
                break;
            }
        }
    }
    Array out;
    for (size_t i = 0; i < by_skill.size(); ++i) {
        // Skipping empty buckets means that every sector has at least one affix to draw; 12 skills
        // of which 2 have none give 10 sectors.
        if (by_skill[i].empty()) continue;
        out.push_back(Dictionary{{"技能名", 主动技能列表[i]}, {"词缀列表", by_skill[i]}});
    }
    return out;
}

遗物抽奖::遗物抽奖() : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    add_child(new DimOverlay("遮罩"));
    PanelContainer* panel = 弹框外观::居中面板(this, {660, 0});
    auto* body = panel->add_child(new VBoxContainer("内容"));
    body->set_separation(14);
    关闭按钮 = 弹框外观::标题栏(body, "遗物抽奖", 34);
    Label* intro = 弹框外观::标签(body, "说明", "转动命运之轮，命中的技能词缀将成为遗物的主词条", 18, C::TEXT_DIM);
    intro->set_horizontal_alignment(HAlign::CENTER);
    灵石显示 = 弹框外观::标签(body, "灵石显示", "", 24, C::GOLD);
    灵石显示->set_horizontal_alignment(HAlign::CENTER);

    转盘容器 = body->add_child(new Control("转盘容器"));
    转盘容器->set_custom_minimum_size({0, 540});
    转盘容器->set_mouse_filter(MouseFilter::IGNORE);
    转盘 = 转盘容器->add_child(new 遗物转盘("转盘"));
    转盘->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    指针 = 弹框外观::标签(转盘容器, "指针", "▼", 44, C::GOLD);
    指针->set_outline(3, Color(0.2, 0.1, 0, 1));
    指针->set_anchors_and_offsets_preset(LayoutPreset::TOP_WIDE);
    指针->set_horizontal_alignment(HAlign::CENTER);
    指针->set_offset(SIDE_TOP, -12);

    结果词条 = 弹框外观::标签(body, "结果词条", "选择抽奖方式，转动转盘", 21, C::TEXT_DIM);
    结果词条->set_autowrap(true);
    结果词条->set_horizontal_alignment(HAlign::CENTER);
    结果词条->set_custom_minimum_size({0, 64});

    HBoxContainer* buttons = 弹框外观::按钮区域(body);
    // The prices in these two captions are plain text: 50万 is 500000 and 100万 is 1000000. They
    // have to be changed together with 黄色抽奖价格 and 橙色抽奖价格.
    黄色抽奖按钮 = 弹框外观::操作按钮(buttons, "黄色抽奖按钮", "黄色抽奖 · 50万", Color::from_html("#FFD700"));
    橙色抽奖按钮 = 弹框外观::操作按钮(buttons, "橙色抽奖按钮", "橙色抽奖 · 100万", Color::from_html("#FF8C00"));
    for (Button* b : {黄色抽奖按钮, 橙色抽奖按钮}) b->set_custom_minimum_size({250, 72});
    查看按钮 = body->add_child(new Button("查看按钮", "技能对照表"));
    查看按钮->set_flat(true);
    查看按钮->set_font_size(20);
    查看按钮->set_font_color(C::GOLD_MUTED);
    查看按钮->set_h_size_flags(SIZE_SHRINK_CENTER);

    // The mapping panel stands above everything of the lottery.
    auto* center = add_child(new CenterContainer("映射居中"));
    center->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    center->set_mouse_filter(MouseFilter::IGNORE);
    映射弹窗 = center->add_child(new PanelContainer("映射弹窗"));
    映射弹窗->set_style(get_theme_stylebox("panel", "AcceptDialog"));
    弹框外观::标记主体(映射弹窗);
    映射弹窗->set_custom_minimum_size({520, 0});
    映射弹窗->set_mouse_filter(MouseFilter::STOP);
    auto* map_body = 映射弹窗->add_child(new VBoxContainer("内容"));
    map_body->set_separation(14);
    映射内容 = map_body->add_child(new RichTextLabel("映射内容"));
    映射内容->set_fit_content(true);
    映射内容->add_theme_font_size_override("normal_font_size", 22);
    关闭弹窗按钮 = map_body->add_child(new Button("关闭弹窗按钮", "关闭"));
    关闭弹窗按钮->set_custom_minimum_size({200, 64});
    关闭弹窗按钮->set_h_size_flags(SIZE_SHRINK_CENTER);
    映射弹窗->hide();
    _当前技能列表 = 构建技能列表();
}

void 遗物抽奖::_ready() {
    关闭按钮->pressed.connect(engine::Callable(this, "_关闭", [this] { queue_free(); }));
    黄色抽奖按钮->pressed.connect(
        engine::Callable(this, "_黄色抽奖", [this] { _执行抽奖("黄色", 黄色抽奖价格); }));
    橙色抽奖按钮->pressed.connect(
        engine::Callable(this, "_橙色抽奖", [this] { _执行抽奖("橙色", 橙色抽奖价格); }));
    查看按钮->pressed.connect(engine::Callable(this, "_显示映射", [this] { _显示映射(); }));
    关闭弹窗按钮->pressed.connect(engine::Callable(this, "_关闭映射", [this] { 映射弹窗->hide(); }));
    _刷新灵石显示();
    call_deferred([this] { _创建转盘(); });
}

void 遗物抽奖::_exit_tree() {
    // The stones are paid: settle the draw now, without the wheel or the result popup.
    if (_正在旋转) _转盘旋转结束(false);
}

// Has to run after a change of the stones or of _正在旋转, since it also decides whether the draw
// buttons can be pressed. Without global data it shows 0 and locks both.
void 遗物抽奖::_刷新灵石显示() {
    GlobalData* g = GlobalData::instance();
    const int64_t stones = g != nullptr ? g->获取灵石() : 0;
    灵石显示->set_text(format("当前灵石：%s", 数字格式::千分位(stones)));
    黄色抽奖按钮->set_disabled(_正在旋转 || stones < 黄色抽奖价格);
    橙色抽奖按钮->set_disabled(_正在旋转 || stones < 橙色抽奖价格);
}

void 遗物抽奖::_创建转盘() {
    _当前技能列表 = 构建技能列表();
    // At least one sector is assumed, so an empty list gives 360 degrees instead of a division by
    // zero; 12 skills give 30 degrees each.
    const size_t n = std::max<size_t>(1, _当前技能列表.size());
    _词条角度 = 360.0 / static_cast<double>(n);
    const engine::Vec2 area = 转盘容器->size();
    if (area.x < 10 || area.y < 10) {
        // Not laid out yet.
        call_deferred([this] { _创建转盘(); });
        return;
    }
    转盘->设置扇区数(_当前技能列表.size());
}

void 遗物抽奖::_显示提示(std::string_view 文本) {
    结果词条->set_text(文本);
    结果词条->set_font_color(提示色);
}

void 遗物抽奖::_执行抽奖(std::string_view 类型, int64_t 价格) {
    GlobalData* g = GlobalData::instance();
    if (_正在旋转 || g == nullptr) return;
    if (g->背包是否已满("", "遗物")) {
        _显示提示("遗物背包已满，请先清理后再抽奖");
        return;
    }
    if (g->获取灵石() < 价格) {
        _显示提示(format("灵石不足，需要%s灵石", 数字格式::千分位(价格)));
        return;
    }
    if (!g->消耗灵石(价格)) return;
    // From here the price is paid; the amount is kept because _退还 gives back exactly this sum.
    _抽奖价格 = 价格;
    _刷新灵石显示();
    if (类型 != _抽奖类型) {
        _抽奖类型 = std::string(类型);
        _创建转盘();
    }
    if (_当前技能列表.empty()) _当前技能列表 = 构建技能列表();
    const int64_t n = static_cast<int64_t>(_当前技能列表.size());
    // The winner is fixed here, before the wheel moves; the animation is only aimed at it.
    _目标技能索引 = n > 0 ? engine::Random::range_int(0, n - 1) : 0;
    const double s = wrap360(转盘->角度());
    // Rotation that brings the middle of the chosen sector under the pointer, shifted by up to a
    // quarter sector so it never reaches an edge. With 12 sectors and index 2 it is (12 - 2 - 0.5)
    // * 30 = 285, give or take 7.5.
    const double align = (static_cast<double>(std::max<int64_t>(1, n) - _目标技能索引) - 0.5) * _词条角度 +
                         engine::Random::range_real(-0.25, 0.25) * _词条角度;
    const int64_t turns = engine::Random::range_int(10, 15);
    _起始角度 = s;
    // Full turns plus the forward distance to the aim, so the wheel never runs backwards. From 300
    // to 285 with 10 turns: 300 + 3600 + 345 = 4245, which is 285 again after whole turns are
    // removed.
    _目标角度 = s + static_cast<double>(turns) * 360.0 + wrap360(align - s);
    转盘->设置角度(s);
    _抽奖开始时间 = engine::Clock::ticks_msec();
    _正在旋转 = true;
    set_process(true);
    _刷新灵石显示();
    结果词条->set_text(format("【%s抽奖】转盘转动中……", _抽奖类型));
    结果词条->set_font_color(C::TEXT_DIM);
}

void 遗物抽奖::_process(double) {
    if (!_正在旋转) return;
    double p = static_cast<double>(engine::Clock::ticks_msec() - _抽奖开始时间) / (_抽奖总时长 * 1000.0);
    p = std::clamp(p, 0.0, 1.0);
    // Fast start and slow finish: at half the time, p = 0.5, the wheel has covered 1 - 0.0625 =
    // 0.9375 of its way.
    const double eased = 1.0 - std::pow(1.0 - p, 4);
    转盘->设置角度(_起始角度 + (_目标角度 - _起始角度) * eased);
    if (p >= 1.0) {
        // Sets the end angle itself, free of rounding from the interpolation.
        转盘->设置角度(_目标角度);
        _转盘旋转结束();
    }
}

void 遗物抽奖::_退还(std::string_view 文本) {
    if (GlobalData* g = GlobalData::instance()) g->增加灵石(_抽奖价格);
    _刷新灵石显示();
    _显示提示(文本);
}

void 遗物抽奖::_转盘旋转结束(bool 显示结果) {
    // Cleared first, so a node that leaves the tree later does not settle the same draw again in
    // _exit_tree.
    _正在旋转 = false;
    set_process(false);
    _刷新灵石显示();
    GlobalData* g = GlobalData::instance();
    const bool has = _目标技能索引 >= 0 && _目标技能索引 < static_cast<int64_t>(_当前技能列表.size());
    const Dictionary sector = has ? _当前技能列表[static_cast<size_t>(_目标技能索引)].as_dict() : Dictionary();
    const std::string skill = has ? sector.get_string("技能名") : std::string("未知");
    const Array pool = sector.get_array("词缀列表");
    // A deep copy, so changes made to the affix while the relic is built cannot reach the shared
    // pool.
    const Dictionary chosen =
        pool.empty() ? Dictionary()
                     : pool[static_cast<size_t>(engine::Random::range_int(0, int64_t(pool.size()) - 1))].as_dict().duplicate(true);
    const int64_t number = _目标技能索引 + 1;
    结果词条->set_text(format("【%s抽奖】命中 %d号 → %s\n词缀：%s  %s", _抽奖类型, number, skill,
                              chosen.get_string("名称", "?"), chosen.get_string("描述")));
    结果词条->set_font_color(_抽奖类型 == "橙色" ? 橙色结果色 : 黄色结果色);
    if (g == nullptr) return;
    g->记录运行日志(format("[抽奖] 命中: 序号=%d 技能=%s 词缀=%s(%s)", number, skill, chosen.get_string("名称"),
                           chosen.get_string("描述")));

    const std::string quality = _抽奖类型 + "遗物";
    const Dictionary relic = 遗物生成器::生成遗物(g->玩家.等级(), quality, chosen, 0.0);
    if (relic.empty()) {
        _退还("遗物生成失败，请重试");
        return;
    }
    const std::string item_id = format("relic_lottery_%d", engine::Random::range_int(10000, 99999));
    // The bag was checked before the spin but can have filled up in the seconds since, so adding
    // may still fail and the price goes back.
    if (!g->添加物品(item_id, relic.get_string("name", quality), 1, "遗物", relic)) {
        _退还("遗物背包已满，请先清理后再抽奖");
        return;
    }
    // Relies on the new item being the last entry, so it is read before the event below lets
    // listeners change the bag.
    const Dictionary entry = g->背包物品.back().as_dict();
    g->_保存背包分片();
    if (EventBus* bus = EventBus::instance()) bus->emit("物品更新", Dictionary());
    std::string log = format("[抽奖] 生成遗物: 品质=%s 序号=%d 技能=%s", quality, number, skill);
    const Array affixes = relic.get_array("词条");
    for (size_t i = 0; i < affixes.size(); ++i) {
        const Dictionary a = affixes[i].is_dict() ? affixes[i].dict_ref() : Dictionary();
        log += format("\n  词条%d: [%s] %s - %s", i + 1, a.get_string("品质", "?"), a.get_string("名称", "?"),
                      a.get_string("描述"));
    }
    log += format("\n  选中词缀: %s", chosen.get_string("名称"));
    g->记录运行日志(log);
    // Leaving the tree ends here: the relic is stored and logged, only the popup is skipped.
    if (!显示结果) return;

    // The result popup: the relic detail on the new entry, one at a time.
    if (engine::Node* old = _结果弹窗.get()) old->free();
    engine::SceneTree* t = tree();
    engine::Node* popup = t != nullptr && t->has_scene(遗物详情路径) ? t->scenes().instantiate(遗物详情路径) : nullptr;
    if (popup == nullptr) {
        engine::Log::warning("[遗物抽奖] 遗物详情场景加载失败");
        return;
    }
    engine::Popups::add_to_root(popup);
    _结果弹窗 = engine::Weak<engine::Node>(popup);
    if (auto* detail = dynamic_cast<遗物详情*>(popup)) detail->显示(entry);
    if (auto* title = dynamic_cast<engine::Label*>(popup->get_node("遮罩/主面板/标题栏"))) {
        title->set_text(format("— 恭喜获得 %s —", quality));
        title->set_font_color(quality == "黄色遗物" ? Color(1.0, 0.95, 0.3, 1) : Color(1.0, 0.6, 0.2, 1));
    }
}

void 遗物抽奖::_显示映射() {
    std::string text = "[b]序号 → 技能[/b]\n";
    for (size_t i = 0; i < _当前技能列表.size(); ++i) {
        const Dictionary s = _当前技能列表[i].as_dict();
        // The numbers start at 1 like those in the result text, and names are escaped so that
        // brackets are not read as markup.
        text += format("\n[color=#FFD700]%d[/color]  %s  [i](%d词条)[/i]", i + 1,
                       engine::RichTextMarkup::escape(s.get_string("技能名")), s.get_array("词缀列表").size());
    }
    映射内容->clear();
    映射内容->set_text(text);
    映射弹窗->show();
}
