// Item catalogue: loading the item tables.
#include "game/自动加载/全局数据.h"

void GlobalData::_加载物品名称表() {}
