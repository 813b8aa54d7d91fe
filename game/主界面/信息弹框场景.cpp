/*
 * Fills the global scene registry with factories. The popups go in under their own 场景路径, and the
 * short names give previews that set a popup on a backdrop. A factory's body runs when its scene
 * is made, not at registration, so the sample values of the quest and statistics previews are
 * written only then. They go into the live QuestManager and GlobalData, not into copies.
 */
#include "game/主界面/信息弹框场景.h"

#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/NPC交互弹框.h"
#include "game/主界面/系统测试.h"
#include "game/主界面/任务列表弹框.h"
#include "game/主界面/任务列表条目.h"
#include "game/主界面/更新日志.h"
#include "game/主界面/游戏说明.h"
#include "game/主界面/统计面板.h"
#include "game/任务/任务管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/通用场景.h"

using engine::Control;

namespace {

// Two daily quests done, one under way, one claimed; the daily chain's first stage reached.
void 示例任务() {
    QuestManager* qm = QuestManager::instance();
    if (qm == nullptr) return;
    qm->每日进度.set("daily_battle", 10);
    qm->每日进度.set("daily_potion", 5);
    qm->每日进度.set("daily_kill", 73);
    qm->每日进度.set("daily_skill", 1);
    // The progress goes in first, as a claim is meant for a quest that has reached its target.
    qm->领取奖励("daily_skill");
    qm->轮询进度.set("loop_daily_kill", 120);
}

void 示例统计() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    gd->设置累计游戏时间(100000.4);
    gd->设置登录天数(12);
    gd->设置最高通关关卡(58);
    gd->设置累计普通怪击杀(48213);
    gd->设置累计魔法怪击杀(3120);
    gd->设置累计稀有怪击杀(804);
    gd->设置累计boss击杀(96);
    gd->设置累计宝箱怪击杀(41);
    gd->设置累计宝石怪击杀(17);
    // The total is the sum of the six kinds above: 48213 + 3120 + 804 + 96 + 41 + 17 = 52291. If
    // one of them changes, this has to follow.
    gd->设置累计击杀(52291);
    gd->设置累计死亡(23);
    gd->设置累计通关(310);
    gd->设置累计复活次数(9);
    gd->设置累计获得灵石(12345678);
    gd->设置累计消耗灵石(9876543);
    gd->设置累计分解装备(1520);
    gd->设置累计使用药剂(388);
}

}  // namespace

void 注册信息弹框场景() {
    engine::SceneRegistry& scenes = engine::SceneRegistry::global();
    scenes.add(任务列表弹框::场景路径, [] { return new 任务列表弹框(); });
    scenes.add(任务列表条目::场景路径, [] { return new 任务列表条目(); });
    scenes.add(统计面板::场景路径, [] { return new 统计面板(); });
    scenes.add(更新日志::场景路径, [] { return new 更新日志(); });
    scenes.add(游戏说明::场景路径, [] { return new 游戏说明(); });
    scenes.add(NPC交互弹框::场景路径, [] { return new NPC交互弹框(); });
    系统测试::注册场景(scenes);

    // The frame with a small page of its own, as an NPC would hand it one.
    scenes.add("npc-frame-page", [] {
        auto* page = new engine::VBoxContainer("示例页面");
        page->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
        page->set_separation(16);
        const char* lines[] = {"掌柜：道友来得正好。", "这里是交给弹框的页面，", "关闭按钮在右上角。"};
        for (const char* line : lines) page->add_child(new engine::Label("行", line))->set_font_size(28);
        return page;
    });
    scenes.add("npc-frame", [] {
        Control* screen = 预览背景("NPC弹框预览");
        auto* frame = screen->add_child(new NPC交互弹框());
        // The page is asked for by its registry name, so this must be the name added above.
        frame->打开页面("npc-frame-page");
        return screen;
    });

    scenes.add("quest-list", [] {
        Control* screen = 预览背景("任务预览");
        // Set before the popup is made, so that its first list already shows the sample progress.
        示例任务();
        screen->add_child(new 任务列表弹框());
        return screen;
    });
    scenes.add("statistics", [] {
        Control* screen = 预览背景("统计预览");
        示例统计();
        screen->add_child(new 统计面板());
        return screen;
    });
    scenes.add("update-log", [] {
        Control* screen = 预览背景("更新日志预览");
        screen->add_child(new 更新日志());
        return screen;
    });
    scenes.add("game-instructions", [] {
        Control* screen = 预览背景("说明预览");
        screen->add_child(new 游戏说明());
        return screen;
    });
}
