// The test panel's drops: ten simulated boss kills with their console report, and the three
// test relics.
#include <algorithm>
#include <utility>
#include <vector>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "game/主界面/系统测试.h"
#include "game/战斗/系统/掉落管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/装备生成器.h"
#include "game/遗物生成器.h"

using namespace engine;

namespace {

// Also the divisor in the report's totals, so the loop and the report change together.
constexpr int 模拟次数 = 10;
// The chance per kill that a relic is rolled at all; 遗物品质 can still turn that roll into nothing.
constexpr double 遗物掉落率 = 0.05;

// The relic quality of a roll in 0..1, or "" for none.
std::string_view 遗物品质(double r) {
    // The limits add up from the rarest down: 3% orange, 10% yellow, 20% blue, 35% white and 32%
    // nothing. A roll of 0.10 fails the first test and is yellow. Together with 遗物掉落率 a kill gives
    // a relic quality in 0.05 * 0.68 = 3.4% of cases.
    if (r < 0.03) return "橙色遗物";
    if (r < 0.13) return "黄色遗物";
    if (r < 0.33) return "蓝色遗物";
    if (r < 0.68) return "白色遗物";
    return "";
}

// Counts in first-seen order, so the report reads in the order things happened.
struct 计数表 {
    // A vector searched from the front, not a map, since a map would lose the order of arrival.
    // The handful of different names keeps the search short.
    std::vector<std::pair<std::string, int>> 项;
    void 加(const std::string& k) {
        for (auto& [name, n] : 项)
            if (name == k) {
                ++n;
                return;
            }
        项.emplace_back(k, 1);
    }
};

}  // namespace

void 系统测试::_模拟击败Boss10次() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    // Read once, so all ten kills use the same level for the boss and the relics.
    const int64_t 等级 = gd->玩家.等级();

    // A fresh manager with its tables loaded, and a bare node tagged as the battle manager tags a boss.
    auto* drops = add_child(new 掉落管理器());
    auto* boss = add_child(new Node("模拟Boss"));
    boss->set_meta("quality", "Boss");
    boss->set_meta("level", 等级);
    boss->set_meta("is_boss", true);

    struct 槽 {
        Dictionary (*make)(std::string_view, int64_t, std::string_view);
        std::string_view id前缀;
    };
    // Each entry is equally likely below. The upper bound of that draw, 3, is the last index here
    // and has to follow the table.
    static const 槽 槽位[] = {{&装备生成器::生成随机武器, "equip_weapon_"},
                              {&装备生成器::生成随机衣服, "equip_armor_"},
                              {&装备生成器::生成随机鞋子, "equip_shoes_"},
                              {&装备生成器::生成随机饰品, "equip_accessory_"}};

    计数表 装备计数, 遗物计数;
    int 装备总数 = 0, 遗物总数 = 0;
    Log::print(format("[系统测试] ===== 模拟击败Boss x%d（等级 %d）=====", 模拟次数, 等级));
    for (int trial = 1; trial <= 模拟次数; ++trial) {
        // Equipment.
        const Dictionary drop = drops->尝试生成装备掉落(boss);
        std::string label = "无掉落";
        int64_t drop_level = 0;
        if (!drop.empty()) {
            const std::string quality = drop.get_string("quality");
            const std::string grade = drop.get_string("special_quality");
            drop_level = drop.get_int("level", 等级);
            // A drop with grade "太古" and quality "红色" is counted as "太古·红色"; without a grade the
            // label is just "红色".
            label = grade.empty() ? quality : grade + "·" + quality;
            ++装备总数;
            const 槽& s = 槽位[Random::range_int(0, 3)];
            const Dictionary piece = s.make(quality, drop_level, grade);
            const std::string name = piece.get_string("name", "装备");
            // A full category refuses the piece; the report still lists it.
            const bool placed = gd->添加物品(std::string(s.id前缀) + piece.get_string("slot"),
                                             name.empty() ? "装备" : name, 1, "装备", piece);
            const Array affixes = piece.get_array("词条");
            Log::print(format("    装备: %s（%d条词条）%s", name, int64_t(affixes.size()), placed ? "" : " [背包已满]"));
            for (const Variant& a : affixes) {
                if (!a.is_dict()) continue;
                Log::print(format("      [%s] %s", a.dict_ref().get_string("T级"), a.dict_ref().get_string("name")));
            }
        }
        // Kills without a drop are counted under "无掉落", so the equipment counts add up to 模拟次数.
        装备计数.加(label);

        // Relic.
        std::string relic_text = "无";
        // Rolled apart from the equipment, so one kill can give both, either or neither.
        if (Random::real() < 遗物掉落率) {
            const std::string_view quality = 遗物品质(Random::real());
            if (!quality.empty()) {
                const Dictionary relic = 遗物生成器::生成遗物(等级, quality);
                if (!relic.empty()) {
                    std::string counted = relic.get_string("quality_name");
                    // A relic that names no quality is counted under the one that was asked for.
                    if (counted.empty()) counted = std::string(quality);
                    遗物计数.加(counted);
                    ++遗物总数;
                    const std::string name = relic.get_string("name", std::string(quality));
                    gd->添加物品(format("relic_%d", trial), name, 1, "遗物", relic);
                    relic_text = format("%s[%s]", name, counted);
                    Log::print("    ★ 遗物: " + relic_text);
                }
            }
        }
        // drop_level is still 0 when no equipment fell, so such a line ends in "Lv.0" even if a
        // relic came.
        Log::print(format("  第%d次: 装备=%s | 遗物=%s (Lv.%d)", trial, label, relic_text, drop_level));
    }
    Log::print("  装备统计:");
    for (const auto& [name, n] : 装备计数.项) Log::print(format("    %s: %d", name, n));
    Log::print("  遗物统计:");
    if (遗物计数.项.empty()) Log::print("    无");
    for (const auto& [name, n] : 遗物计数.项) Log::print(format("    %s: %d", name, n));
    Log::print(format("  合计: 装备 %d/%d，遗物 %d/%d", 装备总数, 模拟次数, 遗物总数, 模拟次数));

    // One save and one event after the loop cover all ten kills.
    _存背包();
    _通知物品更新();
    Log::print("[系统测试] Boss掉落已加入背包");
    // Both helpers are children of the panel and would stay as long as it does, with two more
    // added by each tap. They go only now, after the last drop call that reads the boss.
    remove_child(boss);
    boss->free();
    remove_child(drops);
    drops->free();
}

