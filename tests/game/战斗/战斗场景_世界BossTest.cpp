#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/io/WriterThread.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/StyleBoxFlat.h"
#include "game/战斗/UI/世界Boss血条.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/怪物_boss.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/事件总线.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/数字格式.h"
#include "game/通用/通用Fixture.h"
#include "platform/LocalWorldBoss.h"
#include "platform/WorldBossManager.h"

using engine::Color;
using engine::Dictionary;

namespace test {
namespace {

// The service: records the calls; answers each report at the end of the frame unless told not to.
class 世界Boss服务替身 : public WorldBossManager {
public:
    bool 是否可用() const override { return 可用; }
    // Counts the request and gives no answer, so the fight stays in its waiting state until a case
    // calls 回复状态.
    void 拉取状态() override { ++状态请求; }
    void 申请进入() override { ++进入请求; }
    void 上报伤害(int64_t n) override {
        上报.push_back(n);
        // The answer is deferred, so the caller has returned from the report before the signal
        // arrives. This makes the fight really wait for it, and a case can look at the state in
        // between.
        if (回复) call_deferred([this] { 伤害上报完成.emit(true, Dictionary()); });
    }
    void 回复状态(bool ok, const Dictionary& d) { 状态加载完成.emit(ok, d); }
    bool 可用 = true;
    bool 回复 = true;
    int 状态请求 = 0;
    int 进入请求 = 0;
    std::vector<int64_t> 上报;
};

// Holds plain pointers to the current service and boss. The service belongs to the root once
// added, the boss to the open fight, so open() must set the boss again for each fight.
class WorldBossFightTest : public 通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        // The home screen is replaced by a bare node: the cases need only its path to see that the
        // way home was taken.
        registry_.add(战斗场景::场景路径, [] { return new 战斗场景(); });
        registry_.add(战斗场景::主界面场景, [] { return new engine::Node2D("主场景"); });
        // Automatic attacks are off, so the damage totals are made of the hits a case deals
        // itself.
        gd().自动普攻开关 = false;
        gd().当前关卡序号 = 1;
        gd().当前战斗关卡 = Dictionary{{"名称", "世界Boss"}, {"阶段", engine::Array()}};
    }
    世界Boss服务替身* add_service() {
        // Must be added before the fight opens, because the scene asks for the status while
        // opening. Placed under the root, it outlives the change from one scene to the next.
        service = new 世界Boss服务替身();
        root()->add_child(service);
        return service;
    }
    // The fight in world-boss mode, its start run; the boss made harmless so the hero lives.
    战斗场景* open() {
        // An earlier case's way home leaves its loading screen up (the stand-in home never hides
        // it, as the real one does): it goes before the next fight opens.
        if (loading().是否显示中()) loading().隐藏();
        // Hiding takes some frames, so they are run until the screen is gone, at most 120 so that
        // a stuck screen cannot hang the case.
        for (int i = 0; i < 120 && loading().是否显示中(); ++i) frame();
        gd().世界Boss模式 = true;
        gd().当前世界Boss配置 = Dictionary();
        打开(战斗场景::场景路径);
        auto* s = 场景<战斗场景>();
        // The cast gives null when the manager has no boss of this type, and the cases assert on
        // it before use.
        boss = dynamic_cast<怪物_boss*>(s->管理器()->Boss实例.get());
        if (boss != nullptr) boss->攻击力最小值 = boss->攻击力最大值 = 0;
        return s;
    }
    // A missing label becomes a visible marker, so the comparison fails with a readable message
    // instead of reading through null.
    std::string text(const engine::Label* l) { return l != nullptr ? l->text() : std::string("<none>"); }
    std::string prompt(战斗场景* s) { return text(s->_提示标签); }
    Color prompt_color(战斗场景* s) { return s->_提示标签->get_theme_color("font_color"); }
    bool at_home() { return 场景路径() == 战斗场景::主界面场景; }
    // Result dialogs anywhere in the current scene.
    int dialogs() {
        int n = 0;
        count_dialogs(当前场景(), n);
        return n;
    }
    // Walks the node's whole subtree and adds to n. Dialogs already closed are skipped because
    // they may still be in the tree until they are freed.
    static void count_dialogs(engine::Node* node, int& n) {
        if (node == nullptr) return;
        if (auto* d = dynamic_cast<engine::AcceptDialog*>(node); d != nullptr && !d->is_closed()) ++n;
        for (engine::Node* c : node->children()) count_dialogs(c, n);
    }
    // Moves the wall clock to `seconds` before the fight's end and runs a frame.
    void wall_to_end(战斗场景* s, int64_t seconds_before) {
        // The jump is the end time less the wanted rest less the present time: with 100 s left and
        // 1 asked for, the clock moves 99 s. A negative argument lands after the end, so -2 means
        // two seconds past it. The frame lets the fight notice.
        engine::Clock::advance(double(s->_世界Boss结束时间戳 - seconds_before - engine::Clock::unix_time_int()));
        frame();
    }

