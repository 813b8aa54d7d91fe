#pragma once
// The daily sign-in screen: a cycle of days with their rewards, one claim per local date.
// With the cloud-save add-on present and a player logged in, the add-on supplies the day
// table and the state and performs the claim; otherwise the built-in seven-day table and the
// state file "daily_signin_state.cfg" (section "signin") in the per-user folder serve.
//
// A claim whose rewards would not all fit in the bag is refused ("背包已满") before anything
// is granted or marked. The add-on's claim answer is handled by a handler owned by the
// add-on's node, so rewards it reports after the screen closed are still granted.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/ScrollContainer.h"

namespace cloud {
class CloudSaveService;
}  // namespace cloud

class 每日签到 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/通用/每日签到";
    static constexpr std::string_view 节点名 = "每日签到";
    static constexpr std::string_view 状态文件 = "daily_signin_state.cfg";
    static constexpr std::string_view 状态分区 = "signin";
    static constexpr int64_t 本地天数 = 7;
    // The grid always shows at least this many cells (placeholders fill up).
    static constexpr int64_t 最少格子数 = 9;
    // An add-on's cycle longer than this is cut, so a bad answer cannot build endless cells.
    static constexpr int64_t 最大天数 = 100;

    每日签到();
    std::string_view class_name() const override { return "每日签到"; }
    static void 注册场景();

    void _ready() override;

    // The built-in seven-day table.
    static engine::Array 本地奖励配置();

    void _显示加载中();
    void _加载本地配置();
    // The state as the state file gives it, for today's local date.
    engine::Dictionary _加载本地签到状态() const;
    void _on_配置加载完成(bool 成功, const std::string& 消息, const engine::Dictionary& 配置,
                         const engine::Dictionary& 状态);
    void _刷新界面();
    void _on_领取();
    void _本地签到();
    // The add-on's claim answer; the screen is null when it has closed meanwhile.
    static void _on_签到完成(bool 成功, const std::string& 消息, int64_t 天数, const engine::Array& 奖励,
                            每日签到* 界面);
    // Grants one reward ("灵石" or "物品"; other types grant nothing).
    static void _发放奖励(const engine::Dictionary& 奖励);
    void _关闭();

    engine::Array 签到奖励配置;
    int64_t 总天数 = 本地天数;
    engine::Dictionary 签到状态;

    engine::PanelContainer* 卡片;
    engine::Label* 标题;
    engine::Button* 关闭按钮;
    engine::ScrollContainer* 滚动区;
    engine::GridContainer* 天数容器;
    engine::Button* 领取按钮;
    engine::Label* 提示标签;

private:
    bool _在线() const;
    void _清空网格();
    void _恢复领取按钮(std::string_view 提示);
    engine::Dictionary _天配置(int64_t 天数) const;

    engine::Weak<cloud::CloudSaveService> _云存档;
    // Shown under the hint after the next refresh (what a claim could not grant).
    std::string _附加提示;
    bool _签到中 = false;
};
