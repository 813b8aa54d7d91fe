/*
 * Reads the gem table and turns gem records into levels, effects, fit checks and display text. 补全
 * fills a record from its definition, after which 实际效果 works from the record alone; 加成汇总 instead
 * takes only 编号 and level from each socket and reads the numbers from the definitions. Both sum
 * through 数 and 累加, so a value that is neither number nor bool counts as 0. No state is kept
 * between calls: callers hold the table and pass its list in.
 */
#include "game/宝石规则.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"
#include "engine/io/Resources.h"
#include "game/自动加载/全局数据.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::format;

namespace {

bool 空(const Variant* v) { return 宝石规则::缺失或空(v); }

double 数(const Variant& v) { return v.is_number() ? v.as_float() : v.is_bool() ? (v.as_bool() ? 1.0 : 0.0) : 0.0; }

// A key that is new, or holds something other than a number, starts from 0, so callers need not
// prepare the entry.
void 累加(Dictionary& into, std::string_view key, double v) {
    Variant& slot = into[key];
    slot = (slot.is_number() ? slot.as_float() : 0.0) + v;
}

int64_t 里程碑等级(std::string_view key) {
    int64_t at = 0;
    return engine::str::parse_int(key, at) ? at : -1;
}

}  // namespace

bool 宝石规则::缺失或空(const Variant* v) {
    if (v == nullptr || v->is_nil()) return true;
    if (v->is_string()) return v->as_string().empty();
    if (v->is_dict()) return v->dict_ref().empty();
    if (v->is_array()) return v->array_ref().empty();
    return false;
}

Dictionary 宝石规则::读取宝石表() {
    const engine::JsonReadResult r = engine::Resources::read_json(宝石表路径);
    if (r.status != engine::ReadStatus::OK || !r.value.is_dict()) return Dictionary();
    return r.value.dict_ref();
}

Array 宝石规则::宝石列表(const Dictionary& 宝石表) { return 宝石表.get_array("宝石列表"); }

// The result points into 列表, so it is valid only while that array lives unchanged. An empty id is
// refused first, or a record without 编号 would match a definition that lacks it too.
const Dictionary* 宝石规则::查找定义(const Array& 列表, std::string_view 编号) {
    if (编号.empty()) return nullptr;
    for (const Variant& v : 列表)
        if (v.is_dict() && v.dict_ref().get_string("编号") == 编号) return &v.dict_ref();
    return nullptr;
}

std::string 宝石规则::目录ID(const Dictionary& 宝石) {
    const std::string code = 宝石.get_string("编号");
    if (!code.empty()) return code;
    const std::string id = 宝石.get_string("id");
    return std::string(GlobalData::宝石目录ID(id));
}

int64_t 宝石规则::等级(const Dictionary& 宝石) {
    if (const Variant* v = 宝石.find("等级"); v && v->is_number()) return v->as_int();
    if (const Variant* v = 宝石.find("level"); v && v->is_number()) return v->as_int();
    return 1;
}

std::string 宝石规则::名称(const Dictionary& 宝石) {
    std::string n = 宝石.get_string("name");
    if (n.empty()) n = 宝石.get_string("名称");
    return n.empty() ? "?" : n;
}

void 宝石规则::补全(Dictionary& 宝石, const Dictionary& 定义) {
    if (空(宝石.find("name")) && !空(定义.find("名称"))) 宝石.set("name", 定义.get("名称"));
    if (空(宝石.find("类型")) && !空(定义.find("类型"))) 宝石.set("类型", 定义.get("类型"));
    // Written even when the definition lacks the field, as "all", whereas name and 类型 stay missing
    // in that case.
    if (空(宝石.find("适用类型"))) 宝石.set("适用类型", 定义.get_string("适用类型", "all"));
    // Deep copies, so that later changes to this gem do not reach the definition it was filled
    // from.
    if (空(宝石.find("效果"))) 宝石.set("效果", 定义.get_dict("效果").duplicate(true));
    if (空(宝石.find("升级"))) 宝石.set("升级", 定义.get_dict("升级").duplicate(true));
    // 缺失或空 regards 0 as present, so a zero cap needs its own test.
    const Variant* top = 宝石.find("最大等级");
    if (空(top) || (top->is_number() && top->as_float() == 0)) 宝石.set("最大等级", 定义.get_int("最大等级", 10));
}

void 宝石规则::解析消耗引用(Dictionary& 升级, const Dictionary& 通用消耗) {
    const std::string ref = 升级.get_string("消耗引用");
    if (ref.empty()) return;
    const Variant* list = 通用消耗.find(ref);
    if (list == nullptr || !list->is_array()) return;
    // A 消耗 already there is replaced. Once the reference is erased, a second call returns early
    // and leaves the list alone.
    升级.set("消耗", list->duplicate(true));
    升级.erase("消耗引用");
}

// For example, at level 3 a 效果 of 0.10 with a 每级 of 0.02 gives 0.10 + 0.02 × 2 = 0.14, and a
// milestone keyed "3" worth 0.05 brings it to 0.19.
Dictionary 宝石规则::实际效果(const Dictionary& 宝石) {
    const int64_t level = 等级(宝石);
    Dictionary out;
    for (const auto& [k, v] : 宝石.get_dict("效果")) out.set(k, 数(v));
    const Dictionary upgrade = 宝石.get_dict("升级");
    for (const auto& [k, step] : upgrade.get_dict("每级")) 累加(out, k, 数(step) * static_cast<double>(level - 1));
    const Dictionary milestones = upgrade.get_dict("里程碑");
    // Starts at 2, so a milestone keyed "1" is not counted here, although 加成汇总 counts it.
    for (int64_t l = 2; l <= level; ++l) {
        const Variant& m = milestones.get(std::to_string(l));
        if (!m.is_dict()) continue;
        for (const auto& [k, v] : m.dict_ref()) 累加(out, k, 数(v));
    }
    return out;
}

