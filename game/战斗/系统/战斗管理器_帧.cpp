// The frame of a running fight: paced spawning, one AI batch with its bands of detail, the
// collision switch, the cleanup of freed monsters, the collision pass and the info label.
#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Variant.h"
#include "engine/physics/Area.h"
#include "engine/ui/Label.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位核心.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/战斗/系统/配置读取.h"
#include "game/自动加载/全局数据.h"

using engine::Vec2;
using engine::Vec2i;

using 配置读取::number;

void 战斗管理器::帧更新(double t) {
    if (当前状态 != 进行中) return;
    if (_生成中) _处理延迟生成(t);
    if (_传送门待生成) _推进传送门波次(t);
    _分批更新AI(t);
    if (++_碰撞处理帧计数 >= 2) {
        _碰撞处理帧计数 = 0;
        _集中碰撞处理();
    }
    if (主角单位* hero = 主角.get(); hero != nullptr && hero->当前生命 > 0)
        hero->自动攻击(t, 怪物列表->现存单位(), 传送门.get());
    胜利检查冷却 -= t;
    if (胜利检查冷却 <= 0.0) {
        胜利检查冷却 = 胜利检查间隔;
        _检查胜负();
    }
}

// ---- Paced spawning ----------------------------------------------------------------------

void 战斗管理器::_开始分批生成(int64_t 总数) {
    _待生成总数 = std::max<int64_t>(总数, 0);
    _已生成数 = 0;
    _生成计时器 = 0.0;
    _生成中 = true;
}

engine::Node* 战斗管理器::_角色层() const { return 角色层路径.empty() ? nullptr : get_node(角色层路径); }

void 战斗管理器::_处理延迟生成(double t) {
    _生成计时器 -= t;
    if (_生成计时器 > 0.0) return;
    _生成计时器 = 生成间隔秒;
    const int64_t n = std::min<int64_t>(每批数量, _待生成总数);
    if (n <= 0) {
        _生成中 = false;
        return;
    }
    const std::vector<Vec2i> cells = _批量找空格子(n);
    if (cells.empty()) {
        // The pending monsters are given up; the fight goes on with those placed.
        _待生成总数 = 0;
        _生成中 = false;
        return;
    }

    // Once per batch: the candidates split by attack kind, the level window, the tier.
    批次参数 batch;
    for (const engine::Variant& c : _可选怪物IDs缓存) {
        const std::string cid = 编号文本(c);
        auto found = 怪物配置表.find(cid);
        if (found == 怪物配置表.end()) continue;
        (found->second.攻击类型 == "远程" ? batch.远程IDs : batch.近战IDs).push_back(cid);
    }
    GlobalData* gd = GlobalData::instance();
    if (gd != nullptr && gd->使用自定义等级) {
        batch.等级下限 = 地图等级下限;
        batch.等级上限 = 地图等级上限;
    } else {
        const int64_t L = gd != nullptr ? gd->等级() : 1;
        int64_t low = std::max(地图等级下限, L - 3);
        const int64_t high = std::min(地图等级上限, L + 3);
        if (low > high) low = high;
        batch.等级下限 = low;
        batch.等级上限 = high;
    }
    const engine::Dictionary buff = gd != nullptr ? gd->获取难度Buff() : engine::Dictionary();
    batch.生命倍率 = number(buff, "怪物生命倍率", 1.0);
    batch.攻击倍率 = number(buff, "怪物攻击倍率", 1.0);
    batch.防御倍率 = number(buff, "怪物防御倍率", 1.0);
    batch.速度倍率 = number(buff, "怪物速度倍率", 1.0);
    batch.品质下限 = static_cast<int64_t>(number(buff, "怪物品质下限", 0));

    engine::Node* layer = _角色层();
    int64_t placed = 0;
    for (const Vec2i& cell : cells) {
        // The batch search answers cells inside the map only; anything else ends the batch.
        if (!网格数据 || !网格数据->是否在范围内(cell)) break;
        auto* m = new 怪物通用脚本();
        m->网格数据 = 网格数据;
        if (layer != nullptr) layer->add_child(m);
        else _无层单位.emplace_back(m);
        _应用怪物配置(m, _可选怪物IDs缓存, batch);
        m->设置到格子(cell);
        _连接死亡信号(m);
        怪物列表->添加(m);
        ++_已生成数;
        ++placed;
    }
    _待生成总数 -= placed;
    if (_待生成总数 <= 0) {
        _待生成总数 = std::max<int64_t>(_待生成总数, 0);
        _生成中 = false;
    } else {
        _显示信息(engine::format("怪物涌入中... (%d/%d)", _已生成数, _已生成数 + _待生成总数));
    }
}