    世界Boss服务替身* service = nullptr;
    怪物_boss* boss = nullptr;
};

TEST_F(WorldBossFightTest, TheBarRunsAcrossTheTopStaysFullAndCountsDownOnTheWallClock) {
    add_service();
    // A stored speed of 3 shows that the mode forces speed 1 without overwriting the player's
    // choice.
    gd().倍速档位 = 3;
    战斗场景* s = open();
    ASSERT_NE(boss, nullptr);
    frame();
    世界Boss血条* block = s->_世界Boss血条块;
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->parent(), s->get_node("UI层"));
    EXPECT_EQ(block->offset(engine::SIDE_LEFT), 40.0);
    EXPECT_EQ(block->offset(engine::SIDE_RIGHT), -40.0);
    EXPECT_EQ(block->offset(engine::SIDE_TOP), 20.0);
    engine::ProgressBar* bar = s->_世界Boss血条;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->max_value(), 100.0);
    EXPECT_EQ(bar->value(), 100.0);
    EXPECT_FALSE(bar->show_percentage());
    for (const char* part : {"fill", "background"}) {
        auto style = std::dynamic_pointer_cast<engine::StyleBoxFlat>(bar->get_theme_stylebox(part));
        ASSERT_NE(style, nullptr) << part;
        EXPECT_EQ(style->corner_radius(engine::CORNER_TOP_LEFT), 6.0) << part;
        EXPECT_EQ(style->corner_radius(engine::CORNER_BOTTOM_RIGHT), 6.0) << part;
    }
    EXPECT_EQ(text(s->_世界Boss名称标签), boss->单位名称 + "  累计伤害：0");
    const std::string start = text(s->_世界Boss倒计时标签);
    // Two texts are accepted because a whole second may tick over between setting the end time and
    // drawing the label.
    EXPECT_TRUE(start == "剩余时间 02:00" || start == "剩余时间 01:59") << start;
    EXPECT_EQ(s->_世界Boss倒计时标签->get_theme_color("font_color"), 世界Boss血条::金色);
    // Speed 1 for this fight; the player's level stays for later ones.
    EXPECT_EQ(tree().time_scale(), 1.0);
    EXPECT_EQ(s->_倍速档位, 1);
    EXPECT_EQ(gd().倍速档位, 3);

    // Slow frames (a quarter second each, capped to a tenth for the fight) stretch nothing.
    step(8, 0.25);
    EXPECT_EQ(text(s->_世界Boss倒计时标签),
              "剩余时间 " + 世界Boss血条::格式化剩余时间(s->_世界Boss结束时间戳 - engine::Clock::unix_time_int()));
    // Eight frames of 0.25 s are 2 s on the wall clock, leaving about 118 of the 120 s, or 117
    // after rounding to whole seconds. Counted in capped fight time, just 0.8 s would have gone.
    EXPECT_GE(s->_世界Boss结束时间戳 - engine::Clock::unix_time_int(), 117);
    EXPECT_LE(s->_世界Boss结束时间戳 - engine::Clock::unix_time_int(), 118);

    // Hits count; the bar never drains and the boss keeps its life.
    const int64_t life = boss->当前生命;
    // 12345 is shown in units of ten thousand with one decimal, 1.2万, while the total keeps the
    // exact number. The hero's own wound on the next line must not enter it.
    boss->受到伤害(12345);
    s->当前主角()->受到伤害(3);
    frame();
    EXPECT_EQ(s->_世界Boss总伤害, 12345);
    EXPECT_EQ(text(s->_世界Boss名称标签), boss->单位名称 + "  累计伤害：1.2万");
    EXPECT_EQ(bar->value(), 100.0);
    EXPECT_EQ(boss->当前生命, life);

    wall_to_end(s, 1);
    EXPECT_EQ(text(s->_世界Boss倒计时标签), "剩余时间 00:01");
    EXPECT_FALSE(s->_世界Boss已到时返回);
    wall_to_end(s, 0);
    EXPECT_EQ(text(s->_世界Boss倒计时标签), "时间到");
    EXPECT_EQ(s->_世界Boss倒计时标签->get_theme_color("font_color"), 世界Boss血条::红色);
    EXPECT_TRUE(s->_世界Boss已到时返回);
}

