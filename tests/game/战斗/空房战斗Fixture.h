#pragma once
// The map-1 fight opened with its battle manager stopped and its monsters gone, at time scale 1,
// on an open room of 24 x 24 cells in place of the map (the hero shares the grid): the hero
// stands on 房间.主角格子 with the fixed values 房间.属性, the battle log is empty, and the test
// places its own enemies (放怪).
#include <cstdint>
#include <string>

#include "engine/render/Vec2.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/战斗/首关战斗Fixture.h"
#include "game/玩家数据.h"

class 战斗技能;

namespace test {

class 空房战斗Fixture : public 首关战斗Fixture {
public:
    struct 房间 {
        PlayerData::全部属性 属性;
        engine::Vec2i 主角格子{10, 10};
    };

protected:
    空房战斗Fixture(设置 fight, 房间 room) : 首关战斗Fixture(fight), 房间_(room) {}

    void SetUp() override;
    // Scenes the fight looks up beyond its own, registered before it opens.
    virtual void 登记场景() {}

    // A tough monster of side 1 (life 1e9, defence 0) on a cell of the room.
    template <class T>
    T* 放怪(engine::Vec2i cell) {
        auto* u = new T();
        u->网格数据 = m->网格数据;
        s->get_node("角色层")->add_child(u);
        u->设置到格子(cell);
        u->当前生命 = u->最大生命 = 1000000000;
        u->防御力 = 0;
        return u;
    }
    // The same at a pixel position (its cell taken from it).
    template <class T>
    T* 放怪(engine::Vec2 p) {
        T* u = 放怪<T>(GridData::世界转格子(p));
        u->set_position(p);
        return u;
    }
    using 首关战斗Fixture::日志;
    std::string 日志() const { return 日志(s); }
    void 清日志();
    engine::Vec2 at() const { return hero->global_position(); }

    房间 房间_;
    战斗场景* s = nullptr;
    战斗管理器* m = nullptr;
    主角* hero = nullptr;
    战斗技能* skills = nullptr;
};

}  // namespace test
