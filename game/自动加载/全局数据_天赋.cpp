// Talents: the map and character trees, upgrades, resets, the bonus, the rebirth reward and the
// correction of old talent data.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/io/Resources.h"
#include "game/字典加成收集器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/分片字段.h"
#include "game/自动加载/成长外部操作.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Merges the map and person talent files into one configuration table and keeps the player's
// points and levels in a separate dictionary. Upgrades, resets and bonuses take costs and effects
// from the nodes of that table and the levels from the player's data. Rebirths bring points in,
// and the same reward settings limit the granted totals when the data is loaded. The map file
// comes first because it replaces the whole table, then the person trees join it. The rebirth
// settings must be loaded before either, since the correction of old points reads them.
constexpr std::string_view kMapTreeFile = "数据/地图天赋树.json";
constexpr std::string_view kPersonTreeFile = "数据/人物天赋树.json";
constexpr std::string_view kMapCategory = "地图天赋";

void emit(std::string_view event, const Variant& payload) {
    if (EventBus* bus = EventBus::instance()) bus->emit(event, payload);
}

// A missing or mistyped value gives one shared empty dictionary, so calls can be nested without
// checks in between. Otherwise the reference leads into d and must not be used after that entry is
// replaced or removed.
const Dictionary& dict_at(const Dictionary& d, std::string_view key) {
    static const Dictionary none;
    const Variant* v = d.find(key);
    return v != nullptr && v->is_dict() ? v->dict_ref() : none;
}

const Array& array_at(const Dictionary& d, std::string_view key) {
    static const Array none;
    const Variant* v = d.find(key);
    return v != nullptr && v->is_array() ? v->array_ref() : none;
}

// The reference has the same limits as the one from dict_at: copy the text if it must outlast a
// change to d.
const std::string& text_ref(const Dictionary& d, std::string_view key) {
    static const std::string none;
    const Variant* v = d.find(key);
    return v != nullptr && v->is_string() ? v->as_string() : none;
}

std::string node_name(const Dictionary& node) {
    const Variant* v = node.find("name");
    if (v != nullptr && v->is_string()) return v->as_string();
    return text_ref(node, "id");
}

const Array& map_nodes(const Dictionary& config) { return array_at(dict_at(config, "地图天赋树"), "技能列表"); }

// A talent node found in the trees, and whether it is a person talent.
struct FoundTalent {
    Dictionary node;
    // Decides which points pay for an upgrade. It stays false for a node from the map list.
    bool person = false;
    bool found = false;
};

// The map list is asked only when no category holds the id, and there the first match wins.
// Whether a talent is a person talent comes from its category, not from the node.
FoundTalent find_talent(const Dictionary& config, std::string_view id) {
    FoundTalent out;
    // A later category holding the same id wins.
    for (const auto& [name, category] : dict_at(config, "天赋分类")) {
        if (!category.is_dict()) continue;
        for (const Variant& node : array_at(category.dict_ref(), "技能列表")) {
            if (!node.is_dict() || text_ref(node.dict_ref(), "id") != id) continue;
            out.node = node.dict_ref();
            out.person = category.dict_ref().get_bool("是否人物天赋", false);
            out.found = true;
        }
    }
    if (out.found) return out;
    for (const Variant& node : map_nodes(config)) {
        if (!node.is_dict() || text_ref(node.dict_ref(), "id") != id) continue;
        out.node = node.dict_ref();
        out.found = true;
        break;
    }
    return out;
}

// The reward interval in force: a missing or non-positive interval counts as 1, so that the
// multiple test and the division below stay sound.
int64_t reward_interval(const Dictionary& rebirth_config) {
    const int64_t i = dict_at(rebirth_config, "天赋奖励配置").get_int("触发间隔", 1);
    return i < 1 ? 1 : i;
}

