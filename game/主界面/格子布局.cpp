/*
 * Draws an inventory entry as a stack of named child controls that `设置数据` fills in, with an
 * animated border layer on top. The constructor lays the children out for one of two sizes and
 * turns pointer events into the `按下` signal. For a special grade, `设置数据` gives the layer its
 * border settings and switches on per-frame updates. Cells with such a border share one static
 * clock: one of them advances it in `_process`, and each copies the value into its own layer
 * before redrawing.
 */
#include "game/主界面/格子布局.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/InputEvent.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/主界面/流动边框.h"
#include "game/通用/替身图.h"

using engine::Color;
using engine::Label;
using engine::Vec2;
using C = engine::UiColors;

// Shared by all cells, so their borders move in step.
double 格子布局::_全局时间 = 0.0;
// Held weakly: once the driving cell is destroyed this reads null, and the next bordered cell to
// run `_process` takes over the clock.
engine::Weak<格子布局> 格子布局::_全局时间驱动者;

namespace {

// The layer over the card that carries the flowing border: its first border stays, and it
// draws the band from the border function, sampled in small steps along the edges.
class 流光层 : public engine::Control {
public:
    流光层() : Control("流光层") { set_mouse_filter(engine::MouseFilter::IGNORE); }
    // False until `_应用流动边框` has filled in the settings below; nothing is drawn before that.
    bool 有材质 = false;
    Color 颜色 = Color::white();
    double 宽度 = 3.0;
    bool 彩虹 = false;
    double 时间 = 0.0;

protected:
    // Covers only the four edge strips with small rectangles, each in the colour found at its
    // centre, instead of evaluating the whole card.
    void _draw() override {
        if (!有材质) return;
        const Vec2 s = size();
        if (s.x <= 0 || s.y <= 0) return;
        const double w = 宽度 / 100.0;
        // The width is a percentage of each side, so the strips differ in thickness: at width 3 a
        // 124 by 150 cell gets 3.72 on the left and right and 4.5 at the top and bottom. The
        // minimum of 1 keeps the strips visible on a tiny layer.
        const double tx = std::max(1.0, w * s.x), ty = std::max(1.0, w * s.y);
        constexpr double step = 3.0;
        auto cell = [&](double x, double y, double cw, double ch) {
            const Color c = 流动边框::着色((x + cw * 0.5) / s.x, (y + ch * 0.5) / s.y, 时间, 颜色, 宽度, 彩虹);
            // Points cut off by the rounded corners come back with alpha 0 and are skipped.
            if (c.a > 0) draw_rect({{x, y}, {cw, ch}}, c);
        };
        for (double x = 0; x < s.x; x += step) {
            // The last piece is cut to what remains: at a width of 124 the steps reach 123 and the
            // final piece is 1 wide.
            const double cw = std::min(step, s.x - x);
            cell(x, 0, cw, ty);
            cell(x, s.y - ty, cw, ty);
        }
        // The side strips run between the top and bottom ones. Overlapping them would blend the
        // translucent colour twice and darken or brighten the corners.
        for (double y = ty; y < s.y - ty; y += step) {
            const double ch = std::min(step, s.y - ty - y);
            cell(0, y, tx, ch);
            cell(s.x - tx, y, tx, ch);
        }
    }
};

Label* 文字(engine::Control* parent, std::string_view name, int size, Color colour) {
    auto* l = parent->add_child(new Label(name, ""));
    l->set_font_size(size);
    l->set_font_color(colour);
    l->set_mouse_filter(engine::MouseFilter::IGNORE);
    return l;
}

}  // namespace

// A quarter of the way from a near-black base to the quality colour; white gives a red of 0.07 +
// 0.25 × 0.93 = 0.3025. Alpha is forced to 1 on both sides, so a translucent quality colour still
// yields an opaque card.
Color 格子布局::卡片底色(Color 品质色) {
    const Color base(0.07f, 0.075f, 0.09f, 1.0f);
    const Color q(品质色.r, 品质色.g, 品质色.b, 1.0f);
    return base.lerp(q, 0.25f);
}

void 格子布局::注册场景(engine::SceneRegistry& scenes) {
    scenes.add(材料格子路径, [] { return new 格子布局(样式::材料); });
    scenes.add(装备格子路径, [] { return new 格子布局(样式::装备); });
}

