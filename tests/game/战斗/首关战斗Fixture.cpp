/*
 * Registers the scenes and sets the player record in SetUp, which must run before 开战 opens the
 * fight from them.
 */
#include "game/战斗/首关战斗Fixture.h"

#include "engine/render/Node2D.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichTextLabel.h"
#include "game/主界面/战斗面板.h"
#include "game/战斗/战斗场景.h"
#include "game/自动加载/全局数据.h"
#include "platform/RemoteConfig.h"

namespace test {

void 首关战斗Fixture::SetUp() {
    通用Fixture::SetUp();
    registry_.add(战斗场景::场景路径, [] { return new 战斗场景(); });
    if (设置_.主界面) registry_.add(战斗场景::主界面场景, [] { return new engine::Node2D("主场景"); });
    gd().自动普攻开关 = false;
    // True leaves the record's own value; it does not switch auto fight on.
    if (!设置_.自动战斗) gd().自动战斗开关 = false;
    if (设置_.倍速档位 > 0) gd().倍速档位 = 设置_.倍速档位;
    const engine::Variant table = remote().读取JSON(战斗面板::关卡JSON路径);
    // Row 0 pairs with stage number 1 below: change both together.
    gd().当前战斗关卡 = 战斗面板::构建地图记录(table.array_ref()[0].dict_ref());
    gd().当前关卡序号 = 1;
}

战斗场景* 首关战斗Fixture::开战(int frames) {
    打开(战斗场景::场景路径);
    frame(frames);
    return 场景<战斗场景>();
}

// Only the label may be null here, not the scene.
std::string 首关战斗Fixture::日志(const 战斗场景* s) { return s->_日志内容 ? s->_日志内容->text() : std::string(); }

std::string 首关战斗Fixture::提示(const 战斗场景* s) { return s->_提示标签 ? s->_提示标签->text() : std::string(); }

}  // namespace test
