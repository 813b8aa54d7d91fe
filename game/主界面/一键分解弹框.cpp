/*
 * Builds the auto-salvage dialog in two stages: the constructor makes the frame, the empty option
 * grid and the ways to close, and _ready() fills in the switches and the hint. The on/off state
 * lives in GlobalData, not here: the switches are set from it when built, and each toggle writes
 * back to it. The hint is always counted afresh from that state, so it needs no counter of its
 * own.
 */
#include "game/主界面/一键分解弹框.h"

#include <array>

#include "engine/core/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckButton.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/VBoxContainer.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/弹框外观.h"

using engine::Callable;
using engine::Color;
using engine::Variant;

namespace {

struct 选项 {
    std::string_view id;
    std::string_view 文字;
};
// Only a lookup from id to text. The order of the switches comes from 自动分解规则, so a rule added
// there without an entry here gets a switch with no text.
constexpr std::array<选项, 9> kTexts = {{
    {"equip_wby", "自动分解白蓝黄装备"},
    {"equip_orange", "自动分解橙色装备"},
    {"equip_red", "自动分解红色装备"},
    {"potion_wb", "自动分解白色蓝色药剂"},
    {"potion_yellow", "自动分解黄色药剂"},
    {"potion_orange", "自动分解橙色药剂"},
    {"relic_wb", "自动分解白蓝遗物"},
    {"relic_yellow", "自动分解黄色遗物"},
    {"relic_orange", "自动分解橙色遗物"},
}};

// 名称 is compared with a rule's 类型 and also forms the header text and node names, so renaming a
// group here alone would leave its grid empty.
struct 分类 {
    std::string_view 名称;
    Color 颜色;
};
// One colour per group, for its header and its switches.
constexpr std::array<分类, 3> kGroups = {{
    {"装备", Color::rgba8(0xFF, 0xB3, 0x47)},
    {"药剂", Color::rgba8(0x7F, 0xE0, 0x8A)},
    {"遗物", Color::rgba8(0xC9, 0x9B, 0xFF)},
}};

constexpr double kPanelWidth = 640;

}  // namespace

// Makes the fixed parts only; 选项网格 has no children and the hint no text until _ready(). The close
// button, the area beside the panel and Escape all end in 关闭().
一键分解弹框::一键分解弹框() : Control("一键分解弹框") {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    弹框外观::遮罩面板 frame = 弹框外观::遮罩主面板(this, {kPanelWidth, 0});
    关闭区域 = frame.关闭区域;
    auto* body = frame.主面板->add_child(new VBoxContainer("内容"));
    body->set_separation(16);
    关闭按钮 = 弹框外观::标题栏(body, "自动分解设置");

    auto* scroll = body->add_child(new ScrollContainer("滚动区域"));
    // At least 640 - 40 = 600 wide and 520 high.
    scroll->set_custom_minimum_size({kPanelWidth - 40, 520});
    scroll->set_h_size_flags(SIZE_EXPAND_FILL);
    选项网格 = scroll->add_child(new VBoxContainer("选项网格"));
    选项网格->set_h_size_flags(SIZE_EXPAND_FILL);
    选项网格->set_separation(12);

    提示标签 = 弹框外观::标签(body, "提示标签", "", 22, UiColors::TEXT_DIM);
    提示标签->set_horizontal_alignment(HAlign::CENTER);
    提示标签->set_autowrap(true);

    关闭按钮->pressed.connect(Callable(this, "_on_关闭按钮", [this] { 关闭(); }));
    关闭区域->pressed.connect(Callable(this, "_on_关闭区域", [this] { 关闭(); }));
    Popups::close_on_escape(this, [this] { 关闭(); });
}

void 一键分解弹框::_ready() {
    _构建列表();
    _刷新提示();
}

std::string_view 一键分解弹框::选项文字(std::string_view id) {
    for (const 选项& o : kTexts) {
        if (o.id == id) return o.文字;
    }
    return {};
}

std::string 一键分解弹框::分类标题(std::string_view 分类) { return std::string(分类) + "自动分解"; }