// ---- AI batches and bands of detail ------------------------------------------------------

void 战斗管理器::_设置怪物碰撞启用(单位核心* 怪物, bool 启用) {
    if (怪物 == nullptr) return;
    engine::Area* area = 怪物->碰撞体();
    // The area applies the change at the end of the frame; asking again for the state it
    // already has queues nothing, so a steady crowd costs no deferred calls.
    if (area != nullptr && area->is_enabled() != 启用) area->set_enabled(启用);
}

void 战斗管理器::_分批更新AI(double t) {
    主角单位* hero = 主角.get();
    单位列表& list = *怪物列表;
    if (list.empty() || hero == nullptr) return;
    const Vec2i H = hero->当前格子;
    const size_t N = list.size();
    const size_t k = std::min<size_t>(AI每帧处理数, N);
    if (_ai批次索引 >= N) _ai批次索引 %= N;
    for (size_t i = 0; i < k; ++i) {
        单位核心* m = list[(_ai批次索引 + i) % N];
        if (m == nullptr || m->当前生命 <= 0) continue;
        const int d = 单位核心::_格子距离(m->当前格子, H);
        const bool boss = m->标记值().is_boss;
        const bool always_awake = boss || m->标记值().portal_spawned;
        if (!always_awake && d > _隐藏范围) {
            if (m->is_visible()) {
                m->hide();
                m->set_process(false);
                _设置怪物碰撞启用(m, false);
            }
        } else if (!always_awake && d > _休眠范围) {
            m->show();
            m->set_process(false);
            _设置怪物碰撞启用(m, false);
            m->设置信息标签可见(false);
            m->设置休眠外观(true);
        } else {
            m->show();
            m->设置休眠外观(false);
            _设置怪物碰撞启用(m, true);
            m->设置信息标签可见(d <= 标签可见范围 || boss);
            m->更新AI(hero, 网格数据.get(), t);
        }
    }
    _ai批次索引 = (_ai批次索引 + k) % N;
    if (++_清理帧计数 >= 60) {
        _清理帧计数 = 0;
        _清理死亡怪物();
    }
}

void 战斗管理器::_清理死亡怪物() {
    怪物列表->移除已释放();
}

// ---- Collision pass ------------------------------------------------------------------------

void 战斗管理器::_集中碰撞处理() {
    主角单位* hero = 主角.get();
    if (hero == nullptr || !网格数据) return;
    const Vec2i H = hero->当前格子;
    const GridData& grid = *网格数据;
    const 单位列表& list = *怪物列表;
    单位核心* near[(2 * 碰撞检查范围 + 1) * (2 * 碰撞检查范围 + 1)];
    for (单位核心* m : list) {
        if (m == nullptr || !m->is_visible() || m->当前生命 <= 0) continue;
        if (单位核心::_格子距离(m->当前格子, H) > _活跃范围) continue;
        int n = 0;
        const Vec2i c = m->当前格子;
        for (int dx = -碰撞检查范围; dx <= 碰撞检查范围; ++dx) {
            for (int dy = -碰撞检查范围; dy <= 碰撞检查范围; ++dy) {
                单位核心* u = grid.获取单位({c.x + dx, c.y + dy});
                if (u == nullptr || u == m || !u->是(单位核心::单位) || !u->is_visible() || u->当前生命 <= 0) continue;
                if (std::find(near, near + n, u) != near + n) continue;
                near[n++] = u;
            }
        }
        if (n == 0) continue;
        const double r = m->获取碰撞半径();
        Vec2 p = m->position();
        for (int pass = 0; pass < 3; ++pass) {
            bool overlapped = false;
            for (int i = 0; i < n; ++i) {
                const 单位核心* u = near[i];
                const double need = r + u->获取碰撞半径();
                const Vec2 away = p - u->position();
                const double dist = away.length();
                // Units at the very same point have no direction to part along.
                if (dist < need && dist > 0.001) {
                    p += away * ((need - dist) * 0.5 / dist);
                    overlapped = true;
                }
            }
            if (!overlapped) break;
        }
        // Only the position moves: the cell and the grid's occupancy follow the unit's own movement.
        if (p != m->position()) m->set_position(p);
    }
}

// ---- Info label ----------------------------------------------------------------------------

void 战斗管理器::_显示信息(std::string_view 文本) {
    if (战斗信息路径.empty()) return;
    if (auto* label = get_node_as<engine::Label>(战斗信息路径)) label->set_text(文本);
}
