#include "game/战斗/战斗自动.h"

#include "game/战斗/战斗场景.h"
#include "game/自动加载/全局数据.h"

// The switches are kept; what auto play does with them comes with its own code.
void 战斗自动::_on_自动战斗切换(bool 开启) {
    if (战斗场景 != nullptr) 战斗场景->_自动战斗开关 = 开启;
    if (GlobalData* gd = GlobalData::instance()) gd->自动战斗开关 = 开启;
}
void 战斗自动::_on_自动技能切换(bool 开启) {
    if (战斗场景 != nullptr) 战斗场景->_自动技能开关 = 开启;
    if (GlobalData* gd = GlobalData::instance()) gd->自动技能开关 = 开启;
}
void 战斗自动::_on_自动复活切换(bool 开启) {
    if (战斗场景 != nullptr) 战斗场景->_自动复活开关 = 开启;
    if (GlobalData* gd = GlobalData::instance()) gd->自动复活开关 = 开启;
}

// Auto battle and auto skill come with their own code; until then a frame changes nothing.
void 战斗自动::处理自动战斗(double) {}
void 战斗自动::处理自动技能(double) {}