TEST_F(WorldBossFightTest, ARefusalPromptsThenEndsAfterOnePointTwoSecondsWithoutADialogWhenNothingWasDealt) {
    const Color red(1.0, 0.3, 0.3), orange(1.0, 0.62, 0.15);
    struct Case {
        const char* name;
        bool service, available, answered, ok;
        Dictionary status;
        const char* prompt;
        Color color;
    };
    // The remaining seconds are shown as whole minutes rounded down: 59 gives 0 and 600 gives 10.
    // Zero or missing seconds choose the text without a number. Red marks a refusal that has
    // nothing to do with the time window, orange one that does.
    const Case cases[] = {
        {"no service", false, false, false, false, {}, "世界Boss功能未开放", red},
        {"no login", true, false, false, false, {}, "世界Boss需要登录账号后才能参与", red},
        {"failed", true, true, true, false, {}, "无法连接世界Boss服务器", red},
        {"switched off", true, true, true, true, Dictionary{{"开启", false}}, "世界Boss活动已关闭", red},
        {"59 s left", true, true, true, true, Dictionary{{"活动进行中", false}, {"剩余秒数", 59}},
         "距离活动结束还有 0 分钟", orange},
        {"10 min left", true, true, true, true, Dictionary{{"活动进行中", false}, {"剩余秒数", 600}},
         "距离活动结束还有 10 分钟", orange},
        {"0 s left", true, true, true, true, Dictionary{{"活动进行中", false}, {"剩余秒数", 0}},
         "世界Boss活动不在时间窗口内", orange},
        {"no seconds", true, true, true, true, Dictionary{{"活动进行中", false}}, "世界Boss活动不在时间窗口内", orange},
    };
    for (const Case& c : cases) {
        if (c.service) add_service()->可用 = c.available;
        战斗场景* s = open();
        if (c.service) {
            // Without a login the service must not even be asked, hence zero requests in that
            // case.
            EXPECT_EQ(service->状态请求, c.available ? 1 : 0) << c.name;
        }
        if (c.answered) service->回复状态(c.ok, c.status);
        frame(2);
        EXPECT_EQ(prompt(s), c.prompt) << c.name;
        EXPECT_EQ(prompt_color(s), c.color) << c.name;
        // Looks at about 1.0 s and 1.3 s, before and after the 1.2 s that the prompt stays up.
        advance(1.0);
        EXPECT_FALSE(at_home()) << c.name;
        advance(0.3);
        frame();
        EXPECT_TRUE(at_home()) << c.name << ": no damage, no dialog";
        EXPECT_FALSE(gd().世界Boss模式) << c.name;
        if (service != nullptr) {
            // The service is freed at the end of a frame, so one is run here before the next case
            // adds its own. Clearing the pointer keeps later code from using the freed node.
            service->queue_free();
            service = nullptr;
            frame();
        }
    }
}

