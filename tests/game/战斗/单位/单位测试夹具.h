#pragma once
// Monsters on a small map against a stand-in hero: a fight-like scene (a root with a
// character layer) under the game fixture, a walled room as the grid, and helpers to make
// and place units. AI steps are called directly, as the battle manager's batches do.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Node2D.h"
#include "game/GameFixture.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"

namespace test {

// A hero stand-in: side 0, records every hit it takes.
class 替身主角 : public 单位核心 {
public:
    struct 命中 {
        int64_t 伤害;
        bool 暴击;
        std::string 伤害类型, 攻击类型;
    };
    替身主角() : 单位核心("主角", 单位核心::单位 | 单位核心::玩家, 0) {
        单位名称 = "主角";
        当前生命 = 最大生命 = 1000;
        防御力 = 0;
        _缓存碰撞半径 = 24;
        set_can_be_hit(true);
    }
    void 受到攻击(int64_t d, bool crit, std::string_view kind, std::string_view attack, bool) override {
        if (当前生命 <= 0) return;
        hits.push_back({d, crit, std::string(kind), std::string(attack)});
        当前生命 -= d;
    }
    std::vector<命中> hits;
};

// A side-1 or pet unit with a fixed radius, for scans and overlaps.
class 替身单位 : public 单位核心 {
public:
    替身单位(uint8_t kinds, int faction, double radius) : 单位核心("替身", kinds, faction) {
        当前生命 = 最大生命 = 10;
        _缓存碰撞半径 = radius;
    }
};

// A side-1 unit that records the hits it takes and loses life by them.
class 记录敌人 : public 单位核心 {
public:
    explicit 记录敌人(int64_t life = 1000000) : 单位核心("敌人", 单位核心::单位 | 单位核心::敌人, 1) {
        当前生命 = 最大生命 = life;
        set_can_be_hit(true);
    }
    void 受到攻击(int64_t d, bool crit, std::string_view, std::string_view, bool) override {
        hits.push_back(d);
        crits += crit ? 1 : 0;
        当前生命 = std::max<int64_t>(0, 当前生命 - d);
    }
    std::vector<int64_t> hits;
    int crits = 0;
};

class 单位测试夹具 : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        scene = new engine::Node2D("战斗场景");
        tree().set_current_scene(scene);
        layer = scene->add_child(new engine::Node2D("角色层"));
        grid = std::make_shared<GridData>();
        grid->生成简单网格(20, 20);
        step();
    }
    // Made, given the grid, added to the layer and placed on the cell.
    template <class T>
    T* place(T* unit, engine::Vec2i cell) {
        unit->网格数据 = grid;
        layer->add_child(unit);
        unit->设置到格子(cell);
        return unit;
    }
    怪物通用脚本* monster(engine::Vec2i cell) { return place(new 怪物通用脚本(), cell); }
    替身主角* hero(engine::Vec2i cell) { return place(new 替身主角(), cell); }

    engine::Node2D* scene = nullptr;
    engine::Node2D* layer = nullptr;
    std::shared_ptr<GridData> grid;
};

}  // namespace test
