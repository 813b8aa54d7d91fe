// The special monsters of a stage: the chest and gem monsters, still targets whose life is
// the number of hits they take, and the portal monster, a common monster made stronger. Each
// stands on a free ring cell near the hero.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Random.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/单位/单位列表.h"
#include "game/战斗/单位/怪物通用脚本.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"

using engine::Dictionary;
using engine::Variant;
using engine::Vec2i;

namespace {

// A random free cell on the rings near..far about the hero in the eight compass directions.
// A cell met twice (two distances rounding onto one diagonal cell) counts twice.
bool ring_cell(const GridData& grid, Vec2i hero, int near, int far, Vec2i& out) {
    // Room for five rings of eight cells. The callers ask for rings 3 to 6 and 4 to 8, at most 40
    // cells; a wider span would write past the end unless this grows with it.
    Vec2i found[8 * 5];
    int n = 0;
    for (int d = near; d <= far; ++d) {
        for (int a = 0; a < 360; a += 45) {
            const Vec2i c = 战斗管理器::_环上格子(hero, d, a);
            if (grid.是否可通行(c) && !grid.是否被占用(c)) found[n++] = c;
        }
    }
    // With no free cell, out is left untouched and the caller must take its own fallback.
    if (n == 0) return false;
    out = found[engine::Random::range_int(0, n - 1)];
    return true;
}

}  // namespace

// Rounds each axis to the nearest cell. At 45 degrees, distance 3 gives 2.12 and so (+2, +2),
// while distances 5 and 6 give 3.54 and 4.24 and both land on (+4, +4).
Vec2i 战斗管理器::_环上格子(Vec2i 中心, int 距离, int 度) {
    const double rad = 度 * (std::numbers::pi / 180.0);
    const double d = 距离;
    return {中心.x + static_cast<int>(std::round(d * std::cos(rad))),
            中心.y + static_cast<int>(std::round(d * std::sin(rad)))};
}

Vec2i 战斗管理器::_找宝箱生成格() {
    单位核心* hero = 主角.get();
    if (hero == nullptr) return {0, 0};
    Vec2i c;
    // Rings 3 to 6 keep the monster close but not adjacent to the hero. With no grid or no free
    // ring cell, the search on the right side decides.
    if (网格数据 && ring_cell(*网格数据, hero->当前格子, 3, 6, c)) return c;
    return _找右侧空格子();
}

Vec2i 战斗管理器::_找传送门怪物生成格() {
    单位核心* hero = 主角.get();
    if (hero == nullptr) return {0, 0};
    Vec2i c;
    if (网格数据 && ring_cell(*网格数据, hero->当前格子, 4, 8, c)) return c;
    return _找右侧空格子();
}

void 战斗管理器::_放置怪物(怪物通用脚本* m, Vec2i cell) {
    // The monster passes to the layer, or to _无层单位 when there is none, so it has an owner before
    // it is placed, connected and listed.
    if (engine::Node* layer = _角色层()) layer->add_child(m);
    else _无层单位.emplace_back(m);
    m->设置到格子(cell);
    _连接死亡信号(m);
    怪物列表->添加(m);
}

// Gives null for a missing, malformed or empty entry, and the spawners then make no monster. The
// pointer leads into 特殊怪物属性 itself, so it must not be kept across a change of that table.
const Dictionary* 战斗管理器::特殊条目(std::string_view 键) const {
    const Variant* e = 特殊怪物属性.find(键);
    if (e == nullptr || !e->is_dict() || e->dict_ref().empty()) return nullptr;
    return &e->dict_ref();
}

