/*
 * Provides the common frame of a talent tree screen: a centred card with a top bar, figures, a
 * clipped viewport holding a movable canvas, and a bottom row of buttons. A derived class fills
 * 所有技能列表 and 技能按钮字典 and passes each button to _连接节点; the link drawing, the opening view and the
 * lookups here all work from those two. Two presses on a node lead to the derived _尝试升级, hovering
 * leads to _显示提示, and the wheel or zoom buttons lead to _设置缩放. 当前缩放 and the canvas's scale and
 * position describe one view and have to change together.
 */
#include "game/主界面/天赋树界面.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Callable.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/DimOverlay.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/画布.h"
#include "game/主界面/连线层.h"
#include "game/通用/浮动提示.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/弹框外观.h"

using engine::Array;
using engine::Callable;
using engine::Color;
using engine::Control;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2;
using C = engine::UiColors;

namespace {

constexpr Vec2 kCardSize{688, 1250};

int64_t level_of(std::string_view id) {
    GlobalData* gd = GlobalData::instance();
    return gd != nullptr ? gd->获取天赋等级(id) : 0;
}

engine::Button* 按钮(Control* parent, std::string_view name, std::string_view text, Vec2 min, int font) {
    auto* b = parent->add_child(new engine::Button(name, text));
    b->set_custom_minimum_size(min);
    b->set_font_size(font);
    return b;
}

}  // namespace