// Children are added from back to front: card, icon, texts, then the border layer over them all.
// `设置数据` and `_process` find them by these names, so renaming one silently disables its part of
// the cell.
格子布局::格子布局(样式 样) : Control("格子布局") {
    using namespace engine;
    const bool gear = 样 == 样式::装备;
    const Vec2 size = gear ? Vec2(124, 150) : Vec2(112, 132);
    set_custom_minimum_size(size);
    set_size(size);
    auto* card = add_child(new Panel("卡片背景"));
    card->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    card->set_mouse_filter(MouseFilter::IGNORE);
    card->set_style(StyleBoxFlat::make_rounded(卡片底色(默认品质色), 10, 2, 默认品质色));

    auto* icon = add_child(new 替身图标("图标"));
    const double side = gear ? 72 : 64;
    // Centres the icon: (124 - 72) / 2 = 26 for equipment, (112 - 64) / 2 = 24 for materials.
    icon->set_position({(size.x - side) * 0.5, 14});
    icon->set_size({side, side});
    icon->set_mouse_filter(MouseFilter::IGNORE);

    auto* bar = add_child(new Panel("名字栏"));
    bar->set_style(StyleBoxFlat::make_rounded(Color(0, 0, 0, 0.45f), 6));
    bar->set_position({6, size.y - 40});
    bar->set_size({size.x - 12, 32});
    bar->set_mouse_filter(MouseFilter::IGNORE);
    bar->set_visible(false);
    Label* name = 文字(this, "名称标签", 17, 名称色);
    name->set_outline(3, Color(0.02f, 0.02f, 0.03f, 0.95f));
    name->set_position({6, size.y - 40});
    name->set_size({size.x - 12, 32});
    name->set_horizontal_alignment(HAlign::CENTER);
    name->set_vertical_alignment(VAlign::CENTER);
    name->set_text_overrun(TextOverrun::ELLIPSIS);

    Label* count = 文字(this, "数量标签", 15, C::TEXT_DIM);
    // Sits just above the name: on the equipment cell it spans 88 to 108 and the name starts at
    // 110.
    count->set_position({8, size.y - 62});
    count->set_size({size.x - 16, 20});
    count->set_horizontal_alignment(HAlign::RIGHT);
    count->set_outline(2, Color(0, 0, 0, 0.8f));

    Label* plus = 文字(this, "强化等级", 16, C::GOLD);
    plus->set_position({size.x - 44, 4});
    plus->set_size({40, 20});
    plus->set_horizontal_alignment(HAlign::RIGHT);
    plus->set_outline(2, Color(0.25f, 0.15f, 0, 1));
    plus->set_visible(false);

    Label* lock = 文字(this, "装备锁", 18, Color(1.0f, 0.85f, 0.4f, 1.0f));
    lock->set_text("🔒");
    lock->set_position({6, 4});
    lock->set_size({28, 24});
    lock->set_visible(false);

    Label* fresh = 文字(this, "new", 14, Color(1.0f, 0.35f, 0.3f, 1.0f));
    fresh->set_text("NEW");
    fresh->set_outline(2, Color(0, 0, 0, 0.8f));
    fresh->set_position({6, size.y - 62});
    fresh->set_size({40, 20});
    fresh->set_visible(false);

    auto* layer = add_child(new 流光层());
    layer->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    layer->set_visible(false);

    add_gui_input_handler(this, [this](const InputEvent& e) {
        if (e.is_pointer_press()) {
            // A press only arms the cell; the signal waits for the release, so that
            // `cancel_pointer` can disarm it when the gesture becomes a scroll.
            _按住 = true;
        } else if (e.is_pointer_release() && _按住) {
            _按住 = false;
            const Vec2 p = e.position;
            const Vec2 s = this->size();
            // The position is local to the cell; letting go outside its bounds drops the tap.
            if (p.x >= 0 && p.y >= 0 && p.x <= s.x && p.y <= s.y) 按下.emit();
        }
    });
}

const 格子布局* 格子布局::时间驱动者() { return _全局时间驱动者.get(); }