// A missing setting counts as 1 point per reward, but a 0 written in the file stays 0.
int64_t reward_base(const Dictionary& rebirth_config, std::string_view kind) {
    const Dictionary& reward = dict_at(rebirth_config, "天赋奖励配置");
    const Variant* setting = reward.find(kind);
    if (setting == nullptr || !setting->is_dict()) return 1;
    return setting->dict_ref().get_int("基础值", 1);
}

}  // namespace

// ---- Loading ----

void GlobalData::_加载天赋配置() {
    // A failure here ends the whole talent load: no person trees and no starting values follow.
    // The getters then answer 0 for the missing keys.
    const engine::JsonReadResult r = engine::Resources::read_json(kMapTreeFile);
    switch (r.status) {
        case engine::ReadStatus::MISSING:
            engine::Log::warning("[GlobalData] 天赋配置 JSON 不存在");
            return;
        case engine::ReadStatus::CANNOT_OPEN:
            engine::Log::warning(engine::format("[GlobalData] 无法打开天赋配置 JSON: %s", kMapTreeFile));
            return;
        case engine::ReadStatus::INVALID:
            engine::Log::warning("[GlobalData] 天赋配置 JSON 解析失败");
            return;
        case engine::ReadStatus::OK:
            break;
    }
    if (!r.value.is_dict()) return;
    天赋配置表 = r.value.dict_ref();
    _加载人物天赋树();
    _初始化玩家天赋数据();
}

// Missing or unreadable person trees leave the map talents usable. Only a parse failure is logged;
// a file that is absent or cannot be opened passes silently.
void GlobalData::_加载人物天赋树() {
    const engine::JsonReadResult r = engine::Resources::read_json(kPersonTreeFile);
    if (r.status == engine::ReadStatus::INVALID) {
        engine::Log::warning("[GlobalData] 人物天赋树 JSON 解析失败");
        return;
    }
    if (!r.ok() || !r.value.is_dict()) return;
    const Array& trees = array_at(dict_at(r.value.dict_ref(), "人物天赋树"), "技能树列表");

    Variant* categories = 天赋配置表.find("天赋分类");
    if (categories == nullptr || !categories->is_dict()) {
        天赋配置表.set("天赋分类", Dictionary());
        // The earlier pointer is null or led to the value just replaced, so it is looked up again.
        categories = 天赋配置表.find("天赋分类");
    }
    Dictionary& cats = categories->dict_ref();
    int64_t added = 0;
    for (const Variant& tree : trees) {
        if (!tree.is_dict()) continue;
        const Dictionary& t = tree.dict_ref();
        const std::string& id = text_ref(t, "树id");
        // A tree whose id names an existing category replaces it in place.
        cats.set(id, Dictionary{
                         {"分类名称", text_ref(t, "树名称")},
                         {"技能列表", t.get_array("技能列表")},
                         {"是否人物天赋", true},
                     });
        // The check keeps each id in the list once, even when two trees share it. The count below
        // is of trees read, not of distinct ids.
        if (!人物天赋分类列表.has(Variant(id))) 人物天赋分类列表.push_back(id);
        ++added;
    }
    engine::Log::print(engine::format("[GlobalData] 人物天赋树加载完成，共 %d 个技能树", added));
}

// Starting values are set only for wholly empty data. Partly filled data is left alone, since the
// readers supply 0 for a missing key; the correction runs in both cases.
void GlobalData::_初始化玩家天赋数据() {
    if (玩家天赋数据.empty()) {
        玩家天赋数据.set("人物天赋点", 0);
        玩家天赋数据.set("地图天赋点", 0);
        玩家天赋数据.set("已获取人物天赋点", 0);
        玩家天赋数据.set("已获取地图天赋点", 0);
        玩家天赋数据.set("天赋等级", Dictionary());
        玩家天赋数据.set("上次天赋奖励转生", 0);
    }
    _纠正天赋点历史数据();
}

