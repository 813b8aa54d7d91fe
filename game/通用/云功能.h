#pragma once
// The cloud-save add-on's account page: the account's name and id, the region and its state,
// the current slot's cloud save (when it was last sent), and the actions upload (the whole save
// of the slot, written first), download (the cloud save over the local one, after a
// confirmation, then the game reloads from it) and log out (after a confirmation, back to the
// login screen). One request at a time; without a logged-in account only closing works.
//
// Created and added at the root by the hub's menu; needs nothing from the caller and closes on
// its close button or a tap beside its panel.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"

namespace cloud {
class CloudSaveService;
}

class 云功能 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "云功能";
    static constexpr std::string_view 节点名 = "云功能";
    static constexpr std::string_view 登录场景 = "场景/主界面/登录页面";
    static constexpr std::string_view 主场景 = "场景/主界面/主场景";

    云功能();
    std::string_view class_name() const override { return "云功能"; }
    static void 注册场景(engine::SceneRegistry& registry = engine::SceneRegistry::global());

    void _ready() override;

    // Reads the account again and asks for the region list and the slot's cloud save.
    void 刷新();
    void _on_上传按下();
    void _on_下载按下();
    void _on_退出按下();
    // The confirmed actions.
    void _执行上传();
    void _执行下载();
    void _执行退出();
    void _on_上传完成(bool 成功, int64_t 槽位, const std::string& 消息);
    void _on_下载完成(bool 成功, int64_t 槽位, const engine::Variant& 数据);
    void _on_存档信息(bool 成功, int64_t 槽位, const engine::Dictionary& 信息);
    void _on_大区列表(bool 成功, const engine::Array& 大区);
    void _关闭();

    bool 忙() const { return _忙; }
    // "YYYY-MM-DD HH:MM" in local time, "尚未上传" for 0.
    static std::string 上传时间文本(int64_t unix秒);

    engine::Button* 关闭按钮;
    engine::Label* 账号标签;
    engine::Label* 大区标签;
    engine::Label* 大区状态标签;
    engine::Label* 存档标签;
    engine::Label* 状态标签;
    engine::Button* 上传按钮;
    engine::Button* 下载按钮;
    engine::Button* 退出按钮;

private:
    void _设置忙(bool 忙);
    // A dialog on top of everything (the root).
    void _弹出(engine::Node* 弹框);
    void _显示状态(std::string_view 文本, engine::Color 颜色);
    engine::Weak<cloud::CloudSaveService> _云存档;
    bool _忙 = false;
    bool _上传中 = false;
    bool _下载中 = false;
    bool _云端有存档 = false;
};
