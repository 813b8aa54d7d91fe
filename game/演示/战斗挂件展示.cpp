/*
 * Builds the minimap and buff bar without a fight scene, supplying by hand the data they show. The
 * constructor makes one grid shared by the hero, the monsters and the manager, then the widget
 * nodes. _ready fills the buff manager, and _process counts its buffs down each frame.
 */
#include "game/演示/战斗挂件展示.h"

#include <memory>

#include "engine/core/Random.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/HBoxContainer.h"
#include "game/战斗/UI/小地图.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/怪物_boss.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/地图/网格渲染器.h"
#include "game/战斗/系统/buff管理器.h"
#include "game/战斗/系统/战斗管理器.h"

using engine::Vec2i;

战斗挂件展示::战斗挂件展示() : Node2D("战斗挂件展示") {
    auto grid = std::make_shared<GridData>();
    grid->生成圆形网格(40, 40);
    // The renderer lends its palette; its own map is not what this screen shows.
    auto* renderer = add_child(new 网格渲染器());
    renderer->设置地形("草地");
    renderer->hide();
    auto* mgr = add_child(new 战斗管理器());
    mgr->网格数据 = grid;
    auto* layer = add_child(new engine::Node2D("角色层"));
    // The units are needed as data for the map, so their layer is hidden and they are not drawn
    // themselves.
    layer->hide();
    auto* hero = new 主角();
    hero->网格数据 = grid;
    layer->add_child(hero);
    hero->设置到格子({8, 20});
    mgr->主角 = hero;
    const char* qualities[] = {"白色", "白色", "白色", "蓝色", "黄色"};
    // A fixed seed scatters the monsters the same way on each run, which keeps screenshots
    // comparable.
    engine::Random::seed(9);
    for (int i = 0; i < 60; ++i) {
        const Vec2i cell(int(engine::Random::range_int(6, 34)), int(engine::Random::range_int(6, 34)));
        // A blocked or taken cell is skipped without another try, so 60 is an upper limit. The
        // quality follows the loop index, not the number placed: of each five tries three are
        // white, one blue and one yellow, whether or not they succeed.
        if (!grid->是否可通行(cell) || grid->是否被占用(cell)) continue;
        auto* m = new 怪物通用脚本();
        m->网格数据 = grid;
        m->设置标记("quality", qualities[i % 5]);
        layer->add_child(m);
        m->设置到格子(cell);
        mgr->怪物列表->添加(m);
    }
    auto* boss = new 怪物_boss();
    boss->网格数据 = grid;
    boss->设置标记("is_boss", true);
    layer->add_child(boss);
    boss->设置到格子({24, 18});
    mgr->怪物列表->添加(boss);

    auto* ui = add_child(new engine::Node2D("UI层"));
    auto* top = ui->add_child(new engine::Node2D("上区"));
    top->set_position({460, 40});
    auto* map = top->add_child(new 小地图());
    map->set_size({230, 248});
    // Each add_child hands back the child, so the chain ends with bar as the innermost container,
    // while the named nodes above it form its path below the UI layer.
    auto* bar = ui->add_child(new engine::Node2D("下区"))
                    ->add_child(new engine::Node2D("底部面板"))
                    ->add_child(new engine::Node2D("技能栏和BUFF栏"))
                    ->add_child(new engine::HBoxContainer("BUFF栏"));
    bar->set_position({40, 1100});
    bar->add_theme_constant_override("separation", 6);
    // Kept as a weak reference because the node belongs to the tree; both later uses check it
    // first.
    buffs_ = ui->add_child(new buff管理器());
}

void 战斗挂件展示::_ready() {
    buff管理器* buffs = buffs_.get();
    if (!buffs) return;
    // The debuff is added by id further down, so its entry must be in the table before that call.
    buffs->buff配置表.set("示例减益", engine::Dictionary{{"id", "示例减益"}, {"name", "中毒"}, {"duration", 6.0},
                                                      {"category", "debuff"}, {"color", "#7ac943"},
                                                      {"icon", "资源/buff/中毒.png"}});
    buffs->添加动态buff("攻击力", "百分比", 20, 30, "", "资源/药剂/攻击.png");
    buffs->添加寒冰Buff(30, 8);
    buffs->添加动态buff("暴击率", "百分比", 10, 12, "", "资源/药剂/暴击.png");
    buffs->添加buff("示例减益");
    buffs->添加动态buff("生命回复", "固定", 50, 60, "", "资源/药剂/回复.png");
    set_process(true);
}

void 战斗挂件展示::_process(double delta) {
    // The fight scene's own countdown, once a frame.
    if (buff管理器* buffs = buffs_.get()) buffs->更新buff(delta);
}

void 战斗挂件展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 战斗挂件展示(); });
}
