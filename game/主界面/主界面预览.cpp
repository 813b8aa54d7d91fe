/*
 * Writes sample states of worn gear, pets and bag contents into GlobalData, and registers scenes
 * that open the character and bag screens on them. The helpers build on one another: 对比样例 starts
 * from 穿戴样例, which itself starts from 清空穿戴, and 候选 picks the comparison piece back out of the bag.
 * Each scene fills the state when it is built and returns the root control. Bag scenes go through
 * 背包面板预览, which queues the tab switch, and some of them queue a further step behind it. A helper
 * replaces only the parts of the state it names, so the rest carries over from before.
 */
#include "game/主界面/主界面预览.h"

#include "engine/scene/SceneRegistry.h"
#include "game/主界面/一键分解弹框.h"
#include "game/主界面/人物属性弹框.h"
#include "game/主界面/人物属性表.h"
#include "game/主界面/修炼面板.h"
#include "game/主界面/物品详情.h"
#include "game/主界面/背包面板.h"
#include "game/主界面/装备背包弹框.h"
#include "game/主界面/装备详情.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/GridContainer.h"
#include "game/主界面/格子布局.h"
#include "game/词条数据.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/通用场景.h"

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Variant;

namespace {

// Puts an empty dictionary in each of the nine slots instead of removing the keys, so a slot
// lookup still finds a dictionary. A slot left out of this list would keep its old item in the
// previews.
void 清空穿戴(GlobalData& g) {
    for (const char* slot : {"头盔", "护手", "武器", "衣服", "鞋子", "饰品", "药剂1", "药剂2", "遗物"}) {
        g.已装备栏.set(slot, Dictionary());
    }
}

// Clears the slots first because the sample fills eight of the nine: 护手 is not set below and has
// to end up empty.
void 穿戴样例(GlobalData& g) {
    清空穿戴(g);
    g.玩家.玩家名称 = "青云剑仙";
    g.已装备栏.set("武器", Dictionary{{"name", "太古·玄铁重剑"}, {"quality", "红色"}, {"special_quality", "太古"},
                                      {"等级", 120}, {"强化等级", 3}, {"slot", "武器"}});
    g.已装备栏.set("头盔", Dictionary{{"name", "青玉冠"}, {"quality", "橙色"}, {"等级", 95}, {"slot", "头盔"}});
    g.已装备栏.set("衣服", Dictionary{{"name", "流云法袍"}, {"quality", "黄色"}, {"等级", 88}, {"slot", "衣服"},
                                      {"强化等级", 1}});
    g.已装备栏.set("鞋子", Dictionary{{"name", "踏风靴"}, {"quality", "蓝色"}, {"等级", 60}, {"slot", "鞋子"}});
    g.已装备栏.set("饰品", Dictionary{{"name", "远古灵玉"}, {"quality", "红色"}, {"special_quality", "远古"},
                                      {"等级", 110}, {"slot", "饰品"}});
    g.已装备栏.set("药剂1", Dictionary{{"id", "pot_a"}, {"name", "回春丹"}, {"quality", "蓝色"}, {"type", "药剂"}});
    g.已装备栏.set("药剂2", Dictionary{{"id", "pot_b"}, {"name", "凝神露"}, {"quality", "橙色"}, {"type", "药剂"}});
    g.已装备栏.set("遗物", Dictionary{{"id", "relic_a"}, {"name", "烈焰遗物"}, {"quality", "橙色遗物"}, {"type", "遗物"}});
    g.已拥有灵宠 = Array{
        Dictionary{{"id", "pet_1"}, {"name", "小白狐"}, {"desc", "灵巧的白狐，常伴修士左右"}},
        Dictionary{{"id", "pet_2"},
                   {"name", "赤焰麒麟"},
                   {"desc", "上古瑞兽，浴火而生"},
                   {"special_effects", Array{Dictionary{{"desc", "攻击+8%"}}, Dictionary{{"desc", "暴击伤害+15%"}}}}},
    };
    // Takes the second pet, the one with special_effects, so the list above must keep at least two
    // entries in this order.
    g.当前灵宠 = g.已拥有灵宠[1].as_dict();
}

// Builds one affix record. stats is taken by value and moved in, so callers can pass a temporary
// without an extra copy.
Dictionary 词条(std::string_view id, std::string_view tier, Dictionary stats) {
    return Dictionary{{"id", id}, {"T级", tier}, {"final_stats", std::move(stats)}};
}

// A worn orange sword and a red 太古 candidate at +4 from the bag, both with affixes.
void 对比样例(GlobalData& g) {
    // Must come first: it also sets the weapon slot, and running it later would put its +3 weapon
    // back over the orange sword.
    穿戴样例(g);
    g.设置等级(120);
    // The two weapons are chosen to differ in each way. 攻击力 is on both, 860 against 1480, a gain
    // of 620; 暴击率 is only on the worn sword and 攻击速度 only on the candidate. The worn sword has two
    // affixes, the candidate four.
    g.已装备栏.set("武器", Dictionary{{"name", "青锋剑"},
                                      {"quality", "橙色"},
                                      {"等级", 90},
                                      {"slot", "武器"},
                                      {"攻击类型", "近战"},
                                      {"base_stats", Dictionary{{"攻击力", 860}, {"暴击率", 4.5}}},
                                      {"词条", Array{词条("w_01", "T5", Dictionary{{"攻击力_固定", 120}}),
                                                     词条("w_03", "T5", Dictionary{{"暴击伤害_百分比", 18}})}}});
    const Dictionary red{{"name", "太古·玄铁重剑"},
                         {"quality", "红色"},
                         {"special_quality", "太古"},
                         {"等级", 120},
                         {"强化等级", 4},
                         {"slot", "武器"},
                         {"攻击类型", "近战"},
                         {"base_stats", Dictionary{{"攻击力", 1480}, {"攻击速度", 1.2}}},
                         {"词条", Array{词条("w_02", "T3", Dictionary{{"攻击力_百分比", 24}}),
                                        词条("w_04", "T3", Dictionary{{"暴击率_百分比", 8}}),
                                        词条("w_06", "T2", Dictionary{{"生命偷取_百分比", 3}}),
                                        词条("sw_03", "T2", Dictionary{{"旋风斩伤害", 30}})}}};
    g.添加物品("equip_preview", "太古·玄铁重剑", 1, "装备", red);
    // This stack follows the sword in the bag, so the last entry is not the candidate; 候选 has to
    // step over it.
    g.添加物品("enhance_stone", "强化石", 30, "装备材料");
}

// Returns the newest piece of equipment in the bag as one flat record for the detail popup.
Dictionary 候选(GlobalData& g) {
    // Walks backwards with an unsigned index. The test comes before the decrement, so a bag of two
    // visits 1, then 0, and an empty bag is never indexed.
    for (size_t i = g.背包物品.size(); i-- > 0;) {
        const Dictionary entry = g.背包物品[i].as_dict();
        if (entry.get_string("type") != "装备") continue;
        Dictionary record = entry.get_dict("equip_data");
        // The lock flag and both ids are taken from the bag entry and set over the piece's own
        // record, so the entry's values win where both have one.
        record.set("锁定", entry.get_bool("锁定"));
        record.set("_背包条目_id", entry.get_string("_背包条目_id"));
        record.set("id", entry.get_string("id"));
        return record;
    }
    // An empty record stands for no candidate; the worn-only scene passes the same thing to
    // 显示装备详情.
    return Dictionary();
}

// A bag of every look the equipment bag shows: plain and red pieces, the three special grades,
// locked and enhanced ones, a piece already opened, potions and relics.
void 背包样例(GlobalData& g) {
    清空穿戴(g);
    // The bag is replaced and not added to, which makes the positions of the entries below known.
    g.背包物品 = Array();
    // One row of the sample table. Rows are filled by position, so the order of the fields must
    // match the braces below; an empty grade means no special grade.
    struct 件 {
        const char* name;
        const char* slot;
        const char* quality;
        const char* grade;
        int64_t level;
        bool locked;
        int64_t plus;
    };
    for (const 件& p : {件{"布衣", "衣服", "白色", "", 5, false, 0}, 件{"青锋剑", "武器", "蓝色", "", 30, false, 0},
                        件{"流云冠", "头盔", "黄色", "", 55, true, 0}, 件{"踏风靴", "鞋子", "橙色", "", 80, false, 3},
                        件{"赤霄剑", "武器", "红色", "", 100, false, 7}, 件{"先祖之冠", "头盔", "红色", "先祖", 110, false, 0},
                        件{"远古护手", "护手", "红色", "远古", 115, true, 5},
                        件{"太古重剑", "武器", "红色", "太古", 120, false, 10},
                        件{"赤炎佩", "饰品", "红色", "", 105, true, 0}, 件{"紫霞衣", "衣服", "橙色", "", 90, false, 12}}) {
        // The ten pieces share one id, so the record passed along with each is what sets them
        // apart.
        g.添加物品("equip_preview", p.name, 1, "装备",
                   Dictionary{{"name", p.name}, {"slot", p.slot}, {"quality", p.quality}, {"special_quality", p.grade},
                              {"等级", p.level}, {"强化等级", p.plus}, {"锁定", p.locked}});
    }
    // Index 1 is 青锋剑, the second row of the table. Reordering the rows moves the viewed mark to
    // another piece. dict_ref is used so that the entry in the bag itself is changed.
    g.背包物品[1].dict_ref().set("已查看", true);
    g.添加物品("pot_preview", "回春丹", 2, "药剂", Dictionary(), Array(), "heal_hp", 200, "", "蓝色");
    g.添加物品("relic_preview", "烈焰遗物", 1, "遗物",
               Dictionary{{"name", "烈焰遗物"}, {"quality", "橙色遗物"}, {"词条", Array()}});
    g.添加物品("relic_preview", "寒霜遗物", 1, "遗物",
               Dictionary{{"name", "寒霜遗物"}, {"quality", "蓝色遗物"}, {"词条", Array()}, {"锁定", true}});
}

// The stackable bag of the bag panel: world-changing stones, materials (one with a combining
// rule, the upgrade card) and gems, one of them socketed.
void 材料背包样例(GlobalData& g) {
    // Only the bag is replaced here; worn equipment stays as it was.
    g.背包物品 = Array();
    g.添加物品("hjs_00001", "普通怪物石", 6, "换界石");
    g.添加物品("hjs_00002", "魔法怪物石", 2, "换界石");
    g.添加物品("hjs_00003", "稀有怪物石", 1, "换界石");
    g.添加物品("mat_herb_01", "青灵草", 14, "材料");
    g.添加物品("upgrade_card", "升级卡", 12, "消耗品");
    g.添加物品("enhance_stone", "强化石", 230, "装备材料");
    g.添加物品("gem_essence", "宝石精华", 45, "宝石材料");
    g.添加物品("stone_001", "灵石", 128000, "材料");
    // Two of the ids appear twice, and each row is added by a call of its own with a count of 1,
    // so the sample has repeated gems. The last row is the one that is used as the socketed gem.
    const std::pair<const char*, const char*> gems[] = {{"gem_damage_1", "增伤宝石"}, {"gem_prob_1", "触发宝石"},
                                                         {"gem_prob_2", "天机宝石"}, {"gem_damage_1", "增伤宝石"},
                                                         {"gem_prob_1", "触发宝石"}};
    for (const auto& [id, name] : gems) g.添加物品(id, name, 1, "宝石");
    Dictionary socketed = g.背包物品.back().as_dict();
    socketed.set("等级", 4);
    // One skill with two sockets, the first filled and the second an empty dictionary. The id is
    // read back from the bag entry, so it matches what the bag stored; the gems must therefore be
    // added before this line.
    g.已装备功法 = Array{Dictionary{{"id", "active_mag_001"}, {"name", "火球术"},
                                     {"gems", Array{Dictionary{{"id", socketed.get("id")}}, Dictionary()}}}};
}

// Returns the panel with its tab switch still queued. A scene that needs the tab open queues its
// own step on the panel after this call.
背包面板* 背包面板预览(int tab) {
    if (GlobalData* g = GlobalData::instance()) 材料背包样例(*g);
    auto* panel = new 背包面板();
    // tab is captured by value because the lambda runs after this function has returned.
    panel->call_deferred([panel, tab] { panel->切换标签(tab); });
    return panel;
}

// Returns a copy of the first bag entry with this id, or an empty dictionary when there is none.
// The copy is shallow: setting a key on it leaves the bag entry alone.
Dictionary 背包条目(std::string_view id) {
    GlobalData* g = GlobalData::instance();
    if (g == nullptr) return Dictionary();
    for (const Variant& v : g->背包物品) {
        if (v.is_dict() && v.dict_ref().get_string("id") == id) return v.dict_ref().duplicate(false);
    }
    return Dictionary();
}

}  // namespace

