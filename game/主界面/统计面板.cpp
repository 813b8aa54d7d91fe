/*
 * Builds the statistics popup from two static tables: one of counters, one saying at which row
 * each heading starts. _ready sets up the backdrop, the panel and an empty list, then 填充列表 walks
 * both tables together and makes one row per counter. A row's function pointer reads its number
 * from GlobalData and 格式化值 turns that into text. The tables are tied together by row index alone.
 */
#include "game/主界面/统计面板.h"

#include <cmath>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/说明页外观.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/弹框外观.h"
#include "game/通用/数字格式.h"

using namespace engine;

namespace {

constexpr Color 白{0.93, 0.91, 0.86, 1};
constexpr Color 金{0.95, 0.79, 0.36, 1};
constexpr Color 红{0.91, 0.36, 0.30, 1};
constexpr Color 绿{0.40, 0.85, 0.50, 1};
constexpr Color 蓝{0.45, 0.68, 0.95, 1};
constexpr Color 紫{0.72, 0.52, 0.95, 1};

// Play time in whole seconds: the fraction dropped, nothing below 0, no overflow.
int64_t 秒数(double v) {
    // The negated test also catches NaN, for which v > 0 is false, and gives 0.
    if (!(v > 0)) return 0;
    // Converting a double outside the int64_t range is undefined, so the cut comes a little below
    // 2^63 (about 9.22e18).
    if (v >= 9.0e18) return INT64_MAX;
    return int64_t(std::floor(v));
}

using 项 = 统计面板::统计项;
// Row order matters: 组 points into this table by index, so a row inserted here shifts the later
// headings unless their numbers change too.
constexpr 项 表[17] = {
    {"游玩时长", [](const GlobalData& g) { return 秒数(g.累计游戏时间()); }, 金, "time"},
    {"登录天数", [](const GlobalData& g) { return g.登录天数(); }, 白, "int"},
    {"最高关卡", [](const GlobalData& g) { return g.最高通关关卡(); }, 金, "int"},
    {"普通怪击杀", [](const GlobalData& g) { return g.累计普通怪击杀(); }, 白, "int"},
    {"魔法宝怪击杀", [](const GlobalData& g) { return g.累计魔法怪击杀(); }, 蓝, "int"},
    {"稀有怪击杀", [](const GlobalData& g) { return g.累计稀有怪击杀(); }, 金, "int"},
    {"Boss击杀", [](const GlobalData& g) { return g.累计boss击杀(); }, 红, "int"},
    {"宝箱怪击杀", [](const GlobalData& g) { return g.累计宝箱怪击杀(); }, 金, "int"},
    {"宝石怪击杀", [](const GlobalData& g) { return g.累计宝石怪击杀(); }, 紫, "int"},
    {"总击杀数", [](const GlobalData& g) { return g.累计击杀(); }, 绿, "int"},
    {"死亡次数", [](const GlobalData& g) { return g.累计死亡(); }, 红, "int"},
    {"通关次数", [](const GlobalData& g) { return g.累计通关(); }, 绿, "int"},
    {"复活次数", [](const GlobalData& g) { return g.累计复活次数(); }, 蓝, "int"},
    {"获得灵石", [](const GlobalData& g) { return g.累计获得灵石(); }, 金, "int"},
    {"消耗灵石", [](const GlobalData& g) { return g.累计消耗灵石(); }, 红, "int"},
    {"分解装备数", [](const GlobalData& g) { return g.累计分解装备(); }, 白, "int"},
    {"使用药剂数", [](const GlobalData& g) { return g.累计使用药剂(); }, 绿, "int"},
};
// First rows must rise, starting at 0: 填充列表 waits for one heading at a time, so one out of order
// would hold back those behind it. The second group, for example, covers rows 3 to 9.
constexpr 统计面板::分组 组[5] = {
    {0, "基础信息"}, {3, "击杀统计"}, {10, "战斗统计"}, {13, "资源统计"}, {15, "养成统计"},
};

}  // namespace

