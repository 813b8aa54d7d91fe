/*
 * Shows the talent trees on one canvas that can be zoomed, split over a warrior and a mage tab,
 * and lets the player spend and reset talent points. _ready loads and checks the tree data, maps
 * each tree to a tab, builds one widget per node id, then filters by tab. The widgets hold no
 * talent state: levels and points are read from GlobalData whenever a node, the point counter or a
 * tooltip is redrawn. 所有技能列表 and 节点所属树 run in parallel, so an index into one is valid for the
 * other, and the colour, line and visibility code depends on that.
 */
#include "game/主界面/人物天赋场景.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/主界面/人物天赋节点.h"
#include "game/主界面/画布.h"
#include "game/主界面/连线层.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Callable;
using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2;
using C = engine::UiColors;

namespace {

const Color kDefaultTreeColour{0.8, 0.3, 0.3, 1};
const Color kGold{1.0, 0.85, 0.2, 1};
const Color kNearWhite{0.92, 0.92, 0.95, 1};
const Color kWarriorTab{0.9, 0.2, 0.2, 1};
const Color kMageTab{0.3, 0.5, 1, 1};
const Color kOtherTab{0.6, 0.6, 0.7, 1};

// A tree whose 树颜色 is missing, is not an array or does not have exactly four parts gets the
// default colour.
Color tree_colour(const Dictionary& tree) {
    const Variant* v = tree.find("树颜色");
    if (v == nullptr || !v->is_array() || v->array_ref().size() != 4) return kDefaultTreeColour;
    const Array& c = v->array_ref();
    return Color(c[0].as_float(), c[1].as_float(), c[2].as_float(), c[3].as_float());
}

GlobalData* gd() { return GlobalData::instance(); }
// Without a GlobalData each talent reads as level 0, so the trees can still be drawn.
int64_t level_of(std::string_view id) { return gd() != nullptr ? gd()->获取天赋等级(id) : 0; }

}  // namespace

void 人物天赋场景::注册场景(engine::SceneRegistry& registry) {
    registry.add(场景路径, [] { return new 人物天赋场景(); });
}

// Looks for a word inside the id, warrior first, so an id with both words counts as warrior. An id
// with neither gives an empty text; _ready then leaves the tree out of the tab map, and it is
// hidden on both tabs.
std::string 人物天赋场景::树标签(std::string_view 树id) {
    if (树id.find("warrior") != std::string_view::npos) return "warrior";
    if (树id.find("mage") != std::string_view::npos) return "mage";
    return {};
}

人物天赋场景::人物天赋场景() : 天赋树界面(节点名, "人物天赋") {
    using namespace engine;
    auto* spacer = 信息栏->add_child(new Control("间隔"));
    // The spacer takes up the free width, which pushes the two tab buttons to the far end of the
    // bar. It ignores the mouse, so it does not catch input in that gap.
    spacer->set_h_size_flags(SIZE_EXPAND_FILL);
    spacer->set_mouse_filter(MouseFilter::IGNORE);
    战士标签 = 信息栏->add_child(new Button("战士标签", "⚔ 战士"));
    法师标签 = 信息栏->add_child(new Button("法师标签", "✦ 法师"));
    for (Button* b : {战士标签, 法师标签}) {
        b->set_custom_minimum_size({132, 56});
        b->set_font_size(24);
    }
}

void 人物天赋场景::_ready() {
    天赋树界面::_ready();
    战士标签->pressed.connect(Callable(this, "_切换标签", [this] { _切换标签("warrior"); }));
    法师标签->pressed.connect(Callable(this, "_切换标签", [this] { _切换标签("mage"); }));
    重置按钮->pressed.connect(Callable(this, "_重置天赋", [this] { _重置天赋(); }));
    重置缩放按钮->pressed.connect(Callable(this, "_重置缩放", [this] { _重置缩放(); }));

    // The order matters from here on: the tab map and the widgets are both made from the loaded
    // list, and the tab filter needs both of them.
    _加载技能树();
    for (const Variant& t : 技能树列表) {
        if (!t.is_dict()) continue;
        const std::string id = t.dict_ref().get_string("树id");
        const std::string tab = 树标签(id);
        if (!tab.empty()) 技能树Tab映射[id] = tab;
    }
    _构建节点();
    _更新天赋点();
    _更新标签颜色();
    _应用标签过滤();
    当前缩放 = 默认缩放;
    网格画布->set_scale({当前缩放, 当前缩放});
    _显示缩放();
    // The viewport has its size only after this frame's layout.
    call_deferred([this] { _开场视图(默认缩放, _画布居中位置(默认缩放)); });
}