// ---- relics ---------------------------------------------------------------------------------

void 系统测试::_生成测试遗物(std::string_view 颜色, std::string_view 品质, int64_t 最低等级,
                             std::string_view 编号前缀) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    // The minimum lifts a low player: at level 30 a blue relic is made for level 500, at level 800
    // for level 800.
    const int64_t 等级 = std::max<int64_t>(gd->玩家.等级(), 最低等级);
    const Dictionary relic = 遗物生成器::生成遗物(等级, 品质);
    // An empty result ends the action before anything is added, saved or announced.
    if (relic.empty()) {
        Log::print(format("[测试] %s遗物生成失败", 颜色));
        return;
    }
    std::string name = relic.get_string("name");
    if (name.empty()) name = std::string(品质);
    // The number makes an id such as "test_blue_4821", so taps in a row seldom share one, though a
    // repeat is possible.
    gd->添加物品(format("%s%d", 编号前缀, Random::range_int(1000, 9999)), name, 1, "遗物", relic);
    _存背包();
    _通知物品更新();
    Log::print(format("[测试] 已生成 1 个%s遗物: %s", 颜色, name));
}

// The first argument is only for the log; the second picks the relic's quality and serves as its
// name if it has none.
void 系统测试::_生成测试蓝色遗物() { _生成测试遗物("蓝色", "蓝色遗物", 500, "test_blue_"); }
void 系统测试::_生成测试黄色遗物() { _生成测试遗物("黄色", "黄色遗物", 1000, "test_yellow_"); }
void 系统测试::_生成测试橙色遗物() { _生成测试遗物("橙色", "橙色遗物", 2000, "test_orange_"); }