TEST_F(WorldBossFightTest, TheStatusReachesTheBossOnlyAsASoundRecord) {
    struct Case {
        const char* name;
        Dictionary boss;
        int64_t life, low, high, defence;
        std::string unit_name;
    };
    add_service();
    战斗场景* s = open();
    ASSERT_NE(boss, nullptr);
    // Taken before the first record arrives, as the values that an unusable record must leave
    // alone.
    const int64_t life0 = boss->最大生命, def0 = boss->防御力;
    const std::string name0 = boss->单位名称;
    // The records are applied one after another to the same boss, so the later rows build on the
    // earlier ones. Attack, defence and name stay when a record leaves them out, but life does
    // not: without a positive value it becomes 999999999, not the 5000000 of the row before. A
    // range of 50 to 20 becomes 50 to 50.
    const Case cases[] = {
        {"life 0 keeps the boss's", Dictionary{{"最大生命", 0}}, life0, 0, 0, def0, name0},
        {"full record", Dictionary{{"最大生命", 5000000}, {"攻击最小", 40}, {"攻击最大", 90}, {"防御", 300},
                                   {"名称", "远古巨兽"}, {"等级", 77}},
         5000000, 40, 90, 300, "远古巨兽"},
        {"inverted range is raised", Dictionary{{"攻击最小", 50}, {"攻击最大", 20}}, 999999999, 50, 50, 300, "远古巨兽"},
        {"markup is plain text", Dictionary{{"名称", "[color=red]魔[/color]"}, {"最大生命", -5}}, 999999999, 50, 50,
         300, "[color=red]魔[/color]"},
    };
    for (const Case& c : cases) {
        service->回复状态(true, Dictionary{{"boss", c.boss}});
        EXPECT_EQ(boss->最大生命, c.life) << c.name;
        EXPECT_EQ(boss->当前生命, c.life) << c.name;
        // A low value of 0 marks a row that says nothing about attack; the attack check is skipped
        // there.
        if (c.low > 0) {
            EXPECT_EQ(boss->攻击力最小值, c.low) << c.name;
            EXPECT_EQ(boss->攻击力最大值, c.high) << c.name;
        }
        EXPECT_EQ(boss->防御力, c.defence) << c.name;
        EXPECT_EQ(boss->单位名称, c.unit_name) << c.name;
    }
    // Level 77 came with the second record and must have survived the two after it, which carry no
    // level.
    EXPECT_EQ(boss->获取标记("level").as_int(), 77);
    if (engine::Label* lv = boss->等级标签()) {
        EXPECT_EQ(lv->text(), "Lv77");
    }
    frame();
    EXPECT_EQ(text(s->_世界Boss名称标签), "[color=red]魔[/color]  累计伤害：0");
    // A hit still counts against a boss that kept its life.
    boss->受到伤害(10);
    EXPECT_EQ(s->_世界Boss总伤害, 10);
}

TEST_F(WorldBossFightTest, ReportsGoEveryHalfSecondAndAreDroppedWhileUnavailable) {
    add_service();
    战斗场景* s = open();
    ASSERT_NE(boss, nullptr);
    boss->受到伤害(300);
    boss->受到伤害(200, true);
    EXPECT_EQ(s->_世界Boss待上报伤害, 500);
    // Passes one half-second beat, so the hits of 300 and 200 go out as a single report of 500.
    advance(0.55);
    EXPECT_EQ(service->上报, (std::vector<int64_t>{500}));
    EXPECT_EQ(s->_世界Boss待上报伤害, 0);
    advance(0.5);
    EXPECT_EQ(service->上报.size(), 1u) << "nothing pending, nothing sent";
    // While the service is unavailable the pending amount is cleared without being sent. The total
    // is kept apart from it: 300 + 200 + 70 = 570.
    service->可用 = false;
    boss->受到伤害(70);
    advance(0.5);
    EXPECT_EQ(service->上报.size(), 1u);
    EXPECT_EQ(s->_世界Boss待上报伤害, 0) << "dropped";
    EXPECT_EQ(s->_世界Boss总伤害, 570) << "but still in the total";
    // Outside the mode a boss hit counts nowhere.
    gd().世界Boss模式 = false;
    boss->受到伤害(1);
    EXPECT_EQ(s->_世界Boss总伤害, 570);
}

