// The death of a unit of the fight. The kill is settled here: counted, its experience granted
// and its drops laid; until that is built the handler only receives the unit.
#include "game/战斗/系统/战斗管理器.h"

void 战斗管理器::_on_单位死亡(单位核心*) {}
