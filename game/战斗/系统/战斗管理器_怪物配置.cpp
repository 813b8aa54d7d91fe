// Monster configuration: the monster file and the special stats, the making of a common
// monster from a template, the formulas, and the merge of map-modifier effects.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/render/Color.h"
#include "engine/ui/Label.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/战斗/系统/配置读取.h"
#include "game/自动加载/修为规则.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;

using 配置读取::number;
using 配置读取::whole;
using 配置读取::text;

namespace {


// Reads the monster file into typed tables and turns a template into a finished common monster.
// Loading fills a separate 配置 object, which _采用 moves into the members only after a successful
// read, so the fight never sees half-filled tables. _应用怪物配置 then draws on those tables in a fixed
// order: template, level, quality, name, stats, because each later choice depends on earlier ones.
// The static formulas hold the level curves, and _合并修饰器效果 serves the start of the fight instead.
Variant read_remote(std::string_view path) {
    RemoteConfig* rc = RemoteConfig::instance();
    return rc != nullptr ? rc->读取JSON(path) : Variant();
}

// The list must not be empty: it would ask for a draw from 0 to -1 and index nothing. The callers
// check this first.
template <class T>
const T& pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(engine::Random::range_int(0, static_cast<int64_t>(v.size()) - 1))];
}

}  // namespace

// Gives numbers and strings one key form, so 3, 3.0 and "3" all find the same template. Fractions
// are cut off, and any other type becomes "-1".
std::string 战斗管理器::编号文本(const Variant& 编号) {
    if (编号.is_number()) return std::to_string(static_cast<int64_t>(编号.as_float()));
    if (编号.is_string()) return 编号.as_string();
    return "-1";
}

// ---- Loading ----

bool 战斗管理器::_读取怪物配置(配置& 出) {
    // Nothing is written to the manager's own tables in here; a false return leaves them as they
    // were.
    const Variant content = read_remote(怪物配置文件);
    if (content.is_nil()) {
        engine::Log::error(engine::format("[战斗管理器] 怪物 JSON 读取失败（远程+本地均不可用）: %s", 怪物配置文件));
        return false;
    }
    if (!content.is_dict()) {
        engine::Log::error("[战斗管理器] 怪物 JSON 格式错误");
        return false;
    }
    const Dictionary& file = content.dict_ref();
    for (const auto& [name, v] : file.get_dict("品质倍率表")) {
        if (!v.is_dict()) continue;
        const Dictionary& q = v.dict_ref();
        // Missing multipliers count as 1, but a missing weight counts as 0, which keeps the
        // quality out of the weighted draw.
        出.品质[name] = 品质条目{number(q, "生命", 1), number(q, "攻击", 1), number(q, "防御", 1), number(q, "速度", 1),
                                 number(q, "经验倍率", 1), whole(q, "生成权重", 0)};
    }
    出.成长率 = number(file, "等级成长率", 0.1);
    for (const auto& [band, list] : file.get_dict("怪物名称池")) {
        名称段 seg{band, {}};
        if (list.is_array()) {
            for (const Variant& e : list.array_ref()) {
                if (!e.is_dict()) continue;
                const Dictionary& n = e.dict_ref();
                seg.条目.push_back({text(n, "名称", "妖兽"), text(n, "简称", "兽"), text(n, "贴图", "")});
            }
        }
        // Bands stay in file order, even empty ones, because _生成怪物名称 takes the first band that
        // matches the level.
        出.名称.push_back(std::move(seg));
    }
    const Variant* prefixes = file.find("品质前缀池");
    if (prefixes != nullptr && prefixes->is_dict()) {
        for (const auto& [quality, list] : prefixes->dict_ref()) {
            std::vector<std::string>& out = 出.前缀[quality];
            if (!list.is_array()) continue;
            for (const Variant& p : list.array_ref()) out.push_back(p.is_string() ? p.as_string() : p.to_text());
        }
    } else {
        // Only a missing or malformed pool gets this single entry; a valid but empty pool stays
        // empty.
        出.前缀["白色"] = {"普通"};
    }
    const Variant* races = file.find("种族池");
    出.种族 = races != nullptr && races->is_dict() ? races->dict_ref() : Dictionary{{"默认", Array{"妖兽"}}};
    for (const Variant& v : file.get_array("怪物模板")) {
        if (!v.is_dict()) continue;
        const Dictionary& t = v.dict_ref();
        怪物模板 m;
        m.编号 = 编号文本(t.get("编号", Variant(-1)));
        m.攻击类型 = text(t, "攻击类型", "近战");
        m.基础生命 = number(t, "基础生命", 50);
        m.基础攻击最小值 = number(t, "基础攻击最小值", 8);
        m.基础攻击最大值 = number(t, "基础攻击最大值", 8);
        m.基础防御 = number(t, "基础防御", 3);
        m.速度 = number(t, "速度", 2.0);
        m.攻击范围 = whole(t, "攻击范围", 1);
        m.寻敌范围 = whole(t, "寻敌范围", 6);
        m.基础经验 = whole(t, "基础经验", 5);
        m.掉落池 = t.get_array("掉落池");
        // A repeated id keeps its first place in the order, while the later template replaces the
        // earlier one.
        if (出.模板.count(m.编号) == 0) 出.顺序.push_back(m.编号);
        const std::string id = m.编号;
        出.模板[id] = std::move(m);
    }
    for (const Variant& v : file.get_array("Boss模板")) {
        if (v.is_dict()) 出.Boss模板[编号文本(v.dict_ref().get("编号", Variant(-1)))] = v.dict_ref();
    }
    出.Boss名称 = file.get_dict("Boss名称池");
    出.Boss = file.get_array("Boss列表");
    return true;
}