// Can be called again on the same cell to show another entry, except that the border settings stay
// as first given. `显示数量` chooses between "x" with the count and "Lv." with the level.
void 格子布局::设置数据(std::string_view 名称, int64_t 数量, std::string_view 图标路径, Color 品质色, bool 显示数量,
                      int64_t 等级, bool 锁定, std::string_view 特殊品质类型, int64_t 强化等级) {
    using namespace engine;
    if (auto* plus = get_node_as<Label>("强化等级")) {
        plus->set_visible(强化等级 > 0);
        plus->set_text(强化等级 > 0 ? format("+%d", 强化等级) : std::string());
    }
    // Alpha is dropped for the card and the icon.
    const Color opaque(品质色.r, 品质色.g, 品质色.b, 1.0f);
    auto* name = get_node_as<Label>("名称标签");
    if (name != nullptr) {
        name->set_text(名称);
    }
    auto* count = get_node_as<Label>("数量标签");
    if (count != nullptr) {
        count->set_visible(true);
        if (显示数量) {
            count->set_text(format("x%d", 数量));
        } else {
            count->set_text(format("Lv.%d", 等级));
            count->set_font_color(品质色);
        }
    } else if (auto* bar = get_node_as<Control>("名字栏")) {
        bar->set_visible(true);
    }
    if (auto* icon = get_node_as<替身图标>("图标")) {
        if (!图标路径.empty() && !TextureCache::exists(图标路径)) {
            Log::warning(format("[格子布局] 图标资源不存在: %s (节点=%s)", 图标路径, icon->name()));
        }
        icon->设置(图标路径, opaque, 替身图::缩写(名称));
        if (!图标路径.empty() && TextureCache::exists(图标路径) && !icon->有图片()) {
            Log::warning(format("[格子布局] 图标纹理加载失败: %s", 图标路径));
        }
    }
    if (auto* card = get_node_as<Control>("卡片背景")) {
        auto style = StyleBoxFlat::make_rounded(卡片底色(opaque), 10, 2, opaque);
        card->add_theme_stylebox_override("panel", style);
    }
    if (auto* lock = get_node_as<Control>("装备锁")) lock->set_visible(锁定);
    auto* layer = get_node_as<Control>("流光层");
    if (layer == nullptr) return;
    // Records only the first special grade, in step with the layer, which also keeps its first
    // border. After "远古", a later call with "太古" still shows the red border.
    if ((特殊品质类型 == "太古" || 特殊品质类型 == "先祖" || 特殊品质类型 == "远古") && _流光品质.empty()) {
        _流光品质 = std::string(特殊品质类型);
    }
    if (特殊品质类型 == "太古") {
        layer->set_visible(true);
        _应用流动边框(layer, Color::white(), 5.0, true);
    } else if (特殊品质类型 == "先祖") {
        layer->set_visible(true);
        _应用流动边框(layer, Color::white(), 3.0, false);
    } else if (特殊品质类型 == "远古") {
        layer->set_visible(true);
        _应用流动边框(layer, Color(1.0f, 0.15f, 0.15f, 1.0f), 3.0, false);
    } else {
        // Hides the layer but keeps its settings, so the border returns unchanged when a special
        // grade is set again.
        layer->set_visible(false);
    }
}

void 格子布局::_应用流动边框(engine::Control* 层, Color 颜色, double 宽度, bool 彩虹) {
    auto* layer = dynamic_cast<流光层*>(层);
    if (layer == nullptr || layer->有材质) return;  // the first border given to a layer stays
    layer->有材质 = true;
    layer->颜色 = 颜色;
    layer->宽度 = 宽度;
    layer->彩虹 = 彩虹;
    // Starts at the shared time, so a new border joins the others in phase.
    layer->时间 = _全局时间;
    layer->queue_redraw();
    _需要更新流光 = true;
    set_process(true);
}

void 格子布局::_process(double delta) {
    if (!_需要更新流光) return;
    const 格子布局* driver = _全局时间驱动者.get();
    // One driver per frame: if each cell added `delta`, ten bordered cells would run the clock ten
    // times too fast.
    if (driver == nullptr || driver == this) {
        _全局时间驱动者 = engine::Weak<格子布局>(this);
        _全局时间 = 流动边框::推进时钟(_全局时间, delta);
    }
    auto* layer = dynamic_cast<流光层*>(get_node("流光层"));
    // A hidden layer is not redrawn, but the driver has already moved the clock on for the other
    // cells.
    if (layer != nullptr && layer->is_visible() && layer->有材质) {
        layer->时间 = _全局时间;
        layer->queue_redraw();
    }
}
