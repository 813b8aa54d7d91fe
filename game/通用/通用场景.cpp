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
#include "game/通用/云功能.h"
#include "game/通用/兑换码弹框.h"
#include "game/通用/邮件面板.h"
#include "game/通用/每日签到.h"
#include "game/通用/浮动提示.h"
#include "game/通用/确认弹框.h"
#include "game/通用/签到网格布局.h"
#include "platform/LeaderboardPage.h"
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
    // The backdrop is only a picture, so it lets pointer input pass instead of taking it from the
    // popup.
    screen->set_mouse_filter(engine::MouseFilter::IGNORE);
    screen->add_child(new engine::ColorRect("底色", engine::Color::rgba8(0x1A, 0x2A, 0x22)))
        ->set_anchors_and_offsets_preset(engine::LayoutPreset::FULL_RECT);
    // A checkerboard of 128-unit tiles: 10 rows by 6 columns cover 768 x 1280, and the parity test
    // below keeps the 30 tiles whose row and column add up to an even number. The base colour
    // added before shows through the gaps.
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
    邮件面板::注册场景(scenes);
    云功能::注册场景(scenes);
    // The add-on's screens with sample contents, for looking at them without an account.
    scenes.add("mail-panel", [] {
        Control* screen = 预览背景("邮件预览");
        auto* mail = screen->add_child(new 邮件面板());
        // The sample goes in after the panel's own _ready, which writes the status line and
        // rebuilds the list; filled in earlier, it would have its status replaced.
        screen->call_deferred([mail] {
            // A fixed time instead of the clock keeps the preview the same on each run. The mails
            // are sent at this time, one hour before and one day before.
            const int64_t now = 1735718400;
            auto stones = [](int64_t n) { return Dictionary{{"type", "灵石"}, {"count", n}}; };
            auto item = [](std::string_view id, std::string_view name, int64_t n) {
                return Dictionary{{"type", "物品"}, {"item_id", id}, {"name", name}, {"count", n}, {"item_type", "材料"}};
            };
            // Takes the same path as a real answer. Two of the three mails are unclaimed with
            // rewards, so the status line counts 3 mails and 2 to claim, and the claimed one shows
            // the delete button.
            mail->_on_邮件列表(
                true, "",
                Array{Dictionary{{"id", "m3"}, {"title", "七日签到达成"}, {"from", "云端系统"}, {"sent_at", now},
                                 {"body", "恭喜道友完成本轮七日签到！额外奖励已随本邮件附上，请查收。"},
                                 {"rewards", Array{stones(10000), item("enhance_stone", "强化石", 5)}},
                                 {"claimed", false}},
                      Dictionary{{"id", "m2"}, {"title", "礼包兑换：云端新手礼包"}, {"from", "云端系统"},
                                 {"sent_at", now - 3600}, {"body", "兑换码 ZELVORAN 已兑换成功，礼包奖励已直接发放到背包。"},
                                 {"rewards", Array{stones(20000), item("revive_stone", "复活石", 3)}}, {"claimed", true}},
                      Dictionary{{"id", "m1"}, {"title", "欢迎来到云端"}, {"from", "云端系统"}, {"sent_at", now - 86400},
                                 {"body", "道友你好！云存档账号已开通，存档可在各大区间同步。随信附上一份见面礼，祝仙途顺遂。"},
                                 {"rewards", Array{stones(5000), item("revive_stone", "复活石", 2)}}, {"claimed", false}}});
        });
        return screen;
    });
    scenes.add("leaderboard", [] {
        Control* screen = 预览背景("排行榜预览");
        // Builds one row of the board. A stage of 0 leaves the best clear an empty dictionary,
        // which is how the fifth entry stands for a player without a clear; the last argument
        // marks the viewer's own row, here the third.
        auto entry = [](int64_t rank, std::string_view name, int64_t level, int64_t tier, std::string_view tier_name,
                        std::string_view map, int64_t stage, bool me) {
            Dictionary clear;
            if (stage > 0)
                clear = Dictionary{{"难度", tier}, {"难度名称", tier_name}, {"地图", 0}, {"地图名称", map}, {"关卡", stage}};
            return Dictionary{{"名次", rank}, {"昵称", name}, {"等级", level}, {"最佳通关", clear}, {"是我", me}};
        };
        screen->add_child(new cloud::LeaderboardPage(
            Array{entry(1, "凌霄剑尊", 1280, 5, "折磨", "九幽魔渊", 5, false),
                  entry(2, "青莲居士", 960, 4, "噩梦", "九幽魔渊", 3, false),
                  entry(3, "玄冥道人", 720, 3, "困难", "熔岩炼狱", 5, true),
                  entry(4, "白鹿仙子", 650, 3, "困难", "熔岩炼狱", 2, false),
                  entry(5, "无名修士", 512, 1, "", "", 0, false)},
            "青云一区", true));
        return screen;
    });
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
            // The rewards come from the local table, so the preview needs no configuration from a
            // server.
            Dictionary config{{"total_days", 7}, {"rewards", 每日签到::本地奖励配置()}};
            Dictionary state{{"today_claimed", false}, {"can_claim", true},  {"next_day", 3},
                             {"current_day", 2},       {"claimed_days", Array{1, 2}}};
            signin->_on_配置加载完成(true, "", config, state);
        });
        return screen;
    });
    scenes.add("confirm-dialog", [] {
        Control* screen = 预览背景("确认预览");
        // The confirm action does nothing, so pressing the button in a preview cannot touch an
        // inventory.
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
        // The options are captured by value because the local is gone when the deferred call runs;
        // the dialog pointer refers to a child of the returned screen.
        screen->call_deferred([dialog, o] { 浮动提示::显示(dialog, "背包空间不足，无法分解", o); });
        return screen;
    });
    // The stand-in fight of the first map at stage 3, decided, with its failure popup open.
    scenes.add("defeat-popup", [] {
        GlobalData* gd = GlobalData::instance();
        RemoteConfig* rc = RemoteConfig::instance();
        if (gd != nullptr && rc != nullptr) {
            const Variant table = rc->读取JSON(战斗面板::关卡JSON路径);
            // With an unreadable or empty stage table the current map record keeps its former
            // value, while the stage number and the mode flags below are still set.
            if (table.is_array() && !table.array_ref().empty() && table.array_ref()[0].is_dict())
                gd->当前战斗关卡 = 战斗面板::构建地图记录(table.array_ref()[0].dict_ref());
            gd->当前关卡序号 = 3;
            gd->木桩测试模式 = gd->世界Boss模式 = false;
        }
        auto* fight = new 战斗场景();
        fight->call_deferred([fight] {
            // The fight gets three frames before it is forced to a result. The state is set to
            // failed before the popup opens, and the popup still opens when there is no manager.
            fight->wait_frames(3, [fight] {
                if (战斗管理器* m = fight->管理器()) m->当前状态 = 战斗管理器::失败;
                fight->显示战斗失败弹框("稀有火灵", 1, 5000, 12000);
            });
        });
        return fight;
    });
}
