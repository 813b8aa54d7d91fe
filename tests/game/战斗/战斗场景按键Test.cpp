// The fight's keys through the input router: a press let go within the same input stage (a
// tap shorter than a frame) acts exactly once, a held key's repeats never act again, and a key
// answers only where the player could press its button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputRouter.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/战斗/首关战斗Fixture.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;
using engine::InputEvent;
using engine::Key;
using engine::Vec2;

namespace test {
namespace {

class FightKeysTest : public 首关战斗Fixture {
protected:
    FightKeysTest() : 首关战斗Fixture(设置{false, 1, true}) {}
    void TearDown() override {
        engine::Input::release_all();
        首关战斗Fixture::TearDown();
    }
    static Dictionary fireball() {
        return Dictionary{{"id", "active_mag_001"}, {"name", "火球术"}, {"level", 1}, {"cooldown", 3.0},
                          {"cost", Dictionary{{"type", "mp"}, {"value", 8}}},
                          {"effects", Dictionary{{"type", "active"}, {"target", "single_shot"}}}};
    }
    // A fight with the fireball in the cast slot, mana for several casts and a target near.
    战斗场景* fight() {
        战斗场景* s = 开战();
        s->管理器()->宝箱怪出现概率 = 0;
        gd().已装备功法[1] = fireball();
        gd().已解锁功法ID.set("active_mag_001", true);
        gd().设置当前灵力(100);
        auto* m = new 怪物通用脚本();
        m->单位名称 = "木人";
        s->get_node("角色层")->add_child(m);
        m->set_position(s->管理器()->主角.get()->position() + Vec2{120, 0});
        m->当前生命 = m->最大生命 = 1000000;
        frame();
        s->_日志内容->clear();
        return s;
    }
    // Press and release in one input stage, then one frame.
    void tap(Key k) {
        auto& r = engine::InputRouter::shared();
        r.dispatch(tree(), InputEvent::key_event(k, true));
        r.dispatch(tree(), InputEvent::key_event(k, false));
        frame();
    }
    void send(Key k, bool down, bool echo = false) {
        engine::InputRouter::shared().dispatch(tree(), InputEvent::key_event(k, down, echo));
    }
};

TEST_F(FightKeysTest, ATapShorterThanAFrameCastsTheSkillOnce) {
    战斗场景* s = fight();
    const int64_t mp = gd().当前灵力();
    tap(Key::NUM_2);
    EXPECT_EQ(gd().当前灵力(), mp - 8) << "the tap cast nothing, or more than once";
    EXPECT_GT(s->_技能冷却剩余[1], 2.5);
    截图("战斗按键_单帧施放");
    // Held with the platform's repeats: no second cast, no cooldown line per repeat.
    s->_日志内容->clear();
    send(Key::NUM_2, true);
    for (int i = 0; i < 10; ++i) {
        send(Key::NUM_2, true, true);
        frame();
    }
    send(Key::NUM_2, false);
    frame();
    EXPECT_EQ(gd().当前灵力(), mp - 8);
    const std::string log = s->_日志内容->parsed_text();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("火球术 冷却中"), std::string::npos) << "only the fresh press is answered, once: " << log;
}

TEST_F(FightKeysTest, EachSkillKeyPressesItsOwnButtonAndNothingWhereTheButtonIsGone) {
    战斗场景* s = fight();
    // Slot 1 holds nothing of the player's: the key answers as the button does.
    gd().已装备功法[0] = Dictionary();
    tap(Key::NUM_1);
    EXPECT_EQ(s->_日志内容->parsed_text(), "槽位 1 没有装备功法\n");
    s->_日志内容->clear();
    // A hidden button takes no key.
    s->技能按钮[1]->hide();
    const int64_t mp = gd().当前灵力();
    tap(Key::NUM_2);
    EXPECT_EQ(gd().当前灵力(), mp);
    s->技能按钮[1]->show();
    tap(Key::NUM_2);
    EXPECT_EQ(gd().当前灵力(), mp - 8);
}

TEST_F(FightKeysTest, QAndEDrinkTheirOwnPotion) {
    const auto potion = [](std::string_view name, std::string_view type) {
        return Dictionary{{"id", "pot_1"}, {"name", name},       {"type", "药剂"},         {"count", 3},
                          {"效果类型", type}, {"基础效果类型", "百分比"}, {"基础效果值", 20}};
    };
    gd().已装备栏.set("药剂1", potion("初级回春丹", "heal_hp"));
    gd().已装备栏.set("药剂2", potion("聚灵丹", "restore_mp"));
    战斗场景* s = fight();
    // Hurt and spent, so both potions have something to do.
    主角* hero = s->管理器()->主角.get();
    hero->当前生命 = 10;
    gd().设置当前生命(10);
    gd().设置当前灵力(1);
    tap(Key::E);
    EXPECT_GT(gd().当前灵力(), 1) << "E drinks the second potion";
    EXPECT_EQ(gd().当前生命(), 10) << "and not the first";
    tap(Key::Q);
    EXPECT_GT(gd().当前生命(), 10) << "Q drinks the first potion";
}

TEST_F(FightKeysTest, TheSpeedKeyStepsTheSpeedOnceAndNotWhereItsButtonIsHidden) {
    战斗场景* s = fight();
    const int64_t top = std::max<int64_t>(1, gd().获取最大倍速档位());
    const auto next = [top](int64_t l) { return l >= top ? 1 : l + 1; };
    ASSERT_EQ(s->_倍速档位, 1);
    tap(Key::SPACE);
    EXPECT_EQ(s->_倍速档位, next(1));
    EXPECT_EQ(gd().倍速档位, next(1));
    send(Key::SPACE, true);
    for (int i = 0; i < 5; ++i) {
        send(Key::SPACE, true, true);
        frame();
    }
    send(Key::SPACE, false);
    frame();
    EXPECT_EQ(s->_倍速档位, next(next(1))) << "one step per press, none per repeat";
    s->_倍速按钮->hide();
    tap(Key::SPACE);
    EXPECT_EQ(s->_倍速档位, next(next(1)));
}

TEST_F(FightKeysTest, AMovementTapShorterThanAFrameStillMovesTheHeroOneFrame) {
    战斗场景* s = fight();
    主角* hero = s->管理器()->主角.get();
    ASSERT_NE(hero, nullptr);
    // Away from the target, so nothing stands in the way.
    const Vec2 before = hero->position();
    tap(Key::A);
    const double moved = before.x - hero->position().x;
    EXPECT_GT(moved, 1.0) << "the tap was lost";
    EXPECT_LT(moved, 20.0) << "a tap moves one frame's worth, not more";
    const Vec2 after = hero->position();
    frame(5);
    EXPECT_NEAR(hero->position().x, after.x, 0.5) << "the tap does not keep the hero walking";
}

}  // namespace
}  // namespace test
