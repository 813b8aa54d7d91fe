// Kill drops: the drop manager's and the generators' decisions laid on the ground around a
// dead monster, with the fight's spirit-stone multiplier, the map talents' stone turning, the
// equipment's ground record and the relic level filter.
#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Random.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/掉落物.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/战斗/系统/掉落管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/音频管理.h"
#include "game/装备生成器.h"

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vec2;

namespace {

void play(std::string_view path) {
    if (AudioManager* audio = AudioManager::instance()) audio->播放音效(path);
}

// At least one stone, whatever the multiplier.
void scale_stones(Dictionary& item, double factor) {
    // A record without a count is taken as one stone. The product is rounded down before the
    // minimum applies: 7 stones at 1.5 give 10, while 3 at 0.2 give 0.6, which rounds to 0 and is
    // raised to 1.
    const double before = static_cast<double>(item.get_int("count", 1));
    item.set("count", std::max<int64_t>(1, engine::num::floor_to_int(before * factor)));
}

// One random slot: its generator's piece for the quality, level and grade, and its id prefix.
Dictionary random_piece(std::string_view quality, int64_t level, std::string_view special, std::string_view& prefix) {
    // The default branch is the accessory slot, so prefix is set on every path. It views a string
    // literal and therefore stays valid after the return; the callers join the piece's slot to it
    // to form the drop id.
    switch (engine::Random::range_int(0, 5)) {
        case 0: prefix = "equip_weapon_"; return 装备生成器::生成随机武器(quality, level, special);
        case 1: prefix = "equip_helmet_"; return 装备生成器::生成随机头盔(quality, level, special);
        case 2: prefix = "equip_glove_"; return 装备生成器::生成随机护手(quality, level, special);
        case 3: prefix = "equip_armor_"; return 装备生成器::生成随机衣服(quality, level, special);
        case 4: prefix = "equip_shoes_"; return 装备生成器::生成随机鞋子(quality, level, special);
        default: prefix = "equip_accessory_"; return 装备生成器::生成随机饰品(quality, level, special);
    }
}

}  // namespace

// Gives null, with nothing created, when there is no character layer. Otherwise the new drop
// becomes a child of that layer and the returned pointer is only a way to reach it.
掉落物* 战斗管理器::_放置掉落(const Dictionary& 物品, Vec2 位置, double 偏移) {
    engine::Node* layer = _角色层();
    if (layer == nullptr) return nullptr;
    auto* drop = new 掉落物();
    drop->设置物品(物品);
    // Each axis is drawn on its own, so drops scatter over a square: an offset of 30 spreads them
    // up to 30 to either side and up to 30 up or down, which keeps several drops of one kill from
    // lying on one point.
    const double dx = engine::Random::range_real(-偏移, 偏移);
    const double dy = engine::Random::range_real(-偏移, 偏移);
    drop->set_position(位置 + Vec2(dx, dy));
    layer->add_child(drop);
    return drop;
}

void 战斗管理器::_生成怪物掉落(单位核心* 怪物) {
    掉落管理器类* drops = 掉落管理器.get();
    if (drops == nullptr || 怪物 == nullptr) return;
    Array items = drops->生成掉落(怪物);
    // The turning comes before the laying, so a turned stone reaches the ground as the new item.
    // Its category is then 换界石, and the spirit-stone multiplier below passes it by.
    _应用换界石替换(items);
    if (items.empty() || _角色层() == nullptr) return;
    // Remembers whether a spirit-stone heap was laid, so that the sound plays once after the loop,
    // not once per heap.
    bool stones = false;
    for (Variant& v : items) {
        if (!v.is_dict()) continue;
        Dictionary& item = v.dict_ref();
        if (item.get_string("category", "") == "灵石") {
            scale_stones(item, _当前金币倍率);
            stones = true;
        }
        _放置掉落(item, 怪物->position(), 30);
    }
    if (stones) play(灵石掉落音效);
}

