// Start-up of the game state: the data tables in their fixed order, the newbie start and the
// remote-configuration subscription.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/UserDir.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Log;
using engine::UserDir;
using engine::format;

namespace {

constexpr std::array<std::string_view, 32> kPrefixes = {
    "逍遥", "无极", "太虚", "紫霄", "凌云", "清风", "玄天", "苍龙", "白鹤", "青莲", "飞仙",
    "剑心", "天罡", "地煞", "北斗", "南华", "灵霄", "玉虚", "碧落", "黄泉", "龙吟", "凤鸣",
    "虎啸", "鹤舞", "独孤", "无涯", "飘渺", "云游", "星辰", "日月", "霜雪", "雷霆",
};
constexpr std::array<std::string_view, 24> kSuffixes = {
    "真人", "散人", "居士", "道人", "剑仙", "天尊", "上仙", "长老", "行者", "游侠", "隐士", "老祖",
    "仙子", "圣手", "琴心", "酒狂", "灵童", "神君", "墨客", "棋痴", "剑客", "刀客", "禅心", "仙翁",
};

struct 初始物资 {
    std::string_view id;
    std::string_view 名称;
    int64_t 数量;
    std::string_view 类型;
};
// After the spirit stones, in the order granted.
constexpr std::array<初始物资, 12> kStarterItems = {{
    {"hjs_00001", "普通怪物石", 20, "换界石"},
    {"hjs_00002", "魔法怪物石", 10, "换界石"},
    {"hjs_00003", "稀有怪物石", 5, "换界石"},
    {"hjs_00004", "Boss召唤石", 5, "换界石"},
    {"gem_prob_1", "触发宝石", 1, "宝石"},
    {"gem_damage_1", "增伤宝石", 1, "宝石"},
    {"skill_001", "初级功法", 20, "功法"},
    {"skill_002", "中级功法", 10, "功法"},
    {"skill_003", "高级功法", 5, "功法"},
    {"revive_stone", "复活石", 500, "材料"},
    {"gem_essence", "宝石精华", 500, "宝石材料"},
    {"enhance_stone", "强化石", 20, "装备材料"},
}};
constexpr int64_t kStarterStones = 50000;

template <size_t N>
std::string_view draw(const std::array<std::string_view, N>& table) {
    return table[engine::Random::u32() % N];
}

}  // namespace

void GlobalData::启动() {
    if (_已启动) return;
    _已启动 = true;

    Log::print("[启动流程] 3-GlobalData 初始化：开始加载配置表");
    _加载功法数据();
    Log::print("[启动流程] 3-GlobalData：功法数据已加载");
    _加载物品名称表();
    Log::print("[启动流程] 3-GlobalData：物品名称表已加载");
    _加载难度配置();
    Log::print("[启动流程] 3-GlobalData：难度配置已加载");
    _加载灵宠配置();
    _加载灵宠技能表();
    _加载称号数据();
    _加载转生配置();
    _加载翅膀配置();
    _加载天赋配置();

    _检测新手开局();
    连接远程配置();
    Log::print("[启动流程] 3-GlobalData 配置加载完成");
}

std::string GlobalData::新手标记路径(int64_t 槽位) {
    std::string path = SaveManager::槽位目录(槽位);
    path += '/';
    path += 新手标记文件名;
    return path;
}

std::string GlobalData::_生成随机昵称() {
    std::string name(draw(kPrefixes));
    name += draw(kSuffixes);
    return name;
}

void GlobalData::_检测新手开局() {
    const int64_t slot = SaveManager::当前槽位;
    const std::string marker = 新手标记路径(slot);
    // A wiped slot stays wiped until the quit; the next start grants again.
    if (SaveManager* save = SaveManager::instance(); save != nullptr && save->槽位写入已关闭()) {
        Log::print("[新手开局] 存档已清理，下次启动再发放初始物资");
        return;
    }
    if (UserDir::exists(marker)) {
        Log::print("[新手开局] 标记文件已存在，跳过发放：" + UserDir::absolute_path(marker));
        return;
    }
    Log::print("[新手开局] 检测到新存档，发放初始物资");
    玩家.玩家名称 = _生成随机昵称();

    // A refused grant is logged by the bag; the others, the saves and the marker still follow.
    增加灵石(kStarterStones);
    _保存背包分片();
    for (const 初始物资& item : kStarterItems) {
        添加物品(item.id, item.名称, item.数量, item.类型);
        _保存背包分片();
    }

    // The starting skills, as a new save has them. Without them the first session plays with
    // none learned, and the next load takes the empty list for an old save's and learns every
    // skill up to the level reached by then.
    学习初始功法();

    // Before the privacy agreement the grant stays in memory; its files follow the agreement.
    // A start declined leaves the folder as it was, and the next start grants again.
    if (SaveManager* save = SaveManager::instance(); save != nullptr && save->写入已暂缓()) {
        _新手开局待写入 = true;
        Log::print("[新手开局] 初始物资已发放，同意隐私政策后写入存档");
        return;
    }
    写入新手开局();
}

void GlobalData::写入新手开局() {
    const int64_t slot = SaveManager::当前槽位;
    const std::string marker = 新手标记路径(slot);
    _新手开局待写入 = false;
    if (SaveManager* save = SaveManager::instance()) {
        // The bag is written here too, for a grant whose own saves were held back.
        save->保存分片(slot, SaveManager::分片_背包);
        // The nickname lives in the player shard: without this save it is lost if the game ends
        // before the first auto-save, while the marker keeps the grant from running again.
        save->保存分片(slot, SaveManager::分片_角色);
        save->保存分片(slot, SaveManager::分片_功法);
    }

    // Without the marker the grant would repeat at every start-up: say so loudly. Queued behind
    // the grant's shards and waited for, so it never lands before them.
    if (!UserDir::make_dir(SaveManager::槽位目录(slot)) ||
        !engine::WriterThread::wait(
            UserDir::write_atomic_queued(marker, "1", {}, UserDir::FailureLog::QUIET))) {
        Log::error("[新手开局] 无法写入标记文件，下次启动将再次发放：" + UserDir::absolute_path(marker));
    }
    Log::print("[新手开局] 初始物资发放完毕");
}

bool GlobalData::新手开局待写入() const { return _新手开局待写入; }
