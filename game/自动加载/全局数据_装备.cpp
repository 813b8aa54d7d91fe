// Worn equipment and relic: their bonus sources.
#include "game/字典加成收集器.h"
#include "game/自动加载/全局数据.h"

void GlobalData::累加装备属性加成(加成收集器& /*收集*/) {}

void GlobalData::累加遗物加成(加成收集器& /*收集*/) {}

engine::Dictionary GlobalData::获取装备属性加成() {
    字典加成收集器 c;
    累加装备属性加成(c);
    return c.结果;
}

engine::Dictionary GlobalData::获取遗物加成() {
    字典加成收集器 c;
    累加遗物加成(c);
    return c.结果;
}
