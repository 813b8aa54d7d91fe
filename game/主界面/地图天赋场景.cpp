/*
 * Fills the shared talent tree screen with the map talents. On _ready the JSON tree is checked and
 * loaded, the canvas is sized from the largest grid coordinates, and one button per talent is
 * placed and registered by id. After that, upgrades, resets and the "天赋升级" event all end in the
 * same refresh: node look, links, then the two figures at the top. Levels, points and stones are
 * read from GlobalData each time and never cached here, so a refresh can be repeated freely.
 */
#include "game/主界面/地图天赋场景.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/DefaultTheme.h"
#include "game/主界面/地图天赋节点.h"
#include "game/主界面/画布.h"
#include "game/通用/数字格式.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"

using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2;
using C = engine::UiColors;

namespace {

const Color kStoneColour{0.55, 0.85, 1.0, 1};

GlobalData* gd() { return GlobalData::instance(); }
int64_t level_of(std::string_view id) { return gd() != nullptr ? gd()->获取天赋等级(id) : 0; }
int64_t next_stones(int64_t level) { return GlobalData::获取地图天赋灵石消耗(level + 1); }

}  // namespace

void 地图天赋场景::注册场景(engine::SceneRegistry& registry) {
    registry.add(场景路径, [] { return new 地图天赋场景(); });
}

// R runs from the viewport's centre to the canvas's unscaled middle; it is stretched by the zoom
// ratio, then half the newly scaled size is taken off to get back to a corner. With S = (1600,
// 1200), P = (0, 0), C = (300, 400) and a zoom from 1 to 0.5, the result is (150, 200). z0 must
// not be 0.
Vec2 地图天赋场景::缩放后位置(Vec2 S, Vec2 P, Vec2 C, double z0, double z1) {
    const Vec2 R = P + S / 2.0 - C;
    return C + R * (z1 / z0) - S * (z1 / 2.0);
}

地图天赋场景::地图天赋场景() : 天赋树界面(节点名, "地图天赋") {
    // The base constructor has already built 信息栏 with the points figure; the expanding spacer
    // pushes the stones to the right end.
    auto* spacer = 信息栏->add_child(new engine::Control("间隔"));
    spacer->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    spacer->set_mouse_filter(engine::MouseFilter::IGNORE);
    灵石值 = _添加数值("灵石值", "灵石", kStoneColour);
    灵石值->set_custom_minimum_size({120, 0});
    当前缩放 = 默认缩放;
}

void 地图天赋场景::_enter_tree() {
    if (EventBus* bus = EventBus::instance()) bus->on("天赋升级", _升级监听());
}

void 地图天赋场景::_exit_tree() {
    if (EventBus* bus = EventBus::instance()) bus->off("天赋升级", _升级监听());
}

Callable 地图天赋场景::_升级监听() {
    // Both on and off take their Callable from here, so the subscription and its removal name the
    // same object and method.
    return Callable(this, "_on_天赋升级", [this](const Variant& d) { _on_天赋升级(d); });
}

void 地图天赋场景::_ready() {
    天赋树界面::_ready();
    重置按钮->pressed.connect(Callable(this, "_重置天赋", [this] { _重置天赋(); }));
    重置缩放按钮->pressed.connect(Callable(this, "_重置缩放", [this] { _开场视图(默认缩放, 初始位置); }));
    // The viewport's size is known after the layout; the canvas covers at least that.
    视口->resized.connect(Callable(this, "_调整画布", [this] { _调整画布(); }));

    // The order matters: the canvas size needs the grid maxima from the load, and the nodes need
    // the talent list and the cell size.
    _加载网格();
    _调整画布();
    _构建节点();
    _更新数值();
    当前缩放 = 默认缩放;
    网格画布->set_position(初始位置);
    网格画布->set_scale({当前缩放, 当前缩放});
    _显示缩放();
    // The viewport has its size only after this frame's layout.
    call_deferred([this] { _开场视图(默认缩放, 初始位置); });
}

// ---- Loading and building ----

