/*
 * Fills the shared GlobalData with sample values and registers named preview scenes, each showing
 * one popup or panel in a chosen state. Data takes one path: a scene's lambda writes its samples
 * into GlobalData, creates the widget, then drives it through its own methods. Work on a market, a
 * battle panel or a dialog that has just been created is queued with call_deferred, while several
 * other popups are filled at once. The samples stay in GlobalData after a scene is built, so a
 * second scene in the same process starts from what the first one left.
 */
#include "game/主界面/主界面弹框场景.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Control.h"
#include "game/主界面/战斗面板.h"
#include "game/主界面/换界石列表.h"
#include "game/主界面/换界石格子.h"
#include "game/主界面/异界传送门弹框.h"
#include "game/主界面/称号条目布局.h"
#include "game/主界面/药剂详情.h"
#include "game/主界面/遗物抽奖.h"
#include "game/主界面/遗物详情.h"
#include "game/主界面/称号列表.h"
#include "game/主界面/装备洗练弹框.h"
#include "game/主界面/转生一览表.h"
#include "game/主界面/转生弹框.h"
#include "game/主界面/转生数据条目.h"
#include "game/主界面/铁匠弹框.h"
#include "game/主界面/集市数量弹框.h"
#include "game/主界面/集市面板.h"
#include "game/自动加载/全局数据.h"
#include "game/装备生成器.h"
#include "game/遗物生成器.h"
#include "game/通用/通用场景.h"

using engine::Array;
using engine::Control;
using engine::Dictionary;

namespace {

// A worn set to look at, and enough to pay for a few rolls.
void 示例装备() {
    // Without a GlobalData the samples are skipped, and the popup is still built over whatever it
    // finds.
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    // Seeded before the first piece, so whatever the generators draw from engine::Random repeats
    // from run to run. The five calls share that one sequence: adding, removing or swapping a call
    // can change the pieces that come after it.
    engine::Random::seed(7);
    gd->已装备栏.set("武器", 装备生成器::生成随机武器("红色", 60));
    gd->已装备栏.set("衣服", 装备生成器::生成随机衣服("橙色", 55));
    gd->已装备栏.set("鞋子", 装备生成器::生成随机鞋子("黄色", 48));
    gd->已装备栏.set("饰品", 装备生成器::生成随机饰品("蓝色", 40));
    gd->已装备栏.set("头盔", 装备生成器::生成随机头盔("白色", 30));
    gd->添加物品("refine_stone", "洗练石", 12, "装备材料");
    gd->增加灵石(3000000);
}

// The worn set goes in before the popup exists, so the popup can read it at any point of its
// setup. The returned pointer is the child of screen, for scenes that drive the popup further.
装备洗练弹框* 洗练预览(Control* screen) {
    示例装备();
    auto* popup = screen->add_child(new 装备洗练弹框());
    // Names the slot that 示例装备 has just filled; the red weapon there is the piece whose affixes
    // are shown.
    popup->_选择装备("武器");
    return popup;
}

// A level that supports two rebirths, and some talent points earned.
void 示例转生() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    gd->玩家.设置等级(250);
    gd->玩家天赋数据.set("已获取人物天赋点", 3);
    gd->玩家天赋数据.set("已获取地图天赋点", 1);
}

// Level 49: an owned special title worn, the first level title worn, the rest partly locked.
void 示例称号() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    gd->玩家.设置等级(49);
    // The owned list is filled with a name, while the two worn fields below take ids.
    gd->已拥有特殊称号 = engine::Array{"开山元老"};
    gd->当前佩戴特殊称号 = "title_special_01";
    gd->当前佩戴称号 = "title_realm_01";
}

// A yellow potion with two extra effects, in the bag.
Dictionary 示例药剂() {
    GlobalData* gd = GlobalData::instance();
    // The empty dictionary goes straight on to 显示 in the potion scene.
    if (gd == nullptr) return {};
    const Array affixes{Dictionary{{"name", "回春"}, {"final_stats", Dictionary{{"生命恢复_百分比", 3}}}},
                        Dictionary{{"name", "凝神"}, {"final_stats", Dictionary{{"灵力值_固定", 40}}}}};
    gd->添加物品("pot_demo", "上品回春丹", 1, "药剂", Dictionary(), affixes, "heal_hp", 35, "", "黄色", "百分比", 35,
                 "生命值");
    // Reads back the entry as the bag holds it instead of building a second record. This relies on
    // the potion being the newest entry, so no other item may be added between the two steps.
    return gd->背包物品.back().as_dict();
}

// An orange relic with all five affixes, in the bag.
Dictionary 示例遗物() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return {};
    engine::Random::seed(11);
    Dictionary relic;
    // relic starts empty, so its 词条 count is 0 and at least one relic is generated. The loop stops
    // at the first one with five affixes: if the third draw has them, the check at i = 3 ends it.
    // After 50 draws without success the last relic is kept, with fewer than five.
    for (int i = 0; i < 50 && relic.get_array("词条").size() < 5; ++i) relic = 遗物生成器::生成遗物(300, "橙色遗物", {}, 1.0);
    // The bag entry takes its id and name from the generated relic and carries the whole relic
    // along, affixes included.
    gd->添加物品(relic.get_string("id"), relic.get_string("name"), 1, "遗物", relic);
    return gd->背包物品.back().as_dict();
}

