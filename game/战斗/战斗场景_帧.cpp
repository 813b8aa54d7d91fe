// The fight root's frame: the per-frame steps in their fixed order, movement by keys and by
// the first finger's drag, the orb animation with the HP and MP watch, and the rescue of a
// hero who has stood on one spot for too long.
#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/战斗/UI/液体球.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/地图/网格数据.h"
#include "game/战斗/系统/buff管理器.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/战斗消耗品.h"
#include "game/战斗/战斗自动.h"
#include "game/战斗/战斗辅助.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/存档管理器.h"

using engine::Color;
using engine::Dictionary;
using engine::Vec2;
using engine::Vec2i;

namespace {

constexpr Color kFpsGood{0.45f, 0.95f, 0.45f, 1.0f};
constexpr Color kFpsFair{1.0f, 0.85f, 0.3f, 1.0f};
constexpr Color kFpsPoor{1.0f, 0.35f, 0.3f, 1.0f};

// The orb's shown fill one step closer to its target; the drawing is told only of a real move.
void step_orb(液体球* orb, double& shown, double target, double delta) {
    double next = shown + (target - shown) * (delta * 战斗场景::球体动画速度);
    if (std::abs(next - shown) < 0.001) next = target;
    if (std::abs(next - shown) <= 0.0001) return;
    if (orb != nullptr) orb->set_fill_percent(next);
    shown = next;
}

}  // namespace

// The root itself stops (so a node added to the world meanwhile stops too); the HUD layer is
// lifted out so that a dialog shown over a held fight still works.
void 战斗场景::_冻结战斗(bool 冻结) {
    if (_战斗冻结 == 冻结) return;
    _战斗冻结 = 冻结;
    set_process_mode(冻结 ? engine::ProcessMode::DISABLED : engine::ProcessMode::INHERIT);
    if (engine::Node* ui = get_node("UI层"))
        ui->set_process_mode(冻结 ? engine::ProcessMode::ALWAYS : engine::ProcessMode::INHERIT);
    // Keys let go while held would read as still pressed.
    _wasd_held = {};
}

void 战斗场景::_on_加载界面已隐藏() {
    if (!_等待加载界面) return;
    _等待加载界面 = false;
    // The world boss's two minutes start when the player can see them.
    if (const GlobalData* gd = GlobalData::instance(); gd != nullptr && gd->世界Boss模式 && _世界Boss结束时间戳 > 0)
        _世界Boss结束时间戳 = engine::Clock::unix_time_int() + 世界Boss限时秒数;
    if (!_世界Boss结束已开始) _冻结战斗(false);
    if (std::function<void()> next = std::move(_加载后执行)) {
        _加载后执行 = nullptr;
        next();
    }
}

// The step arrives capped at 最大帧时间 (set_max_step): everything below, the components'
// steps included, runs on that capped game time.
void 战斗场景::_process(double delta) {
    GlobalData* gd = GlobalData::instance();
    // The delayed bag save: one save a second after the first change of a burst.
    if (_背包脏) {
        _背包保存计时 += delta;
        if (_背包保存计时 >= 背包保存间隔) {
            _背包脏 = false;
            _背包保存计时 = 0.0;
            if (SaveManager* sm = SaveManager::instance()) sm->保存分片(SaveManager::当前槽位, SaveManager::分片_背包);
        }
    }
    if (gd != nullptr && gd->木桩测试模式) _更新木桩DPS(delta);
    if (gd != nullptr && gd->世界Boss模式) _更新世界Boss(delta);
    if (_胜利切换中 && _更新胜利切换倒计时(delta)) return;
    if (!_通关计时暂停) _通关计时器 += delta;
    _更新FPS(delta);
    _更新技能冷却(delta);
    if (战斗消耗品 != nullptr) {
        战斗消耗品->更新药剂冷却(delta);
        战斗消耗品->检测自动喝药(delta);
    }
    if (_旋风斩激活 && 战斗技能 != nullptr) 战斗技能->处理旋风斩持续(delta);
    _更新经验条();
    _更新buff(delta);
    _更新球体动画(delta);
    _监视血量灵力();
    _更新手动移动(delta);
    if (战斗自动 != nullptr) {
        战斗自动->处理自动战斗(delta);
        战斗自动->处理自动技能(delta);
    }
    if (_磁吸飞行中) _更新磁吸飞行(delta);
    _检测主角卡住(delta);
    if (const 主角* hero = hero_.get()) _主角上次位置 = hero->position();
}

