// Pickups of the fight scene root: a picked-up drop becomes a bag entry and a count in the run
// statistics, with its log line, the full-bag roads and the hero's remarks; the bag's delayed
// save; the magnet collection at a victory and its step; the run's report at a cleared map.
#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Format.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/RichTextMarkup.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/掉落物.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "platform/BattleLogReporter.h"

using engine::Color;
using engine::Dictionary;
using engine::Variant;

namespace {

constexpr Color kSalvage{1.0f, 0.65f, 0.2f, 1.0f};
constexpr Color kLost{1.0f, 0.3f, 0.3f, 1.0f};

bool is_one_of(std::string_view v, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// The text under the key when it is non-empty text.
std::string text(const Dictionary& d, std::string_view key) {
    const Variant* v = d.find(key);
    return v != nullptr && v->is_string() ? v->as_string() : std::string();
}

// What the hero says of a notable piece of equipment, or nothing.
std::pair<std::string_view, double> equipment_remark(const Dictionary& 装备) {
    const std::string quality = text(装备, "quality"), special = text(装备, "special_quality");
    if (quality != "橙色" && quality != "红色" && special.empty()) return {{}, 0.0};
    if (special == "太古") return {"太古神器！发财了！", 3.0};
    if (special == "远古") return {"远古装备！捡到宝了！", 3.0};
    if (special == "先祖") return {"先祖遗物！赚大了！", 2.5};
    if (quality == "红色") return {"红色品质！不得了！", 2.5};
    return {"掉了一个好东西！", 2.5};
}

// Units of an item the bag holds, measured the way the bag places them: unique entries by the
// count of their category, stacks by the id's count.
int64_t held(GlobalData& gd, bool unique, std::string_view id, std::string_view type) {
    return unique ? gd.获取分类物品数(GlobalData::类型分类(type)) : gd.获取物品数量(id);
}

}  // namespace

void 战斗场景::_标记背包脏() {
    if (!_背包脏) _背包保存计时 = 0.0;
    _背包脏 = true;
}

void 战斗场景::_on_物品拾取日志(const Variant& 数据) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr || !数据.is_dict()) return;
    const Dictionary& d = 数据.dict_ref();
    const std::string name = text(d, "name");
    if (name.empty()) return;
    const int64_t count = std::max<int64_t>(1, d.get_int("count", 1));
    const std::string id = text(d, "id");
    const std::string category = text(d, "category");
    std::string type = text(d, "type");
    if (type.empty()) type = category.empty() ? "材料" : category;
    const Dictionary equip = d.get_dict("equip_data");

    _累计掉落统计(type, id, count, equip);
    const std::string shown = engine::RichTextMarkup::escape(name);  // for the log's markup

    const std::string quality = d.get_string("quality", "白色");
    if (type == "药剂" && gd->等级() >= 药剂自动分解等级 && is_one_of(quality, {"白色", "蓝色", "黄色"})) {
        写入战斗日志(engine::format("[color=#e6a23c]高级玩家自动分解：%s（%s药剂）[/color]", shown, quality));
        _显示重要提示(engine::format("高级玩家自动分解：%s（%s药剂）", name, quality), kSalvage);
        return;
    }

    // The bag may take only some of the units: what it took is picked up, only the rest is refused.
    const bool unique = !equip.empty() || type == "药剂" || type == "宝石" || type == "遗物";
    const std::string stack_id = id.empty() ? name : id;
    const int64_t before = held(*gd, unique, stack_id, type);
    const int64_t restore = d.get_int("恢复值", 0);
    gd->添加物品(id, name, count, type, equip, d.get_array("词条"), text(d, "效果类型"), restore, text(d, "icon"),
                 quality, d.get_string("基础效果类型", "百分比"), d.get_int("基础效果值", restore),
                 text(d, "基础效果名称"));
    _标记背包脏();
    const int64_t placed = std::clamp<int64_t>(held(*gd, unique, stack_id, type) - before, 0, count);
    const int64_t refused = count - placed;
    // Stones picked up are stones gained: the daily gain quest and the lifetime counter hear
    // of them as of any other.
    if (id == "stone_001") gd->记入获得灵石(placed);

    if (placed > 1) 写入战斗日志(engine::format("[color=#5cb874]拾取 %s x%d[/color]", shown, placed));
    else if (placed == 1) 写入战斗日志(engine::format("[color=#5cb874]拾取 %s[/color]", shown));

    if (refused > 0 && type == "宝石") {
        const int64_t essence = std::max<int64_t>(宝石精华每颗, 宝石精华每颗 * refused);
        const int64_t essence_before = gd->获取物品数量("gem_essence");
        gd->添加物品("gem_essence", "宝石精华", essence, "宝石材料");
        _标记背包脏();
        const int64_t paid = std::clamp<int64_t>(gd->获取物品数量("gem_essence") - essence_before, 0, essence);
        if (paid > 0) {
            写入战斗日志(engine::format("[color=#e6a23c]宝石格已满，%s 自动分解为宝石精华 x%d[/color]", shown, paid));
            _显示重要提示(engine::format("宝石格已满，%s 已自动分解为 %d 宝石精华", name, paid), kSalvage);
        } else {
            写入战斗日志(engine::format("[color=#e85d3a]宝石格已满，宝石精华也满，%s 无法拾取！[/color]", shown));
            _显示重要提示(engine::format("宝石格与宝石精华均已满，无法拾取 %s！", name), kLost);
        }
    } else if (refused > 0) {
        写入战斗日志(engine::format("[color=#e85d3a]背包已满，%s 无法拾取！[/color]", shown));
        _显示重要提示(engine::format("背包已满，无法拾取 %s！", name), kLost);
    }

    主角* hero = hero_.get();
    if (hero == nullptr) return;
    if (type == "装备") {
        if (const auto [line, seconds] = equipment_remark(equip); !line.empty()) hero->说话(line, seconds);
    }
    if (category == "宝石" || category == "宝石材料") hero->说话("有宝石掉落了！", 2.5);
}

