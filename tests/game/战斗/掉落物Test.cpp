/*
 * Follows a dropped item from its dictionary through label, icon and beam to the pick-up event. A
 * drop lies still at first and can be taken by contact; after a short pause it flies to the node
 * in the group "player", and contact no longer counts. Both ways end in one 物品拾取 event, which the
 * tests count to show that nothing is picked up twice. Time passes through advance and step, or
 * through direct calls of 更新磁吸飞行.
 */
#include "game/战斗/掉落物.h"

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "game/战斗/单位/单位测试夹具.h"
#include "game/战斗/单位/单位列表.h"
#include "game/战斗/单位/战斗灵宠.h"

using engine::Color;
using engine::Dictionary;
using engine::Vec2;

namespace test {
namespace {

class DropTest : public 单位测试夹具 {
protected:
    void SetUp() override {
        单位测试夹具::SetUp();
        record_events("物品拾取");
    }
    掉落物* drop(const Dictionary& item, Vec2 at = {300, 300}) {
        auto* d = new 掉落物();
        // Item and position are set before the drop enters the tree, so it never spends a frame
        // there empty or at the origin.
        d->设置物品(item);
        d->set_position(at);
        layer->add_child(d);
        return d;
    }
    // The stand-in hero far enough away that nothing touches by accident.
    替身主角* far_hero() {
        auto* h = hero({15, 15});
        // Drops look for the hero through this group, so without it they would go on lying where
        // they are.
        h->add_to_group("player");
        return h;
    }
};

TEST_F(DropTest, FillsItsLabelColourAndIcon) {
    掉落物* d = drop({{"id", "stone_001"}, {"name", "灵石"}, {"count", 12}, {"category", "灵石"}, {"color", "#FFD700"}});
    // The count is shown only above one: 12 gives a suffix, while the single 复活石 below has none.
    EXPECT_EQ(d->名称标签()->text(), "灵石 x12");
    EXPECT_EQ(d->物品类型, "灵石");  // the type defaults to the category
    EXPECT_EQ(d->拾取数据().get_string("color"), "ffd700");
    ASSERT_NE(d->图标()->texture(), nullptr);
    // The icon is scaled by its longer side, so a texture of any proportions fits the same square.
    const double longer = std::max(d->图标()->texture()->width(), d->图标()->texture()->height()) * d->图标()->scale().x;
    EXPECT_DOUBLE_EQ(longer, 掉落物::图标边长);
    掉落物* one = drop({{"name", "复活石"}, {"count", 1}, {"color", "not a colour"}});
    EXPECT_EQ(one->名称标签()->text(), "复活石");
    // A colour that cannot be parsed falls back to white, and the picked-up data carries the
    // fallback rather than the bad text.
    EXPECT_EQ(one->物品颜色, Color::white());
    EXPECT_EQ(one->拾取数据().get_string("color"), "ffffff");
    EXPECT_EQ(one->物品品质, "白色");
    EXPECT_EQ(one->物品类别, "材料");
    EXPECT_TRUE(one->is_in_group("掉落物"));
}

TEST_F(DropTest, TheBeamShowsForWhatIsWorthALook) {
    struct Case {
        const char* what;
        Dictionary item;
        bool shown;
        Color colour;
    };
    const Color yellow(1.0, 0.7, 0.05, 0.95);
    // Stones need a count of 50, potions and gem material shine even when white, and blue
    // equipment does not. A special grade replaces the colour of the quality: red with 太古 turns
    // gold.
    const Case cases[] = {
        {"50 white stones", {{"count", 50}, {"category", "灵石"}}, true, yellow},
        {"49 white stones", {{"count", 49}, {"category", "灵石"}}, false, {}},
        {"white potion", {{"type", "药剂"}}, true, yellow},
        {"blue potion", {{"type", "药剂"}, {"quality", "蓝色"}}, true, Color(0.1, 0.35, 0.9, 0.85)},
        {"orange", {{"quality", "橙色"}}, true, Color(1.0, 0.3, 0.0, 1.0)},
        {"red of grade 太古",
         {{"quality", "红色"}, {"category", "装备"}, {"equip_data", Dictionary{{"special_quality", "太古"}}}},
         true,
         Color(1.0, 0.84, 0.0, 1.0)},
        {"gem material", {{"category", "宝石材料"}}, true, yellow},
        {"blue equipment", {{"quality", "蓝色"}, {"category", "装备"}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        掉落物* d = drop(c.item);
        EXPECT_EQ(d->光束显示中(), c.shown);
        if (c.shown) {
            // Compared before any time passes, because the pulse soon lowers the alpha.
            EXPECT_EQ(d->光束()->modulate(), c.colour);
            EXPECT_EQ(d->光束()->texture(), 掉落物::_获取光束纹理());
        }
    }
    // The pulse dims the beam to 0.55 of its alpha in 0.6 s, and back.
    掉落物* pulsing = drop({{"type", "药剂"}});
    advance(0.6);
    EXPECT_NEAR(pulsing->光束()->modulate().a, 0.95 * 0.55, 0.03);
    advance(0.6 - 0.2);  // it flies away after 0.3 s; the pulse runs on meanwhile
}

TEST_F(DropTest, BeamTextureFollowsItsFormula) {
    engine::TextureRef t = 掉落物::_获取光束纹理();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 18);
    EXPECT_EQ(t->height(), 240);
    // A second call returns the same texture, so all beams can share it and differ only by their
    // modulate colour.
    EXPECT_EQ(掉落物::_获取光束纹理(), t);
    const engine::Image& img = t->image();
    // Top row: v = 1.3 clamped to 1; column 9 is the core: 1 + 0.6 + 0.25 clamped to 1.
    EXPECT_EQ(img.get_pixel(9, 0).a8(), 255);
    // Column 0 at row 120: d = 1, (e^-12 + 0.6 e^-2.5 + 0.25 e^-0.6) * 0.5^2.5.
    const double a = (std::exp(-12.0) + 0.6 * std::exp(-2.5) + 0.25 * std::exp(-0.6)) * std::pow(0.5, 2.5);
    // The three terms add up to about 0.186, and times 0.177 that is 0.033, or roughly 8 of 255;
    // the tolerance is one 8-bit step.
    EXPECT_NEAR(img.get_pixel(0, 120).a, a, 1.0 / 255);
    // The shift drops the alpha byte. The colour itself must be pure white, or it would tint the
    // modulate colour.
    EXPECT_EQ(img.get_pixel(5, 0).to_rgba32() >> 8, 0xFFFFFFu);
}

TEST_F(DropTest, FliesToTheHeroAfterAPauseAndReportsOnce) {
    替身主角* h = far_hero();
    掉落物* d = drop({{"id", "stone_001"}, {"name", "灵石"}, {"count", 3}, {"category", "灵石"}});
    engine::Weak<掉落物> w = d;
    advance(0.25);
    EXPECT_FALSE(d->_自动飞行已启动);
    EXPECT_TRUE(d->is_monitoring());
    advance(0.1);
    ASSERT_TRUE(w);
    EXPECT_TRUE(d->_自动飞行已启动);
    EXPECT_EQ(d->_磁吸目标.get(), h);
    // Monitoring goes off for the flight, so touching the hero on the way cannot pick the item up
    // a second time.
    EXPECT_FALSE(d->is_monitoring());
    advance(1.0);
    EXPECT_FALSE(w);
    ASSERT_EQ(event_count("物品拾取"), 1u);
    const Dictionary got = events("物品拾取")[0].as_dict();
    EXPECT_EQ(got.get_string("id"), "stone_001");
    EXPECT_EQ(got.get_int("count"), 3);
    EXPECT_EQ(got.get_string("category"), "灵石");
    // Keys the item never had stay absent instead of arriving empty.
    EXPECT_FALSE(got.has("equip_data"));
    EXPECT_FALSE(got.has("效果类型"));
}

TEST_F(DropTest, AFlightWaitsOutItsDelayThenLandsExactly) {
    auto* target = layer->add_child(new engine::Node2D("目标"));
    target->set_position({1000, 300});
    掉落物* d = drop({{"name", "x"}});
    d->_磁吸延迟 = 0.1;
    d->飞向玩家(target);
    // With processing off, frames add no movement to the steps given by hand.
    d->set_process(false);  // steps by hand
    d->更新磁吸飞行(0.06);
    d->更新磁吸飞行(0.06);
    // The two steps make 0.12 s and use up the delay of 0.1 s, but the step that ends the delay
    // does not move the drop; the excess 0.02 s is not flown.
    EXPECT_EQ(d->position(), Vec2(300, 300));
    d->更新磁吸飞行(0.06);
    EXPECT_NEAR(d->position().x, 300 + 3200 * 0.06, 1e-9);
    // One second would cover 3200 units where only 508 are left, so the drop must stop on the
    // target instead of passing it.
    d->更新磁吸飞行(1.0);
    EXPECT_EQ(d->position(), Vec2(1000, 300));
    EXPECT_TRUE(d->_已拾取);
    // A further call after the pick-up must not send a second event.
    d->更新磁吸飞行(1.0);
    step();
    EXPECT_EQ(event_count("物品拾取"), 1u);
}

TEST_F(DropTest, ContactsOfTheHeroOrPetPickUpWhileLyingOnly) {
    掉落物* d = drop({{"name", "a"}});
    auto* monster_unit = place(new 替身单位(单位核心::单位 | 单位核心::敌人, 1, 10), {2, 2});
    // The signal carries an object id and is emitted directly, so no physics step or overlap is
    // needed.
    d->body_entered.emit(engine::Variant(monster_unit->id()));
    EXPECT_FALSE(d->_已拾取);
    // The hero's own area counts for the hero.
    auto* hero_unit = far_hero();
    auto* area = hero_unit->add_child(new engine::Area("碰撞体"));
    d->area_entered.emit(engine::Variant(area->id()));
    EXPECT_TRUE(d->_已拾取);

    掉落物* pet_drop = drop({{"name", "b"}});
    auto* pet = place(new 替身单位(单位核心::单位 | 单位核心::灵宠, 0, 10), {3, 3});
    pet->add_to_group("pet");
    pet_drop->body_entered.emit(engine::Variant(pet->id()));
    EXPECT_TRUE(pet_drop->_已拾取);

    掉落物* flying = drop({{"name", "c"}});
    flying->飞向玩家(hero_unit);
    flying->body_entered.emit(engine::Variant(hero_unit->id()));
    // In flight, contact is ignored even from the target itself; only the landing picks up. That
    // leaves two events for the three drops.
    EXPECT_FALSE(flying->_已拾取);
    step();
    EXPECT_EQ(event_count("物品拾取"), 2u);
}

TEST_F(DropTest, TheBattlePetWalkingOverALyingDropPicksItUp) {
    auto* h = far_hero();
    auto* p = new 战斗灵宠();
    p->网格数据 = grid;
    p->跟随目标 = h;
    p->怪物列表 = std::make_shared<单位列表>();
    layer->add_child(p);
    p->_设置初始格子({4, 4});
    掉落物* d = drop({{"name", "a"}}, GridData::格子转世界({4, 4}));
    engine::Weak<掉落物> w = d;
    // Two steps are far shorter than the pause before the flight, so the pet's contact alone can
    // explain the pick-up.
    step(2);  // a fixed step or two: the contact
    EXPECT_FALSE(w);
    EXPECT_EQ(event_count("物品拾取"), 1u);
}

TEST_F(DropTest, AFlightWhoseTargetIsGoneTurnsToTheHeroOrLiesAgain) {
    auto* pet = place(new 替身单位(单位核心::单位 | 单位核心::灵宠, 0, 10), {3, 3});
    掉落物* d = drop({{"name", "a"}});
    d->飞向玩家(pet);
    // free() deletes the pet at once, so the next flight step already finds its target gone.
    pet->free();
    替身主角* h = far_hero();
    d->更新磁吸飞行(0.01);
    EXPECT_EQ(d->_磁吸目标.get(), h);

    掉落物* lone = drop({{"name", "b"}});
    auto* gone = layer->add_child(new engine::Node2D("目标"));
    lone->飞向玩家(gone);
    gone->free();
    h->remove_from_group("player");
    lone->更新磁吸飞行(0.01);
    // With nobody in the group the drop returns fully to lying: flight flag cleared, contacts on,
    // processing off. Leaving monitoring off would make it impossible to pick up by touch.
    EXPECT_FALSE(lone->_自动飞行已启动);
    EXPECT_TRUE(lone->is_monitoring());
    EXPECT_FALSE(lone->is_processing());
    // It waits for a hero and flies once one is there.
    h->add_to_group("player");
    const size_t before = event_count("物品拾取");
    advance(1.2);
    EXPECT_EQ(event_count("物品拾取"), before + 2);  // the one that turned to him, and this one
}

TEST_F(DropTest, OnlyPotionsAndRelicsCarryTheirEffectKeys) {
    const Dictionary effects{{"效果类型", "回血"}, {"基础效果类型", "生命"}, {"基础效果值", 30}, {"基础效果名称", "生命恢复"}};
    for (const char* type : {"药剂", "遗物", "装备", "材料"}) {
        // Each round changes its own copy, so the type set for one kind does not reach the next.
        Dictionary item = effects.duplicate(false);
        item.set("type", type);
        item.set("词条", engine::Array{Dictionary{{"名称", "x"}}});
        item.set("extra", 1);
        掉落物* d = drop(item);
        const Dictionary got = d->拾取数据();
        const bool carries = std::string(type) == "药剂" || std::string(type) == "遗物";
        EXPECT_EQ(got.has("效果类型"), carries) << type;
        EXPECT_EQ(got.has("基础效果值"), carries) << type;
        if (carries) {
            EXPECT_EQ(got.get_int("基础效果值"), 30);
        }
        // Affixes travel with every type, whereas a key the drop does not know, such as extra, is
        // left out.
        EXPECT_TRUE(got.has("词条"));
        EXPECT_FALSE(got.has("extra"));
    }
}

}  // namespace
}  // namespace test
