// Titles, wings, pets and the aura: their bonus sources.
#include "game/字典加成收集器.h"
#include "game/自动加载/全局数据.h"

void GlobalData::累加佩戴称号加成(加成收集器& /*收集*/) {}

void GlobalData::累加翅膀加成(加成收集器& /*收集*/) {}

engine::Dictionary GlobalData::获取佩戴称号加成() {
    字典加成收集器 c;
    累加佩戴称号加成(c);
    return c.结果;
}

engine::Dictionary GlobalData::获取翅膀加成() {
    字典加成收集器 c;
    累加翅膀加成(c);
    return c.结果;
}

光环数值 GlobalData::获取光环数值() { return {}; }

int64_t GlobalData::获取光环生命加成百分比() { return 获取光环数值().生命百分比; }

engine::Dictionary GlobalData::获取光环攻击加成() {
    const 光环数值 a = 获取光环数值();
    return engine::Dictionary{{"固定", a.攻击固定}, {"百分比", a.攻击百分比}};
}

engine::Dictionary GlobalData::获取光环防御加成() {
    const 光环数值 a = 获取光环数值();
    return engine::Dictionary{{"固定", a.防御固定}, {"百分比", a.防御百分比}};
}

double GlobalData::获取光环闪避加成() { return 获取光环数值().闪避; }
