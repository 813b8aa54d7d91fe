// The chain lightning: the first target, then jumps to its nearest neighbours with short
// pauses on the fight scene's clock (none in fast mode), a five-colour line for each jump.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Numbers.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/系统/配置读取.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/音频管理.h"

using engine::Dictionary;
using engine::Vec2;

namespace {

// A number of the effects, or the default when absent or not a number.
constexpr auto 值 = 配置读取::number;

bool 特效显示() {
    const GlobalData* gd = GlobalData::instance();
    return gd == nullptr || !gd->屏蔽特效;
}

// A chain on its way: everything is held weakly and tested after each pause.
struct 闪电链进程 {
    engine::Weak<战斗技能> 模块;
    engine::Weak<主角> 英雄;
    std::vector<engine::Weak<单位核心>> 候选;
    engine::Weak<单位核心> 上一个;
    size_t 下一跳 = 0;
    int64_t 攻击 = 0;  // rolled once for the whole chain
    double 系数 = 1.0;
    bool 快速 = false;
    bool 显示 = true;
};

void 继续(const std::shared_ptr<闪电链进程>& c) {
    战斗技能* module = c->模块.get();
    主角* hero = c->英雄.get();
    ::战斗场景* root = module != nullptr ? module->战斗场景.get() : nullptr;
    if (root == nullptr || hero == nullptr) return;
    while (c->下一跳 < c->候选.size()) {
        const size_t i = c->下一跳++;
        单位核心* next = c->候选[i].get();
        if (next == nullptr) continue;  // passed over: its jump is spent
        单位核心* prev = c->上一个.get();
        if (prev == nullptr) return;
        战斗技能::_技能命中(hero, next, c->系数, c->攻击);
        if (c->显示)
            module->_生成五彩闪电连线(prev->global_position(), next->global_position(),
                                      战斗技能::闪电链颜色表[i % 战斗技能::闪电链颜色表.size()]);
        c->上一个 = next;
        if (!c->快速) {
            const double pause = i < 2 ? 战斗技能::闪电链前段等待 : 战斗技能::闪电链后段等待;
            root->wait_seconds(pause, [c] { 继续(c); });
            return;
        }
    }
}

}  // namespace

void 战斗技能::_执行闪电链(主角* 英雄, 单位核心* 首个目标, double 倍率, const Dictionary& 效果, std::string_view) {
    ::战斗场景* root = 战斗场景.get();
    if (root == nullptr || 英雄 == nullptr || 首个目标 == nullptr) return;
    const PlayerData::全部属性& a = 英雄->属性();
    const int64_t L = engine::num::trunc_to_int(值(效果, "chain_count", 3)) + _获取装备特殊词条加成("闪电链连锁数") +
                      a.闪电连锁数加成;
    const int64_t reach = engine::num::trunc_to_int(值(效果, "range", 5)) + _获取装备特殊词条加成("闪电链范围");
    const double E = double(_获取装备特殊词条加成("闪电链伤害")) / 100.0;

    _proc候选.clear();
    for (单位核心* u : root->_查询存活敌人())
        if (u != 首个目标 && u != nullptr && u->当前生命 > 0 && _单位格子距离(*u, *首个目标) <= reach)
            _proc候选.push_back(u);
    const Vec2 from = 首个目标->global_position();
    std::stable_sort(_proc候选.begin(), _proc候选.end(), [from](const 单位核心* x, const 单位核心* y) {
        return x->global_position().distance_squared_to(from) < y->global_position().distance_squared_to(from);
    });

    auto chain = std::make_shared<闪电链进程>();
    chain->模块 = this;
    chain->英雄 = 英雄;
    const size_t jumps = std::min(_proc候选.size(), size_t(std::max<int64_t>(0, L - 1)));
    chain->候选.assign(_proc候选.begin(), _proc候选.begin() + std::ptrdiff_t(jumps));
    chain->上一个 = 首个目标;
    chain->攻击 = 英雄->获取实际攻击力();
    chain->系数 = 倍率 * (1.0 + E);
    chain->快速 = root->_是倍速模式;
    chain->显示 = 特效显示();

    _技能命中(英雄, 首个目标, chain->系数, chain->攻击);
    if (AudioManager* audio = AudioManager::instance()) audio->播放音效(闪电链音效);
    if (chain->快速) {
        继续(chain);
        return;
    }
    if (chain->显示) _生成五彩闪电连线(英雄->global_position(), from, 闪电链颜色表[0]);
    root->wait_seconds(闪电链首段等待, [chain] { 继续(chain); });
}