void 注册主界面预览() {
    engine::SceneRegistry& scenes = engine::SceneRegistry::global();
    scenes.add("character-panel", [] {
        if (GlobalData* g = GlobalData::instance()) {
            清空穿戴(*g);
            g->已拥有灵宠 = Array();
        }
        return new 修炼面板();
    });
    scenes.add("stats-popup", [] {
        auto* panel = new 修炼面板();
        if (GlobalData* g = GlobalData::instance()) {
            穿戴样例(*g);
            g->设置等级(150);
            auto* popup = panel->add_child(new 人物属性弹框());
            // Computed after the gear and level 150 are in place, so the sheet reflects both.
            Dictionary sheet = 人物属性表::_计算属性值(*g);
            // Every source of the breakdown at once, a negative one among them.
            sheet.set("经验加成明细", 人物属性表::_构建经验加成明细(10, 5, 20, 15, -5, 150));
            popup->刷新属性(sheet);
            popup->打开();
        }
        return panel;
    });
    scenes.add("auto-salvage", [] {
        if (GlobalData* g = GlobalData::instance()) {
            // Mixes ticked and unticked boxes, and is stored before the popup is created.
            g->一键分解勾选状态 = Dictionary{{"equip_wby", true}, {"potion_wb", true}, {"relic_orange", false}};
        }
        engine::Control* screen = 预览背景("自动分解预览");
        screen->add_child(new 一键分解弹框());
        return screen;
    });
    scenes.add("equipment-detail", [] {
        auto* panel = new 修炼面板();
        if (GlobalData* g = GlobalData::instance()) {
            对比样例(*g);
            auto* popup = panel->add_child(new 装备详情());
            popup->显示装备详情("武器", g->已装备栏.get_dict("武器"), 候选(*g));
        }
        return panel;
    });
    scenes.add("equipment-detail-worn", [] {
        auto* panel = new 修炼面板();
        if (GlobalData* g = GlobalData::instance()) {
            穿戴样例(*g);
            auto* popup = panel->add_child(new 装备详情());
            // The empty third record leaves the worn weapon without anything to compare it with.
            popup->显示装备详情("武器", g->已装备栏.get_dict("武器"), Dictionary());
        }
        return panel;
    });
    scenes.add("item-cells", [] {
        // Plain, red and the three special grades, locked and enhanced cells, and material cells.
        auto* panel = new engine::Control("格子预览");
        panel->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
        // Added before the grid, to lie behind the cells.
        panel->add_child(new engine::ColorRect("底色", Color::rgba8(0x12, 0x14, 0x1B)))
            ->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
        // Five columns for ten cells: the eight equipment cells below fill the first row and three
        // places of the second, and the two material cells take the rest.
        auto* grid = panel->add_child(new engine::GridContainer(5, "格子"));
        grid->set_position({24, 200});
        grid->add_theme_constant_override("h_separation", 12);
        grid->add_theme_constant_override("v_separation", 12);
        struct 样 {
            const char* name;
            const char* quality;
            const char* grade;
            int64_t level;
            bool locked;
            int64_t plus;
        };
        for (const 样& s : {样{"布衣", "白色", "", 5, false, 0}, 样{"青锋剑", "蓝色", "", 30, false, 0},
                            样{"流云袍", "黄色", "", 55, true, 0}, 样{"踏风靴", "橙色", "", 80, false, 0},
                            样{"赤霄剑", "红色", "", 100, false, 2}, 样{"先祖之冠", "红色", "先祖", 110, false, 0},
                            样{"远古护手", "红色", "远古", 115, true, 5}, 样{"太古重剑", "红色", "太古", 120, false, 10}}) {
            auto* cell = grid->add_child(new 格子布局(格子布局::样式::装备));
            // The colour depends on both quality and grade, so the red pieces with a special grade
            // can differ from the plain red one. White is the fallback for a colour text that
            // cannot be read.
            const Color colour = Color::from_html(词条数据::获取品质显示色(s.quality, s.grade), Color::white());
            cell->设置数据(s.name, 1, "", colour, false, s.level, s.locked, s.grade, s.plus);
        }
        // The first material cell leaves the colour to its default and the second passes one, to
        // show both.
        grid->add_child(new 格子布局(格子布局::样式::材料))->设置数据("强化石", 37);
        grid->add_child(new 格子布局(格子布局::样式::材料))->设置数据("宝石精华", 120, "", Color::from_html("#3498db"));
        return panel;
    });
    scenes.add("equipment-bag", [] {
        if (GlobalData* g = GlobalData::instance()) 背包样例(*g);
        engine::Control* screen = 预览背景("装备背包预览");
        screen->add_child(new 装备背包弹框());
        return screen;
    });
    scenes.add("equipment-bag-confirm", [] {
        if (GlobalData* g = GlobalData::instance()) 背包样例(*g);
        engine::Control* screen = 预览背景("装备背包预览");
        auto* popup = screen->add_child(new 装备背包弹框());
        popup->call_deferred([popup] { popup->_on_分解红色装备(); });
        return screen;
    });
    scenes.add("bag-panel", [] { return 背包面板预览(0); });
    scenes.add("bag-panel-materials", [] { return 背包面板预览(1); });
    scenes.add("bag-panel-gems", [] { return 背包面板预览(2); });
    scenes.add("bag-gem-salvage", [] {
        背包面板* panel = 背包面板预览(2);
        // Queued after the switch to tab 2 made inside 背包面板预览, so the gem tab is the one being
        // salvaged from.
        panel->call_deferred([panel] { panel->_on_一键分解宝石(); });
        return panel;
    });
    // Registers two scenes: mat_herb_01 becomes item-detail-material, and upgrade_card becomes
    // item-detail-upgrade-card.
    for (const char* id : {"mat_herb_01", "upgrade_card"}) {
        // A string of its own, which both lambdas capture by value, since they run after the loop
        // is over.
        const std::string item(id);
        scenes.add(std::string("item-detail-") + (item == "upgrade_card" ? "upgrade-card" : "material"), [item] {
            背包面板* panel = 背包面板预览(1);
            // The bag lookup happens inside the queued step, when the sample bag has long been
            // filled. An id missing from that bag would hand the popup an empty record.
            panel->call_deferred([panel, item] { panel->_显示物品详情(背包条目(item)); });
            return panel;
        });
    }
    scenes.add("character-panel-full", [] {
        if (GlobalData* g = GlobalData::instance()) 穿戴样例(*g);
        return new 修炼面板();
    });
}
