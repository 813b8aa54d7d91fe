#include "game/通用/通用场景.h"

#include "engine/core/Callable.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/Label.h"
#include "game/主界面/战斗面板.h"
#include "game/战斗/战斗场景.h"
#include "game/战斗/系统/战斗管理器.h"
#include "game/自动加载/全局数据.h"
#include "game/通用/兑换码弹框.h"
#include "game/通用/每日签到.h"
#include "game/通用/浮动提示.h"
#include "game/通用/确认弹框.h"
#include "game/通用/签到网格布局.h"
#include "platform/RemoteConfig.h"

using engine::Array;
using engine::Callable;
using engine::Control;
using engine::Dictionary;
using engine::Variant;

// Something under the popup, so the dim shows as it does over the hub.
Control* 预览背景(std::string_view name) {
    auto* screen = new Control(name);
    screen->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
    screen->set_mouse_filter(engine::MouseFilter::IGNORE);
    screen->add_child(new engine::ColorRect("底色", engine::Color::rgba8(0x1A, 0x2A, 0x22)))
        ->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 6; ++col) {
            if ((row + col) % 2 != 0) continue;
            auto* tile = screen->add_child(new engine::ColorRect({}, engine::Color::rgba8(0x22, 0x36, 0x2B)));
            tile->set_position({col * 128.0, row * 128.0});
            tile->set_size({128, 128});
        }
    }
    auto* town = screen->add_child(new engine::Label("地名", "Zelvoran · 主城"));
    town->set_font_size(30);
    town->set_font_color(engine::UiColors::GOLD_MUTED);
    town->set_position({24, 20});
    return screen;
}

void 注册通用场景() {
    确认弹框::注册场景();
    兑换码弹框::注册场景();
    每日签到::注册场景();
    签到网格布局::注册场景();

    engine::SceneRegistry& scenes = engine::SceneRegistry::global();
    scenes.add("redeem-dialog", [] {
        Control* screen = 预览背景("兑换码预览");
        screen->add_child(new 兑换码弹框());
        return screen;
    });
    scenes.add("daily-signin", [] {
        Control* screen = 预览背景("签到预览");
        auto* signin = screen->add_child(new 每日签到());
        // Two days claimed, the third claimable: every style of a cell at once.
        screen->call_deferred([signin] {
            Dictionary config{{"total_days", 7}, {"rewards", 每日签到::本地奖励配置()}};
            Dictionary state{{"today_claimed", false}, {"can_claim", true},  {"next_day", 3},
                             {"current_day", 2},       {"claimed_days", Array{1, 2}}};
            signin->_on_配置加载完成(true, "", config, state);
        });
        return screen;
    });
    scenes.add("confirm-dialog", [] {
        Control* screen = 预览背景("确认预览");
        screen->add_child(确认弹框::创建("分解装备", "确定要分解【玄铁剑】吗？\n分解后获得 60 灵石，且无法恢复。",
                                         Callable(nullptr, "确认", [] {})));
        return screen;
    });
    scenes.add("floating-message", [] {
        Control* screen = 预览背景("浮动提示预览");
        auto* dialog = screen->add_child(
            确认弹框::创建("分解装备", "确定要分解【玄铁剑】吗？", Callable(nullptr, "确认", [] {})));
        // Long enough to be seen in a screenshot taken some frames in.
        浮动提示::选项 o;
        o.停留秒 = 60;
        screen->call_deferred([dialog, o] { 浮动提示::显示(dialog, "背包空间不足，无法分解", o); });
        return screen;
    });
    // The stand-in fight of the first map at stage 3, decided, with its failure popup open.
    scenes.add("defeat-popup", [] {
        GlobalData* gd = GlobalData::instance();
        RemoteConfig* rc = RemoteConfig::instance();
        if (gd != nullptr && rc != nullptr) {
            const Variant table = rc->读取JSON(战斗面板::关卡JSON路径);
            if (table.is_array() && !table.array_ref().empty() && table.array_ref()[0].is_dict())
                gd->当前战斗关卡 = 战斗面板::构建地图记录(table.array_ref()[0].dict_ref());
            gd->当前关卡序号 = 3;
            gd->木桩测试模式 = gd->世界Boss模式 = false;
        }
        auto* fight = new 战斗场景();
        fight->call_deferred([fight] {
            fight->wait_frames(3, [fight] {
                if (战斗管理器* m = fight->管理器()) m->当前状态 = 战斗管理器::失败;
                fight->显示战斗失败弹框("稀有火灵", 1, 5000, 12000);
            });
        });
        return fight;
    });
}
