#pragma once
// The redeem-code dialog: the player types a gift code and receives its rewards. With the
// cloud-save add-on present and a player logged in, the add-on checks the code and names the
// rewards; otherwise the dialog checks it against its built-in table, each code once per
// account data (once for all save slots of the device).
//
// Every reward is tested against the bag before anything is granted: offline, a reward that
// does not fit leaves the code unused; online, where the add-on has already taken the code,
// what fits is granted and the player is told what was not. The add-on's answer is handled by
// a handler that belongs to the add-on's node, so an answer arriving after the dialog closed
// still grants its rewards.
#include <string>
#include <string_view>

#include "engine/core/Callable.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineEdit.h"

namespace cloud {
class CloudSaveService;
class SoftKeyboard;
}  // namespace cloud

class 兑换码弹框 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/通用/兑换码弹框";
    static constexpr std::string_view 节点名 = "兑换码弹框";
    static constexpr size_t 最大长度 = 64;

    static constexpr engine::Color 红色{0.9, 0.3, 0.3, 1.0};
    static constexpr engine::Color 橙色{0.9, 0.6, 0.2, 1.0};
    static constexpr engine::Color 灰色{0.6, 0.6, 0.6, 1.0};
    static constexpr engine::Color 绿色{0.3, 0.9, 0.3, 1.0};

    兑换码弹框();
    std::string_view class_name() const override { return "兑换码弹框"; }
    static void 注册场景();

    void _ready() override;

    // Code to its reward list, granted in order.
    static const engine::Dictionary& 本地兑换码表();

    void _on_确认();
    // The add-on's answer; the dialog is null when it has closed meanwhile.
    static void _on_兑换结果(bool 成功, const std::string& 消息, const std::string& 礼包名, const engine::Array& 奖励,
                             兑换码弹框* 弹框);
    void _本地兑换(std::string_view 兑换码);
    // Grants one reward; answers whether the player's experience changed.
    static bool _发放奖励(const engine::Dictionary& 奖励);
    void _显示结果(std::string_view 文本, engine::Color 颜色);
    void 显示软键盘();
    void _隐藏软键盘();
    void _关闭();

    bool 等待应答() const { return _等待应答; }
    cloud::SoftKeyboard* 软键盘() const;

    engine::LineEdit* 输入框;
    engine::Label* 结果标签;
    engine::Button* 确认按钮;
    engine::Button* 关闭按钮;
    engine::Button* 关闭按钮2;
    engine::Control* 软键盘容器;
    engine::CheckBox* 软键盘开关;

private:
    void _设置软键盘();
    engine::Weak<cloud::CloudSaveService> _云存档;
    engine::Weak<cloud::SoftKeyboard> _软键盘;
    bool _等待应答 = false;
};