// The length is part of the return type, so a new row means changing 17 in the header, here and in
// the loop of 填充列表.
const 统计面板::统计项 (&统计面板::统计表())[17] { return 表; }
const 统计面板::分组 (&统计面板::分组表())[5] { return 组; }

std::string 统计面板::格式化时长(int64_t 秒) {
    if (秒 < 0) 秒 = 0;
    // 3725 gives h = 1, m = 2, s = 5, shown as 1小时2分5秒; 3600 gives 1小时0分0秒, as zero units after a
    // larger one stay.
    const int64_t h = 秒 / 3600, m = (秒 % 3600) / 60, s = 秒 % 60;
    if (h > 0) return format("%d小时%d分%d秒", h, m, s);
    if (m > 0) return format("%d分%d秒", m, s);
    return format("%d秒", s);
}

std::string 统计面板::格式化值(const 统计项& 项, const GlobalData* gd) {
    // Without game data a row reads a bare 0, even the play time, which then has no unit.
    if (gd == nullptr || 项.读取 == nullptr) return "0";
    const int64_t v = 项.读取(*gd);
    return 项.格式 == "time" ? 格式化时长(v) : 数字格式::千分位(v);
}

统计面板::统计面板() : Control("统计面板") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
}

void 统计面板::_ready() {
    // The backdrop takes every press and does nothing with it.
    auto* dim = add_child(new ColorRect("遮罩", Color(0, 0, 0, 0.6)));
    dim->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    dim->set_mouse_filter(MouseFilter::STOP);

    PanelContainer* panel = 弹框外观::居中面板(this, {620, 980});
    auto* body = panel->add_child(new VBoxContainer("主内容"));
    body->set_separation(12);
    Button* close = 弹框外观::标题栏(body, "统计信息");
    close->pressed.connect(Callable(this, "关闭", [this] { 关闭(); }));
    body->add_child(new HSeparator("分隔线"));
    auto* scroll = body->add_child(new ScrollContainer("滚动区域"));
    scroll->set_horizontal_mode(ScrollMode::DISABLED);
    scroll->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* list = scroll->add_child(new VBoxContainer("统计列表"));
    list->set_separation(10);
    说明页外观::让出滚动条(scroll, list);
    // Must be set before 填充列表 runs, which returns at once while this reference is empty.
    list_ = list;
    Popups::close_on_escape(this);
    填充列表();
}

void 统计面板::填充列表() {
    VBoxContainer* list = list_.get();
    if (list == nullptr) return;
    for (Node* n : list->children()) n->queue_free();
    const GlobalData* gd = GlobalData::instance();
    size_t next_group = 0;
    for (int i = 0; i < 17; ++i) {
        // At i = 10 next_group is 2 and 组[2].首行 is 10, so the heading goes in just before that
        // row.
        if (next_group < 5 && 组[next_group].首行 == i) {
            if (next_group > 0) list->add_child(new Control())->set_custom_minimum_size({0, 10});
            auto* heading = list->add_child(new Label(format("分组_%d", int(next_group)), 组[next_group].标题));
            heading->set_font_size(26);
            heading->set_font_color(UiColors::GOLD_MUTED);
            list->add_child(new HSeparator());
            ++next_group;
        }
        auto* row = list->add_child(new HBoxContainer(format("统计_%d", i)));
        auto* label = row->add_child(new Label("标签", 表[i].标签));
        label->set_font_size(24);
        label->set_font_color(UiColors::TEXT);
        label->set_h_size_flags(SIZE_EXPAND_FILL);
        auto* value = row->add_child(new Label("数值", 格式化值(表[i], gd)));
        value->set_font_size(24);
        value->set_font_color(表[i].颜色);
        value->set_horizontal_alignment(HAlign::RIGHT);
    }
}

// The close button's own pressed signal leads here, so the panel and its button must outlive the
// running handler.
void 统计面板::关闭() { Popups::free_at_end_of_frame(this); }