// The new monster belongs to nobody until the caller hands it to _放置怪物. The level is only stored
// as a tag and scales none of the values read from the entry.
怪物通用脚本* 战斗管理器::生成静止特殊怪(const Dictionary& 条目, std::string_view 默认名称, int64_t 等级) {
    auto* m = new 怪物通用脚本();
    m->网格数据 = 网格数据;
    m->单位名称 = 条目.get_string("名称", 默认名称);
    m->最大生命 = 条目.get_int("最大生命", 10);
    m->当前生命 = m->最大生命;
    m->攻击力最小值 = 条目.get_int("攻击力最小值", 0);
    m->攻击力最大值 = 条目.get_int("攻击力最大值", 0);
    m->防御力 = 条目.get_int("防御力", 0);
    // The defaults of 0 for speed and both ranges, with the very long cooldown, are what keep the
    // monster still and harmless; an entry that sets these fields overrides that.
    m->移动速度 = 条目.get_float("移动速度", 0.0);
    m->攻击范围 = static_cast<int>(条目.get_int("攻击范围", 0));
    m->寻敌范围 = static_cast<int>(条目.get_int("寻敌范围", 0));
    m->攻击冷却时间 = 条目.get_float("攻击冷却时间", 9999.0);
    m->设置纹理(条目.get_string("贴图", ""));
    m->设置标记("level", 等级);
    m->设置标记("is_boss", false);
    m->设置标记("exp_value", 条目.get_int("经验", 100));
    return m;
}

void 战斗管理器::_生成宝箱怪(const Variant&) {
    const GlobalData* gd = GlobalData::instance();
    // A custom level uses the lower limit as it is. Otherwise the level is drawn between the two
    // limits, which are sorted first so that a reversed pair still gives a valid range.
    const int64_t level = gd != nullptr && gd->使用自定义等级
                              ? 地图等级下限
                              : engine::Random::range_int(std::min(地图等级下限, 地图等级上限),
                                                          std::max(地图等级下限, 地图等级上限));
    const Dictionary* entry = 特殊条目("宝箱怪");
    if (entry == nullptr) return;
    怪物通用脚本* m = 生成静止特殊怪(*entry, "宝箱怪", level);
    m->设置标记("quality", "黄色");
    m->设置标记("is_chest_monster", true);
    _放置怪物(m, _找宝箱生成格());
}

void 战斗管理器::_生成宝石怪物(const Variant&) {
    const Dictionary* entry = 特殊条目("宝石怪物");
    if (entry == nullptr) return;
    怪物通用脚本* m = 生成静止特殊怪(*entry, "宝石怪物", 地图等级上限);
    m->设置标记("quality", "橙色");
    m->设置标记("is_gem_monster", true);
    _放置怪物(m, _找宝箱生成格());
    _显示信息("✨ 宝石怪物出现！击败它可获得宝石！");
}

void 战斗管理器::_生成传送门怪物_开始时(const Variant&) {
    const Dictionary* entry = 特殊条目("传送门怪物");
    if (entry == nullptr) return;
    auto* m = new 怪物通用脚本();
    m->网格数据 = 网格数据;
    // The common configuration has to come first, because the factors below multiply the values it
    // sets. Without cached ids, monster "1" serves as the base.
    _应用怪物配置(m, _可选怪物IDs缓存.empty() ? engine::Array{"1"} : _可选怪物IDs缓存);
    m->单位名称 = entry->get_string("名称", "传送门怪物");
    m->最大生命 = static_cast<int64_t>(std::floor(static_cast<double>(m->最大生命) * entry->get_float("生命倍率", 2.0)));
    m->当前生命 = m->最大生命;
    const double atk = entry->get_float("攻击倍率", 1.5);
    // Results are rounded down: an attack of 15 at the default 1.5 gives 22.5 and so 22.
    m->攻击力最小值 = static_cast<int64_t>(std::floor(static_cast<double>(m->攻击力最小值) * atk));
    m->攻击力最大值 = static_cast<int64_t>(std::floor(static_cast<double>(m->攻击力最大值) * atk));
    m->防御力 = static_cast<int64_t>(std::floor(static_cast<double>(m->防御力) * entry->get_float("防御倍率", 1.5)));
    m->设置纹理(entry->get_string("贴图", 传送门默认贴图));
    m->设置标记("quality", "黄色");
    m->设置标记("level", 地图等级上限);
    m->设置标记("is_portal_monster", true);
    m->设置标记("exp_value", entry->get_int("经验", 200));
    // Starts as false; _on_单位死亡 turns it true at the first death, so that the wave comes only
    // once.
    m->设置标记("portal_triggered", false);
    _放置怪物(m, _找传送门怪物生成格());
}