// ---- Loading and building ----

bool 人物天赋场景::树在范围内(const Dictionary& 树) {
    // A missing key takes its default and passes. A key that is there but is not a number, or is
    // infinite or NaN, fails the whole tree.
    auto number = [](const Dictionary& d, std::string_view key, double def, double& out) {
        const Variant* v = d.find(key);
        if (v == nullptr) return out = def, true;
        if (!v->is_number()) return false;
        out = v->as_float();
        return std::isfinite(out);
    };
    double w = 0, h = 0, node = 0;
    // These defaults must stay equal to the ones in _加载技能树, or the check would measure against
    // another canvas than the one in use.
    if (!number(树, "画布宽度", 1600, w) || !number(树, "画布高度", 1200, h) || !number(树, "节点大小", 60, node))
        return false;
    if (w < 1 || h < 1 || w > 最大画布边 || h > 最大画布边 || node < 1 || node > 最大节点大小) return false;
    for (const Variant& t : 树.get_array("技能树列表")) {
        if (!t.is_dict()) continue;
        for (const Variant& n : t.dict_ref().get_array("技能列表")) {
            if (!n.is_dict()) continue;
            double x = 0, y = 0;
            if (!number(n.dict_ref(), "x", 0, x) || !number(n.dict_ref(), "y", 0, y)) return false;
            // The edges count as inside. x and y are a node's centre, so on a canvas 1600 wide x =
            // 1600 passes, although half of the widget then lies beyond the edge.
            if (x < 0 || y < 0 || x > w || y > h) return false;
        }
    }
    return true;
}

void 人物天赋场景::_加载技能树() {
    const Dictionary t = _读取树(数据文件, "人物天赋树");
    if (t.empty()) return;
    // Checked as a whole before anything is stored, so a refused tree leaves the size and the node
    // list as they were.
    if (!树在范围内(t)) {
        engine::Log::warning(engine::format("[%s] JSON 解析失败", _日志前缀()));
        return;
    }
    画布宽度 = t.get_int("画布宽度", 1600);
    画布高度 = t.get_int("画布高度", 1200);
    节点大小 = t.get_int("节点大小", 60);
    技能树列表 = t.get_array("技能树列表");
    // This is the size at scale 1; zoom is applied separately through set_scale.
    网格画布->set_custom_minimum_size({double(画布宽度), double(画布高度)});
    网格画布->set_size({double(画布宽度), double(画布高度)});
}

void 人物天赋场景::_构建节点() {
    // Walks a copy of the child list, because remove_child changes the real one. Removing the node
    // first takes it off the layer at once, while queue_free deletes it later.
    for (engine::Node* old : std::vector<engine::Node*>(技能层->children())) {
        技能层->remove_child(old);
        old->queue_free();
    }
    技能按钮字典.clear();
    技能树颜色.clear();
    所有技能列表.clear();
    节点所属树.clear();
    const double size = double(节点大小);
    for (const Variant& t : 技能树列表) {
        if (!t.is_dict()) continue;
        const std::string tree_id = t.dict_ref().get_string("树id");
        技能树颜色[tree_id] = tree_colour(t.dict_ref());
        for (const Variant& n : t.dict_ref().get_array("技能列表")) {
            if (!n.is_dict()) continue;
            // Both lists grow before the id is checked, which keeps them in step. A node with an
            // empty or repeated id is therefore listed but gets no widget of its own.
            所有技能列表.push_back(n);
            节点所属树.push_back(tree_id);
            const Dictionary& node = n.dict_ref();
            const std::string id = node.get_string("id");
            if (id.empty() || 技能按钮字典.count(id) != 0) continue;
            auto* w = 技能层->add_child(new 人物天赋节点(id, node.get_string("name"), size));
            // Turns the centre into a top left corner: with x = 100 and a size of 60 the widget
            // starts at 70.
            w->set_position({node.get_float("x", 0) - size / 2.0, node.get_float("y", 0) - size / 2.0});
            _连接节点(w, id);
            // Has to be stored before the next call, which finds the widget through this map and
            // would otherwise do nothing.
            技能按钮字典[id] = w;
            _设置节点外观(id);
        }
    }
}

