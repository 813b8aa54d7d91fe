#pragma once
// A fight-like scene for the battle manager's special monsters and portal waves: a root with
// the character layer and the info label, the manager as the root's child, a walled room as
// the grid and a stand-in hero. The data files are small ones of the test's own.
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Random.h"
#include "engine/render/Node2D.h"
#include "engine/ui/Label.h"
#include "game/GrowthFixture.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位列表.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/系统/战斗管理器.h"

namespace test {

// One template, one quality: a monster's stats depend only on its level.
inline constexpr const char* kSpecialMonsters = R"({
  "品质倍率表": {"白色": {"生成权重": 1}, "蓝色": {"生命": 2, "攻击": 3, "防御": 4}},
  "怪物名称池": {"1-30": [{"名称": "山猫", "简称": "猫"}]},
  "怪物模板": [{"编号": 1, "基础生命": 100, "基础攻击最小值": 10, "基础攻击最大值": 15, "基础防御": 7}]
})";

inline constexpr const char* kSpecialStats = R"({
  "宝箱怪": {"名称": "灵宝箱", "最大生命": 10, "贴图": "资源/怪物/灵宝箱.png", "经验": 100},
  "宝石怪物": {"名称": "晶石傀儡", "最大生命": 15},
  "传送门怪物": {"名称": "虚空裂隙", "经验": 200, "生命倍率": 2.0, "攻击倍率": 1.5, "防御倍率": 1.5}
})";

class 特殊怪物夹具 : public GrowthFixture {
protected:
    void SetUp() override {
        GrowthFixture::SetUp();
        engine::Random::seed(11);
        scene = new engine::Node2D("战斗场景");
        tree().set_current_scene(scene);
        layer = scene->add_child(new engine::Node2D("角色层"));
        info = scene->add_child(new engine::Node("UI层"))->add_child(new engine::Label("战斗信息"));
        grid = std::make_shared<GridData>();
        grid->生成简单网格(30, 30);
        manager = scene->add_child(new 战斗管理器());
        gd().自动普攻开关 = false;
        step();
        manager->网格数据 = grid;
    }
    void load(const char* stats = kSpecialStats, const char* monsters = kSpecialMonsters) {
        write("数据/怪物配置.json", monsters);
        write("数据/特殊怪物属性.json", stats);
        manager->_加载怪物配置();
    }
    主角* hero(engine::Vec2i cell) {
        auto* h = new 主角();
        h->网格数据 = grid;
        layer->add_child(h);
        h->设置到格子(cell);
        h->当前生命 = h->最大生命 = int64_t(1) << 50;
        manager->主角 = h;
        return h;
    }
    // A plain monster standing on the cell, not listed by the manager.
    怪物通用脚本* monster(engine::Vec2i cell) {
        auto* m = new 怪物通用脚本();
        m->网格数据 = grid;
        layer->add_child(m);
        m->设置到格子(cell);
        return m;
    }
    // The monsters the manager listed, newest last.
    怪物通用脚本* listed(size_t i) const {
        return dynamic_cast<怪物通用脚本*>(manager->怪物列表->取(i));
    }
    size_t count() const { return manager->怪物列表->size(); }
    怪物通用脚本* last() const { return count() == 0 ? nullptr : listed(count() - 1); }
    void clear_monsters() {
        for (单位核心* u : *manager->怪物列表) {
            if (u != nullptr) {
                grid->清除占用(u->当前格子);
                u->free();
            }
        }
        manager->怪物列表->clear();
    }
    // The cells at the given distances about c in steps of 步 degrees, as the searches compute them.
    static std::set<std::pair<int, int>> rings(engine::Vec2i c, int near, int far, int 步) {
        std::set<std::pair<int, int>> out;
        for (int d = near; d <= far; ++d)
            for (int a = 0; a < 360; a += 步) {
                const engine::Vec2i p = 战斗管理器::_环上格子(c, d, a);
                out.insert({p.x, p.y});
            }
        return out;
    }

    engine::Node2D* scene = nullptr;
    engine::Node2D* layer = nullptr;
    engine::Label* info = nullptr;
    std::shared_ptr<GridData> grid;
    战斗管理器* manager = nullptr;
};

}  // namespace test
