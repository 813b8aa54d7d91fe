// Rebirth: its bonus source.
#include "game/字典加成收集器.h"
#include "game/自动加载/全局数据.h"

void GlobalData::累加转生属性加成(加成收集器& /*收集*/) {}

engine::Dictionary GlobalData::获取转生属性加成() {
    字典加成收集器 c;
    累加转生属性加成(c);
    return c.结果;
}