// Lowers granted totals above what the rebirth count allows. With 10 rebirths, an interval of 5
// and a base of 3, the rewards come to 2 × 3 = 6; that is below 10, so the limit is 10 and a total
// of 55 becomes 10. With a base of 8 the limit is 16.
void GlobalData::_纠正天赋点历史数据() {
    const int64_t n = 转生次数();
    if (n <= 0) return;
    // The most a count can have earned under the current reward; never below n, the total of
    // one point per rebirth that the old rule is measured against.
    const int64_t rewards = n / reward_interval(转生配置表);
    bool changed = false;
    // Used only for the log line: the larger limit of the two kinds.
    int64_t shown = n;
    auto correct = [&](std::string_view granted_key, std::string_view available_key, std::string_view kind) {
        int64_t limit = engine::num::mul_sat(rewards, reward_base(转生配置表, kind));
        if (limit < n) limit = n;
        if (limit > shown) shown = limit;
        const int64_t granted = 玩家天赋数据.get_int(granted_key, 0);
        // The granted total decides, not the points still unspent. While it is within the limit,
        // neither value is touched.
        if (granted <= limit) return;
        玩家天赋数据.set(granted_key, limit);
        // Unspent points are only cut down to the limit: with a limit of 10, 40 become 10 and 3
        // stay 3. Levels already bought remain.
        if (玩家天赋数据.get_int(available_key, 0) > limit) 玩家天赋数据.set(available_key, limit);
        changed = true;
    };
    correct("已获取人物天赋点", "人物天赋点", "人物天赋点");
    correct("已获取地图天赋点", "地图天赋点", "地图天赋点");
    if (!changed) return;
    engine::Log::print(engine::format("[天赋] 已纠正历史天赋点数据：转生%d次，天赋点纠正为%d点（旧版递增逻辑已迁移）", n, shown));
    成长外部操作::保存分片("player");
}

// ---- Points, levels, prices ----

int64_t GlobalData::获取人物天赋点() const { return 玩家天赋数据.get_int("人物天赋点", 0); }

int64_t GlobalData::获取地图天赋点() const { return 玩家天赋数据.get_int("地图天赋点", 0); }

// A talent never raised, one that was reset and an unknown id all give 0.
int64_t GlobalData::获取天赋等级(std::string_view 天赋id) const {
    return dict_at(玩家天赋数据, "天赋等级").get_int(天赋id, 0);
}

// The price is for reaching the level, so going from 0 to 3 costs 20000 + 30000 + 50000 = 100000.
// From level 4 on it is 0, and an upgrade then costs points alone.
int64_t GlobalData::获取地图天赋灵石消耗(int64_t 目标等级) {
    switch (目标等级) {
        case 1: return 20000;
        case 2: return 30000;
        case 3: return 50000;
        default: return 0;
    }
}

// The map name is answered from its own tree and never looked up among the categories. An unknown
// name gives an empty list.
Array GlobalData::获取天赋列表(std::string_view 分类名) const {
    if (分类名 == kMapCategory) return map_nodes(天赋配置表);
    return array_at(dict_at(dict_at(天赋配置表, "天赋分类"), 分类名), "技能列表");
}

// ---- Upgrade and resets ----