void 战斗场景::_累计掉落统计(std::string_view 类别, std::string_view id, int64_t 数量, const Dictionary& 装备数据) {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    Dictionary& stats = gd->本局掉落统计;
    auto add = [&stats](std::string_view key, int64_t n) { stats.set(key, Variant(stats.get_int(key, 0) + n)); };
    if (id == "stone_001") add("灵石", 数量);
    if (类别 == "装备") {
        const int64_t n = std::max<int64_t>(1, 数量);
        add("装备", n);
        const std::string quality = text(装备数据, "quality"), special = text(装备数据, "special_quality");
        if (is_one_of(quality, {"白色", "蓝色", "黄色", "橙色", "红色"})) add(quality, n);
        if (is_one_of(special, {"先祖", "远古", "太古"})) add(special, n);
        return;
    }
    add("物品材料", 数量);
}

// ---- the magnet --------------------------------------------------------------------------

void 战斗场景::_磁吸收取所有掉落物() {
    战斗管理器* m = 管理器();
    engine::SceneTree* t = tree();
    if (m == nullptr || t == nullptr) return;
    engine::Node2D* hero = m->主角.get();
    engine::Node2D* pet = m->灵宠实例.get();
    if (hero == nullptr) return;
    const std::vector<engine::Node*> drops = t->nodes_in_group("掉落物");
    if (drops.empty()) return;
    const bool share = pet != nullptr && drops.size() > 1;
    double delay = 0.0;
    bool sent = false;
    for (size_t i = 0; i < drops.size(); ++i) {
        auto* drop = dynamic_cast<掉落物*>(drops[i]);
        if (drop == nullptr || drop->_自动飞行已启动) continue;
        drop->_磁吸延迟 = delay;
        delay += 磁吸间隔秒;
        drop->飞向玩家(share && i % 2 == 1 ? pet : hero);
        sent = true;
    }
    if (sent) _磁吸飞行中 = true;
}

void 战斗场景::_更新磁吸飞行(double delta) {
    engine::SceneTree* t = tree();
    if (t == nullptr) {
        _磁吸飞行中 = false;
        return;
    }
    // A copy: an arrival reports its pickup and queues the drop's freeing while the walk goes on.
    const std::span<engine::Node* const> group = t->group_view("掉落物");
    _磁吸扫描.assign(group.begin(), group.end());
    bool stepped = false;
    for (engine::Node* n : _磁吸扫描) {
        auto* drop = dynamic_cast<掉落物*>(n);
        if (drop == nullptr || drop->_磁吸目标.get() == nullptr) continue;
        drop->更新磁吸飞行(delta);
        stepped = true;
    }
    _磁吸飞行中 = stepped;
}

// ---- the run's report ----------------------------------------------------------------------

void 战斗场景::_上报本局掉落统计(std::string_view 地图名称, double 用时) {
    GlobalData* gd = GlobalData::instance();
    engine::SceneTree* t = tree();
    if (gd == nullptr || t == nullptr || t->root() == nullptr) return;
    const Dictionary stats = gd->本局掉落统计.duplicate(true);
    const Dictionary used = gd->本局消耗统计.duplicate(true);
    const int64_t gained =
        stats.get_int("装备", 0) + stats.get_int("物品材料", 0) + stats.get_int("灵石", 0) + stats.get_int("经验", 0);
    if (gained <= 0 && used.empty()) return;

    engine::Node* root = t->root();
    engine::Node* node = root->get_node(BattleLogReporter::节点名);
    if (node == nullptr) {
        // The add-on's reporter, made once and kept under the root for later reports.
        if (!t->scenes().has(BattleLogReporter::场景路径)) return;
        node = t->scenes().instantiate(BattleLogReporter::场景路径);
        if (node == nullptr) return;
        node->set_name(BattleLogReporter::节点名);
        root->add_child(node);
    }
    if (auto* reporter = node->as<BattleLogReporter>()) reporter->上报战斗日志(stats, 地图名称, 用时, used);
}