天赋树界面::天赋树界面(std::string_view 节点名, std::string_view 标题文本) : Control(节点名) {
    using namespace engine;
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    add_child(new DimOverlay("遮罩"))->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);

    卡片 = add_child(new Panel("卡片"));
    卡片->set_style(get_theme_stylebox("panel", "AcceptDialog"));
    弹框外观::标记主体(卡片);
    卡片->set_anchors_preset(LayoutPreset::CENTER);
    // The anchors sit at the parent's centre, so half the size on either side gives the full card:
    // 344 left and right, 625 up and down.
    卡片->set_offset(SIDE_LEFT, -kCardSize.x / 2);
    卡片->set_offset(SIDE_RIGHT, kCardSize.x / 2);
    卡片->set_offset(SIDE_TOP, -kCardSize.y / 2);
    卡片->set_offset(SIDE_BOTTOM, kCardSize.y / 2);

    auto* margin = 卡片->add_child(new MarginContainer("边距"));
    margin->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    margin->set_margins(20, 14, 20, 18);
    auto* body = margin->add_child(new VBoxContainer("内容"));
    body->set_separation(10);

    auto* top = body->add_child(new HBoxContainer("顶栏"));
    // An empty box as wide as the close button on the other side, so that the expanding title is
    // centred on the card and not on the space left over.
    top->add_child(new Control("占位"))->set_custom_minimum_size({56, 56});
    标题 = top->add_child(new Label("标题", 标题文本));
    标题->set_font_size(34);
    标题->set_font_color(C::GOLD);
    标题->set_outline(2, Color(0.25, 0.15, 0, 1));
    标题->set_horizontal_alignment(HAlign::CENTER);
    标题->set_vertical_alignment(VAlign::CENTER);
    标题->set_h_size_flags(SIZE_EXPAND_FILL);
    关闭按钮 = 按钮(top, "关闭按钮", "✕", {56, 56}, 28);
    关闭按钮->set_flat(true);
    关闭按钮->set_font_color(C::TEXT_DIM);

    信息栏 = body->add_child(new HBoxContainer("信息栏"));
    信息栏->set_separation(8);
    信息栏->set_custom_minimum_size({0, 56});
    // _添加数值 adds to 信息栏, which therefore has to exist by now.
    天赋点值 = _添加数值("天赋点值", "可用天赋点", C::GOLD);

    // Round the canvas (panned or zoomed out) the viewport shows the canvas's own background.
    auto* frame = body->add_child(new PanelContainer("视口框"));
    auto frame_style = StyleBoxFlat::make_rounded(画布::默认底色, 6, 2, C::GOLD_MUTED.with_alpha(0.6));
    frame_style->set_content_margin_all(2);
    frame->set_style(frame_style);
    frame->set_v_size_flags(SIZE_EXPAND_FILL);
    视口 = frame->add_child(new Control("视口"));
    // The canvas is usually larger than the viewport and is moved freely, so whatever lies outside
    // must be cut off.
    视口->set_clip_contents(true);
    视口->set_mouse_filter(MouseFilter::STOP);
    视口->set_default_cursor_shape(CursorShape::DRAG);
    // The wheel zooms the tree, wherever the screen is shown.
    视口->set_keeps_wheel(true);
    网格画布 = 视口->add_child(new 画布());
    // A starting size only; a derived class sizes the canvas to its own grid.
    网格画布->set_size({1600, 1200});
    连线图层 = 网格画布->add_child(new 连线层());
    // Links and nodes both fill the canvas from the same origin, so node positions can serve as
    // link end points without conversion.
    连线图层->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    技能层 = 网格画布->add_child(new Control("技能层"));
    技能层->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // The layer itself takes no pointer, so the gaps between nodes do not block a drag of the
    // tree.
    技能层->set_mouse_filter(MouseFilter::IGNORE);

    auto* hint = body->add_child(new Label("操作说明", "点击节点两次升级 · 拖动平移 · 滚轮缩放"));
    hint->set_font_size(17);
    hint->set_font_color(C::TEXT_DIM);
    hint->set_horizontal_alignment(HAlign::CENTER);

    // One bottom row for the reset, the zoom and closing leaves the viewport all the height.
    auto* bottom = body->add_child(new HBoxContainer("底栏"));
    bottom->set_separation(8);
    重置按钮 = 按钮(bottom, "重置按钮", "重置天赋", {132, 64}, 24);
    重置按钮->set_font_color(Color(1.0, 0.55, 0.45, 1));
    bottom->add_child(new Control("左间隔"))->set_h_size_flags(SIZE_EXPAND_FILL);
    auto* zoom = bottom->add_child(new HBoxContainer("缩放栏"));
    zoom->set_separation(6);
    缩小按钮 = 按钮(zoom, "缩小按钮", "－", {64, 64}, 30);
    缩放显示 = zoom->add_child(new Label("缩放显示", "100%"));
    缩放显示->set_font_size(24);
    缩放显示->set_font_color(C::TEXT);
    缩放显示->set_horizontal_alignment(HAlign::CENTER);
    缩放显示->set_vertical_alignment(VAlign::CENTER);
    缩放显示->set_custom_minimum_size({80, 64});
    放大按钮 = 按钮(zoom, "放大按钮", "＋", {64, 64}, 30);
    重置缩放按钮 = 按钮(zoom, "重置缩放按钮", "复位", {88, 64}, 24);
    bottom->add_child(new Control("右间隔"))->set_h_size_flags(SIZE_EXPAND_FILL);
    关闭按钮2 = 按钮(bottom, "关闭按钮2", "关闭", {120, 64}, 24);
}

engine::Label* 天赋树界面::_添加数值(std::string_view 名称, std::string_view 标题文本, Color 颜色) {
    using namespace engine;
    // The caption is left without a name; only the value label is handed back, for the caller to
    // keep and update.
    auto* caption = 信息栏->add_child(new Label({}, engine::format("%s:", 标题文本)));
    caption->set_font_size(24);
    caption->set_font_color(C::TEXT_DIM);
    caption->set_vertical_alignment(VAlign::CENTER);
    auto* value = 信息栏->add_child(new Label(名称, "0"));
    value->set_font_size(28);
    value->set_font_color(颜色);
    value->set_vertical_alignment(VAlign::CENTER);
    value->set_custom_minimum_size({64, 0});
    return value;
}

void 天赋树界面::_ready() {
    // 重置按钮 and 重置缩放按钮 are not connected here. A derived _ready has to call this one and then
    // connect those two itself, as 地图天赋场景 does.
    关闭按钮->pressed.connect(Callable(this, "_关闭", [this] { _关闭(); }));
    关闭按钮2->pressed.connect(Callable(this, "_关闭", [this] { _关闭(); }));
    缩小按钮->pressed.connect(Callable(this, "_缩小", [this] { _缩小(); }));
    放大按钮->pressed.connect(Callable(this, "_放大", [this] { _放大(); }));
    视口->add_gui_input_handler(this, [this](const engine::InputEvent& e) { _on_视口输入(e); });
    engine::Popups::close_on_escape(this, [this] { _关闭(); });
}