TEST_F(WorldBossFightTest, TheHerosDeathSavesSendsThePendingDamageAndShowsOneDialogEvenIfTimeRunsOut) {
    add_service();
    战斗场景* s = open();
    ASSERT_NE(boss, nullptr);
    engine::WriterThread::flush();
    const auto player = std::filesystem::path(user_dir()) /
                        std::filesystem::path(SaveManager::分片路径(SaveManager::当前槽位, SaveManager::分片_角色));
    // The file is removed so that finding it after the event proves that the hero's death itself
    // saved the player.
    std::filesystem::remove(player);
    boss->受到伤害(88000);
    bus().emit("战斗结束", Dictionary{{"结果", "结束"}, {"世界Boss", true}});
    EXPECT_EQ(prompt(s), "挑战世界Boss失败");
    EXPECT_NE(s->_日志内容->text().find("挑战世界Boss失败"), std::string::npos);
    engine::WriterThread::flush();
    EXPECT_TRUE(std::filesystem::exists(player));
    // Looks at 1.4 s and 1.6 s, on either side of the wait of about 1.5 s between the hero's death
    // and the dialog. The half-second beat still runs in that time, so the damage is sent as usual
    // and is not sent again at the end.
    advance(1.4);
    EXPECT_EQ(service->上报, (std::vector<int64_t>{88000})) << "the periodic report";
    EXPECT_EQ(dialogs(), 0);
    advance(0.2);
    frame();
    ASSERT_EQ(dialogs(), 1);
    engine::AcceptDialog* d = s->世界Boss成绩弹框();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->parent(), s->get_node("UI层")) << "in the current scene, not under the root";
    EXPECT_EQ(text(d->title_label()), "世界Boss");
    EXPECT_GE(d->panel()->size().x, 420.0);
    EXPECT_GE(d->panel()->size().y, 350.0);
    EXPECT_TRUE(d->text_label()->autowrap());
    EXPECT_EQ(text(d->text_label()),
              "📊 世界Boss挑战结束\n\n本次伤害：8.8万\n\n奖励将在每日凌晨结算\n以最终排名为准发放奖励\n\n奖励规则：\n"
              "第1名：500w灵石 + 500经验石\n第2名：450w灵石 + 450经验石\n...\n最低档：100w灵石 + 100经验石");
    截图("世界Boss成绩");
    // The time-out behind the open dialog starts no second end: the fight stood still at the
    // result, its countdown with it.
    const std::string countdown = text(s->_世界Boss倒计时标签);
    // Puts the wall clock one second past the end. The countdown text must not follow, although it
    // is otherwise worked out from that clock.
    wall_to_end(s, -1);
    EXPECT_EQ(text(s->_世界Boss倒计时标签), countdown);
    frame();
    EXPECT_EQ(dialogs(), 1);
    EXPECT_EQ(service->上报.size(), 1u);
    // Escape closes it and goes home like its button.
    gd().当前世界Boss配置 = Dictionary{{"等级", 9}};
    // The configuration was filled just before, so finding it empty afterwards shows that Escape
    // runs the full way home and does not merely close the dialog.
    key(engine::Key::ESCAPE);
    EXPECT_FALSE(gd().世界Boss模式);
    EXPECT_TRUE(gd().当前世界Boss配置.empty());
    EXPECT_TRUE(loading().是否显示中());
    EXPECT_EQ(loading().标题(), "返回主界面");
    EXPECT_EQ(text(loading().加载提示()), "返回主城...");
    frame(2);
    EXPECT_TRUE(at_home());
}

TEST_F(WorldBossFightTest, AfterTheResultLaterFramesChangeNeitherTheBarNorTheHerosLife) {
    add_service();
    gd().自动普攻开关 = true;
    // The scene is opened by hand here because open() would take away the boss's attack, and this
    // case needs both sides to fight.
    gd().世界Boss模式 = true;
    gd().当前世界Boss配置 = Dictionary();
    打开(战斗场景::场景路径);
    战斗场景* s = 场景<战斗场景>();
    boss = dynamic_cast<怪物_boss*>(s->管理器()->Boss实例.get());
    ASSERT_NE(boss, nullptr);
    主角* hero = s->当前主角();
    ASSERT_NE(hero, nullptr);
    // Boss and hero face to face, both striking; the boss's blows are light, so the hero lives.
    boss->攻击力最小值 = boss->攻击力最大值 = 5;
    boss->set_position(hero->position() + engine::Vec2(68, 0));
    advance(4.0);
    // Guards the checks that follow: if no blow had landed before the end, an unchanged total
    // would show nothing.
    ASSERT_GT(s->_世界Boss总伤害, 0) << "the hero's attacks reach the boss";
    wall_to_end(s, 0);
    frame();
    ASSERT_EQ(dialogs(), 1);
    const std::string bar = text(s->_世界Boss名称标签);
    const std::string countdown = text(s->_世界Boss倒计时标签);
    const int64_t total = s->_世界Boss总伤害;
    const int64_t life = hero->当前生命;
    const engine::Vec2 hero_at = hero->position(), boss_at = boss->position();
    // The dialog's figure is the bar's figure.
    const std::string shown = 数字格式::大数字(double(total));
    EXPECT_NE(s->世界Boss成绩弹框()->text_label()->text().find("本次伤害：" + shown + "\n"), std::string::npos);
    EXPECT_EQ(bar, boss->单位名称 + "  累计伤害：" + shown);
    EXPECT_TRUE(s->战斗已冻结());
    // Both sides would go on striking during these six seconds if the fight still ran, so life,
    // total and positions would soon differ.
    for (int i = 0; i < 6; ++i) {
        advance(1.0);
        EXPECT_EQ(text(s->_世界Boss名称标签), bar) << i;
        EXPECT_EQ(text(s->_世界Boss倒计时标签), countdown) << i;
        EXPECT_EQ(s->_世界Boss总伤害, total) << i;
        EXPECT_EQ(hero->当前生命, life) << i;
        EXPECT_EQ(hero->position(), hero_at) << i;
        EXPECT_EQ(boss->position(), boss_at) << i;
    }
    // The dialog still answers: its button goes home.
    tap(s->世界Boss成绩弹框()->ok_button());
    frame(2);
    EXPECT_TRUE(at_home());
}

