#include "game/演示/特效展示.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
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

// Large enough for units to survive the replayed hits; _process refills a monster once it drops
// below half, 500,000,000.
constexpr int64_t 展示生命 = 1000000000;

Vec2 cell_centre(Vec2i c) { return GridData::格子转世界(c); }

// Row captions, drawn in the world just above each row.
class 说明层 : public engine::Node2D {
public:
    说明层() : Node2D("说明") {
        set_z_index(50);
        // The callback reads lines when it draws, so captions may be added after construction.
        set_draw_callback([this](engine::CanvasItem& c) {
            for (const auto& [at, text] : lines) c.draw_string(at, text, 26, Color(1, 0.95, 0.8), 3, Color(0, 0, 0, 0.85));
        });
    }
    std::vector<std::pair<Vec2, std::string>> lines;
};

// Smoothstep: 0 up to edge0, 1 from edge1 on, and an S-curve between. smooth(0, 0.5, 0.25) has t =
// 0.5 and gives 0.5. The two edges must differ, as their distance is the divisor.
double smooth(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The boss smash: an eight-pointed burst, white-gold at the core, red at the tips.
engine::Image smash_stand_in() {
    constexpr int n = 800;
    engine::Image img(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Pixel centres are mapped to -1..1 on both axes, so r = 1 touches the middle of each
            // side.
            const double dx = (x + 0.5 - n / 2.0) / (n / 2.0), dy = (y + 0.5 - n / 2.0) / (n / 2.0);
            const double r = std::sqrt(dx * dx + dy * dy);
            // |cos(4θ)| peaks every 45 degrees, which gives the eight points; the cube narrows
            // them. The outline runs from 0.62 between points to 0.96 at a tip, so it stays inside
            // the image.
            const double edge = 0.62 + 0.34 * std::pow(std::abs(std::cos(4 * std::atan2(dy, dx))), 3.0);
            const double a = 1.0 - smooth(edge - 0.08, edge, r);
            if (a <= 0) continue;
            // k runs from 0 at the centre to 1 on the outline, so green falls from 0.95 to 0.35
            // and blue from 0.7 to 0.05.
            const double k = std::clamp(r / edge, 0.0, 1.0);
            img.set_pixel(x, y, Color(1.0, 0.95 - 0.6 * k, 0.7 - 0.65 * k, a * (0.55 + 0.45 * (1 - k))));
        }
    }
    return img;
}

// The molten strike: a comet heading along +x, a hot head and a fading tail.
engine::Image molten_stand_in() {
    constexpr int w = 240, h = 120;
    engine::Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) / w, v = (y + 0.5 - h / 2.0) / (h / 2.0);
            // The comparisons act as factors of 0 or 1, so one expression holds both the widening
            // tail up to u = 0.72 and the rounded head beyond it. The max is needed even where the
            // factor is 0: the root of a negative number is NaN, and NaN times 0 is still NaN.
            const double half = 0.15 + 0.85 * std::sqrt(std::max(0.0, 1.0 - std::pow((u - 0.72) / 0.28, 2.0))) * (u > 0.72)
                                + (u <= 0.72) * (0.15 + 0.85 * u / 0.72);
            // The first factor softens the sides over the last 0.15 of the half-width, the second
            // fades the tail in over the first half of the length.
            const double a = (1.0 - smooth(half - 0.15, half, std::abs(v))) * smooth(0.0, 0.5, u);
            if (a <= 0) continue;
            const double heat = std::clamp(u * 1.2 - std::abs(v) * 0.5, 0.0, 1.0);
            img.set_pixel(x, y, Color(1.0, 0.3 + 0.6 * heat, 0.05 + 0.5 * heat * heat, a));
        }
    }
    return img;
}

// A texture already known under this path wins; make runs only when there is none.
void stand_in_texture(std::string_view path, engine::Image (*make)()) {
    if (engine::TextureCache::exists(path)) return;
    engine::TextureCache::put(path, std::make_shared<engine::Texture>(make(), std::string(path)));
}

}  // namespace