// Moves every table out of 新, which must not be read afterwards. The special stats are not part of
// it and are loaded separately.
void 战斗管理器::_采用(配置&& 新) {
    怪物配置表 = std::move(新.模板);
    模板顺序 = std::move(新.顺序);
    Boss配置表 = std::move(新.Boss模板);
    品质乘数表 = std::move(新.品质);
    等级成长率 = 新.成长率;
    名称列表 = std::move(新.名称);
    种族池 = std::move(新.种族);
    品质前缀池 = std::move(新.前缀);
    Boss名称列表 = std::move(新.Boss名称);
    Boss列表 = std::move(新.Boss);
}

void 战斗管理器::_加载怪物配置() {
    // A filled quality table marks the configuration as loaded, so later fights skip the reading.
    // After a failed read it is still empty, and the next call tries again.
    if (!品质乘数表.empty()) return;
    配置 c;
    if (!_读取怪物配置(c)) return;
    _采用(std::move(c));
    _加载特殊怪物属性();
    _加载特殊事件配置();
}

void 战斗管理器::_加载特殊怪物属性() {
    const Variant content = read_remote(特殊怪物属性文件);
    // If the read gives no dictionary, the present stats stay in place.
    if (content.is_dict()) 特殊怪物属性 = content.dict_ref();
}

void 战斗管理器::重新加载配置() {
    // Fresh tables swap in only when the monster file loads; a failed refresh keeps the old.
    配置 c;
    if (!_读取怪物配置(c)) return;
    _采用(std::move(c));
    _加载特殊怪物属性();
    _读取特殊事件();
    engine::Log::print("[战斗管理器] 怪物配置已重新加载（远程刷新生效）");
}

// ---- Formulas ----

double 战斗管理器::_等级乘数(int64_t 等级) { return 1.0 + 0.15 * static_cast<double>(等级 - 1); }

// Quadratic up to level 1000, where 150.85 * 100.9 = 15220.765. From there a straight line starts
// at that same value, so the curve has no jump, and reaches 45000 at level 5000. The constant must
// follow if the first formula changes.
double 战斗管理器::_攻击等级倍率(int64_t 等级) {
    if (等级 <= 1000) {
        const double l = static_cast<double>(等级 - 1);
        return (1.0 + 0.15 * l) * (1.0 + 0.1 * l);
    }
    return 15220.765 + static_cast<double>(等级 - 1000) * (45000.0 - 15220.765) / 4000.0;
}

// A straight line from 1 at level 1 to 6001 at level 5000, much flatter than the common monsters'
// curve.
double 战斗管理器::_Boss攻击等级倍率(int64_t 等级) {
    return 1.0 + static_cast<double>(等级 - 1) * 6000.0 / 4999.0;
}

// Upper ends are inclusive, and the last band also takes levels above 500.
std::string 战斗管理器::_等级转名称段(int64_t 等级) {
    if (等级 <= 30) return "1-30";
    if (等级 <= 60) return "31-60";
    if (等级 <= 100) return "61-100";
    if (等级 <= 150) return "101-150";
    if (等级 <= 200) return "151-200";
    if (等级 <= 250) return "201-250";
    return "251-500";
}

// The result is a rank in 品质顺序: levels 1 to 3 allow only rank 0, 4 to 6 up to rank 1, and 7
// onwards up to rank 2.
int64_t 战斗管理器::_等级品质上限(int64_t 等级) { return 等级 <= 3 ? 0 : 等级 <= 6 ? 1 : 2; }