TEST_F(WorldBossFightTest, TheTimeOutEndsOnceAndTheDialogsButtonGoesHome) {
    add_service();
    战斗场景* s = open();
    ASSERT_NE(boss, nullptr);
    boss->受到伤害(500);
    // Unlike the periodic report, which drops its amount when the service is unavailable, the
    // report at the end is sent regardless.
    service->可用 = false;  // the last report goes out all the same
    // The report leaves within this frame, but its answer is deferred, so the dialog is looked for
    // one frame later.
    wall_to_end(s, 0);
    EXPECT_EQ(service->上报, (std::vector<int64_t>{500}));
    frame();
    ASSERT_EQ(dialogs(), 1);
    // A death after the time-out changes nothing either.
    bus().emit("战斗结束", Dictionary{{"结果", "结束"}, {"世界Boss", true}});
    // Longer than the 1.5 s wait that follows a hero's death, so a second dialog started by the
    // late event would be up by now.
    advance(1.6);
    EXPECT_EQ(dialogs(), 1);
    tap(s->世界Boss成绩弹框()->ok_button());
    frame(2);
    EXPECT_TRUE(at_home());
    EXPECT_FALSE(gd().世界Boss模式);
}

TEST_F(WorldBossFightTest, ASilentServiceHoldsNeitherTheEndNorTheReturnButtonLongerThanFiveSeconds) {
    // Reports are recorded but never answered, so only the fight's own time limit can end the
    // wait.
    add_service()->回复 = false;
    战斗场景* s = open();
    ASSERT_NE(boss, nullptr);
    boss->受到伤害(1000);
    wall_to_end(s, 0);
    EXPECT_EQ(service->上报, (std::vector<int64_t>{1000}));
    // 4.8 s and 0.3 s more look on either side of the five-second limit, first for the dialog and
    // further down for the return button.
    advance(4.8);
    EXPECT_EQ(dialogs(), 0);
    advance(0.3);
    EXPECT_EQ(dialogs(), 1) << "about five seconds after the end";
    s->世界Boss成绩弹框()->confirm();
    frame(2);
    ASSERT_TRUE(at_home());

    s = open();
    boss->受到伤害(2000);
    s->返回按钮()->pressed.emit();  // the loading screen of the last return still covers it
    // The service is kept from the first half of the case, so its list already holds 1000 and the
    // last entry is the one to compare.
    EXPECT_EQ(service->上报.back(), 2000);
    advance(4.8);
    EXPECT_FALSE(at_home());
    advance(0.3);
    frame(2);
    EXPECT_TRUE(at_home()) << "about five seconds after the press";
    EXPECT_FALSE(gd().世界Boss模式);
}

