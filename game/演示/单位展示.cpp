#include "game/演示/单位展示.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/scene/SceneRegistry.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/单位/怪物_boss.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/单位/战斗灵宠.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/战斗相机.h"
#include "game/战斗/掉落物.h"
#include "game/自动加载/全局数据.h"

using engine::Vec2i;

namespace {

怪物通用脚本* make_monster(engine::Node* layer, const std::shared_ptr<GridData>& grid, const char* name,
                          const char* shortname, const char* quality, int level, Vec2i cell) {
    auto* m = new 怪物通用脚本();
    m->单位名称 = name;
    m->设置标记("short_name", shortname);
    m->设置标记("quality", quality);
    m->设置标记("level", int64_t(level));
    m->网格数据 = grid;
    layer->add_child(m);
    m->设置到格子(cell);
    return m;
}

}  // namespace

单位展示::单位展示() : Node2D("单位展示") {
    auto grid = std::make_shared<GridData>();
    grid->生成圆形网格(地图尺寸, 地图尺寸);
    auto* renderer = add_child(new 网格渲染器());
    renderer->设置地形("草地");
    renderer->设置网格数据(grid);
    auto* layer = add_child(new engine::Node2D("角色层"));

    auto* hero = new 主角();
    hero->网格数据 = grid;
    layer->add_child(hero);
    hero->设置到格子({10, 10});
    hero_ = hero;

    // His pet on the cell left of him, as a fight places it; it wanders round him and would
    // run after him. It does not attack here, so that the monsters show only their own play.
    auto* pet = new 战斗灵宠();
    pet->网格数据 = grid;
    pet->灵宠数据 = engine::Dictionary{{"name", "麒麟"}, {"quality", "黄色"}, {"attack_type", "none"}};
    pet->跟随目标 = hero;
    layer->add_child(pet);
    pet->_设置初始格子({9, 10});

    chaser_ = make_monster(layer, grid, "普通狼妖", "普狼", "白色", 12, {5, 11});
    auto* struck = make_monster(layer, grid, "精英石魔", "精石", "蓝色", 15, {12, 7});
    struck->当前生命 = struck->最大生命 = 1000;
    struck_ = struck;
    auto* shooter = make_monster(layer, grid, "稀有火灵", "稀火", "黄色", 18, {13, 12});
    shooter->攻击类型 = "远程";
    shooter->攻击范围 = 5;
    shooter->攻击冷却时间 = 0.8;
    shooter_ = shooter;
    // The special monsters, tagged as the battle manager tags them.
    const struct {
        const char* name;
        const char* quality;
        const char* tag;
        Vec2i cell;
    } specials[] = {{"灵宝箱", "黄色", "is_chest_monster", {7, 13}},
                    {"晶石傀儡", "橙色", "is_gem_monster", {7, 7}},
                    {"虚空裂隙", "黄色", "is_portal_monster", {15, 9}}};
    for (const auto& sp : specials) {
        auto* m = new 怪物通用脚本();
        m->单位名称 = sp.name;
        m->设置标记("quality", sp.quality);
        m->设置标记("level", int64_t(20));
        m->设置标记(sp.tag, true);
        m->网格数据 = grid;
        layer->add_child(m);
        m->设置到格子(sp.cell);
    }

    auto* boss = new 怪物_boss();
    boss->单位名称 = "赤焰虎王";
    boss->设置标记("level", int64_t(20));
    boss->设置标记("quality", "黄色");
    boss->设置标记("is_boss", true);
    boss->当前生命 = 5500;
    boss->最大生命 = 10000;  // wounded: the bar's middle band
    boss->网格数据 = grid;
    layer->add_child(boss);
    boss->设置到格子({13, 16});
    boss_ = boss;

    camera_ = add_child(new 战斗相机());
    set_process(true);
}

void 单位展示::_ready() {
    // Shown, not fought: he outlasts every hit of the demo. Dressed for the picture: a realm
    // title and the angel wing (this preview process's state only; nothing is saved).
    if (auto* hero = dynamic_cast<主角*>(hero_.get())) {
        hero->当前生命 = hero->最大生命 = std::max<int64_t>(hero->最大生命, 100000000);
        if (GlobalData* gd = GlobalData::instance()) {
            gd->当前佩戴称号 = "title_realm_02";
            gd->已拥有翅膀 = engine::Array{"天使翅膀"};
        }
        hero->_刷新头顶称号名称();
        hero->刷新翅膀显示();
    }
    // The camera zooms far out on entering; fit it now, as the battle manager does.
    if (战斗相机* camera = camera_.get()) {
        camera->适配网格(地图尺寸, 地图尺寸);
        camera->设置跟随目标(hero_.get());
        camera->make_current();
    }
}

void 单位展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 单位展示(); });
}

void 单位展示::lay_loot() {
    单位核心* hero = hero_.get();
    engine::Node* layer = hero != nullptr ? hero->parent() : nullptr;
    if (layer == nullptr) return;
    // What a boss kill leaves: its stones, an orange piece, a potion, a gem, a relic, a revival stone.
    const engine::Dictionary items[] = {
        {{"id", "stone_001"}, {"name", "灵石"}, {"count", 1200}, {"quality", "黄色"}, {"category", "灵石"},
         {"color", "#FFD700"}},
        {{"id", "equip_weapon_武器"}, {"name", "焚天剑"}, {"quality", "橙色"}, {"category", "装备"},
         {"color", "#FF8C00"}, {"equip_data", engine::Dictionary{{"slot", "武器"}}}},
        {{"id", "potion_1"}, {"name", "回春丹"}, {"quality", "蓝色"}, {"type", "药剂"}, {"category", "药剂"},
         {"color", "#4488FF"}},
        {{"id", "gem_1"}, {"name", "增伤宝石"}, {"quality", "黄色"}, {"category", "宝石"}, {"color", "#E0C040"}},
        {{"id", "relic_1"}, {"name", "古玉"}, {"quality", "黄色"}, {"type", "遗物"}, {"category", "遗物"},
         {"color", "#FFD700"}},
        {{"id", "revive_stone"}, {"name", "复活石"}, {"quality", "稀有"}, {"type", "消耗品"}, {"color", "#9b59b6"}},
    };
    const engine::Vec2 at = hero->position() + engine::Vec2(0, -200);
    int i = 0;
    for (const engine::Dictionary& item : items) {
        auto* drop = new 掉落物();
        drop->设置物品(item);
        const double a = i * 1.047 + 0.3;
        drop->set_position(at + engine::Vec2(std::cos(a), std::sin(a)) * 85.0);
        drop->_磁吸延迟 = 0.05 * i++;  // staggered, as a victory sends them
        layer->add_child(drop);
    }
}

void 单位展示::_process(double delta) {
    单位核心* hero = hero_.get();
    if (!hero) return;
    ++frames_;
    // New loot every 2 s, the first at 0.8 s, so a one-second shot shows it lying.
    if (frames_ % 120 == 48) lay_loot();
    // The AI as the battle manager's batches would call it.
    if (怪物通用脚本* m = chaser_.get()) m->更新AI(hero, nullptr, delta);
    if (怪物通用脚本* m = shooter_.get()) m->更新AI(hero, nullptr, delta);
    if (怪物_boss* b = boss_.get()) b->更新AI(hero, nullptr, delta);
    // Struck often enough that its flash shows most of the time; refilled before it falls.
    if (怪物通用脚本* m = struck_.get(); m && frames_ % 10 == 9) {
        if (m->当前生命 < m->最大生命 / 3) m->当前生命 = m->最大生命;
        m->受到伤害(37);
    }
}
