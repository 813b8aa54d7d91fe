/*
 * Runs an ordinary fight scene and, on one fixed frame, fills its HUD with staged content. _ready
 * changes the global equipment before handing over to the base scene, and _process lets the base
 * step run before it counts the frame. 布置 then writes straight into the battle log, cooldown
 * arrays and prompt inherited from the fight.
 */
#include "game/演示/战斗HUD展示.h"

#include "engine/scene/SceneRegistry.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/TextureRect.h"
#include "game/战斗/单位/主角.h"
#include "game/战斗/战斗技能.h"
#include "game/战斗/特效/伤害飘字.h"
#include "game/自动加载/全局数据.h"
#include "game/自动加载/加载界面.h"

using engine::Color;
using engine::Dictionary;
using engine::Vec2;

战斗HUD展示::战斗HUD展示() { set_name("战斗HUD展示"); }

void 战斗HUD展示::_ready() {
    准备命令行战斗(1);
    if (GlobalData* gd = GlobalData::instance()) {
        // Resizing makes index 2 valid whatever the list held before; a longer list is cut to
        // four. This comes before the base _ready so that the fight starts with the record in
        // place.
        gd->已装备功法.resize(4);
        gd->已装备功法[2] = Dictionary{{"id", "展示心法"}, {"name", "太虚心经"}, {"seal_ratio", 0.3}};
    }
    战斗场景::_ready();
}

void 战斗HUD展示::_process(double delta) {
    战斗场景::_process(delta);
    // The equality test makes the staging run once, at the end of the 120th step.
    if (++frames_ == 布置帧) 布置();
}

void 战斗HUD展示::布置() {
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->隐藏();
    主角* hero = 当前主角();
    const Vec2 at = hero != nullptr ? hero->global_position() : Vec2(360, 640);
    struct Hit {
        int64_t value;
        Vec2 offset;
        bool crit, on_hero, steal;
        const char* kind;
    };
    const Hit hits[] = {
        {1234, {-150, -110}, false, false, false, "普通"}, {158000, {130, -120}, true, false, false, "普通"},
        {86, {-30, -70}, false, true, false, "普通"},       {0, {150, -20}, false, true, false, "闪避"},
        {350, {-160, 10}, false, false, true, "吸血"},      {0, {40, 60}, false, true, false, "格挡"},
        {123456789, {-60, -200}, true, false, false, "普通"},
    };
    // A hit is dropped when no number object can be had.
    for (const Hit& h : hits)
        if (伤害飘字* n = _获取可用飘字()) n->初始化(h.value, at + h.offset, h.crit, h.on_hero, h.kind, h.steal);

    for (const char* line : {"[color=#4a8fbf]进入 青云山脚 第1关[/color]", "[color=#ffd700]+1717 经验[/color]",
                             "[color=#e0b14a]击杀 [/color]", "[color=#e85d3a]槽位 4 没有装备功法[/color]",
                             "[color=#8a8a8a]火球术 冷却中（剩余 2.4 秒）[/color]",
                             "[color=#e85d3a]火球术：附近无目标[/color]", "[color=#ffd700]+2260 经验[/color]",
                             "[color=#4a8fbf]火球术 灵力不足（需要 8，当前 3）[/color]"}) {
        // The kill line is swapped for one whose monster name is escaped, so its [b] shows as
        // plain characters instead of turning the text bold.
        std::string text(line);
        if (text == "[color=#e0b14a]击杀 [/color]")
            text = "[color=#e0b14a]击杀 " + engine::RichTextMarkup::escape("[b]石像守卫[/b]") + "[/color]";
        写入战斗日志(text);
    }

    // The active slot cooling down, on the overlay the skill bar built for it.
    战斗技能->同步技能栏();
    // With 4.6 of 6.0 seconds left, about 77 percent of the cooldown remains.
    _技能冷却剩余[1] = 4.6;
    _技能总冷却[1] = 6.0;
    _显示重要提示("火球术 灵力不足（需要 8，当前 3）", Color(0.4, 0.7, 1.0));
}

void 战斗HUD展示::register_scene() {
    engine::SceneRegistry::global().add(kSceneName, [] { return new 战斗HUD展示(); });
}