void 战斗管理器::_生成灵石掉落(单位核心* 怪物) {
    掉落管理器类* drops = 掉落管理器.get();
    if (drops == nullptr || 怪物 == nullptr) return;
    Array items = drops->生成灵石掉落(怪物);
    if (items.empty() || _角色层() == nullptr) return;
    for (Variant& v : items) {
        if (!v.is_dict()) continue;
        // Unlike _生成怪物掉落, this scales each dictionary entry without looking at its category, since
        // the list comes from the spirit-stone generator.
        scale_stones(v.dict_ref(), _当前金币倍率);
        _放置掉落(v.dict_ref(), 怪物->position(), 30);
    }
    play(灵石掉落音效);
}

void 战斗管理器::_应用换界石替换(Array& 列表) {
    // Entries are overwritten in place, so the list keeps its length and order, and entries that
    // are not dictionaries stay as they are.
    for (size_t i = 列表.size(); i-- > 0;) {
        Variant& v = 列表[i];
        if (!v.is_dict()) continue;
        const std::string id = v.dict_ref().get_string("id", "");
        // Which stone kind, and its chance (0 when the id is none of the three).
        const int kind = id == "hjs_00001" ? 1 : id == "hjs_00002" ? 2 : id == "hjs_00004" ? 3 : 0;
        const double chance = kind == 1   ? _地图天赋_普通怪换界石_变经验几率
                              : kind == 2 ? _地图天赋_魔法怪换界石_变经验几率
                              : kind == 3 ? _地图天赋_Boss换界石_变经验几率
                                          : 0.0;
        // The roll is drawn only for one of the three ids with a positive chance. One roll decides
        // the whole stack: at a chance of 0.25, about one stack in four turns, and with it all of
        // its stones.
        if (kind == 0 || chance <= 0.0 || engine::Random::real() >= chance) continue;
        // The count has to be read before the next statement, which replaces the very dictionary
        // it is read from. The new item keeps this count, so 3 stones become 3.
        const int64_t count = v.dict_ref().get_int("count", 1);
        v = Dictionary{{"id", "hjs_00011"},  {"name", "经验换界石"}, {"count", count},
                       {"quality", "蓝色"},  {"category", "换界石"},  {"type", "换界石"},
                       {"icon", "资源/换界石/经验换界石.png"}, {"color", "#4488FF"}, {"description", "经验+20%"}};
        const double pct = chance * 100.0;
        if (kind == 1) engine::Log::print(engine::format("[地图天赋] 普通怪物石 → 经验换界石 x%d (%.0f%%几率)", count, pct));
        else if (kind == 2) engine::Log::print(engine::format("[地图天赋] 魔法怪物石 → 经验换界石 x%d (%.0f%%几率)", count, pct));
        else engine::Log::print(engine::format("[地图天赋] Boss召唤石 → 经验换界石 x%d (%.0f%%几率)", count, pct));
    }
}

void 战斗管理器::_生成功法残卷掉落(单位核心* 怪物, std::string_view 品质) {
    掉落管理器类* drops = 掉落管理器.get();
    if (drops == nullptr || 怪物 == nullptr) return;
    const Array items = drops->生成功法残卷掉落(品质);
    if (items.empty() || _角色层() == nullptr) return;
    for (const Variant& v : items) {
        if (!v.is_dict()) continue;
        const Dictionary& item = v.dict_ref();
        _放置掉落(item, 怪物->position(), 30);
        const std::string name = item.get_string("name", "");
        const int64_t count = item.get_int("count", 1);
        // The message and the event go out as the piece is laid, one pair for each entry of the
        // list.
        _显示信息(engine::format("获得 %s ×%d", name, count));
        if (EventBus* bus = EventBus::instance())
            bus->emit("物品获得", Dictionary{{"id", item.get_string("id", "")}, {"count", count}, {"name", name}});
    }
}