// Twice a second of game time: the frame rate (so at speed 2 a 60 fps device reads 30) and
// the monster counter. The colour is set only when it changes.
void 战斗场景::_更新FPS(double delta) {
    _fps_accum += delta;
    ++_fps_frames;
    if (_fps_accum < 0.5) return;
    _fps_display = static_cast<double>(_fps_frames) / _fps_accum;
    _fps_accum = 0.0;
    _fps_frames = 0;
    if (FPS标签 != nullptr) {
        FPS标签->set_text(engine::format("FPS: %d", static_cast<int64_t>(_fps_display)));
        const Color c = _fps_display >= 50 ? kFpsGood : _fps_display >= 25 ? kFpsFair : kFpsPoor;
        if (c != _上次FPS颜色) {
            FPS标签->set_font_color(c);
            _上次FPS颜色 = c;
        }
    }
    if (战斗辅助 != nullptr) 战斗辅助->更新怪物数量();
}

// The stones bought for this map multiply the buff totals on every frame, as they did at the
// fight start: the replacement each frame must not drop what the player paid for.
void 战斗场景::_更新buff(double delta) {
    buff管理器* buffs = buff管理();
    if (buffs == nullptr) return;
    buffs->更新buff(delta);
    主角* hero = hero_.get();
    if (hero == nullptr) return;
    // Written in place: the hero holds this same dictionary, so nothing is allocated a frame.
    Dictionary& total = _buff总加成;
    buffs->计算总加成(total);
    if (const 战斗管理器* m = 管理器()) {
        auto scale = [&total](std::string_view key, double bonus) {
            if (bonus > 0)
                if (engine::Variant* v = total.find(key)) *v = v->as_float(1.0) * (1.0 + bonus);
        };
        scale("atk", m->_换界石攻击加成);
        scale("def", m->_换界石防御加成);
        scale("speed", m->_换界石移速加成);
    }
    hero->更新buff加成(total);
    hero->功法恢复更新(delta);
}

void 战斗场景::_更新球体动画(double delta) {
    step_orb(血球, 血球当前填充, 血球目标填充, delta);
    step_orb(蓝球, 蓝球当前填充, 蓝球目标填充, delta);
}

// MP changes in many places (casts, potions, regeneration); HP also changes without a damage
// event (revive, regeneration), so both are compared with what is shown once a frame.
void 战斗场景::_监视血量灵力() {
    if (const GlobalData* gd = GlobalData::instance(); gd != nullptr && gd->当前灵力() != _上次灵力值) {
        _上次灵力值 = gd->当前灵力();
        更新灵力(_上次灵力值, _缓存最大灵力);
    }
    if (const 主角* hero = hero_.get();
        hero != nullptr && (hero->当前生命 != _上次血量值 || hero->最大生命 != _上次最大血量值))
        更新血量(hero->当前生命, hero->最大生命);
}

void 战斗场景::_更新手动移动(double delta) {
    主角* hero = hero_.get();
    if (hero == nullptr || !hero->存活()) return;
    _WASD方向 = _计算移动方向();
    _wasd_tapped = {};
    // A finger on the screen steers alone, even before its drag passes the dead zone.
    const Vec2 dir = _手势触摸索引 >= 0 ? _手势方向 : _WASD方向;
    hero->手动控制中 = dir.length_squared() > 0.01;
    if (!hero->手动控制中) return;
    if (hero->是否正在移动) hero->_停止移动();
    hero->自由移动(dir, delta);
}

