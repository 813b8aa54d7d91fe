#include "game/演示/特效展示.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/render/Color.h"
#include "engine/scene/SceneRegistry.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/战斗相机.h"
#include "game/战斗/特效/技能特效系统.h"

using engine::Color;
using engine::Vec2;
using engine::Vec2i;

namespace {

constexpr int64_t 展示生命 = 1000000000;

Vec2 cell_centre(Vec2i c) { return GridData::格子转世界(c); }

// Row captions, drawn in the world just above each row.
class 说明层 : public engine::Node2D {
public:
    说明层() : Node2D("说明") {
        set_z_index(50);
        set_draw_callback([this](engine::CanvasItem& c) {
            for (const auto& [at, text] : lines) c.draw_string(at, text, 26, Color(1, 0.95, 0.8), 3, Color(0, 0, 0, 0.85));
        });
    }
    std::vector<std::pair<Vec2, std::string>> lines;
};

}  // namespace

特效展示::特效展示() : Node2D("特效展示") {
    grid_ = std::make_shared<GridData>();
    grid_->生成简单网格(地图宽, 地图高);
    auto* renderer = add_child(new 网格渲染器());
    renderer->设置地形("草地");
    renderer->设置网格数据(grid_);
    layer_ = add_child(new engine::Node2D("角色层"));

    auto* hero = new 主角();
    hero->网格数据 = grid_;
    layer_->add_child(hero);
    hero->设置到格子({3, 15});
    hero_ = hero;

    单位核心* drop_a = 放置怪物("烈焰傀儡", "傀儡", "白色", {3, 3});
    单位核心* drop_b = 放置怪物("熔岩石魔", "石魔", "蓝色", {9, 3});
    单位核心* volley = 放置怪物("稀有火灵", "火灵", "黄色", {10, 7});
    单位核心* shooter = 放置怪物("暗影法师", "法师", "紫色", {10, 15});
    if (auto* m = dynamic_cast<怪物通用脚本*>(shooter)) m->攻击类型 = "远程";

    auto* captions = add_child(new 说明层());
    auto caption = [captions](Vec2i cell, const char* text) {
        captions->lines.emplace_back(cell_centre(cell) + Vec2(-30, -52), text);
    };
    caption({1, 2}, "火球术：下落命中与火焰爆炸");
    caption({1, 6}, "三火球（灵宠）");
    caption({1, 10}, "火花（子弹命中，对象池）");
    caption({1, 14}, "敌人远程投射物");

    // The fireball: one caught in its drop, one in its burst.
    const engine::Weak<单位核心> a(drop_a), b(drop_b), v(volley), s(shooter), h(hero);
    const engine::Weak<engine::Node> self(this);
    添加站点(0.35, 0.6, [self, a] {
        if (单位核心* t = a.get()) 技能特效系统::发射火球并命中(self.get(), {}, t, 12, "", false);
    });
    添加站点(0.24, 0.6, [self, b] {
        if (单位核心* t = b.get()) 技能特效系统::发射火球并命中(self.get(), {}, t, 30, "", true);
    });
    // The pet's volley, from where a pet would stand.
    添加站点(0.3, 0.8, [self, v] {
        if (单位核心* t = v.get()) 技能特效系统::发射三火球向前(self.get(), cell_centre({2, 7}), t, 0);
    });
    // Sparks of several colours and sizes, started one after another so one picture shows
    // them at different stages of growing and fading.
    const struct {
        Vec2i cell;
        Color colour;
        double radius;
    } sparks[] = {
        {{2, 11}, Color(0.8, 0.1, 0.1, 1), 48.0},
        {{4, 11}, Color(1.0, 0.75, 0.2, 1), 40.0},
        {{7, 11}, Color(0.3, 0.6, 1.0, 1), 56.0},
        {{10, 11}, Color(0.4, 1.0, 0.5, 1), 32.0},
    };
    for (size_t i = 0; i < std::size(sparks); ++i) {
        const auto sp = sparks[i];
        添加站点(0.3 + 0.05 * double(i), 0.4, [self, sp] {
            技能特效系统::播放圆形攻击特效(self.get(), cell_centre(sp.cell), sp.colour, sp.radius, 0.25);
        });
    }
    // A monster's shot at the hero (the grid blocks nothing on this open floor).
    添加站点(0.1, 0.7, [s, h, grid = grid_] {
        auto* m = dynamic_cast<怪物通用脚本*>(s.get());
        if (单位核心* t = h.get(); m && t) 技能特效系统::发射敌人远程投射物(m, t, 1, grid.get(), m->投射物贴图, "远程");
    });

    targets_ = {a, b, v, s};
    auto* anchor = add_child(new engine::Node2D("镜头中心"));
    anchor->set_position(Vec2(地图宽 * 68 / 2.0, 地图高 * 68 / 2.0));
    anchor_ = anchor;
    camera_ = add_child(new 战斗相机());
    set_process(true);
}

单位核心* 特效展示::放置怪物(const char* 名称, const char* 简称, const char* 品质, Vec2i 格子) {
    auto* m = new 怪物通用脚本();
    m->单位名称 = 名称;
    m->设置标记("short_name", 简称);
    m->设置标记("quality", 品质);
    m->设置标记("level", int64_t(20));
    m->网格数据 = grid_;
    layer_->add_child(m);
    m->设置到格子(格子);
    m->当前生命 = m->最大生命 = 展示生命;
    return m;
}

void 特效展示::添加站点(double 首次, double 周期, std::function<void()> 播放) {
    stations_.push_back({首次, 周期, std::move(播放), 首次});
}

void 特效展示::_ready() {
    // Shown, not fought: every unit outlasts the loop.
    if (单位核心* hero = hero_.get()) hero->当前生命 = hero->最大生命 = 展示生命;
    if (战斗相机* camera = camera_.get()) {
        camera->适配网格(地图宽, 地图高);
        camera->设置跟随目标(anchor_.get());
        camera->make_current();
    }
}

void 特效展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 特效展示(); });
}

void 特效展示::_process(double delta) {
    time_ += delta;
    for (站点& s : stations_) {
        if (time_ + 1e-9 < s.下次) continue;
        s.播放();
        s.下次 += s.周期;
    }
    for (const auto& w : targets_) {
        if (单位核心* t = w.get(); t && t->当前生命 < 展示生命 / 2) t->当前生命 = 展示生命;
    }
}
