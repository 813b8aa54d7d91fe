// The skill module's jagged lightning line between two points.
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Line.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/战斗技能.h"

using engine::Color;
using engine::Vec2;

void 战斗技能::_生成闪电连线(Vec2 起点, Vec2 终点, bool 火焰模式) {
    ::战斗场景* scene = 战斗场景.get();
    engine::Node* layer = scene != nullptr ? scene->get_node("角色层") : nullptr;
    if (layer == nullptr) return;
    const Vec2 span = 终点 - 起点;
    if (span.length() < 2.0) return;
    auto* line = layer->add_child(new engine::Line("闪电连线"));
    std::vector<Vec2> points{起点};
    const Vec2 normal = Vec2(-span.y, span.x).normalized();
    constexpr int kSegments = 6;
    for (int i = 1; i < kSegments; ++i) {
        const double jitter = engine::Random::range_real(-12.0, 12.0);
        points.push_back(起点 + span * (double(i) / kSegments) + normal * jitter);
    }
    points.push_back(终点);
    line->set_points(std::move(points));
    line->set_width(3.0);
    line->set_color(火焰模式 ? Color(1.0, 0.55, 0.15) : Color(0.6, 0.85, 1.0));
    line->set_z_index(10);
    line->wait_seconds(::战斗场景::闪电显示时长, [line] { line->queue_free(); });
}