bool GlobalData::升级天赋(std::string_view 天赋id) {
    // Level, points and stones are checked in that order, each refusal returning false before the
    // level changes.
    const FoundTalent t = find_talent(天赋配置表, 天赋id);
    if (!t.found) {
        engine::Log::warning(engine::format("[天赋] 找不到天赋: %s", std::string(天赋id)));
        return false;
    }
    const std::string name = node_name(t.node);
    const int64_t level = 获取天赋等级(天赋id);
    const int64_t cost = t.node.get_int("消耗", 1);
    // No level above what a save may hold, whatever the table allows.
    if (level >= std::min(t.node.get_int("max_level", 10), 分片字段::等级上限)) {
        engine::Log::warning(engine::format("[天赋] %s 已达到最大等级", name));
        return false;
    }
    int64_t stones = 0;
    if (t.person) {
        if (获取人物天赋点() < cost) {
            engine::Log::warning("[天赋] 人物天赋点不足");
            return false;
        }
        玩家天赋数据.set("人物天赋点", engine::num::sub_sat(获取人物天赋点(), cost));
    } else {
        if (获取地图天赋点() < cost) {
            engine::Log::warning("[天赋] 地图天赋点不足");
            return false;
        }
        // The price is that of the next level: a talent at level 1 asks for the 30000 of level 2.
        stones = 获取地图天赋灵石消耗(level + 1);
        if (stones > 0) {
            if (获取灵石() < stones) {
                engine::Log::warning(
                    engine::format("[天赋] 灵石不足！升级%s到Lv.%d需要灵石%d", name, level + 1, stones));
                return false;
            }
            // The last step that can refuse. The points are taken only after it, so a failed
            // payment costs none.
            if (!消耗灵石(stones)) {
                engine::Log::warning("[天赋] 灵石扣除失败！");
                return false;
            }
        }
        玩家天赋数据.set("地图天赋点", engine::num::sub_sat(获取地图天赋点(), cost));
    }

    Variant* levels = 玩家天赋数据.find("天赋等级");
    if (levels == nullptr || !levels->is_dict()) {
        玩家天赋数据.set("天赋等级", Dictionary());
        levels = 玩家天赋数据.find("天赋等级");
    }
    levels->dict_ref().set(天赋id, level + 1);
    // Sent when the level is already in memory but not yet saved.
    emit("天赋升级", Dictionary{{"talent_id", 天赋id}, {"level", level + 1}});
    if (t.person) {
        记录操作("天赋加点", engine::format("%s Lv.%d→%d（天赋点%d）", name, level, level + 1, cost));
    } else {
        记录操作("天赋加点", engine::format("%s Lv.%d→%d（灵石%d）", name, level, level + 1, stones));
    }
    成长外部操作::保存分片("player");
    // A map upgrade takes stones from the bag. With only the player shard saved, a reload could
    // bring the stones back beside the raised level.
    成长外部操作::保存分片("inventory");
    return true;
}

// Works in two passes: the first adds up the refund and changes nothing, the second clears the
// levels. A bag without room can therefore still refuse in between. Having nothing to reset counts
// as success, an empty talent list does not.
bool GlobalData::重置地图天赋() {
    const Array& nodes = map_nodes(天赋配置表);
    if (nodes.empty()) {
        engine::Log::print("[天赋重置] 地图天赋列表为空");
        return false;
    }
    Variant* lv = 玩家天赋数据.find("天赋等级");
    int64_t points = 0;
    int64_t stones = 0;
    // Holds the ids the refund was worked out from, so that the second pass clears just those.
    std::vector<std::string> reset;
    if (lv != nullptr && lv->is_dict()) {
        const Dictionary& levels = lv->dict_ref();
        for (const Variant& node : nodes) {
            if (!node.is_dict()) continue;
            const std::string& id = text_ref(node.dict_ref(), "id");
            const int64_t level = levels.get_int(id, 0);
            if (level <= 0) continue;
            reset.push_back(id);
            // Points come back in full: level 3 at a cost of 2 returns 6.
            points = engine::num::add_sat(points, engine::num::mul_sat(level, node.dict_ref().get_int("消耗", 1)));
            int64_t paid = 0;
            // Only levels 1 to 3 have a stone price, so the loop ends there however high the level
            // is. Level 2 paid 50000 and returns 25000; level 3 and above paid 100000 and return
            // 50000.
            for (int64_t l = 1; l <= level && l <= 3; ++l) paid += 获取地图天赋灵石消耗(l);
            stones += paid / 2;
        }
    }
    if (reset.empty()) {
        engine::Log::print("[天赋重置] 没有任何地图天赋已升级，无需重置");
        return true;
    }
    // The levels go only when the refund fits into the bag; a refused refund would be lost.
    if (stones > 0 && !可全部放入({{"stone_001", "材料", stones}})) {
        engine::Log::print(engine::format("[天赋重置] 背包已满，%d灵石无法返还，未重置", stones));
        emit("提示信息", Dictionary{{"text", "背包空间不足，无法返还灵石"}});
        return false;
    }
    // lv cannot be null here: the list of ids is filled only when the level record exists.
    for (const std::string& id : reset) lv->dict_ref().set(id, 0);
    玩家天赋数据.set("地图天赋点", engine::num::add_sat(获取地图天赋点(), points));
    if (stones > 0) 增加灵石(stones);
    engine::Log::print(engine::format("[天赋重置] === 重置完成：返还%d点天赋，返还%d灵石（50%%），重置后灵石=%d ===",
                                      points, stones, 获取灵石()));
    成长外部操作::保存分片("player");
    // The refunded stones are in the bag now.
    if (stones > 0) 成长外部操作::保存分片("inventory");
    return true;
}

