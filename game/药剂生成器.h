#pragma once
// Builds a potion for a monster level: tier by level, a kind from the potion configuration, the
// heal percentage with its random bonus folded in, and one affix recording the bonus.
// The configuration file is read once per process.
#include <cstdint>

#include "engine/core/Variant.h"

class 药剂生成器 {
public:
    static engine::Dictionary 生成药剂(int64_t 怪物等级);
    // The configuration's "掉落配置", or the default; never reads the file itself.
    static engine::Dictionary 获取掉落配置();

    static constexpr const char* 配置路径 = "数据/药剂配置.json";

    // The cached configuration and whether the file was read (tests reset them).
    static engine::Dictionary _药剂配置;
    static bool _已加载;
    // How many times the file was read in this process.
    static int64_t _读取次数;

private:
    static void _加载配置();
};