// Level 1200 at tier 5, where the last, special map opens, and a clear on record.
void 示例秘境() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    gd->玩家.设置等级(1200);
    gd->难度档位 = 5;
    gd->上次选择地图索引 = 99;  // past the list: the last page
    gd->设置上次通关地图("混沌裂界");
    gd->设置上次通关用时(125.4);
}

}  // namespace

void 注册主界面弹框场景() {
    铁匠弹框::注册场景();
    装备洗练弹框::注册场景();
    转生弹框::注册场景();
    转生一览表::注册场景();
    转生数据条目::注册场景();
    称号列表::注册场景();
    称号条目布局::注册场景();
    药剂详情::注册场景();
    遗物详情::注册场景();
    遗物抽奖::注册场景();
    集市面板::注册场景();

    战斗面板::注册场景();
    换界石列表::注册场景();
    换界石格子::注册场景();
    异界传送门弹框::注册场景();

    // The lambdas below capture nothing and look up GlobalData when they run, so the samples are
    // written when a scene is built and not at registration.
    engine::SceneRegistry& scenes = engine::SceneRegistry::global();
    scenes.add("battle-panel", [] {
        Control* screen = 预览背景("战斗面板预览");
        screen->add_child(new 战斗面板());
        return screen;
    });
    // Level 25: the first slot filled, the second empty, the third locked; three stones held.
    scenes.add("battle-panel-stones", [] {
        if (GlobalData* gd = GlobalData::instance()) {
            gd->玩家.设置等级(25);
            gd->添加物品("hjs_00001", "普通怪物石", 2, "换界石");
            gd->添加物品("hjs_00002", "魔法怪物石", 1, "换界石");
            gd->添加物品("hjs_00004", "金币石", 5, "换界石");
        }
        Control* screen = 预览背景("战斗面板石头预览");
        auto* panel = screen->add_child(new 战斗面板());
        // The screen has not been returned to its caller yet, so the steps that read the panel's
        // loaded modifier list are put off until later.
        panel->call_deferred([panel] {
            // Finds the stone by its 编号, not by its place in the list, and puts it in slot 0. The
            // id has to be one of the stones added to the bag above; with no match the first slot
            // stays empty.
            for (const engine::Variant& v : panel->所有修饰器配置)
                if (v.dict_ref().get_string("编号") == "hjs_00001") panel->_on_选择修饰器(0, v.dict_ref());
            // Index 1 is the second slot. It is pressed last, so that its picker ends up over a
            // panel whose first slot is already filled.
            panel->_on_修饰器槽位按下(1);
        });
        return screen;
    });
    scenes.add("portal-dialog", [] {
        Control* screen = 预览背景("异界传送门预览");
        auto* dialog = screen->add_child(new 异界传送门弹框());
        dialog->call_deferred([dialog] {
            dialog->_切换修饰器(0);
            dialog->_切换修饰器(3);
        });
        return screen;
    });
    scenes.add("battle-panel-custom", [] {
        // Runs before the panel is created, so the level, tier and saved map index are in place
        // however early the panel reads them.
        示例秘境();
        Control* screen = 预览背景("战斗面板秘境预览");
        screen->add_child(new 战斗面板());
        return screen;
    });
    // The market on its sale category, then with a bulk exchange typed in, then with a prompt.
    scenes.add("market", [] {
        if (GlobalData* gd = GlobalData::instance()) {
            gd->增加灵石(2500000);
            gd->添加物品("mat_herb_01", "青灵草", 240, "材料");
        }
        // The market panel is itself the root of its scenes, without the backdrop the other
        // previews use.
        auto* market = new 集市面板();
        market->call_deferred([market] { market->切换分类("sell"); });
        return market;
    });
    scenes.add("market-dialog", [] {
        if (GlobalData* gd = GlobalData::instance()) gd->增加灵石(2500000);
        auto* market = new 集市面板();
        market->call_deferred([market] {
            // A hand-made goods record. At 20000 each, the 25 typed below come to 500000, well
            // within the 2500000 added above.
            const Dictionary goods{{"name", "强化石"}, {"price", 20000}, {"quality", "稀有"},
                                   {"item_id", "enhance_stone"}, {"item_type", "装备材料"}};
            market->打开数量弹框(goods);
            // The dialog can be null, in which case nothing is typed and the market is shown as it
            // is.
            if (集市数量弹框* d = market->数量弹框()) {
                d->输入框()->set_text("25");
                // Called by hand so that the total fits the 25 just set, whether or not a text set
                // from code reports a change.
                d->刷新总价();
            }
        });
        return market;
    });
    scenes.add("market-prompt", [] {
        if (GlobalData* gd = GlobalData::instance()) gd->增加灵石(2500000);
        auto* market = new 集市面板();
        market->call_deferred([market] {
            // Calls the exchange directly with a count of 3, without going through the quantity
            // dialog. Three at 800 cost 2400.
            market->兑换(Dictionary{{"name", "复活石"}, {"price", 800}, {"item_id", "revive_stone"},
                                    {"item_type", "消耗品"}},
                         3);
        });
        return market;
    });
    // The reward cards: card 1 waiting for its video and card 2 at its video claim, then all
    // three claimed earlier in the process.
    scenes.add("market-rewards-waiting", [] {
        auto* market = new 集市面板();
        market->call_deferred([market] {
            // Card indices start at 0, so these two clicks are on cards 1 and 2.
            market->点击奖励卡片(0);
            market->点击奖励卡片(1);
        });
        return market;
    });
    scenes.add("market-rewards-claimed", [] {
        if (GlobalData* gd = GlobalData::instance()) {
            // One flag for each card, by position. They are set before the panel is created, so it
            // starts with the cards already claimed.
            gd->集市奖励已领取 = engine::Array{true, true, true};
            gd->集市奖励2双倍阶段 = 2;
        }
        return new 集市面板();
    });
    scenes.add("blacksmith", [] {
        Control* screen = 预览背景("铁匠预览");
        screen->add_child(new 铁匠弹框());
        return screen;
    });
    scenes.add("reforge", [] {
        Control* screen = 预览背景("洗练预览");
        洗练预览(screen);
        return screen;
    });
    scenes.add("reforge-roll", [] {
        Control* screen = 预览背景("洗练预览");
        装备洗练弹框* popup = 洗练预览(screen);
        // The indices come from the popup after 洗练预览 has selected the weapon, so they belong to
        // that piece. If there are none, no roll is made and the scene looks like the plain
        // reforge one.
        const std::vector<int64_t> shown = popup->_获取随机词缀列表();
        if (!shown.empty()) popup->_执行洗练(shown.front());
        return screen;
    });
    scenes.add("reforge-pick", [] {
        Control* screen = 预览背景("洗练预览");
        洗练预览(screen)->_打开装备选择弹框();
        return screen;
    });
    scenes.add("rebirth", [] {
        示例转生();
        Control* screen = 预览背景("转生预览");
        screen->add_child(new 转生弹框());
        return screen;
    });
    scenes.add("rebirth-overview", [] {
        Control* screen = 预览背景("转生一览预览");
        screen->add_child(new 转生一览表());
        return screen;
    });
    scenes.add("titles", [] {
        示例称号();
        Control* screen = 预览背景("称号预览");
        screen->add_child(new 称号列表());
        return screen;
    });
    scenes.add("potion-detail", [] {
        Control* screen = 预览背景("药剂预览");
        auto* popup = screen->add_child(new 药剂详情());
        popup->显示(示例药剂());
        return screen;
    });
    scenes.add("relic-detail", [] {
        Control* screen = 预览背景("遗物预览");
        auto* popup = screen->add_child(new 遗物详情());
        popup->显示(示例遗物());
        return screen;
    });
    scenes.add("relic-salvage", [] {
        Control* screen = 预览背景("遗物预览");
        auto* popup = screen->add_child(new 遗物详情());
        popup->显示(示例遗物());
        // 显示 has already run by the time this queued press arrives, so the confirmation concerns
        // the relic on show. The lambda holds a plain pointer, which stays usable as long as
        // screen keeps its child.
        screen->call_deferred([popup] { popup->_on_分解按下(); });
        return screen;
    });
    // The lottery with stones for several draws; "-spin" starts an orange draw at once (run
    // about 300 frames to see it settle with its result).
    scenes.add("relic-lottery", [] {
        if (GlobalData* gd = GlobalData::instance()) gd->增加灵石(3000000);
        Control* screen = 预览背景("抽奖预览");
        screen->add_child(new 遗物抽奖());
        return screen;
    });
    scenes.add("relic-lottery-spin", [] {
        if (GlobalData* gd = GlobalData::instance()) gd->增加灵石(3000000);
        // Seeded before the deferred draw, so that a draw taken from engine::Random lands the same
        // way in each run.
        engine::Random::seed(3);
        Control* screen = 预览背景("抽奖预览");
        auto* lottery = screen->add_child(new 遗物抽奖());
        // Passes the lottery's own price constant, so the preview follows when that price changes;
        // the 3000000 added above is there to pay for it.
        screen->call_deferred([lottery] { lottery->_执行抽奖("橙色", 遗物抽奖::橙色抽奖价格); });
        return screen;
    });
    scenes.add("relic-lottery-map", [] {
        Control* screen = 预览背景("抽奖预览");
        auto* lottery = screen->add_child(new 遗物抽奖());
        screen->call_deferred([lottery] { lottery->_显示映射(); });
        return screen;
    });
}