Vec2 战斗场景::_计算移动方向() const {
    const auto on = [this](size_t i) { return _wasd_held[i] || _wasd_tapped[i]; };
    Vec2 dir;
    if (on(0)) dir.y -= 1;  // W
    if (on(1)) dir.y += 1;  // S
    if (on(2)) dir.x -= 1;  // A
    if (on(3)) dir.x += 1;  // D
    return dir;
}

// Events only leave state for the next frame; none is marked handled.
void 战斗场景::_input(const engine::InputEvent& 事件) {
    if (_处理手势输入(事件)) return;
    if (!事件.is_key()) return;
    int slot = -1;
    switch (事件.key) {
        case engine::Key::W: slot = 0; break;
        case engine::Key::S: slot = 1; break;
        case engine::Key::A: slot = 2; break;
        case engine::Key::D: slot = 3; break;
        default: return;
    }
    if (!事件.pressed) {
        _wasd_held[slot] = false;
    } else if (!事件.echo) {
        _wasd_held[slot] = true;
        _wasd_tapped[slot] = true;
    }
}

void 战斗场景::_unhandled_input(const engine::InputEvent& 事件) {
    if (!事件.is_key() || !事件.pressed || 事件.echo) return;
    const auto shown = [](const engine::BaseButton* b) {
        return b != nullptr && b->is_visible_in_tree() && !b->is_disabled();
    };
    for (int n = 0; n < 4; ++n) {
        if (事件.key != 技能键[n]) continue;
        if (shown(技能按钮[size_t(n)])) _on_技能释放(n + 1);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        if (事件.key != 药剂键[i]) continue;
        if (战斗消耗品 != nullptr) 战斗消耗品->_on_消耗品使用(i);
        return;
    }
    if (事件.key == 倍速键 && shown(_倍速按钮) && 战斗辅助 != nullptr) 战斗辅助->_on_倍速按下();
}

// Touch events only: on desktop the mouse arrives as the emulated touch of index 0 as well,
// so a mouse drag steers too and nothing is counted twice.
bool 战斗场景::_处理手势输入(const engine::InputEvent& 事件) {
    if (事件.is_touch()) {
        if (事件.pressed && _手势触摸索引 < 0) {
            _手势触摸索引 = 事件.index;
            _手势起点 = 事件.position;
            _手势方向 = Vec2();
            return true;
        }
        if (!事件.pressed && _手势触摸索引 >= 0 && 事件.index == _手势触摸索引) {
            _手势触摸索引 = -1;
            _手势方向 = Vec2();
            return true;
        }
        return false;
    }
    if (事件.is_drag() && _手势触摸索引 >= 0 && 事件.index == _手势触摸索引) {
        const Vec2 offset = 事件.position - _手势起点;
        if (offset.length() > 手势死区) {
            Vec2 d = offset / 手势满速距离;
            if (d.length() > 1.0) d = d.normalized();
            _手势方向 = d;
        } else {
            _手势方向 = Vec2();
        }
        return true;
    }
    return false;
}

void 战斗场景::重置卡住计时器(Vec2 当前位置) {
    _主角静止计时 = 0.0;
    _主角上次位置 = 当前位置;
}

// Still time counts only over one unbroken pause: a frame with a move of 1 px or more starts
// it again, so a hero who walks about with short stops is never teleported.
void 战斗场景::_检测主角卡住(double delta) {
    const 主角* hero = hero_.get();
    if (hero == nullptr || !hero->存活()) {
        _主角静止计时 = 0.0;
        return;
    }
    if (hero->position().distance_squared_to(_主角上次位置) >= 1.0) {
        _主角静止计时 = 0.0;
        return;
    }
    _主角静止计时 += delta;
    if (_主角静止计时 < 卡住检测阈值) return;
    _主角静止计时 = 0.0;
    const 战斗管理器* m = 管理器();
    const bool fighting = m != nullptr && m->当前状态 == 战斗管理器::进行中;
    engine::Log::print(engine::format("[战斗场景] 检测到主角卡住！当前状态=%s", fighting ? "战斗中" : "脱离战斗"));
    _执行卡住修正();
}