Dictionary 战斗管理器::_获取宝箱怪灵石配置(int64_t 等级, std::string_view 品质) {
    掉落管理器类* drops = 掉落管理器.get();
    // Without a manager or a usable heap the result holds nothing but a count of 100, so a caller
    // can rely on that key alone.
    if (drops == nullptr) return Dictionary{{"count", 100}};
    const Array heaps = drops->生成灵石掉落_静态(等级, 品质);
    if (heaps.empty() || !heaps[0].is_dict()) return Dictionary{{"count", 100}};
    Dictionary first = heaps[0].dict_ref();
    // Only the first heap is used, at twice its count: 80 becomes 160. A heap without a count is
    // taken as 50 and so gives the same 100 as the fallbacks. The doubling saturates instead of
    // overflowing, and the fight's multiplier is left to the caller.
    first.set("count", engine::num::mul_sat(first.get_int("count", 50), 2));
    return first;
}

Dictionary 战斗管理器::_装备掉落记录(const Dictionary& 装备) {
    // No "type": the drop takes the category for it. The id gets its slot prefix from the caller.
    return Dictionary{{"id", "?"},
                      {"name", 装备.get_string("name", "装备")},
                      {"count", 1},
                      {"quality", 装备.get_string("quality", "白色")},
                      {"icon", 装备.get_string("icon", "")},
                      {"category", "装备"},
                      {"color", 装备.get_string("color", "#FFFFFF")},
                      {"equip_data", 装备}};
}

void 战斗管理器::_尝试生成装备掉落(单位核心* 怪物) {
    掉落管理器类* drops = 掉落管理器.get();
    if (drops == nullptr || 怪物 == nullptr) return;
    const Dictionary rule = drops->尝试生成装备掉落(怪物);
    // An empty rule means that this kill yields no equipment. A filled one carries the quality,
    // level and grade for the piece, while the slot is still drawn at random.
    if (rule.empty()) return;
    std::string_view prefix;
    const Dictionary piece = random_piece(rule.get_string("quality", ""), rule.get_int("level", 1),
                                          rule.get_string("special_quality", ""), prefix);
    Dictionary record = _装备掉落记录(piece);
    // Replaces the placeholder id. A glove piece that names no slot, for example, ends up as
    // "equip_glove_?".
    record.set("id", std::string(prefix) + piece.get_string("slot", "?"));
    _放置掉落(record, 怪物->position(), 20);
}

// Rolls no chance of its own: the caller has already decided that a piece falls. The level comes
// from the monster's tag, or is 1 without one, and the special grade is left empty.
void 战斗管理器::_掉落指定品质装备(单位核心* 怪物, std::string_view 品质) {
    if (怪物 == nullptr) return;
    std::string_view prefix;
    const Dictionary piece = random_piece(品质, 怪物->获取标记("level", int64_t(1)).as_int(1), "", prefix);
    Dictionary record = _装备掉落记录(piece);
    record.set("id", std::string(prefix) + piece.get_string("slot", "?"));
    _放置掉落(record, 怪物->position(), 20);
}

// Lowers a rolled relic quality to what the level allows and never raises it. An orange roll gives
// nothing below level 100, white from 100, blue from 500, yellow from 1000 and orange from 2000.
// An unknown or empty quality gives an empty string, which the caller takes as no relic.
std::string 战斗管理器::_按等级过滤遗物品质(std::string_view 品质, int64_t 等级) {
    if (等级 < 100) return "";
    const bool white = 品质 == "白色遗物", blue = 品质 == "蓝色遗物", yellow = 品质 == "黄色遗物",
               orange = 品质 == "橙色遗物";
    if (!white && !blue && !yellow && !orange) return "";
    if (white || 等级 < 500) return "白色遗物";
    if (等级 < 1000) return "蓝色遗物";
    // Blue has to leave before the yellow tier below; otherwise a blue roll at level 1500 would
    // come out as yellow.
    if (blue) return "蓝色遗物";
    if (等级 < 2000) return "黄色遗物";
    return orange ? "橙色遗物" : "黄色遗物";
}
