/*
 * Lays out map panels in a grid of three columns below a title, all at the same zoom. The
 * constructor makes one disc grid that the terrain panels share and a separate cave grid for the
 * last panel. add_panel clips each map to its panel and moves the view so that a chosen world
 * point sits in the middle.
 */
#include "game/演示/地图展示.h"

#include <memory>
#include <string>

#include "engine/render/Canvas.h"
#include "engine/render/Node2D.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/Label.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/战斗相机.h"

using engine::Color;
using engine::LayoutPreset;
using engine::Vec2;

namespace {

constexpr double kMargin = 12.0;
constexpr double kHeader = 64.0;
constexpr int kColumns = 3;

// One clipped panel: the map drawn at fight zoom around a world point, with a caption.
void add_panel(engine::Control& host, int index, const std::string& caption, std::string_view terrain,
               std::shared_ptr<GridData> grid, Vec2 focus, double zoom) {
    const Vec2 screen = engine::Canvas::screen_size();
    const double w = (screen.x - kMargin * (kColumns + 1)) / kColumns;
    // kColumns serves as the row count too, so the layout is 3 x 3. On a 1920 x 1080 screen a
    // panel is (1920 - 48) / 3 = 624 wide and (1080 - 64 - 48) / 3, about 322.7, high.
    const double h = (screen.y - kHeader - kMargin * (kColumns + 1)) / kColumns;
    auto* panel = host.add_child(new engine::Control("面板" + std::to_string(index + 1)));
    panel->set_position({kMargin + (index % kColumns) * (w + kMargin), kHeader + kMargin + (index / kColumns) * (h + kMargin)});
    panel->set_size({w, h});
    // Without clipping, a map larger than its panel would draw over the neighbours.
    panel->set_clip_contents(true);
    // The terrain layer sits 10 below its renderer: backgrounds go further down.
    auto* back = panel->add_child(new engine::ColorRect("底色", Color(0, 0, 0)));
    back->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    back->set_z_index(-50);
    auto* view = panel->add_child(new engine::Node2D("视图"));
    view->set_scale({zoom, zoom});
    // A world point p lands at position + p * zoom, so the focus falls on the panel's centre. With
    // w = 624, focus.x = 400 and zoom = 0.5, x is 312 - 200 = 112, and 112 + 400 * 0.5 = 312.
    view->set_position(Vec2(w, h) * 0.5 - focus * zoom);
    auto* renderer = view->add_child(new 网格渲染器());
    renderer->设置地形(terrain);
    renderer->设置网格数据(std::move(grid));
    auto* label = panel->add_child(new engine::Label("标题", caption));
    label->set_position({8, 6});
    label->set_font_size(22);
    label->set_font_color(Color(1, 0.95, 0.82));
    label->set_outline(4, Color(0, 0, 0, 0.85));
}

}  // namespace

地图展示::地图展示() : Control("地图展示") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    auto* back = add_child(new engine::ColorRect("背景", Color::rgba8(0x14, 0x16, 0x1A)));
    back->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    back->set_z_index(-100);
    auto* title = add_child(new engine::Label("说明", "地图展示（战斗缩放）"));
    title->set_position({kMargin, 14});
    title->set_font_size(30);
    title->set_font_color(engine::UiColors::TEXT);

    // The zoom a fight uses on the whole screen.
    const double zoom = 战斗相机::适配缩放(engine::Canvas::screen_size(), GridData::格子大小);
    auto disc = std::make_shared<GridData>();
    disc->生成圆形网格(圆形尺寸, 圆形尺寸);
    // Near the disc's upper-left rim: floor, rim, outline and shadow all show.
    const Vec2 rim = GridData::格子转世界({4, 5});
    // Declared outside the loop because the cave takes the next free index. After eight terrains
    // that is 8, the last place of the 3 x 3 layout; one more terrain would push the cave into a
    // fourth row below the screen.
    int i = 0;
    for (; i < 网格渲染器::地形数量(); ++i) {
        const auto& palette = 网格渲染器::配色表(i);
        add_panel(*this, i, std::string(palette.名称), palette.名称, disc, rim, zoom);
    }
    auto cave = std::make_shared<GridData>();
    cave->生成洞穴网格(洞穴尺寸, 洞穴尺寸, 0.38);
    // The grid is copied, not moved, because the same call also reads its size.
    add_panel(*this, i, "洞穴·地穴", 网格渲染器::默认地形, cave, cave->像素尺寸() * 0.5, zoom);
}

void 地图展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 地图展示(); });
}