TEST_F(WorldBossFightTest, TheReturnButtonWaitsOnlyForPendingDamageAndNeverShowsTheDialog) {
    add_service();
    战斗场景* s = open();
    ASSERT_NE(boss, nullptr);
    tap(s->返回按钮());  // nothing pending: home at once
    frame(2);
    EXPECT_TRUE(at_home());
    EXPECT_TRUE(service->上报.empty());

    s = open();
    boss->受到伤害(4200);
    s->返回按钮()->pressed.emit();  // the loading screen of the last return still covers it
    // With damage pending the button first sends it and holds the scene until the answer. That
    // answer is deferred, so the fight is still open on the next line.
    EXPECT_EQ(service->上报, (std::vector<int64_t>{4200}));
    EXPECT_FALSE(at_home());
    // The time-out while the report is on its way starts no end.
    wall_to_end(s, -2);
    // These frames deliver the answer and then the scene change. One report and no dialog mean
    // that the time running out did not start a second end beside the return.
    frame(2);
    EXPECT_TRUE(at_home());
    EXPECT_EQ(dialogs(), 0);
    EXPECT_EQ(service->上报.size(), 1u);
    EXPECT_FALSE(gd().世界Boss模式);
    EXPECT_FALSE(gd().木桩测试模式);
}

TEST_F(WorldBossFightTest, TheReturnButtonDuringTheEndsWaitGoesHomeWithoutTheDialog) {
    add_service()->回复 = false;
    战斗场景* s = open();
    ASSERT_NE(boss, nullptr);
    boss->受到伤害(900);
    wall_to_end(s, 0);  // the end waits for its report's answer
    EXPECT_EQ(service->上报.size(), 1u);
    s->返回按钮()->pressed.emit();  // nothing pending any more: home at once
    service->伤害上报完成.emit(true, Dictionary());  // the late answer
    int left_behind = 0;
    // Counted from the old scene and not through dialogs(), which searches the current one and
    // could not see a dialog opened by the late answer in a scene already left.
    count_dialogs(s, left_behind);  // the old scene is out of the tree but not yet freed
    EXPECT_EQ(left_behind, 0);
    frame(2);
    EXPECT_TRUE(at_home());
}

TEST_F(WorldBossFightTest, WithTheLocalStandInTheBossTakesItsNameAndEveryHitReachesTheAccountsTotal) {
    cloud::LocalCloudSave* cs = 启用云存档();
    // An account is registered first because the local service keeps its totals per account.
    // Latency 0 lets its answers arrive within the few frames run here.
    注册账号(cs, "Daoist_9", "secret88", false);
    auto* wb = new cloud::LocalWorldBoss();
    wb->set_latency(0);
    root()->add_child(wb);
    战斗场景* s = open();
    ASSERT_NE(boss, nullptr);
    frame();
    EXPECT_EQ(boss->单位名称, "远古巨兽");
    boss->受到伤害(3000);
    // The first 3000 leave with the half-second report and the 1500 with the final one. A total of
    // exactly 4500 shows that neither was lost or sent twice.
    advance(0.6);
    boss->受到伤害(1500);
    wall_to_end(s, 0);
    frame();
    ASSERT_EQ(dialogs(), 1);
    EXPECT_EQ(wb->账号记录().get_int("总伤害"), 4500);
    EXPECT_EQ(wb->账号记录().get_int("本轮伤害"), 4500);
}

TEST_F(WorldBossFightTest, TheCommandLineOpensTheFightWithoutAskingForAdmission) {
    add_service();
    // Switched on beforehand to show that opening the world-boss fight turns the other mode off;
    // the two must not be active together.
    gd().木桩测试模式 = true;
    ASSERT_TRUE(战斗场景::打开命令行世界Boss(tree()));
    EXPECT_TRUE(gd().世界Boss模式);
    EXPECT_FALSE(gd().木桩测试模式);
    EXPECT_TRUE(gd().当前世界Boss配置.empty());
    frame(2);
    auto* s = 场景<战斗场景>();
    ASSERT_NE(s, nullptr);
    // Admission is asked for outside the fight, so opening it directly must send no such request,
    // while the status is still fetched once as in a normal start.
    EXPECT_EQ(service->进入请求, 0);
    EXPECT_EQ(service->状态请求, 1);
    EXPECT_NE(s->_世界Boss血条块, nullptr);
    service->回复状态(true, Dictionary{{"boss", Dictionary{{"名称", "远古巨兽"}}}});
    if (auto* b = dynamic_cast<怪物_boss*>(s->管理器()->Boss实例.get())) b->受到伤害(123456789);
    advance(1.0);
    截图("世界Boss战");
}

}  // namespace
}  // namespace test
