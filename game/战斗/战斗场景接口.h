#pragma once
// Operations of the fight scene root that units call. Each is a small optional interface the
// fight scene implements; callers ask the current scene with Node::as<I>() and do without it
// where it is absent (the hub).
#include <cstdint>
#include <string_view>

// The cached bonus of the equipped items' special affixes under a name (0 when absent).
class 特殊词条缓存接口 {
public:
    virtual ~特殊词条缓存接口() = default;
    virtual int64_t _获取特殊词条缓存(std::string_view 词条名) = 0;
};

#include "engine/core/Variant.h"
#include "engine/render/Vec2.h"

class 主角;
class 单位核心;

// An attacking hero counts as not stuck.
class 卡住计时接口 {
public:
    virtual ~卡住计时接口() = default;
    virtual void 重置卡住计时器(engine::Vec2 当前位置) = 0;
};

// The gun and the MP5 basic attacks: the fight fires the shot and deals its damage.
class 开枪接口 {
public:
    virtual ~开枪接口() = default;
    virtual void _执行开枪(主角* 英雄, 单位核心* 目标, const engine::Dictionary& 技能) = 0;
};
class MP5接口 {
public:
    virtual ~MP5接口() = default;
    virtual void _执行MP5(主角* 英雄, 单位核心* 目标, const engine::Dictionary& 技能) = 0;
};

// A jagged line between two positions (fire colours on request).
class 闪电连线接口 {
public:
    virtual ~闪电连线接口() = default;
    virtual void _生成闪电连线(engine::Vec2 起点, engine::Vec2 终点, bool 火焰模式) = 0;
};

// The basic-attack skill's procs; each computes its own damage.
class 普攻Proc接口 {
public:
    virtual ~普攻Proc接口() = default;
    virtual void _处理普攻Proc(const engine::Dictionary& 技能, 主角* 英雄, 单位核心* 目标, int64_t 基础伤害) = 0;
};

// The green "+N" of a life-steal heal near a position.
class 吸血飘字接口 {
public:
    virtual ~吸血飘字接口() = default;
    virtual void _显示吸血飘字(int64_t 治疗量, engine::Vec2 位置) = 0;
};

// The clear timer of the current map run, in seconds (reset when a run starts at stage 1).
class 通关计时器接口 {
public:
    virtual ~通关计时器接口() = default;
    virtual double _获取通关计时器() = 0;
};