std::string 一键分解弹框::提示文字(int64_t 开启数) {
    return engine::format("已开启 %d 项自动分解（开启后获得对应物品将自动分解）", 开启数);
}

// Walks the rules rather than the stored map, so ids that no rule names are not counted. A missing
// entry or one that is not a bool counts as off: with equip_red = true, relic_wb = false and the
// rest absent, the result is 1.
int64_t 一键分解弹框::开启数() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return 0;
    int64_t n = 0;
    for (const GlobalData::自动分解选项& rule : GlobalData::自动分解规则) {
        const Variant* v = gd->一键分解勾选状态.find(rule.id);
        if (v != nullptr && v->is_bool() && v->as_bool()) ++n;
    }
    return n;
}

// Switches sit one level below the grid's direct children, named by rule id, so each child is
// asked in turn. Before _ready() there are none and the result is null.
engine::CheckButton* 一键分解弹框::开关(std::string_view id) const {
    for (engine::Node* group : 选项网格->children()) {
        if (engine::Node* n = group->find_child(id, false)) return dynamic_cast<engine::CheckButton*>(n);
    }
    return nullptr;
}

void 一键分解弹框::_构建列表() {
    using namespace engine;
    // Clears first, so building again does not double the headers and switches.
    弹框外观::清空子节点(选项网格);
    GlobalData* gd = GlobalData::instance();
    for (const 分类& group : kGroups) {
        Label* header = 弹框外观::标签(选项网格, std::string(group.名称) + "标题",
                                      format("— %s —", 分类标题(group.名称)), 24, group.颜色);
        header->set_horizontal_alignment(HAlign::CENTER);
        auto* grid = 选项网格->add_child(new GridContainer(2, std::string(group.名称) + "网格"));
        grid->set_columns(2);
        grid->add_theme_constant_override("h_separation", 16);
        grid->add_theme_constant_override("v_separation", 10);
        for (const GlobalData::自动分解选项& rule : GlobalData::自动分解规则) {
            // Each group goes through the whole rule list and keeps its own, which preserves the
            // rules' order inside a group.
            if (rule.类型 != group.名称) continue;
            auto* sw = grid->add_child(new CheckButton(rule.id, 选项文字(rule.id)));
            sw->set_toggle_mode(true);
            sw->set_h_size_flags(SIZE_EXPAND_FILL);
            sw->set_custom_minimum_size({0, 56});
            // The group's colour in every state: the switch itself shows on or off.
            for (const char* state : {"font_color", "font_pressed_color", "font_hover_color", "font_hover_pressed_color"})
                sw->add_theme_color_override(state, group.颜色);
            sw->add_theme_font_size_override("font_size", 21);
            const Variant* v = gd ? gd->一键分解勾选状态.find(rule.id) : nullptr;
            // Reads the state with the same test as 开启数(), so switches and hint agree. Setting it
            // without the signal, and before connecting, keeps the building of the list from
            // running _切换() and saving once per switch.
            sw->set_pressed_no_signal(v != nullptr && v->is_bool() && v->as_bool());
            // The handler owns its copy of the id, as it runs long after this loop has ended.
            const std::string id(rule.id);
            sw->toggled.connect(Callable(this, "_on_切换_" + id, [this, id](bool on) { _切换(id, on); }));
        }
    }
}

// The new value must be stored before the hint is refreshed, since the hint counts from
// GlobalData, and before the save, so that the shard is written after the change. Without
// GlobalData nothing is stored, counted or saved.
void 一键分解弹框::_切换(std::string_view id, bool 开启) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    gd->一键分解勾选状态.set(id, 开启);
    _刷新提示();
    if (SaveManager* save = SaveManager::instance()) save->保存分片(SaveManager::当前槽位, SaveManager::分片_设置);
}

void 一键分解弹框::_刷新提示() {
    if (提示标签) 提示标签->set_text(提示文字(开启数()));
}

// Hides at once and queues the freeing, because this is often called from a signal of one of the
// dialog's own buttons.
void 一键分解弹框::关闭() {
    hide();
    queue_free();
}