特效展示::特效展示() : Node2D("特效展示") {
    stand_in_texture(技能特效系统::巨力猛击贴图, smash_stand_in);
    stand_in_texture(技能特效系统::熔火攻击贴图, molten_stand_in);
    grid_ = std::make_shared<GridData>();
    grid_->生成简单网格(地图宽, 地图高);
    auto* renderer = add_child(new 网格渲染器());
    renderer->设置地形("草地");
    renderer->设置网格数据(grid_);
    layer_ = add_child(new engine::Node2D("角色层"));

    auto* hero = new 主角();
    // The grid is handed over before the unit joins the layer and is put on a cell; 放置怪物 keeps the
    // same order.
    hero->网格数据 = grid_;
    layer_->add_child(hero);
    hero->设置到格子({2, 21});
    hero_ = hero;

    单位核心* drop_a = 放置怪物("烈焰傀儡", "傀儡", "白色", {3, 3});
    单位核心* drop_b = 放置怪物("熔岩石魔", "石魔", "蓝色", {8, 3});
    单位核心* volley = 放置怪物("稀有火灵", "火灵", "黄色", {8, 6});
    单位核心* boss = 放置怪物("裂山妖王", "妖王", "红色", {5, 15});
    单位核心* slashed = 放置怪物("山魈", "山魈", "白色", {7, 15});
    单位核心* shooter = 放置怪物("暗影法师", "法师", "紫色", {8, 21});
    if (auto* m = dynamic_cast<怪物通用脚本*>(shooter)) m->攻击类型 = "远程";

    auto* captions = add_child(new 说明层());
    // A caption is given the cell one row above its effects: row 2 labels the monsters on row 3.
    auto caption = [captions](Vec2i cell, const char* text) {
        captions->lines.emplace_back(cell_centre(cell) + Vec2(-30, -52), text);
    };
    caption({1, 2}, "火球术：下落命中与火焰爆炸");
    caption({1, 5}, "三火球（灵宠）");
    caption({1, 8}, "火花（子弹命中，对象池）");
    caption({1, 11}, "分层冲击波 · 火墙");
    caption({1, 14}, "崩山击砸地 · 月牙斩");
    caption({1, 17}, "巨力猛击 · 熔火攻击（替身贴图）");
    caption({1, 20}, "敌人远程投射物");
    caption({10, 12}, "雷电");

    // The stations run long after the constructor has returned, so they hold weak handles and look
    // the unit up at each play.
    const engine::Weak<单位核心> a(drop_a), b(drop_b), v(volley), bw(boss), sl(slashed), s(shooter), h(hero);
    const engine::Weak<engine::Node> self(this);
    // The fireball: one caught in its drop, one in its burst.
    添加站点(0.35, 0.6, [self, a] {
        if (单位核心* t = a.get()) 技能特效系统::发射火球并命中(self.get(), {}, t, 12, "", false);
    });
    // Starting earlier than the station above, this one is about 0.25 s old at 0.5 s, the other
    // about 0.15 s.
    添加站点(0.24, 0.6, [self, b] {
        if (单位核心* t = b.get()) 技能特效系统::发射火球并命中(self.get(), {}, t, 30, "", true);
    });
    // The pet's volley, from where a pet would stand.
    添加站点(0.3, 0.8, [self, v] {
        if (单位核心* t = v.get()) 技能特效系统::发射三火球向前(self.get(), cell_centre({1, 6}), t, 0);
    });
    // Sparks of several colours and sizes, started one after another so one picture shows
    // them at different stages of growing and fading.
    const struct {
        Vec2i cell;
        Color colour;
        double radius;
    } sparks[] = {
        {{1, 9}, Color(0.8, 0.1, 0.1, 1), 48.0},
        {{3, 9}, Color(1.0, 0.75, 0.2, 1), 40.0},
        {{5, 9}, Color(0.3, 0.6, 1.0, 1), 56.0},
        {{7, 9}, Color(0.4, 1.0, 0.5, 1), 32.0},
    };
    for (size_t i = 0; i < std::size(sparks); ++i) {
        // Copied into the closure, because the sparks array is gone once the constructor ends. At
        // 0.5 s the four sparks are about 0.20, 0.15, 0.10 and 0.05 s old.
        const auto sp = sparks[i];
        添加站点(0.3 + 0.05 * double(i), 0.4, [self, sp] {
            技能特效系统::播放圆形攻击特效(self.get(), cell_centre(sp.cell), sp.colour, sp.radius, 0.25);
        });
    }
    // Shock waves as the fire splash shows them: the main target's and a further one's.
    添加站点(0.4, 0.6, [self] {
        技能特效系统::播放分层冲击波(self.get(), cell_centre({2, 12}), Color(0.8, 0.1, 0.1, 0.8), 48.0, 0.3);
        技能特效系统::播放分层冲击波(self.get(), cell_centre({4, 12}), Color(1.0, 0.5, 0.1, 0.6), 32.0, 0.3);
    });
    // The size is one and a half cells of 68 px, 102 px.
    添加站点(0.0, 2.4, [self] { 技能特效系统::放置火墙(self.get(), cell_centre({7, 12}), 1.5 * 68, 2.0); });
    添加站点(0.3, 0.9, [self] { 技能特效系统::播放崩山击砸地(self.get(), cell_centre({2, 15}), 1.5 * 68); });
    添加站点(0.42, 0.7, [bw, sl] {
        if (单位核心* caster = bw.get(); caster && sl.get()) 技能特效系统::触发Boss近战攻击(caster, sl.get());
    });
    添加站点(0.4, 0.7, [self] { 技能特效系统::播放巨力猛击(self.get(), cell_centre({2, 18})); });
    添加站点(0.3, 0.8, [self] { 技能特效系统::播放熔火攻击(self.get(), cell_centre({5, 18}), cell_centre({9, 18})); });
    // Down the right-hand side: the bolt stands 550 px tall.
    添加站点(0.42, 0.6, [self] { 技能特效系统::播放雷电特效(self.get(), cell_centre({10, 20})); });
    // A monster's shot at the hero (the grid blocks nothing on this open floor).
    添加站点(0.1, 0.7, [s, h, grid = grid_] {
        auto* m = dynamic_cast<怪物通用脚本*>(s.get());
        if (单位核心* t = h.get(); m && t) 技能特效系统::发射敌人远程投射物(m, t, 1, grid.get(), m->投射物贴图, "远程");
    });

    // The hero is left out: his health is set once, in _ready, and is not refilled.
    targets_ = {a, b, v, bw, sl, s};
    // The camera follows this fixed point in the middle of the map, (442, 782), and not the hero.
    auto* anchor = add_child(new engine::Node2D("镜头中心"));
    anchor->set_position(Vec2(地图宽 * 68 / 2.0, 地图高 * 68 / 2.0));
    anchor_ = anchor;
    camera_ = add_child(new 战斗相机());
    set_process(true);
}

