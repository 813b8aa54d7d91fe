// The skill module's lines: the jagged lightning and fire line of the basic attacks and procs,
// the chain lightning's five-colour line, and the pool of idle line nodes they share.
#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Tween.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/闪电连线节点.h"
#include "game/通用/替身图.h"

using engine::Color;
using engine::Vec2;

namespace {

constexpr int kLineZ = 20;      // the basic attacks' and procs' lines
constexpr int kNewNodeZ = 100;  // a node made afresh (the five-colour line keeps what it has)

// Shown for a while, faded out, then handed back to the pool. The tween runs on the root, so a
// root that closes takes it along; a module gone by then leaves the node to the root.
void 显示后回收(::战斗场景& root, 战斗技能& module, 闪电连线节点* node) {
    const engine::Weak<战斗技能> self(&module);
    const engine::Weak<闪电连线节点> line(node);
    engine::TweenRef tw = root.create_tween();
    tw->tween_interval(战斗技能::连线停留);
    tw->tween_property(node, &engine::CanvasItem::modulate, &engine::CanvasItem::set_modulate,
                       Color(1.0, 1.0, 1.0, 0.0), 战斗技能::连线淡出);
    tw->tween_callback([self, line] {
        if (战斗技能* m = self.get()) m->_回收闪电连线节点(line.get());
    });
}

}  // namespace

void 战斗技能::_生成闪电连线(Vec2 起点, Vec2 终点, bool 火焰模式) {
    ::战斗场景* root = 战斗场景.get();
    if (root == nullptr) return;
    const Vec2 span = 终点 - 起点;
    const double length = span.length();
    if (length < 2.0) return;
    闪电连线节点* node = _获取闪电绘制节点();
    if (node == nullptr) return;

    // The largest swing is at the middle and none at the ends.
    const int K = std::max(4, int(length / 30.0));
    const Vec2 dir = span / length;
    const Vec2 normal(-dir.y, dir.x);
    std::vector<Vec2>& pts = node->点列表;
    pts.clear();
    pts.push_back(起点);
    for (int j = 1; j < K; ++j) {
        const double t = double(j) / K;
        const double offset = engine::Random::range_real(-18.0, 18.0) * (1.0 - std::abs(t - 0.5) * 2.0);
        pts.push_back(起点 + span * t + normal * offset);
    }
    pts.push_back(终点);
    node->set_z_index(kLineZ);
    node->颜色 = 火焰模式 ? 火焰颜色 : 闪电颜色;
    node->起点 = 起点;
    node->终点 = 终点;
    node->queue_redraw();
    显示后回收(*root, *this, node);
}

void 战斗技能::_生成五彩闪电连线(Vec2 起点, Vec2 终点, Color 颜色) {
    ::战斗场景* root = 战斗场景.get();
    if (root == nullptr) return;
    const Vec2 span = 终点 - 起点;
    const double length = span.length();
    if (length < 2.0) return;
    闪电连线节点* node = _获取闪电绘制节点();
    if (node == nullptr) return;

    const int K = std::max(2, int(length / 20.0));
    const Vec2 dir = span / length;
    const Vec2 normal(-dir.y, dir.x);
    std::vector<Vec2>& pts = node->点列表;
    pts.clear();
    for (int j = 0; j <= K; ++j) {
        const double t = double(j) / K;
        Vec2 p = 起点 + span * t;
        if (j > 0 && j < K) p += normal * engine::Random::range_real(-10.0, 10.0);
        pts.push_back(p);
    }
    pts.back() = 终点;
    node->颜色 = 颜色;
    node->起点 = 起点;
    node->终点 = 终点;
    node->queue_redraw();
    显示后回收(*root, *this, node);
}

闪电连线节点* 战斗技能::_获取闪电绘制节点() {
    ::战斗场景* root = 战斗场景.get();
    if (root == nullptr) return nullptr;
    闪电连线节点* node = nullptr;
    if (!_闪电连线池.empty()) {
        node = dynamic_cast<闪电连线节点*>(_闪电连线池.back().get());
        _闪电连线池.pop_back();
    }
    if (node == nullptr) {
        node = new 闪电连线节点();
        node->set_z_index(kNewNodeZ);
        node->set_draw_callback([](engine::CanvasItem& c) { _绘制闪电节点(static_cast<闪电连线节点&>(c)); });
    }
    root->add_child(node);
    node->set_modulate(Color::white());
    node->show();
    return node;
}

void 战斗技能::_回收闪电连线节点(闪电连线节点* 节点) {
    if (节点 == nullptr) return;
    if (engine::Node* parent = 节点->parent()) parent->remove_child(节点);
    if (_闪电连线池.size() < _闪电连线池上限) {
        _闪电连线池.emplace_back(节点);
        return;
    }
    节点->free();
}

void 战斗技能::_绘制闪电节点(闪电连线节点& 节点) {
    if (节点.点列表.size() < 2) return;
    // The stand-in bolt: its glow and white core make the line read as lightning on any floor.
    替身图::绘制闪电(节点, 节点.点列表, 节点.颜色, 闪电连线节点::线宽);
    节点.draw_circle(节点.起点, 闪电连线节点::端点半径, 节点.颜色);
    节点.draw_circle(节点.起点, 闪电连线节点::端点芯半径, 闪电连线节点::芯颜色);
}
