/*
 * Checks a table of numeric bonuses read by enum key, and a collector that sums bonuses under free
 * string keys. Values go in as ints or reals, under whole names or a name split in two parts, and
 * the sums are read back, for the collector together with the type and order of its entries.
 */
#include <gtest/gtest.h>

#include "game/字典加成收集器.h"
#include "game/属性加成表.h"

namespace {

TEST(属性加成表Test, KnownKeysAddUpAndUnknownAreDropped) {
    属性加成表 t;
    t.加("攻击力_百分比", 2.5);
    t.加("攻击力_百分比", int64_t{3});
    t.加("生命值", "_固定", 40.0);
    t.加("不存在的键", 99.0);
    t.加("", "", 1.0);
    EXPECT_DOUBLE_EQ(t[属性键::攻击力_百分比], 5.5);
    EXPECT_DOUBLE_EQ(t[属性键::生命值_固定], 40.0);
    // Summing the whole table shows that the unknown and the empty name reached no slot: 5.5 + 40
    // = 45.5.
    double total = 0;
    for (size_t i = 0; i < 属性加成表::键数; ++i) total += t[static_cast<属性键>(i)];
    EXPECT_DOUBLE_EQ(total, 45.5);
}

TEST(属性加成表Test, EveryKeyNameResolvesToItself) {
    for (size_t i = 0; i < 属性加成表::键数; ++i) {
        const auto k = static_cast<属性键>(i);
        EXPECT_EQ(属性加成表::查找(属性加成表::键名(k)), static_cast<int>(i)) << 属性加成表::键名(k);
    }
    EXPECT_EQ(属性加成表::键名(属性键::格挡伤害减免_百分比), "格挡伤害减免_百分比");
}

TEST(属性加成表Test, AddsNumericDictionaryEntriesOnly) {
    属性加成表 t;
    engine::Dictionary d{{"暴击率_百分比", 4}, {"暴击伤害_百分比", 1.5}, {"基础灵力", "x"}};
    t.加字典(d);
    EXPECT_DOUBLE_EQ(t[属性键::暴击率_百分比], 4.0);
    EXPECT_DOUBLE_EQ(t[属性键::暴击伤害_百分比], 1.5);
    EXPECT_DOUBLE_EQ(t[属性键::基础灵力], 0.0);
}

TEST(字典加成收集器Test, KeepsWholeNumbersWholeUntilARealArrives) {
    字典加成收集器 c;
    c.加("翅膀_百分比", int64_t{5});
    c.加("翅膀_百分比", int64_t{7});
    c.加("防御力", "_固定", int64_t{3});
    // The int 3 plus the real 0.5 makes the entry the float 3.5, while 5 + 7 above stays the int
    // 12.
    c.加("防御力_固定", 0.5);
    c.加("其他", 1.25);
    ASSERT_EQ(c.结果.size(), 3u);
    EXPECT_TRUE(c.结果.get("翅膀_百分比").is_int());
    EXPECT_EQ(c.结果.get_int("翅膀_百分比"), 12);
    EXPECT_TRUE(c.结果.get("防御力_固定").is_float());
    EXPECT_DOUBLE_EQ(c.结果.get_float("防御力_固定"), 3.5);
    EXPECT_EQ(c.结果.keys()[0].as_string(), "翅膀_百分比");
}

}  // namespace
