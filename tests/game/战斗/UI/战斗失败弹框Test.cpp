/*
 * Checks the defeat popup: its text, its two buttons and its appearance in the preview scene. Each
 * button sends its own signal and closes the popup, and the fixture counts those signals. The text
 * builder is static, so its cases run without a scene tree.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Callable.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/战斗/UI/战斗失败弹框.h"
#include "engine/scene/SceneRegistry.h"
#include "game/通用/通用Fixture.h"
#include "game/通用/通用场景.h"

namespace test {
namespace {

class DefeatPopupTest : public 通用Fixture {
protected:
    战斗失败弹框* open() {
        auto* p = root()->add_child(new 战斗失败弹框());
        p->复活.connect(engine::Callable(p, "on_revive", [this] { ++revives; }));
        p->返回主界面.connect(engine::Callable(p, "on_home", [this] { ++homes; }));
        frame();
        return p;
    }
    // Shared by all popups opened in one test, so they are reset before each new round.
    int revives = 0, homes = 0;
};

TEST(DefeatPopupText, OneLineWithoutPenaltyAllThreePiecesWithAny) {
    struct Case {
        int64_t stones, spirit, exp;
        const char* expected;
    };
    // Negative amounts count as no penalty, so -3, 0, -1 leaves one line. As soon as one amount is
    // positive, all three are listed, the zeros too: 0, 500, 0 gives -0, -500, -0.
    for (const Case& c : {Case{0, 0, 0, "被 狼妖 击败"}, Case{-3, 0, -1, "被 狼妖 击败"},
                          Case{0, 500, 0, "被 狼妖 击败\n死亡惩罚：复活石 -0\u3000灵石 -500\u3000经验 -0"},
                          Case{1, 2000, 35000, "被 狼妖 击败\n死亡惩罚：复活石 -1\u3000灵石 -2000\u3000经验 -35000"}})
        EXPECT_EQ(战斗失败弹框::描述文本("狼妖", c.stones, c.spirit, c.exp), c.expected);
}

TEST_F(DefeatPopupTest, ShowFillsTheTextAndAlwaysOffersTheRevive) {
    auto* p = open();
    ASSERT_NE(p->get_node("面板/布局/描述"), nullptr);
    // The button is spoiled on purpose, so the checks below pass only if 显示 restores both its text
    // and its enabled state.
    p->复活按钮()->set_text("别的");
    p->复活按钮()->set_disabled(true);
    p->hide();
    p->显示("稀有火灵", 0, 0, 0);
    EXPECT_TRUE(p->is_visible());
    EXPECT_EQ(p->描述()->text(), "被 稀有火灵 击败");
    EXPECT_EQ(p->复活按钮()->text(), "复活");
    EXPECT_FALSE(p->复活按钮()->is_disabled());
    EXPECT_FALSE(p->返回按钮()->text().empty());
}

TEST_F(DefeatPopupTest, EachButtonAnswersOnceAndThePopupGoes) {
    for (bool revive : {true, false}) {
        revives = homes = 0;
        auto* p = open();
        p->显示("狼妖", 1, 100, 0);
        // The popup frees itself after the answer, so the raw pointer must not be used past the
        // tap; the weak handle can still be asked.
        engine::Weak<战斗失败弹框> alive(p);
        tap(revive ? p->复活按钮() : p->返回按钮());
        EXPECT_EQ(revives, revive ? 1 : 0);
        EXPECT_EQ(homes, revive ? 0 : 1);
        EXPECT_FALSE(alive.valid());
    }
    // Both buttons pressed within one frame: only the first answers.
    revives = homes = 0;
    auto* p = open();
    p->显示("狼妖", 0, 0, 0);
    // Emitting the signals directly runs no frame in between, so the popup still exists for the
    // second press and has to ignore it itself.
    p->返回按钮()->pressed.emit();
    p->复活按钮()->pressed.emit();
    EXPECT_EQ(homes, 1);
    EXPECT_EQ(revives, 0);
}

TEST_F(DefeatPopupTest, ThePreviewShowsTheOpenPopupOverTheStandInFight) {
    注册通用场景();
    std::unique_ptr<engine::Node> screen(engine::SceneRegistry::global().instantiate("defeat-popup"));
    ASSERT_NE(screen, nullptr);
    // The root takes ownership here, which is why the unique pointer lets go of the scene.
    root()->add_child(screen.release());
    frame(2);
    frame(4);
    auto* popup = dynamic_cast<战斗失败弹框*>(root()->find_child("战斗失败弹框"));
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(root()->find_child("关卡示意图"), nullptr);
    EXPECT_TRUE(popup->is_visible());
    EXPECT_EQ(popup->描述()->text(), 战斗失败弹框::描述文本("稀有火灵", 1, 5000, 12000));
}

}  // namespace
}  // namespace test