// The first entry with this id decides, as it does for the widget. Its index also gives the owning
// tree.
Color 人物天赋场景::_节点树颜色(const std::string& id) const {
    for (size_t i = 0; i < 所有技能列表.size(); ++i) {
        const Variant& v = 所有技能列表[i];
        if (v.is_dict() && v.dict_ref().get_string("id") == id) {
            auto c = 技能树颜色.find(节点所属树[i]);
            return c != 技能树颜色.end() ? c->second : kDefaultTreeColour;
        }
    }
    return kDefaultTreeColour;
}

void 人物天赋场景::_设置节点外观(const std::string& id) {
    auto it = 技能按钮字典.find(id);
    const Dictionary* node = 查找技能(id);
    if (it == 技能按钮字典.end() || node == nullptr) return;
    // The cast relies on this map holding 人物天赋节点 widgets, which is what _构建节点 puts there.
    auto* w = static_cast<人物天赋节点*>(it->second);
    const std::string state = 节点状态(*node);
    const Color tree = _节点树颜色(id);
    if (state == "maxed") {
        w->设置外观(Color(0.25, 0.5, 0.25, 0.95), kGold);
    } else if (state == "unlocked") {
        const Color base(0.15, 0.15, 0.2, 1);
        // Mixes 40% of the tree's colour into 60% of the dark base. For the default tree colour
        // red is 0.8 * 0.4 + 0.15 * 0.6 = 0.41, and green is 0.3 * 0.4 + 0.15 * 0.6 = 0.21.
        w->设置外观(Color(tree.r * 0.4 + base.r * 0.6, tree.g * 0.4 + base.g * 0.6, tree.b * 0.4 + base.b * 0.6, 0.85),
                    tree);
    } else {
        w->设置外观(Color(0.12, 0.12, 0.15, 0.75), Color(0.4, 0.4, 0.5, 0.8));
    }
    const int64_t level = level_of(id);
    // A node without max_level has a single level, so it turns gold at 1/1.
    const int64_t max = node->get_int("max_level", 1);
    w->设置等级(engine::format("%d/%d", level, max), level >= max ? kGold : kNearWhite);
    w->名称标签->set_font_color(state == "locked" ? Color(0.7, 0.7, 0.75, 1) : Color(0.96, 0.94, 0.9, 1));
}

void 人物天赋场景::_更新天赋点() {
    天赋点值->set_text(engine::format("%d", gd() != nullptr ? gd()->获取人物天赋点() : 0));
}

// ---- Tabs ----

void 人物天赋场景::_更新标签颜色() {
    const bool warrior = 当前Tab == "warrior";
    const Color chosen = warrior ? kWarriorTab : kMageTab;
    auto style = engine::StyleBoxFlat::make_rounded(C::BUTTON_HOVER, 8, 2, chosen);
    style->set_content_margin_all(8);
    for (engine::Button* b : {战士标签, 法师标签}) {
        // True for the button of the current tab. On the mage tab warrior is false: the warrior
        // button gives true == false, so off, and the mage button false == false, so on.
        const bool on = (b == 战士标签) == warrior;
        b->set_font_color(on ? chosen : kOtherTab);
        if (on) b->set_all_styles(style);
        else {
            // Removing the overrides brings back the theme's look. A state that the chosen style
            // sets but this list omits would keep the coloured border after the tab is left.
            for (const char* s : {"normal", "hover", "pressed", "hover_pressed", "focus"}) {
                b->remove_theme_stylebox_override(s);
            }
        }
    }
}

// Decides for nodes as well as lines, since _应用标签过滤 asks it too; that keeps both on the same tab.
// An index past the end or a tree without a tab is hidden.
bool 人物天赋场景::_显示连线(size_t 序号) const {
    if (序号 >= 节点所属树.size()) return false;
    auto tab = 技能树Tab映射.find(节点所属树[序号]);
    return tab != 技能树Tab映射.end() && tab->second == 当前Tab;
}

void 人物天赋场景::_应用标签过滤() {
    for (size_t i = 0; i < 所有技能列表.size(); ++i) {
        auto it = 技能按钮字典.find(所有技能列表[i].as_dict().get_string("id"));
        // A widget belongs to the first node of its id.
        if (it == 技能按钮字典.end() || 查找技能(it->first) != &所有技能列表[i].dict_ref()) continue;
        it->second->set_visible(_显示连线(i));
    }
    // The hovered node may just have been hidden, so its tooltip is closed with it.
    if (!_悬停技能id.empty()) {
        _悬停技能id.clear();
        _移除提示();
    }
    _刷新连线();
}