bool 宝石规则::是宝石(const Dictionary& 条目) {
    std::string id = 条目.has("id") ? 条目.get_string("id") : 条目.get_string("编号");
    // "gem_a_inst_7" is cut to "gem_a". The cut has to come before the next test, so that
    // instances of gem_essence are refused as well, whatever their type.
    if (const size_t at = id.find("_inst_"); at != std::string::npos) id.resize(at);
    if (id == "gem_essence") return false;
    return 条目.get_string("type") == "宝石" || id.rfind("gem_", 0) == 0;
}

宝石规则::适配 宝石规则::检查适配(const Dictionary& 宝石, const Dictionary& 功法, std::string_view 另一槽编号) {
    // Catalogue ids are compared, so two instances of one gem count as the same; an empty 另一槽编号
    // skips the test.
    if (!另一槽编号.empty() && 目录ID(宝石) == 另一槽编号) return 适配::同槽位;
    const bool basic = 功法.get_string("category") == "普通攻击功法";
    std::string use = 宝石.get_string("适用类型");
    if (use.empty()) use = "all";
    if (use == "mana_skill") return basic ? 适配::不适配普通攻击 : 适配::通过;
    if (use == "basic_attack") return basic ? 适配::通过 : 适配::不适配技能;
    // By here 适用类型 is neither of the two group words, so anything but "all" is taken as a skill
    // id.
    if (use != "all" && use != 功法.get_string("id")) return 适配::专属不适配;
    return 适配::通过;
}

std::string_view 宝石规则::适配日志(适配 结果) {
    switch (结果) {
        case 适配::同槽位: return "[宝石选择]   跳过：同槽位已装备";
        case 适配::不适配普通攻击: return "[宝石选择]   跳过：不适配普通攻击";
        case 适配::不适配技能: return "[宝石选择]   跳过：不适配技能";
        case 适配::专属不适配: return "[宝石选择]   跳过：专属宝石，不适配此功法";
        case 适配::通过: break;
    }
    return "[宝石选择]   通过，添加到列表";
}

Dictionary 宝石规则::加成汇总(const Array& 插槽, const Array& 列表) {
    Dictionary sum;
    for (const Variant& socket : 插槽) {
        if (!socket.is_dict() || socket.dict_ref().empty()) continue;
        const Dictionary& gem = socket.dict_ref();
        const Dictionary* def = 查找定义(列表, gem.get_string("编号"));
        if (def == nullptr) continue;
        const int64_t level = 等级(gem);
        const Dictionary upgrade = def->get_dict("升级");
        const Dictionary per = upgrade.get_dict("每级");
        for (const auto& [k, v] : def->get_dict("效果")) {
            double value = 数(v);
            if (const Variant* step = per.find(k)) value += 数(*step) * static_cast<double>(level - 1);
            累加(sum, k, value);
        }
        for (const auto& [key, bonus] : upgrade.get_dict("里程碑")) {
            const int64_t at = 里程碑等级(key);
            // A key that is not a whole number was parsed to -1 and is dropped here along with
            // milestones above the gem's level.
            if (at < 0 || at > level || !bonus.is_dict()) continue;
            for (const auto& [k, v] : bonus.dict_ref()) 累加(sum, k, 数(v));
        }
    }
    return sum;
}

std::string 宝石规则::汇总文本(const Dictionary& 汇总) {
    if (汇总.empty()) return "当前加成效果: 无";
    std::string out = "当前加成效果: ";
    bool first = true;
    for (const auto& [k, v] : 汇总) {
        const double value = 数(v);
        std::string item;
        // 环射 is shown without its value. Counts lose their fraction, so 2.7 gives +2, and shares
        // are stored as fractions, so 0.15 gives +15%.
        if (k == "环射") item = "全方位环射";
        else if (k == "范围加成") item = format("范围 +%d", engine::num::trunc_to_int(value));
        else if (k == "残影数量") item = format("残影 +%d", engine::num::trunc_to_int(value));
        else if (k == "子弹数量") item = format("子弹 +%d", engine::num::trunc_to_int(value));
        else if (k == "伤害加成") item = format("伤害 +%.0f%%", value * 100);
        else if (k == "冷却降低") item = format("冷却 +%.0f%%", value * 100);
        else if (k == "灵力消耗降低") item = format("灵力消耗 +%.0f%%", value * 100);
        else if (k == "触发概率加成") item = format("触发概率 +%.0f%%", value * 100);
        else item = format("%s +%.1f", k, value);
        if (!first) out += "  ";
        out += item;
        first = false;
    }
    return out;
}

Color 宝石规则::类型颜色(std::string_view 类型) {
    if (类型 == "触发") return Color::from_html("#f1c40f");
    if (类型 == "增伤") return Color::from_html("#e74c3c");
    if (类型 == "增益") return Color::from_html("#2ecc71");
    if (类型 == "辅助") return Color::from_html("#3498db");
    if (类型 == "扩域") return Color::from_html("#9b59b6");
    if (类型 == "急速") return Color::from_html("#1abc9c");
    if (类型 == "节灵") return Color::from_html("#16a085");
    if (类型 == "组合") return Color::from_html("#e67e22");
    if (类型 == "专属") return Color::from_html("#f39c12");
    return Color(1, 1, 1);
}