// The layer takes the new monster as its child; the returned pointer is only borrowed, and the
// constructor turns it into a weak handle.
单位核心* 特效展示::放置怪物(const char* 名称, const char* 简称, const char* 品质, Vec2i 格子) {
    auto* m = new 怪物通用脚本();
    m->单位名称 = 名称;
    m->设置标记("short_name", 简称);
    m->设置标记("quality", 品质);
    m->设置标记("level", int64_t(20));
    m->网格数据 = grid_;
    layer_->add_child(m);
    m->设置到格子(格子);
    // Set last, so whatever the steps above did to health is overwritten.
    m->当前生命 = m->最大生命 = 展示生命;
    return m;
}

void 特效展示::添加站点(double 首次, double 周期, std::function<void()> 播放) {
    // The values follow the field order of 站点; 下次 starts out equal to 首次.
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
    // 播放 must not call 添加站点: a growing vector would leave s dangling.
    for (站点& s : stations_) {
        // The small tolerance stops rounding in the summed deltas from putting a play off by one
        // frame.
        if (time_ + 1e-9 < s.下次) continue;
        s.播放();
        // The period is added to the due time, not to the clock, so the phases don't drift: 0.3
        // with period 0.9 is due at 1.2, then 2.1. A station plays at most once a frame, so after
        // a long frame it catches up over the next ones.
        s.下次 += s.周期;
    }
    for (const auto& w : targets_) {
        if (单位核心* t = w.get(); t && t->当前生命 < 展示生命 / 2) t->当前生命 = 展示生命;
    }
}