bool 地图天赋场景::树在范围内(const Dictionary& 树) {
    // In reals: a coordinate of any size must not wrap before it is compared.
    auto number = [](const Dictionary& d, std::string_view key, double def, double& out) {
        const Variant* v = d.find(key);
        // A missing key takes its default, but a key that is present with a non-number, an
        // infinity or a NaN refuses the whole tree.
        if (v == nullptr) return out = def, true;
        if (!v->is_number()) return false;
        out = v->as_float();
        return std::isfinite(out);
    };
    double w = 0, h = 0;
    if (!number(树, "格子宽度", 200, w) || !number(树, "格子高度", 200, h)) return false;
    // The same lower bound of 41 as in _加载网格, so the size tested is the size later used.
    w = std::max(w, 2 * 格子边距 + 1);
    h = std::max(h, 2 * 格子边距 + 1);
    double far_x = 0, far_y = 0;
    for (const Variant& v : 树.get_array("技能列表")) {
        if (!v.is_dict()) continue;
        double x = 0, y = 0;
        if (!number(v.dict_ref(), "grid_x", 0, x) || !number(v.dict_ref(), "grid_y", 0, y)) return false;
        if (x < 0 || y < 0) return false;
        far_x = std::max(far_x, x);
        far_y = std::max(far_y, y);
    }
    // Coordinates count from 0, so the + 2 covers the last cell and one spare, as in _调整画布. With
    // cells of 200, a largest grid_x of 30 gives 6400 and passes; 31 gives 6600 and fails.
    return (far_x + 2) * w <= 最大画布边 && (far_y + 2) * h <= 最大画布边;
}

void 地图天赋场景::_加载网格() {
    const Dictionary t = _读取树(数据文件, "地图天赋树");
    // _读取树 has already logged a missing or malformed file. Returning here leaves the list
    // untouched and the default cell size of 200 in force.
    if (t.empty()) return;
    if (!树在范围内(t)) {
        engine::Log::warning(engine::format("[%s] JSON 解析失败", _日志前缀()));
        return;
    }
    // A cell narrower than its margins would leave no button.
    格子宽度 = std::max<int64_t>(t.get_int("格子宽度", 200), 2 * 格子边距 + 1);
    格子高度 = std::max<int64_t>(t.get_int("格子高度", 200), 2 * 格子边距 + 1);
    所有技能列表 = t.get_array("技能列表");
    最大网格X = 0;
    最大网格Y = 0;
    for (const Variant& v : 所有技能列表) {
        if (!v.is_dict()) continue;
        最大网格X = std::max(最大网格X, v.dict_ref().get_int("grid_x", 0));
        最大网格Y = std::max(最大网格Y, v.dict_ref().get_int("grid_y", 0));
    }
    网格画布->grid_width = static_cast<int>(格子宽度);
    网格画布->grid_height = static_cast<int>(格子高度);
    网格画布->queue_redraw();
}

void 地图天赋场景::_调整画布() {
    const Vec2 view = 视口->size();
    // A largest grid_x of 5 with cells of 200 asks for 1400; a wider viewport wins, so the canvas
    // never ends inside the viewport at zoom 1.
    const Vec2 want{std::max(double((最大网格X + 2) * 格子宽度), view.x),
                    std::max(double((最大网格Y + 2) * 格子高度), view.y)};
    if (网格画布->custom_minimum_size() == want && 网格画布->size() == want) return;
    网格画布->set_custom_minimum_size(want);
    网格画布->set_size(want);
}

void 地图天赋场景::_构建节点() {
    // A cell of 200 gives a button of 160, and grid_x 3 puts it at 3 * 200 + 20 = 620.
    const Vec2 size{double(格子宽度) - 2 * 格子边距, double(格子高度) - 2 * 格子边距};
    for (const Variant& v : 所有技能列表) {
        if (!v.is_dict()) continue;
        const Dictionary& node = v.dict_ref();
        const std::string id = node.get_string("id");
        // The first entry with an id wins, which agrees with 查找技能; a second button would otherwise
        // replace the first in the map while staying on screen.
        if (id.empty() || 技能按钮字典.count(id) != 0) continue;
        auto* w = 技能层->add_child(new 地图天赋节点(id, node.get_string("name"), size));
        w->set_position({double(node.get_int("grid_x", 0) * 格子宽度) + 格子边距,
                         double(node.get_int("grid_y", 0) * 格子高度) + 格子边距});
        _连接节点(w, id);
        // Registered before it is styled, because _设置节点外观 finds the button through this map.
        技能按钮字典[id] = w;
        _设置节点外观(id, true);
    }
}

void 地图天赋场景::_设置节点外观(const std::string& id, bool 构建时) {
    auto it = 技能按钮字典.find(id);
    const Dictionary* node = 查找技能(id);
    if (it == 技能按钮字典.end() || node == nullptr) return;
    // The cast holds because _构建节点 registers nothing but 地图天赋节点 in this screen's map.
    auto* w = static_cast<地图天赋节点*>(it->second);
    w->设置状态样式(节点状态(*node));
    const int64_t level = level_of(id);
    const int64_t max = node->get_int("max_level", 1);
    const bool top = level >= max;
    w->等级标签->set_text(top && !构建时 ? std::string("已满级") : engine::format("Lv.%d/%d", level, max));
    w->等级标签->set_font_color(top ? Color(0.45, 1.0, 0.5, 1) : Color(0.85, 0.88, 0.95, 1));
    const int64_t points = node->get_int("消耗", 1);
    w->点数标签->set_text(engine::format("天赋点: %d", points));
    w->点数标签->set_visibility(top || points <= 0 ? engine::Visibility::COLLAPSED : engine::Visibility::VISIBLE);
    // The price is that of the level after the current one: at level 0 it is the cost of reaching
    // level 1. The row collapses at the top level or when the price is 0.
    const int64_t stones = next_stones(level);
    w->灵石标签->set_text(engine::format("灵石: %s", 数字格式::灵石简写(stones)));
    w->灵石标签->set_visibility(top || stones == 0 ? engine::Visibility::COLLAPSED : engine::Visibility::VISIBLE);
}