// The pieces meet at their borders: level 30 gives 240 and level 60 gives 840, then each level
// adds 60.
int64_t 战斗管理器::生命成长(int64_t L) {
    if (L <= 30) return 8 * L;
    if (L <= 60) return 240 + 20 * (L - 30);
    return 840 + 60 * (L - 60);
}

// Accepts "251+" as an open range and "1-30" with both ends included, so level 30 matches "1-30"
// but not "31-60". Anything else, such as a blank or a non-digit in a number, matches no level.
bool 战斗管理器::_等级匹配区间(int64_t 等级, std::string_view 区间) {
    auto to_int = [](std::string_view s, int64_t& out) {
        if (s.empty()) return false;
        int64_t v = 0;
        for (char ch : s) {
            if (ch < '0' || ch > '9') return false;
            v = v * 10 + (ch - '0');
            // Checked after each digit, so a long run of digits is refused before the value can
            // overflow.
            if (v > (int64_t(1) << 40)) return false;
        }
        out = v;
        return true;
    };
    int64_t a = 0, b = 0;
    if (!区间.empty() && 区间.back() == '+') return to_int(区间.substr(0, 区间.size() - 1), a) && 等级 >= a;
    const size_t dash = 区间.find('-');
    if (dash == std::string_view::npos) return false;
    return to_int(区间.substr(0, dash), a) && to_int(区间.substr(dash + 1), b) && 等级 >= a && 等级 <= b;
}

int64_t 战斗管理器::品质等级(std::string_view 品质) {
    const auto& order = 品质顺序();
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == 品质) return static_cast<int64_t>(i);
    }
    // Unknown names give -1, which the quality floor tests for before comparing ranks.
    return -1;
}

// With weights 70, 25 and 5 the draw runs from 1 to 100: 70 still gives the first quality, 71 the
// second, 96 the third. 上限 leaves out higher ranks before the total is formed, so the remaining
// weights share the whole range.
std::string 战斗管理器::_按权重选择品质(int64_t 上限) const {
    std::vector<std::pair<const std::string*, int64_t>> candidates;
    int64_t total = 0;
    const auto& order = 品质顺序();
    for (int64_t i = 0; i < static_cast<int64_t>(order.size()) && i <= 上限; ++i) {
        auto q = 品质乘数表.find(order[static_cast<size_t>(i)]);
        if (q == 品质乘数表.end() || q->second.生成权重 <= 0) continue;
        candidates.emplace_back(&order[static_cast<size_t>(i)], q->second.生成权重);
        total += q->second.生成权重;
    }
    if (candidates.empty()) return "白色";
    const int64_t r = engine::Random::range_int(1, total);
    int64_t sum = 0;
    for (const auto& [name, w] : candidates) {
        sum += w;
        if (r <= sum) return *name;
    }
    return *candidates.back().first;
}

Dictionary 战斗管理器::_生成怪物名称(int64_t 等级, std::string_view 品质, std::string_view) const {
    const std::vector<名称条目>* band = nullptr;
    for (const 名称段& seg : 名称列表) {
        if (_等级匹配区间(等级, seg.键)) {
            band = &seg.条目;
            break;
        }
    }
    // A level without a usable band borrows the names of "1-30"; if that is empty too, one default
    // entry is used, so pick always has something to choose from.
    if (band == nullptr || band->empty()) {
        band = nullptr;
        for (const 名称段& seg : 名称列表) {
            if (seg.键 == "1-30" && !seg.条目.empty()) band = &seg.条目;
        }
    }
    static const std::vector<名称条目> fallback{名称条目{}};
    const 名称条目& entry = pick(band != nullptr ? *band : fallback);
    // An empty prefix list gives no prefix rather than a draw from nothing.
    std::string prefix = "普通";
    auto p = 品质前缀池.find(std::string(品质));
    if (p != 品质前缀池.end()) prefix = p->second.empty() ? std::string() : pick(p->second);
    return Dictionary{{"名称", prefix + entry.名称},
                      {"简称", engine::str::utf8_substr(prefix, 0, 1) + entry.简称},
                      {"贴图", entry.贴图}};
}