// ---- Talents and their states ----

std::string 天赋树界面::节点状态(const Dictionary& 节点) {
    const int64_t level = level_of(节点.get_string("id"));
    // Tested before the prerequisites, so a talent at its top level is "maxed" even if one of them
    // is back at 0. A missing max_level counts as 1.
    if (level >= 节点.get_int("max_level", 1)) return "maxed";
    const Variant* pre = 节点.find("前置");
    if (pre != nullptr && pre->is_array()) {
        // One prerequisite below level 1 is enough to lock: levels 2 and 0 give "locked", 2 and 1
        // give "unlocked". Without a "前置" array there is nothing to wait for.
        for (const Variant& p : pre->array_ref()) {
            if (level_of(p.is_string() ? std::string_view(p.as_string()) : std::string_view()) < 1) return "locked";
        }
    }
    return "unlocked";
}

const Dictionary* 天赋树界面::查找技能(std::string_view id) const {
    // Searches in list order, so the first entry with the id is the one found. The pointer leads
    // into 所有技能列表 and must not be kept across a change of that list.
    for (const Variant& v : 所有技能列表) {
        if (!v.is_dict()) continue;
        const Variant* own = v.dict_ref().find("id");
        if (own != nullptr && own->is_string() && own->as_string() == id) return &v.dict_ref();
    }
    return nullptr;
}

// ---- Pressing ----

void 天赋树界面::_on_节点按下(const std::string& id) {
    const Dictionary* node = 查找技能(id);
    // A press on a maxed or locked node only shows the reason; a first press still waiting on
    // another node is kept.
    if (node == nullptr || !_可升级(*node)) return;
    // Whole milliseconds, so that exactly 0.4 s still counts.
    const int64_t now = engine::Clock::ticks_msec();
    const int64_t window = static_cast<int64_t>(std::llround(双击确认间隔 * 1000));
    // A first press at 1000 ms is confirmed by one at 1400 ms, while one at 1401 ms starts over as
    // a new first press. A press on another upgradable node also starts over, with that node.
    if (id == _待确认技能id && _待确认毫秒 >= 0 && now - _待确认毫秒 <= window) {
        // Cleared before the attempt, so a third quick press begins a new pair instead of buying
        // another level at once.
        _待确认技能id.clear();
        _待确认毫秒 = -1;
        _待确认时间 = -1;
        _尝试升级(id);
        return;
    }
    _待确认技能id = id;
    _待确认毫秒 = now;
    _待确认时间 = static_cast<double>(now) / 1000.0;
    _反馈("再次点击确认升级");
}

Dictionary 天赋树界面::_读取树(std::string_view 文件, std::string_view 键) const {
    const engine::JsonReadResult r = engine::Resources::read_json(文件);
    if (r.status == engine::ReadStatus::MISSING) {
        engine::Log::warning(engine::format("[%s] 配置文件不存在", _日志前缀()));
        return {};
    }
    if (r.status == engine::ReadStatus::INVALID) {
        engine::Log::warning(engine::format("[%s] JSON 解析失败", _日志前缀()));
        return {};
    }
    // Any other failure, or a root that is not a dictionary, gives an empty result without a log
    // line. Callers see only "empty" and cannot tell the causes apart.
    if (!r.ok() || !r.value.is_dict()) return {};
    const Variant* tree = r.value.dict_ref().find(键);
    return tree != nullptr && tree->is_dict() ? tree->dict_ref() : Dictionary();
}

bool 天赋树界面::_可升级(const Dictionary& 节点) {
    // Not a silent test: it tells the player why an upgrade is refused, so it should be called
    // only in answer to a press.
    const std::string state = 节点状态(节点);
    if (state == "maxed") _反馈("已达到最大等级", 反馈类型::拒绝);
    else if (state == "locked") _反馈("需要先升级前置技能", 反馈类型::拒绝);
    return state == "unlocked";
}