bool 战斗场景::_获取最近怪物格子(Vec2i& 出) const {
    const 战斗管理器* m = 管理器();
    const 主角* hero = hero_.get();
    if (m == nullptr || hero == nullptr) return false;
    const Vec2 from = hero->position();
    double best = std::numeric_limits<double>::infinity();
    const 单位核心* nearest = nullptr;
    for (const 单位核心* u : *m->怪物列表) {
        if (u == nullptr || !u->存活()) continue;
        const double d = u->position().distance_squared_to(from);
        if (d < best) {
            best = d;
            nearest = u;
        }
    }
    if (nearest == nullptr) return false;
    出 = GridData::世界转格子(nearest->position());
    return true;
}

// Direction counts up to 2 and distance up to 2.5, so a far cell off the line can beat the
// adjacent cell straight toward the monster; the first of equal scores wins.
战斗场景::卡住候选 战斗场景::_选最近方向候选(std::span<const 卡住候选> 候选, Vec2i 主角格子, Vec2i 目标格子) {
    if (候选.empty()) return {主角格子, 0};
    const Vec2 toward = (目标格子 - 主角格子).to_vec2();
    const double toward_len = toward.length();
    size_t best = 0;
    double best_score = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < 候选.size(); ++i) {
        const Vec2 v = (候选[i].格子 - 主角格子).to_vec2();
        const double len = v.length();
        const double cosine = (len == 0 || toward_len == 0) ? 0.0 : v.dot(toward) / (len * toward_len);
        const double score = 2.0 * cosine + 0.5 * 候选[i].距离;
        if (score > best_score) {
            best_score = score;
            best = i;
        }
    }
    return 候选[best];
}

void 战斗场景::_执行卡住修正() {
    主角* hero = hero_.get();
    if (hero == nullptr || !hero->网格数据) return;
    GridData& grid = *hero->网格数据;
    const Vec2i from = hero->当前格子;
    // Ring by ring; within a ring by column, then row.
    _卡住候选.clear();
    for (int ring = 1; ring <= 卡住搜索半径; ++ring)
        for (int dx = -ring; dx <= ring; ++dx)
            for (int dy = -ring; dy <= ring; ++dy) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                const Vec2i cell = from + Vec2i(dx, dy);
                if (grid.是否可通行(cell)) _卡住候选.push_back({cell, ring});
            }
    if (_卡住候选.empty()) return;
    Vec2i target;
    const bool toward_monster = _获取最近怪物格子(target);
    卡住候选 pick;
    if (toward_monster) {
        pick = _选最近方向候选(_卡住候选, from, target);
    } else {
        const auto far = std::count_if(_卡住候选.begin(), _卡住候选.end(), [](const 卡住候选& c) { return c.距离 >= 3; });
        const int64_t n = far > 0 ? far : int64_t(_卡住候选.size());
        int64_t k = engine::Random::range_int(0, n - 1);
        for (const 卡住候选& c : _卡住候选) {
            if (far > 0 && c.距离 < 3) continue;
            if (k-- == 0) {
                pick = c;
                break;
            }
        }
    }
    // The cell he leaves is freed for the others, and his own wall rescue starts from the new one.
    if (hero->_上一个占用格 != Vec2i(-1, -1) && grid.获取占用者(hero->_上一个占用格) == hero)
        grid.清除占用(hero->_上一个占用格);
    hero->设置到格子(pick.格子);
    hero->_上次可通行位置 = hero->position();
    const char* how = toward_monster ? "朝向怪物" : "随机";
    engine::Log::print(engine::format("[战斗场景] 卡住修正：(%d,%d) -> (%d,%d)，偏移%d格，%s，候选%d个", from.x, from.y,
                                      pick.格子.x, pick.格子.y, pick.距离, how, int64_t(_卡住候选.size())));
    写入战斗日志(engine::format("[color=#ffaa55]检测到卡住，已自动修正位置（偏移%d格，%s）[/color]", pick.距离, how));
}