Dictionary 战斗管理器::_合并修饰器效果(const Array& 效果列表) {
    Dictionary out;
    for (const Variant& e : 效果列表) {
        if (!e.is_dict()) continue;
        for (const auto& [key, value] : e.dict_ref()) {
            if (value.is_number()) {
                const Variant* had = out.find(key);
                const double before = had != nullptr && had->is_number() ? had->as_float() : 0.0;
                // Numbers under the same key add up across modifiers: two entries of 2 extra white
                // monsters give 4. Other values are overwritten, so the last one wins.
                out.set(key, before + value.as_float());
            } else {
                out.set(key, value);
            }
        }
    }
    return out;
}

// Tiers 1 and 2 add nothing, 3 and 4 add one cell, 5 and above add two.
int64_t 战斗管理器::_获取难度攻击范围加成() {
    const GlobalData* gd = GlobalData::instance();
    const int64_t tier = gd != nullptr ? gd->难度档位 : 1;
    return tier >= 5 ? 2 : tier >= 3 ? 1 : 0;
}

int64_t 战斗管理器::_获取难度寻敌范围加成() {
    const GlobalData* gd = GlobalData::instance();
    const int64_t tier = gd != nullptr ? gd->难度档位 : 1;
    return std::max<int64_t>(tier - 1, 0);
}

// ---- Making a common monster ----

void 战斗管理器::_应用怪物配置(怪物通用脚本* 单位, const Array& 候选IDs) { _应用怪物配置(单位, 候选IDs, 批次参数()); }

