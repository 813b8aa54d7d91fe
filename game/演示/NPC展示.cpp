/*
 * Builds a hub map with its NPCs, the hero and a fight camera inside a screen-sized sub-view, and
 * registers it under three scene names that differ only in the dialog they open. The constructor
 * shares one grid between the terrain renderer and all figures, and keeps weak handles to the
 * hero, the boss master and the camera. _ready then uses these handles to frame the map and to
 * open the chosen dialog.
 */
#include "game/演示/NPC展示.h"

#include <memory>

#include "engine/core/Clock.h"
#include "engine/render/Canvas.h"
#include "engine/render/SubView.h"
#include "engine/scene/SceneRegistry.h"
#include "game/战斗/单位/NPC.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/战斗相机.h"

using engine::Array;
using engine::Dictionary;
using engine::Vec2i;

void NPC展示::register_scene() {
    engine::SceneRegistry& scenes = engine::SceneRegistry::global();
    scenes.add("npc-gallery", [] { return new NPC展示(); });
    scenes.add("npc-world-boss", [] { return new NPC展示(弹框::世界Boss奖励); });
    scenes.add("npc-notice", [] { return new NPC展示(弹框::提示); });
}

NPC展示::NPC展示(弹框 显示) : Control("NPC展示"), show_(显示) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
    auto* view = add_child(new engine::SubView("世界视口"));
    const engine::Vec2 screen = engine::Canvas::screen_size();
    view->set_size({int(screen.x), int(screen.y)});
    view->set_clear_color(engine::Color::rgba8(0x14, 0x1C, 0x18));
    auto* world = view->add_child(new engine::Node2D("世界"));
    auto grid = std::make_shared<GridData>();
    grid->生成圆形网格(地图尺寸, 地图尺寸);
    auto* renderer = world->add_child(new 网格渲染器());
    renderer->设置地形("草地");
    renderer->设置网格数据(grid);
    auto* layer = world->add_child(new engine::Node2D("角色层"));

    struct Figure {
        const char* name;
        const char* shown;
        Vec2i cell;
    };
    // Each figure is at least three columns or three rows from the hero's cell {7, 7}. The cells
    // must stay inside the grid of 地图尺寸.
    static constexpr Figure figures[] = {
        {"传送门大师", "", {4, 4}},  {"铁匠", "", {7, 3}},         {"世界Boss大师", "", {10, 4}},
        {"木桩大师", "", {3, 8}},    {"世界火炬", "世界火炬·困难", {11, 8}}, {"福利大师", "", {5, 11}},
        {"转生大师", "", {9, 11}},
    };
    for (const Figure& f : figures) {
        auto* npc = new NPC();
        npc->NPC名称 = f.name;
        npc->显示名称 = f.shown;
        npc->网格数据 = grid;
        layer->add_child(npc);
        npc->设置到格子(f.cell);
        // Wrapping the name in a string_view compares the text; comparing two char pointers with
        // == would compare addresses.
        if (std::string_view(f.name) == "世界Boss大师") boss_master_ = npc;
    }
    // The hero stands out of every reach, so nothing opens by itself.
    auto* hero = new 主角();
    hero->网格数据 = grid;
    layer->add_child(hero);
    hero->设置到格子({7, 7});
    hero_ = hero;
    camera_ = world->add_child(new 战斗相机());
}

void NPC展示::_ready() {
    if (战斗相机* camera = camera_.get()) {
        camera->适配网格(地图尺寸, 地图尺寸);
        camera->设置跟随目标(hero_.get());
        camera->make_current();
    }
    NPC* master = boss_master_.get();
    // Covers both dialogs below. With 弹框::无 neither condition holds and the map stays bare.
    if (master == nullptr) return;
    if (show_ == 弹框::提示) master->打开世界Boss关闭提示();
    if (show_ == 弹框::世界Boss奖励) {
        const int64_t now = engine::Clock::unix_time_int();
        const Dictionary reply{
            {"state", Dictionary{{"名称", "远古巨兽"}, {"等级", 1000}, {"活动进行中", true}}},
            {"我的伤害", int64_t(15300000)},
            {"我的排名", 7},
            {"下次结算时间", now + 3725},
            {"最近奖励", Array{Dictionary{{"rank", 12},
                                          {"damage", int64_t(8200000)},
                                          {"reward", Dictionary{{"灵石", int64_t(2000000)}, {"经验石", 200}}}}}}};
        master->预览世界Boss奖励(reply);
    }
}