void 天赋树界面::_反馈(std::string_view 文本, 反馈类型 类型) {
    engine::Log::print(engine::format("[%s] %s", _日志前缀(), 文本));
    // One message at a time: quick presses replace it rather than stack.
    if (engine::Node* old = _反馈提示.get()) old->queue_free();
    浮动提示::选项 o;
    o.颜色 = 类型 == 反馈类型::拒绝 ? Color(1.0, 0.5, 0.42, 1)
             : 类型 == 反馈类型::成功 ? Color(0.45, 1.0, 0.5, 1)
                                      : Color(1.0, 0.88, 0.45, 1);
    // Kept so that the next message can remove this one.
    _反馈提示 = 浮动提示::显示(卡片, 文本, o);
}

// ---- Zoom ----

std::string 天赋树界面::缩放文本(double 缩放) {
    // Rounding matters because products fall just short of the whole number: 0.29 * 100 comes out
    // slightly below 29 and would be cut to 28.
    return engine::format("%d%%", static_cast<int64_t>(std::llround(缩放 * 100.0)));
}

void 天赋树界面::_显示缩放() { 缩放显示->set_text(缩放文本(当前缩放)); }

// Steps stay on the tenths, so ten steps never drift past a limit.
void 天赋树界面::_缩小() {
    // An opening zoom below the least step stays where it is rather than jumping up.
    const double z = std::max(std::round((当前缩放 - 缩放步长) * 10.0) / 10.0, 最小缩放);
    if (z < 当前缩放) _设置缩放(z);
}

// At the upper limit this passes on the zoom already shown, so _设置缩放 has to cope with an unchanged
// value.
void 天赋树界面::_放大() { _设置缩放(std::min(std::round((当前缩放 + 缩放步长) * 10.0) / 10.0, 最大缩放)); }

Vec2 天赋树界面::_视口中心() const { return 视口->size() / 2.0; }

engine::Rect2 天赋树界面::_节点范围() const {
    engine::Rect2 box;
    bool any = false;
    for (const auto& [id, w] : 技能按钮字典) {
        // Hidden nodes do not count, so the opening view fits only what can be seen.
        if (w == nullptr || !w->is_visible()) continue;
        engine::Rect2 r{w->position(), w->size()};
        // A name label may reach past its node.
        for (engine::Node* child : w->children())
            if (auto* c = dynamic_cast<engine::Control*>(child); c != nullptr && c->is_visible())
                r = r.merge({w->position() + c->position(), c->size()});
        // The first rectangle is taken as it is; merging it with the empty box would pull the
        // origin into the result.
        box = any ? box.merge(r) : r;
        any = true;
    }
    // Moves the box from the node layer's coordinates to the canvas's, still unscaled. With no
    // visible node the box stays empty, which _开场视图 checks for.
    if (any) box.position += 技能层->position();
    return box;
}

void 天赋树界面::_开场视图(double 缩放, Vec2 位置) {
    constexpr double 边距 = 12;
    const engine::Rect2 box = _节点范围();
    const Vec2 view = 视口->size();
    // Tests whether the tree, at this zoom and canvas position, keeps the margin on all four
    // sides. The half unit absorbs rounding.
    const auto inside = [&](double z, Vec2 at) {
        const Vec2 a = at + box.position * z, b = at + box.end() * z;
        return a.x >= 边距 - 0.5 && a.y >= 边距 - 0.5 && b.x <= view.x - 边距 + 0.5 && b.y <= view.y - 边距 + 0.5;
    };
    // The requested view is kept if it already shows the whole tree, and also if there are no
    // nodes or the viewport has no usable size yet.
    if (box.size.x > 0 && box.size.y > 0 && view.x > 2 * 边距 && view.y > 2 * 边距 && !inside(缩放, 位置)) {
        // A 1000 x 800 tree at the origin in a 640 x 900 viewport gives min(0.616, 1.095), so
        // 0.61. A request of 0.7 drops to that, and centring puts the canvas at (15, 206).
        const double fit = std::min((view.x - 2 * 边距) / box.size.x, (view.y - 2 * 边距) / box.size.y);
        // Whole percents, rounded down so the tree still fits.
        缩放 = std::min(缩放, std::floor(fit * 100.0) / 100.0);
        // Keeps the zoom above 0 for a huge tree, since panning and 缩放后位置 divide by it. Such a
        // tree may then reach past the viewport.
        缩放 = std::max(缩放, 0.05);
        位置 = _视口中心() - box.center() * 缩放;
    }
    // The view is set directly and not through _设置缩放, so a reset also undoes panning when the zoom
    // itself is unchanged.
    当前缩放 = 缩放;
    网格画布->set_scale({缩放, 缩放});
    网格画布->set_position(位置);
    _显示缩放();
    _刷新连线();
}

