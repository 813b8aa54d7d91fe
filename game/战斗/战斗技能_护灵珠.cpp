// The skill module's guardian orbs: a passive method whose effects turn orbs about the hero
// gets one orb node under him, made afresh at each fight start.
#include <string>

#include "engine/render/TextureCache.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/护灵珠效果.h"
#include "game/战斗/系统/配置读取.h"

using engine::Dictionary;

void 战斗技能::_创建护灵珠效果(主角* 英雄, const Dictionary& 效果, const Dictionary& 功法) {
    if (英雄 == nullptr) return;
    // An earlier node goes: taken out at once, so the new one keeps the name, and freed at the
    // end of the frame.
    while (engine::Node* old = 英雄->get_node(护灵珠效果::节点名)) {
        英雄->remove_child(old);
        old->queue_free();
    }
    // The skill's picture, or, as the game ships none, the stand-in glow in the passive's bar
    // colour: a missing picture must not take the orbs away.
    const std::string path = 配置读取::text(功法, "icon", "");
    engine::TextureRef picture;
    if (!path.empty() && engine::TextureCache::exists(path)) picture = engine::TextureCache::load(path);
    if (!picture) picture = 护灵珠效果::替身纹理(替身图标颜色(2));

    auto* orbs = new 护灵珠效果();
    orbs->初始化(picture, 配置读取::whole(效果, "orb_count", 2), 配置读取::number(效果, "orb_radius", 60.0),
                 配置读取::number(效果, "orb_speed", 2.0), 配置读取::number(效果, "orb_damage_mult", 0.1),
                 配置读取::number(效果, "orb_hit_interval", 0.5), 配置读取::text(效果, "attack_mode", "static"),
                 配置读取::whole(效果, "seek_range", 5), 配置读取::number(效果, "orb_speed_seek", 80.0));
    英雄->add_child(orbs);
}
