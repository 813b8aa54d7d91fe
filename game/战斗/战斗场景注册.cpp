/*
 * Ties the fight's scene paths to factories: the function hands the registry one path and one
 * lambda per scene, and each lambda makes a new object of its class every time it is called. The
 * lambdas capture nothing, so they stay usable after the function has returned.
 */
#include "game/战斗/战斗场景注册.h"

#include "engine/scene/SceneRegistry.h"
#include "game/战斗/UI/buff显示.h"
#include "game/战斗/UI/战斗失败弹框.h"
#include "game/战斗/传送门.h"
#include "game/战斗/UI/指引箭头.h"
#include "game/战斗/单位/NPC.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/怪物_boss.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/单位/战斗灵宠.h"
#include "game/战斗/掉落物.h"
#include "game/战斗/战斗主城.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/特效/伤害飘字.h"
#include "game/战斗/特效/旋风攻击.h"
#include "game/战斗/特效/飞剑.h"

void 注册战斗场景(engine::SceneRegistry& registry) {
    registry.add(怪物通用脚本::场景路径, [] { return new 怪物通用脚本(); });
    registry.add(buff显示::场景路径, [] { return new buff显示(); });
    registry.add(怪物_boss::场景路径, [] { return new 怪物_boss(); });
    registry.add(主角::场景路径, [] { return new 主角(); });
    registry.add(战斗灵宠::场景路径, [] { return new 战斗灵宠(); });
    registry.add(掉落物::场景路径, [] { return new 掉落物(); });
    registry.add(战斗场景::场景路径, [] { return new 战斗场景(); });
    registry.add(NPC::场景路径, [] { return new NPC(); });
    registry.add(传送门::场景路径, [] { return new 传送门(); });
    registry.add(战斗失败弹框::场景路径, [] { return new 战斗失败弹框(); });
    registry.add(战斗主城::场景路径, [] { return new 战斗主城(); });
    // The arrow's path constant is declared in 战斗主城, not in 指引箭头 itself, so a change of that path
    // belongs there.
    registry.add(战斗主城::指引箭头场景, [] { return new 指引箭头(); });
    registry.add(伤害飘字::场景路径, [] { return new 伤害飘字(); });
    registry.add(旋风攻击::场景路径, [] { return new 旋风攻击(); });
    registry.add(飞剑::场景路径, [] { return new 飞剑(); });
}