// ---- Panning ----

void 天赋树界面::_on_视口输入(const engine::InputEvent& e) {
    if (e.is_wheel()) {
        if (e.is_wheel_up()) _放大();
        else if (e.is_wheel_down()) _缩小();
        accept_event();
        return;
    }
    if (e.is_mouse_button() && e.button == engine::MouseButton::LEFT) {
        if (e.pressed) {
            正在拖动 = true;
            拖动起始 = e.position;
            // Each motion is measured from this saved position and the pointer's starting point,
            // so rounding does not add up over a long drag.
            画布起始位置 = 网格画布->position();
        } else if (正在拖动) {
            正在拖动 = false;
            _刷新连线();
        }
        accept_event();
        return;
    }
    if (e.is_mouse_motion() && 正在拖动) {
        网格画布->set_position(画布起始位置 + (e.position - 拖动起始) / 当前缩放);
        // Link points are in canvas coordinates and do not change while panning, so a redraw is
        // enough until the button is released.
        连线图层->queue_redraw();
        accept_event();
    }
}

// ---- Nodes, links, tooltip ----

void 天赋树界面::_连接节点(engine::BaseButton* 控件, const std::string& id) {
    控件->set_focus_mode(engine::FocusMode::NONE);
    // The signal comes as the button goes down, so the confirm window is measured between presses
    // and not releases.
    控件->set_action_mode(engine::ButtonActionMode::PRESS);
    // The id is captured by value, because the caller's string may be gone by the time of a press.
    控件->pressed.connect(Callable(this, "_on_节点按下", [this, id] { _on_节点按下(id); }));
    控件->mouse_entered.connect(Callable(this, "_on_节点进入", [this, id] {
        _悬停技能id = id;
        _显示提示(id);
    }));
    控件->mouse_exited.connect(Callable(this, "_on_节点离开", [this, id] {
        if (_悬停技能id == id) _悬停技能id.clear();
        _移除提示();
    }));
    // Nodes keep their presses; wheel steps over them still zoom.
    控件->add_gui_input_handler(this, [this](const engine::InputEvent& e) {
        if (e.is_wheel()) _on_视口输入(e);
    });
}

void 天赋树界面::_刷新连线() {
    Array links;
    for (size_t i = 0; i < 所有技能列表.size(); ++i) {
        const Variant& v = 所有技能列表[i];
        // _显示连线 receives the index in 所有技能列表; a false answer leaves out the links leading to that
        // talent.
        if (!v.is_dict() || !_显示连线(i)) continue;
        const Dictionary& node = v.dict_ref();
        const std::string id = node.get_string("id");
        auto own = 技能按钮字典.find(id);
        const Variant* pre = node.find("前置");
        if (own == 技能按钮字典.end() || pre == nullptr || !pre->is_array()) continue;
        const int64_t level = level_of(id);
        for (const Variant& p : pre->array_ref()) {
            if (!p.is_string()) continue;
            auto from = 技能按钮字典.find(p.as_string());
            // A link needs a button at both ends, so a prerequisite that is not on this screen is
            // skipped.
            if (from == 技能按钮字典.end()) continue;
            const int64_t pre_level = level_of(p.as_string());
            // Prerequisite 1 and own level 1 give "active", 1 and 0 give "available", and a
            // prerequisite at 0 gives "inactive" whatever the talent's own level.
            const char* state = pre_level >= 1 && level >= 1 ? "active" : pre_level >= 1 ? "available" : "inactive";
            const Control* a = from->second;
            const Control* b = own->second;
            // Links run from centre to centre, using the minimum size as the node's size: a node
            // at (20, 20) with a minimum of 160 x 160 starts its link at (100, 100). Nodes
            // therefore need a minimum size set, as 地图天赋节点 does.
            const Vec2 start = a->position() + a->custom_minimum_size() / 2.0;
            const Vec2 end = b->position() + b->custom_minimum_size() / 2.0;
            links.push_back(Dictionary{
                {"start", Array{start.x, start.y}}, {"end", Array{end.x, end.y}}, {"state", state}});
        }
    }
    连线图层->set_draw_data(links);
}