void 人物天赋场景::_切换标签(std::string_view 标签) {
    // Pressing the current tab again does nothing, so the player's panning is kept.
    if (当前Tab == 标签) return;
    当前Tab = std::string(标签);
    _更新标签颜色();
    _应用标签过滤();
    _居中到当前树();
}

void 人物天赋场景::_居中到当前树() {
    Vec2 point{double(画布宽度 / 2), double(画布高度 / 2)};
    for (const Variant& t : 技能树列表) {
        if (!t.is_dict()) continue;
        auto tab = 技能树Tab映射.find(t.dict_ref().get_string("树id"));
        if (tab == 技能树Tab映射.end() || tab->second != 当前Tab) continue;
        const Variant* start = t.dict_ref().find("起始点");
        if (start == nullptr) break;  // no start point: the middle of the canvas
        // A malformed start point moves on to the next tree of this tab; if none has a usable one,
        // the canvas middle set above is used.
        if (!start->is_array() || start->array_ref().size() < 2) continue;
        point = {start->array_ref()[0].as_float(), start->array_ref()[1].as_float()};
        break;
    }
    // Puts the point in the middle of the view. With the view centre at (360, 640), a point at
    // (800, 600) and a scale of 0.5, the canvas goes to (-40, 340).
    网格画布->set_position(_视口中心() - point * 当前缩放);
    _刷新连线();
}

// Takes the scale as an argument, so the position can be worked out for a zoom that is not in
// force yet.
Vec2 人物天赋场景::_画布居中位置(double 缩放) const {
    const Vec2 half{double(画布宽度 / 2), double(画布高度 / 2)};
    return _视口中心() - half * 缩放;
}

void 人物天赋场景::_居中画布() {
    网格画布->set_position(_画布居中位置(当前缩放));
    _刷新连线();
}

// ---- Zoom ----

void 人物天赋场景::_设置缩放(double 缩放) {
    // Stored before _居中画布, which reads it to work out the new position.
    当前缩放 = 缩放;
    网格画布->set_scale({缩放, 缩放});
    _显示缩放();
    _居中画布();
}

void 人物天赋场景::_重置缩放() {
    _开场视图(默认缩放, _画布居中位置(默认缩放));
}

// ---- Upgrade, reset, tooltip ----

void 人物天赋场景::_尝试升级(const std::string& id) {
    const Dictionary* node = 查找技能(id);
    // A node that cannot be upgraded is ignored without a message. One that passes can still be
    // turned down by 升级天赋, and then nothing on screen changes except the message.
    if (node == nullptr || !_可升级(*node)) return;
    if (gd() == nullptr || !gd()->升级天赋(id)) {
        _反馈("升级失败，天赋点不足", 反馈类型::拒绝);
        return;
    }
    _设置节点外观(id);
    _刷新连线();
    _更新天赋点();
    // Redraws the open tooltip for the hovered node, which need not be the one upgraded, so that
    // its numbers are current.
    if (!_悬停技能id.empty()) _显示提示(_悬停技能id);
    _反馈("升级成功！", 反馈类型::成功);
}

void 人物天赋场景::_重置天赋() {
    if (gd() != nullptr) gd()->重置人物天赋();
    // A reset can change the level of any node, so each widget is redrawn, including those hidden
    // on the other tab.
    for (const auto& [id, w] : 技能按钮字典) _设置节点外观(id);
    _刷新连线();
    _更新天赋点();
    _反馈("天赋已重置", 反馈类型::成功);
}

void 人物天赋场景::_显示提示(const std::string& id) {
    const Dictionary* node = 查找技能(id);
    auto it = 技能按钮字典.find(id);
    if (node == nullptr || it == 技能按钮字典.end()) return;
    const Color tree = _节点树颜色(id);
    const int64_t level = level_of(id);
    std::vector<提示行> lines{
        {node->get_string("name"), Color(1, 1, 1, 1), 24, false},
        {engine::format("等级: %d / %d", level, node->get_int("max_level", 1)), tree, 19, false},
        {engine::format("消耗天赋点: %d", node->get_int("消耗", 1)), C::GOLD_MUTED, 19, false},
    };
    const std::string desc = node->get_string("描述");
    if (!desc.empty()) lines.push_back({desc, C::TEXT, 18, true});
    // At the node's right edge, wherever panning and zoom put it.
    _打开提示(_卡片坐标(it->second, {double(节点大小), 0}), _卡片坐标(it->second, {0, 0}).x, tree, lines);
}