// Negative limits, factors or floor in 预算 mean that the value was not worked out beforehand, and
// it is then derived here. A batch fills them once so that the difficulty dictionary is not
// fetched again for each monster.
void 战斗管理器::_应用怪物配置(怪物通用脚本* 单位, const Array& 候选IDs, const 批次参数& 预算) {
    if (单位 == nullptr) return;
    GlobalData* gd = GlobalData::instance();

    // 1. Template.
    std::string id = "1";
    if (!候选IDs.empty()) {
        std::vector<std::string> ranged = 预算.远程IDs;
        std::vector<std::string> melee = 预算.近战IDs;
        if (ranged.empty() && melee.empty()) {
            // Without lists from the batch, the candidates are split here by attack kind; ids with
            // no template are dropped.
            for (const Variant& c : 候选IDs) {
                const std::string cid = 编号文本(c);
                auto t = 怪物配置表.find(cid);
                if (t == 怪物配置表.end()) continue;
                (t->second.攻击类型 == "远程" ? ranged : melee).push_back(cid);
            }
        }
        // When both kinds are present, a quarter of the monsters are ranged, however many
        // templates each kind has.
        if (!ranged.empty() && !melee.empty()) id = engine::Random::real() < 0.25 ? pick(ranged) : pick(melee);
        else if (!ranged.empty()) id = pick(ranged);
        else if (!melee.empty()) id = pick(melee);
    }
    auto found = 怪物配置表.find(id);
    if (found == 怪物配置表.end()) {
        std::string keys;
        for (const std::string& k : 模板顺序) keys += (keys.empty() ? "" : ", ") + k;
        engine::Log::error(engine::format("[战斗管理器] 未找到怪物模板 ID: %s, 可用keys: [%s]", id, keys));
        return;
    }
    const 怪物模板& t = found->second;

    // 3. Level.
    int64_t L = 1;
    if (预算.等级下限 >= 0 && 预算.等级上限 >= 0) {
        // The limits are put in order first, so a swapped pair still gives a valid range.
        L = engine::Random::range_int(std::min(预算.等级下限, 预算.等级上限), std::max(预算.等级下限, 预算.等级上限));
    } else if (gd != nullptr && gd->使用自定义等级) {
        L = 地图等级下限;
    } else {
        const int64_t H = gd != nullptr ? gd->等级() : 1;
        const int64_t high = std::min(地图等级上限, H + 3);
        // Keeps the range ordered when hero and map are far apart. For a map of 10 to 20, a hero
        // of level 40 meets level 20, while a hero of level 2 meets level 5, below the map's own
        // minimum.
        const int64_t low = std::min(std::max(地图等级下限, H - 3), high);
        L = engine::Random::range_int(low, high);
    }

    // 4. Quality.
    std::string quality;
    // Each monster uses up one forced quality, so the weighted draw starts only once the queue is
    // empty.
    if (!_强制品质队列.empty()) {
        quality = _强制品质队列.front();
        _强制品质队列.pop_front();
    } else {
        quality = _按权重选择品质(_等级品质上限(L));
    }

    // 5. Difficulty.
    double d_life = 预算.生命倍率, d_atk = 预算.攻击倍率, d_def = 预算.防御倍率, d_speed = 预算.速度倍率;
    int64_t floor_rank = 预算.品质下限;
    // Only the negative values are filled in; those the caller supplied stay.
    if (d_life < 0 || d_atk < 0 || d_def < 0 || d_speed < 0 || floor_rank < 0) {
        const Dictionary buff = gd != nullptr ? gd->获取难度Buff() : Dictionary();
        if (d_life < 0) d_life = number(buff, "怪物生命倍率", 1.0);
        if (d_atk < 0) d_atk = number(buff, "怪物攻击倍率", 1.0);
        if (d_def < 0) d_def = number(buff, "怪物防御倍率", 1.0);
        if (d_speed < 0) d_speed = number(buff, "怪物速度倍率", 1.0);
        if (floor_rank < 0) floor_rank = whole(buff, "怪物品质下限", 0);
    }

    // 6. Quality floor (it lifts forced qualities too).
    const int64_t rank = 品质等级(quality);
    if (floor_rank > 0 && floor_rank <= 2 && rank >= 0 && rank < floor_rank) {
        // A floor of 1 draws between ranks 1 and 2, while a floor of 2 always gives rank 2.
        // Qualities already at or above the floor are not drawn again.
        quality = 品质顺序()[static_cast<size_t>(engine::Random::range_int(floor_rank, 2))];
    }
    static const 品质条目 plain;
    auto qe = 品质乘数表.find(quality);
    const 品质条目& q = qe != 品质乘数表.end() ? qe->second : plain;

    // 7. Name.
    const Dictionary name = _生成怪物名称(L, quality);
    单位->单位名称 = text(name, "名称", "妖兽");

    // 8. Stats.
    单位->最大生命 = static_cast<int64_t>(
        std::floor((t.基础生命 + static_cast<double>(生命成长(L))) * q.生命 * d_life * 1.2));
    // Base life 50 at level 10 with all factors at 1 gives (50 + 80) * 1.2 = 156, and the monster
    // starts at full life.
    单位->当前生命 = 单位->最大生命;
    const double A = _攻击等级倍率(L);
    单位->攻击力最小值 = static_cast<int64_t>(std::floor(t.基础攻击最小值 * A * q.攻击 * d_atk));
    单位->攻击力最大值 = static_cast<int64_t>(std::floor(t.基础攻击最大值 * A * q.攻击 * d_atk));
    单位->防御力 = static_cast<int64_t>(std::floor((t.基础防御 + 250.0 * static_cast<double>(L)) * q.防御 * d_def));
    单位->移动速度 = t.速度 * q.速度 * d_speed;
    单位->攻击范围 = static_cast<int>(t.攻击范围 + _获取难度攻击范围加成());
    单位->攻击类型 = t.攻击类型;
    单位->寻敌范围 = static_cast<int>(t.寻敌范围 + _获取难度寻敌范围加成());
    // Faster monsters also strike faster: speed 2 gives 1 / 0.6, about 1.67. At speed 1 or less
    // the floor of 0.3 holds the cooldown at about 3.33 and rules out a division by zero.
    单位->攻击冷却时间 = 1.0 / std::max(0.3 * 单位->移动速度, 0.3);

    // 9. Run log.
    if (gd != nullptr) {
        gd->记录运行日志(engine::format("生成怪物：%s 等级=%d 生命=%d 攻=%d~%d 防=%d 速度=%.1f 品质=%s", 单位->单位名称, L,
                                        单位->最大生命, 单位->攻击力最小值, 单位->攻击力最大值, 单位->防御力,
                                        单位->移动速度, quality));
    }

    // 10-12. Texture, tags, drops.
    单位->设置纹理(text(name, "贴图", ""));
    单位->设置标记("quality", quality);
    单位->设置标记("level", L);
    std::string short_name = text(name, "简称", "");
    if (short_name.empty()) short_name = text(name, "名称", "?");
    单位->设置标记("short_name", short_name);
    // Experience uses the gentler linear level factor, 2.35 at level 10, and not the attack curve.
    单位->设置标记("exp_value", 修为规则::计算怪物修为(t.基础经验, _等级乘数(L), L, q.经验倍率));
    单位->掉落池 = t.掉落池;

    // 13. A monster already in the scene shows what it became.
    if (engine::Label* label = 单位->名字标签()) {
        label->set_text(单位->单位名称);
        label->set_font_color(engine::Color(0, 0, 0, 1));
    }
    单位->_设置卡片背景();
    // Both labels are tested for null, since a monster may be configured without them.
    if (engine::Label* label = 单位->等级标签()) label->set_text(std::to_string(L));
}