// Goes through global coordinates, as the node sits deep inside the moved and scaled canvas while
// the tooltip is a direct child of the card.
Vec2 天赋树界面::_卡片坐标(const Control* 控件, Vec2 局部) const { return 卡片->to_local(控件->to_global(局部)); }

void 天赋树界面::_打开提示(Vec2 位置, double 左侧, Color 边框, const std::vector<提示行>& 行) {
    using namespace engine;
    _移除提示();
    _提示左侧 = 左侧;
    auto* panel = 卡片->add_child(new PanelContainer("技能提示面板"));
    auto style = StyleBoxFlat::make_rounded(Color(0.05, 0.06, 0.11, 0.96), 10, 2, 边框);
    style->set_content_margin_all(14);
    style->set_shadow_size(8);
    style->set_shadow_color(Color(0, 0, 0, 0.5));
    panel->set_style(style);
    // If the tooltip took the pointer, it could end the hover on the node beneath and so remove
    // itself.
    panel->set_mouse_filter(MouseFilter::IGNORE);
    panel->set_z_index(10);
    auto* box = panel->add_child(new VBoxContainer("文本"));
    box->set_separation(6);
    box->set_mouse_filter(MouseFilter::IGNORE);
    for (size_t i = 0; i < 行.size(); ++i) {
        auto* label = box->add_child(new Label(engine::format("行%d", i), 行[i].文本));
        label->set_font_size(行[i].字号);
        label->set_font_color(行[i].颜色);
        label->set_mouse_filter(MouseFilter::IGNORE);
        if (行[i].换行) {
            label->set_autowrap(true);
            label->set_custom_minimum_size({260, 0});
        }
    }
    panel->set_position(位置);
    // Stored before the signals are connected, because both handlers reach the panel through this
    // member.
    技能提示面板 = panel;
    panel->resized.connect(Callable(this, "_限制提示位置", [this] { _限制提示位置(); }));
    // Wrapped text is measured once it has its width: the panel follows, shrinking too.
    panel->minimum_size_changed.connect(Callable(this, "_提示尺寸", [this] {
        if (Control* p = 技能提示面板.get()) p->set_size(p->minimum_size());
    }));
}

void 天赋树界面::_限制提示位置() {
    Control* panel = 技能提示面板.get();
    if (panel == nullptr) return;
    // The card's edge: a node near it keeps its tooltip readable.
    constexpr double inset = 12;
    // The furthest top-left corner that keeps the panel inside the card. A card 688 wide and a
    // panel of 300 give 376; a tooltip at 650 for a node whose left side is 450 then moves to 450
    // - 300 = 150.
    const Vec2 room = 卡片->size() - panel->size() - Vec2(inset, inset);
    Vec2 p = panel->position();
    // No room on the right: the node's other side, so the tooltip never hides its node.
    if (p.x > room.x && _提示左侧 - panel->size().x >= inset) p.x = _提示左侧 - panel->size().x;
    // The inner max keeps the upper bound from falling below the lower one when the panel is
    // larger than the card; std::clamp is undefined for reversed bounds.
    p.x = std::clamp(p.x, inset, std::max(room.x, inset));
    p.y = std::clamp(p.y, inset, std::max(room.y, inset));
    if (p != panel->position()) panel->set_position(p);
}

void 天赋树界面::_移除提示() {
    if (Control* panel = 技能提示面板.get()) {
        // Taken off the card at once, since the deletion comes later and _打开提示 may add the next
        // panel right away.
        卡片->remove_child(panel);
        panel->queue_free();
    }
    技能提示面板 = nullptr;
}

void 天赋树界面::_关闭() {
    // Both close buttons and Escape may come in one frame: close once.
    if (is_queued_for_deletion()) return;
    // Emitted before the deletion is queued, so listeners still find the screen in place.
    关闭请求.emit();
    queue_free();
}
