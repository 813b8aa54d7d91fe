#include "game/主界面/主界面弹框场景.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Control.h"
#include "game/主界面/装备洗练弹框.h"
#include "game/主界面/铁匠弹框.h"
#include "game/自动加载/全局数据.h"
#include "game/装备生成器.h"
#include "game/通用/通用场景.h"

using engine::Control;

namespace {

// A worn set to look at, and enough to pay for a few rolls.
void 示例装备() {
    GlobalData* gd = GlobalData::instance();
    if (gd == nullptr) return;
    engine::Random::seed(7);
    gd->已装备栏.set("武器", 装备生成器::生成随机武器("红色", 60));
    gd->已装备栏.set("衣服", 装备生成器::生成随机衣服("橙色", 55));
    gd->已装备栏.set("鞋子", 装备生成器::生成随机鞋子("黄色", 48));
    gd->已装备栏.set("饰品", 装备生成器::生成随机饰品("蓝色", 40));
    gd->已装备栏.set("头盔", 装备生成器::生成随机头盔("白色", 30));
    gd->添加物品("refine_stone", "洗练石", 12, "装备材料");
    gd->增加灵石(3000000);
}

装备洗练弹框* 洗练预览(Control* screen) {
    示例装备();
    auto* popup = screen->add_child(new 装备洗练弹框());
    popup->_选择装备("武器");
    return popup;
}

}  // namespace

void 注册主界面弹框场景() {
    铁匠弹框::注册场景();
    装备洗练弹框::注册场景();

    engine::SceneRegistry& scenes = engine::SceneRegistry::global();
    scenes.add("blacksmith", [] {
        Control* screen = 预览背景("铁匠预览");
        screen->add_child(new 铁匠弹框());
        return screen;
    });
    scenes.add("reforge", [] {
        Control* screen = 预览背景("洗练预览");
        洗练预览(screen);
        return screen;
    });
    scenes.add("reforge-roll", [] {
        Control* screen = 预览背景("洗练预览");
        装备洗练弹框* popup = 洗练预览(screen);
        const std::vector<int64_t> shown = popup->_获取随机词缀列表();
        if (!shown.empty()) popup->_执行洗练(shown.front());
        return screen;
    });
    scenes.add("reforge-pick", [] {
        Control* screen = 预览背景("洗练预览");
        洗练预览(screen)->_打开装备选择弹框();
        return screen;
    });
}