// One pass is enough, unlike for the map talents: only points come back, so no full bag can stop
// the reset halfway.
bool GlobalData::重置人物天赋() {
    Variant* lv = 玩家天赋数据.find("天赋等级");
    int64_t points = 0;
    bool any = false;
    if (lv != nullptr && lv->is_dict()) {
        Dictionary& levels = lv->dict_ref();
        for (const auto& [cat_name, category] : dict_at(天赋配置表, "天赋分类")) {
            if (!category.is_dict() || !category.dict_ref().get_bool("是否人物天赋", false)) continue;
            for (const Variant& node : array_at(category.dict_ref(), "技能列表")) {
                if (!node.is_dict()) continue;
                const std::string& id = text_ref(node.dict_ref(), "id");
                const int64_t level = levels.get_int(id, 0);
                if (level <= 0) continue;
                const int64_t back = engine::num::mul_sat(level, node.dict_ref().get_int("消耗", 1));
                engine::Log::print(engine::format("[人物天赋重置] %s Lv.%d：返还%d天赋点", node_name(node.dict_ref()),
                                                  level, back));
                points = engine::num::add_sat(points, back);
                any = true;
                // Cleared at once, so a talent listed in two person trees is refunded only the
                // first time it is met.
                levels.set(id, 0);
            }
        }
    }
    // A flag of its own rather than a test for 0 points, because talents with a cost of 0 can be
    // reset too.
    if (!any) {
        engine::Log::print("[人物天赋重置] 没有任何人物天赋已升级，无需重置");
        return true;
    }
    玩家天赋数据.set("人物天赋点", engine::num::add_sat(获取人物天赋点(), points));
    engine::Log::print(engine::format("[人物天赋重置] 重置完成：返还%d点人物天赋点", points));
    成长外部操作::保存分片("player");
    return true;
}

// ---- Bonus ----

void GlobalData::累加天赋属性加成(加成收集器& 收集) {
    const Variant* lv = 玩家天赋数据.find("天赋等级");
    if (lv == nullptr || !lv->is_dict() || lv->dict_ref().empty()) return;
    const Dictionary& levels = lv->dict_ref();
    // A node counts only with a text id, a level above 0 and an effect key; otherwise it adds
    // nothing.
    auto add_node = [&](const Variant& node) {
        if (!node.is_dict()) return;
        const Dictionary& n = node.dict_ref();
        const Variant* id = n.find("id");
        if (id == nullptr || !id->is_string()) return;
        const int64_t level = levels.get_int(id->as_string(), 0);
        if (level <= 0) return;
        const std::string& key = text_ref(n, "效果键");
        if (key.empty()) return;
        // Level 1 gives the base alone. With a base of 5 and a growth of 2, level 3 gives 5 + 2 ×
        // 2 = 9.
        const double value =
            n.get_float("基础加成", 0.0) + static_cast<double>(level - 1) * n.get_float("每级增长", 0.0);
        // A result of zero or below is not passed on, so a node cannot lower a bonus through this
        // path.
        if (value > 0.0) 收集.加(key, value);
    };
    for (const auto& [name, category] : dict_at(天赋配置表, "天赋分类")) {
        if (!category.is_dict()) continue;
        for (const Variant& node : array_at(category.dict_ref(), "技能列表")) add_node(node);
    }
    for (const Variant& node : map_nodes(天赋配置表)) add_node(node);
}

