// Difficulty tiers: loading the difficulty table.
#include "game/自动加载/全局数据.h"

void GlobalData::_加载难度配置() {}
