/*
 * Opens the fight through the base fixture, then strips it to the hero on a bare grid.
 */
#include "game/战斗/空房战斗Fixture.h"

#include "engine/ui/RichTextLabel.h"

namespace test {

void 空房战斗Fixture::SetUp() {
    首关战斗Fixture::SetUp();
    登记场景();
    s = 开战();
    ASSERT_NE(s, nullptr);
    m = s->管理器();
    m->set_process(false);
    tree().set_time_scale(1.0);
    for (engine::Node* n : tree().nodes_in_group("enemy")) n->queue_free();
    // Queued deletions take effect in this frame, so the monsters are gone before the grid
    // changes.
    frame();
    hero = m->主角.get();
    ASSERT_NE(hero, nullptr);
    m->网格数据->生成简单网格(24, 24);
    skills = s->技能模块();
    hero->_固定属性(房间_.属性);
    hero->设置到格子(房间_.主角格子);
    清日志();
}

void 空房战斗Fixture::清日志() {
    if (s->_日志内容) s->_日志内容->clear();
}

}  // namespace test