// Walks the whole table on each call and keeps no result, so it reflects the current levels.
engine::Dictionary GlobalData::获取天赋属性加成() {
    字典加成收集器 c;
    累加天赋属性加成(c);
    return c.结果;
}

double GlobalData::获取地图天赋经验加成百分比() {
    // Four talents add fixed steps per level to whatever the trees give. With no tree bonus,
    // map_refine at 2 and map_stone_plus_exp_minus at 1 give 20 - 5 = 15. The second alone gives
    // -5, so the result can be negative.
    double v = 获取天赋属性加成().get_float("地图经验_百分比", 0.0);
    v += 10.0 * static_cast<double>(获取天赋等级("map_refine"));
    v -= 5.0 * static_cast<double>(获取天赋等级("map_stone_plus_exp_minus"));
    v += 10.0 * static_cast<double>(获取天赋等级("map_stone_minus_exp_plus"));
    v += 5.0 * static_cast<double>(获取天赋等级("map_boss_red_upgrade"));
    return v;
}

// ---- Rebirth reward ----

Dictionary GlobalData::计算天赋奖励(int64_t 次数) const {
    // Only calculates and changes nothing. With an interval of 5, count 10 gives points and 2
    // triggers; count 12 gives no points but still 2 triggers.
    const int64_t interval = reward_interval(转生配置表);
    const bool due = 次数 > 0 && 次数 % interval == 0;
    return Dictionary{
        {"人物天赋点", due ? reward_base(转生配置表, "人物天赋点") : 0},
        {"地图天赋点", due ? reward_base(转生配置表, "地图天赋点") : 0},
        {"触发次数", 次数 > 0 ? 次数 / interval : 0},
    };
}

Dictionary GlobalData::检查天赋奖励() {
    const int64_t n = 转生次数();
    const int64_t interval = reward_interval(转生配置表);
    // The count must be a multiple at the moment of the call and higher than the last one
    // rewarded. With an interval of 5, the first call at 10 pays, a second at 10 returns an empty
    // dictionary, and a call at 11 pays nothing.
    if (n <= 0 || n % interval != 0 || n <= 玩家天赋数据.get_int("上次天赋奖励转生", 0)) return Dictionary();
    Dictionary reward = 计算天赋奖励(n);
    const int64_t person = reward.get_int("人物天赋点", 0);
    const int64_t map = reward.get_int("地图天赋点", 0);
    using engine::num::add_sat;  // points from a file and a reward from a table
    玩家天赋数据.set("人物天赋点", add_sat(获取人物天赋点(), person));
    玩家天赋数据.set("地图天赋点", add_sat(获取地图天赋点(), map));
    // The granted totals must grow along with the available points, because the correction at load
    // measures the totals against its limit.
    玩家天赋数据.set("已获取人物天赋点", add_sat(玩家天赋数据.get_int("已获取人物天赋点", 0), person));
    玩家天赋数据.set("已获取地图天赋点", add_sat(玩家天赋数据.get_int("已获取地图天赋点", 0), map));
    // Set before the event, so a listener that calls this method again is not paid twice. No shard
    // is saved here.
    玩家天赋数据.set("上次天赋奖励转生", n);
    engine::Log::print(engine::format("[天赋] 触发天赋奖励！转生%d次 → 人物天赋点+%d，地图天赋点+%d", n, person, map));
    emit("天赋奖励", Dictionary{{"reborn", n}, {"person_points", person}, {"map_points", map}});
    return reward;
}

// Adds the interval to the last rewarded count: 10 and 5 give 15. Before the first reward it is
// the interval itself.
int64_t GlobalData::获取下一次天赋奖励转生次数() const {
    return engine::num::add_sat(玩家天赋数据.get_int("上次天赋奖励转生", 0), reward_interval(转生配置表));
}