void 地图天赋场景::_更新数值() {
    天赋点值->set_text(engine::format("%d", gd() != nullptr ? gd()->获取地图天赋点() : 0));
    灵石值->set_text(数字格式::灵石简写(gd() != nullptr ? gd()->获取灵石() : 0));
}

// ---- Upgrade, reset, event ----

void 地图天赋场景::_尝试升级(const std::string& id) {
    const Dictionary* node = 查找技能(id);
    // _可升级 shows its own message on refusal, so nothing more is said here.
    if (node == nullptr || !_可升级(*node) || gd() == nullptr) return;
    if (gd()->获取地图天赋点() < node->get_int("消耗", 1)) {
        _反馈("地图天赋点不足", 反馈类型::拒绝);
        return;
    }
    const int64_t stones = next_stones(level_of(id));
    if (stones > 0 && gd()->获取灵石() < stones) {
        _反馈(engine::format("灵石不足！升级需要%d灵石", stones), 反馈类型::拒绝);
        return;
    }
    // GlobalData checks again and takes the cost; a refusal there changes nothing here.
    if (!gd()->升级天赋(id)) return;
    _设置节点外观(id);
    _刷新连线();
    _更新数值();
}

void 地图天赋场景::_重置天赋() {
    // A false answer (no map talents, or a refund the bag cannot take) leaves everything.
    if (gd() == nullptr || !gd()->重置地图天赋()) return;
    // A reset can change any level, so every node is restyled, not just one.
    for (const auto& [id, w] : 技能按钮字典) _设置节点外观(id);
    _刷新连线();
    _更新数值();
    _反馈("地图天赋已重置", 反馈类型::成功);
}

void 地图天赋场景::_on_天赋升级(const Variant& 数据) {
    const std::string id = 数据.is_dict() ? 数据.dict_ref().get_string("talent_id") : std::string();
    if (id.empty()) return;
    // An id without a button here is ignored by this call; the links and figures are still
    // refreshed.
    _设置节点外观(id);
    _刷新连线();
    _更新数值();
}

// ---- Zoom and tooltip ----

void 地图天赋场景::_设置缩放(double 缩放) {
    const double z0 = 当前缩放;
    // At a limit (or a reset to the zoom shown) nothing changes; the formula would still
    // shift the canvas at any zoom but 1.
    if (缩放 == z0) return;
    // Must come before 当前缩放 is overwritten, as the position depends on both the old and the new
    // zoom.
    网格画布->set_position(缩放后位置(网格画布->size(), 网格画布->position(), _视口中心(), z0, 缩放));
    当前缩放 = 缩放;
    网格画布->set_scale({缩放, 缩放});
    _显示缩放();
    _刷新连线();
}

void 地图天赋场景::_显示提示(const std::string& id) {
    const Dictionary* node = 查找技能(id);
    auto it = 技能按钮字典.find(id);
    if (node == nullptr || it == 技能按钮字典.end()) return;
    const int64_t level = level_of(id);
    std::vector<提示行> lines{
        {node->get_string("name"), Color(1, 1, 1, 1), 24, false},
        {engine::format("等级: %d / %d", level, node->get_int("max_level", 1)), C::GOLD, 19, false},
        {engine::format("消耗天赋点: %d", node->get_int("消耗", 1)), Color(1.0, 0.85, 0.4, 1), 19, false},
    };
    const int64_t stones = next_stones(level);
    if (stones > 0) lines.push_back({engine::format("消耗灵石: %s", 数字格式::灵石简写(stones)), kStoneColour, 19, false});
    const std::string desc = node->get_string("描述");
    if (!desc.empty()) lines.push_back({desc, C::TEXT, 18, true});
    // One cell width (unscaled) right of the button's corner.
    const Vec2 corner = _卡片坐标(it->second, {0, 0});
    // corner.x goes along as the node's left side, so that _限制提示位置 can move the tooltip across
    // when the right has no room.
    _打开提示(corner + Vec2(double(格子宽度), 0), corner.x, Color(0.95, 0.85, 0.5, 1), lines);
}
