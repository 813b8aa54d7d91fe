#pragma once
// The cloud-save add-on's mailbox: the add-on's messages, newest first, each with its text,
// its attached rewards and a claim button while they are unclaimed; "暂无邮件" when there is
// none. A claim first tests that every attached reward fits into the bag (a refused claim
// leaves the mail claimable), then asks the add-on, which hands the rewards over once; the
// answer is handled by the add-on's node, so a claim answered after the panel closed still
// reaches the bag. "一键领取" claims one mail after another until the bag is full.
//
// Created and added at the root by the hub's menu; needs nothing from the caller and closes on
// its close button or a tap beside its panel.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/VBoxContainer.h"

namespace cloud {
class CloudSaveService;
}

class 邮件面板 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "邮件面板";
    static constexpr std::string_view 节点名 = "邮件面板";

    邮件面板();
    std::string_view class_name() const override { return "邮件面板"; }
    static void 注册场景(engine::SceneRegistry& registry = engine::SceneRegistry::global());

    void _ready() override;

    // Asks the add-on for the list again.
    void 刷新();
    void _on_邮件列表(bool 成功, const std::string& 消息, const engine::Array& 邮件);
    // Claims one mail; answers false when refused before asking (unknown, nothing to claim,
    // already claimed, bag too full, a claim still on its way).
    bool _on_领取(const std::string& id);
    void _on_一键领取();
    void _on_删除(const std::string& id);
    // The add-on's answer to a claim; the panel is null when it has closed meanwhile.
    static void _on_领取结果(bool 成功, const std::string& 消息, const std::string& id, const engine::Array& 奖励,
                             邮件面板* 面板);
    void _关闭();

    // The mails as last listed.
    const engine::Array& 邮件() const { return _邮件; }
    bool 领取中() const { return _领取中; }

    engine::Button* 关闭按钮;
    engine::Button* 一键领取按钮;
    engine::Label* 状态标签;
    engine::Label* 空提示;
    engine::ScrollContainer* 列表;
    engine::VBoxContainer* 列表容器;

private:
    void _重建列表();
    void _显示状态(std::string_view 文本, bool 错误);
    engine::Dictionary* _找邮件(const std::string& id);
    engine::Weak<cloud::CloudSaveService> _云存档;
    engine::Array _邮件;
    bool _领取中 = false;
    bool _一键领取中 = false;
    bool _保留状态 = false;
};
