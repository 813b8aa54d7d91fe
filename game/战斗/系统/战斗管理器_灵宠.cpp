// The battle pet's place beside the hero: created for a non-empty pet record, given the grid,
// the record, the hero and the manager's own monster list, and set on the first passable of
// five cells round the hero.
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/战斗灵宠.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/系统/战斗管理器.h"

using engine::Vec2i;

Vec2i 战斗管理器::_灵宠格子(const GridData& 网格, Vec2i 主角格子) {
    // Left of him, else above, below, up-left, down-left; occupancy plays no part.
    static constexpr Vec2i kOrder[] = {{-1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}};
    for (const Vec2i& d : kOrder) {
        const Vec2i c{主角格子.x + d.x, 主角格子.y + d.y};
        if (网格.是否可通行(c)) return c;
    }
    return {主角格子.x - 1, 主角格子.y};
}

void 战斗管理器::_生成灵宠_带数据(std::string_view 角色层路径, const engine::Dictionary& 灵宠数据) {
    主角单位* hero = 主角.get();
    if (hero == nullptr || 灵宠数据.empty()) return;
    engine::Node* layer = 角色层路径.empty() ? nullptr : get_node(角色层路径);
    if (layer == nullptr) {
        // A pet outside the scene would never move yet hold a cell: none is made.
        engine::Log::warning(engine::format("[战斗管理器] 灵宠未生成：角色层未找到 %s", 角色层路径));
        return;
    }
    auto* pet = new 战斗灵宠();
    pet->网格数据 = 网格数据;
    pet->灵宠数据 = 灵宠数据;
    pet->跟随目标 = hero;
    pet->怪物列表 = 怪物列表;
    const Vec2i cell = 网格数据 ? _灵宠格子(*网格数据, hero->当前格子) : Vec2i{hero->当前格子.x - 1, hero->当前格子.y};
    layer->add_child(pet);
    pet->_设置初始格子(cell);
    灵宠实例 = pet;
}
