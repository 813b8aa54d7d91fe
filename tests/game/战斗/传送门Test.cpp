#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Json.h"
#include "engine/io/UserDir.h"
#include "engine/render/Node2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Label.h"
#include "game/战斗/传送门.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/战斗灵宠.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗场景接口.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"
#include "game/自动加载/存档管理器.h"
#include "game/通用/通用Fixture.h"

using engine::Dictionary;
using engine::Vec2i;

namespace test {
namespace {

// A fight scene that offers its clear timer.
class 计时战斗 : public engine::Node2D, public 通关计时器接口 {
public:
    计时战斗() : Node2D("战斗场景") {}
    // Exactly representable in binary, so the recorded time can be compared without loss, but
    // halfway between two values at one decimal.
    double _获取通关计时器() override { return 93.25; }
};
// A type of its own, so that a dynamic_cast tells a return to the main scene from a new fight
// scene.
class 主场景替身 : public engine::Node2D {
public:
    主场景替身() : Node2D("主场景") {}
};

class PortalTest : public 通用Fixture {
protected:
    void SetUp() override {
        通用Fixture::SetUp();
        registry_.add(传送门::战斗场景路径, [] { return new 计时战斗(); });
        registry_.add(传送门::主场景路径, [] { return new 主场景替身(); });
        auto* scene = new 计时战斗();
        root()->add_child(scene);
        // portal() and hero_like() hang their nodes under the current scene, so it has to be set
        // before either is called.
        tree().set_current_scene(scene);
        gd().当前战斗关卡 = Dictionary{{"名称", "青云山"}, {"编号", 3}};  // no stages: five
        record_events("播放音效");
        frame();
    }
    传送门* portal(std::string_view kind = 传送门::类型_普通) {
        auto* p = tree().current_scene()->add_child(new 传送门());
        p->设置类型(kind);
        // The counter belongs to the fixture and sums the touches of all portals made in one test.
        p->被触发.connect(engine::Callable(p, "count", [this] { ++triggered; }));
        return p;
    }
    engine::Node* hero_like() {
        auto* h = tree().current_scene()->add_child(new engine::Node2D("英雄"));
        // The group alone marks this node as the hero; its name is not the one that 是主角 accepts by
        // itself.
        h->add_to_group("player");
        return h;
    }
    int triggered = 0;
};

TEST_F(PortalTest, KindsSetTheLabelAndWhetherItOnlySignals) {
    struct Case {
        std::string_view kind;
        const char* label;
        bool event;
    };
    auto* p = portal();
    // One portal goes through all the kinds and ends on the plain one, so the event flag must be
    // cleared again, not just set.
    for (const Case& c : {Case{传送门::类型_裂隙, "裂隙传送门", true}, Case{传送门::类型_怪物, "怪物传送门", true},
                          Case{传送门::类型_普通, "传送门", false}}) {
        p->设置类型(c.kind);
        EXPECT_EQ(p->当前类型, c.kind);
        EXPECT_EQ(p->标签()->text(), c.label);
        EXPECT_EQ(p->是事件传送门, c.event);
        EXPECT_NE(p->图标()->texture(), nullptr);  // the stand-in swirl while no image ships
    }
    p->设置类型("odd");
    // An unknown kind is kept as given but behaves like the plain one.
    EXPECT_EQ(p->当前类型, "odd");
    EXPECT_EQ(p->标签()->text(), "传送门");
    EXPECT_FALSE(p->是事件传送门);
    EXPECT_EQ(p->collision_layer(), 1u);
    EXPECT_EQ(p->collision_mask(), 1u);
    EXPECT_TRUE(p->is_monitoring());
}

TEST_F(PortalTest, StandsOnACellWithoutHoldingIt) {
    auto* p = portal();
    p->设置到格子({3, 4});
    EXPECT_EQ(p->当前格子, Vec2i(0, 0));  // no grid: nothing
    auto grid = std::make_shared<GridData>();
    grid->生成简单网格(10, 10);
    p->网格数据 = grid;
    p->设置到格子({3, 4});
    EXPECT_EQ(p->当前格子, Vec2i(3, 4));
    EXPECT_EQ(p->position(), GridData::格子转世界({3, 4}));
    EXPECT_FALSE(grid->是否被占用({3, 4}));
}

TEST_F(PortalTest, OnlyTheHeroIsMeant) {
    engine::Node* scene = tree().current_scene();
    auto* named = scene->add_child(new engine::Node2D("主角"));
    auto* grouped = scene->add_child(new engine::Node2D("某人"));
    grouped->add_to_group("player");
    auto* child = grouped->add_child(new engine::Node2D("主体"));
    auto* pet = scene->add_child(new 战斗灵宠());
    auto* monster = scene->add_child(new 怪物通用脚本());
    EXPECT_TRUE(传送门::是主角(named));
    EXPECT_TRUE(传送门::是主角(grouped));
    // A child counts through its parent, here one that is the hero by group.
    EXPECT_TRUE(传送门::是主角(child));
    EXPECT_FALSE(传送门::是主角(pet));
    EXPECT_FALSE(传送门::是主角(monster));
    EXPECT_FALSE(传送门::是主角(monster->碰撞体()));
    EXPECT_FALSE(传送门::是主角(nullptr));
    auto* p = portal();
    // The handler takes a node id, and a body that is not the hero's must cause neither the signal
    // nor the sound.
    p->_on_主体进入(pet->id());
    p->_on_主体进入(monster->碰撞体()->id());
    EXPECT_EQ(triggered, 0);
    EXPECT_EQ(event_count("播放音效"), 0u);
}

TEST_F(PortalTest, AtStageFourItLeadsToStageFiveAfterSavingBagAndPlayer) {
    gd().当前关卡序号 = 4;
    auto* p = portal();
    p->_on_主体进入(hero_like()->id());
    EXPECT_EQ(triggered, 1);
    ASSERT_EQ(event_count("播放音效"), 1u);
    EXPECT_EQ(events("播放音效").front().as_dict().get_string("音效"), "传送门");
    // Brackets the wait: at 0.4 s the stage is still 4, at 0.55 s it is 5.
    advance(0.4);
    EXPECT_EQ(gd().当前关卡序号, 4);
    advance(0.15);
    EXPECT_EQ(gd().当前关卡序号, 5);
    EXPECT_TRUE(logs().contains("[传送门] 自动刷图=false 当前关=4/5"));
    EXPECT_TRUE(loading().是否显示中());
    EXPECT_EQ(loading().加载提示()->text(), "进入 青云山 第5关...");
    EXPECT_EQ(gd().最高通关关卡(), 0);  // only a cleared map counts
    // The files are looked for only once the pending write has been waited for.
    save().等待写入();
    EXPECT_TRUE(user_file_exists("save_0/inventory.json"));
    EXPECT_TRUE(user_file_exists("save_0/player.json"));
    frame(3);
    EXPECT_NE(dynamic_cast<计时战斗*>(tree().current_scene()), nullptr);
    EXPECT_EQ(tree().current_scene()->get_node("传送门"), nullptr);  // a new fight scene
}

TEST_F(PortalTest, TheLastStageFinishesTheMap) {
    for (bool farm : {true, false}) {
        gd().当前关卡序号 = 5;
        // Starts at 1 so that the refill to full health is visible.
        gd().设置当前生命(1);
        // The map's number is 3: it raises a record of 0 to 3 but leaves a record of 7 alone.
        gd().设置最高通关关卡(farm ? 0 : 7);  // a higher map cleared earlier stays the record
        auto* p = portal();
        p->自动刷图 = farm;
        p->_on_主体进入(hero_like()->id());
        advance(0.55);
        EXPECT_DOUBLE_EQ(gd().上次通关用时(), 93.25) << farm;
        EXPECT_EQ(gd().上次通关地图(), "青云山") << farm;
        EXPECT_EQ(gd().最高通关关卡(), farm ? 3 : 7) << farm;
        save().等待写入();  // the save made on clearing holds the record
        const engine::Variant shard =
            engine::Json::parse_or_nil(engine::UserDir::read_text(SaveManager::分片路径(0, "progress")));
        // Read from disk, with -1 as the default, so a missing key cannot pass for a record.
        EXPECT_EQ(shard.as_dict().get_int("highest_cleared_level", -1), farm ? 3 : 7) << farm;
        // 93.25 may print as 93.2 or 93.3 depending on how the tie is rounded, so both are
        // accepted.
        EXPECT_TRUE(logs().contains("[传送门] 通关 青云山，用时 93.2 秒") || logs().contains("用时 93.3 秒"));
        EXPECT_EQ(gd().当前生命(), gd().最大生命()) << farm;
        EXPECT_EQ(gd().当前关卡序号, farm ? 1 : 5) << farm;
        EXPECT_EQ(loading().加载提示()->text(), farm ? "自动刷图中..." : "通关！返回主界面...") << farm;
        EXPECT_EQ(loading().标题(), farm ? "重新进入 青云山" : "返回主界面") << farm;
        frame(3);
        if (farm) {
            EXPECT_NE(dynamic_cast<计时战斗*>(tree().current_scene()), nullptr);
        }
        else EXPECT_NE(dynamic_cast<主场景替身*>(tree().current_scene()), nullptr);
    }
}

TEST_F(PortalTest, RiftAndMonsterPortalsOnlySignal) {
    gd().当前关卡序号 = 2;
    for (std::string_view kind : {传送门::类型_裂隙, 传送门::类型_怪物}) {
        auto* p = portal(kind);
        p->_on_主体进入(hero_like()->id());
    }
    EXPECT_EQ(triggered, 2);
    EXPECT_EQ(event_count("播放音效"), 2u);
    // Well past the 0.55 s by which a plain portal has moved on.
    advance(1.0);
    EXPECT_EQ(gd().当前关卡序号, 2);
    EXPECT_FALSE(loading().是否显示中());
}

TEST_F(PortalTest, APortalFreedDuringItsWaitStopsItsRoad) {
    gd().当前关卡序号 = 2;
    auto* p = portal();
    p->_on_主体进入(hero_like()->id());
    // Still inside the wait, so the portal goes away with its stage change pending.
    advance(0.2);
    p->queue_free();
    advance(1.0);
    EXPECT_EQ(gd().当前关卡序号, 2);
    EXPECT_FALSE(loading().是否显示中());
}

TEST_F(PortalTest, TheHerosBodyAndAreaMakeOneTouch) {
    gd().当前关卡序号 = 1;
    auto* h = tree().current_scene()->add_child(new 主角());
    h->set_position({200, 200});
    auto* p = portal();
    p->set_position({210, 200});
    // Nothing calls the handler by hand here: the hero stands 10 px from the portal and the frames
    // find the overlap.
    frame(2);
    EXPECT_EQ(triggered, 1);
    advance(0.6);
    // A second touch counted for the same hero could have led on past stage 2.
    EXPECT_EQ(gd().当前关卡序号, 2);
}

}  // namespace
}  // namespace test
