#pragma once
// The main screen, where the start-up road ends. On its first opening in a process it loads
// the current slot (SaveManager 加载全部) and fills HP and MP; on every opening it hides the
// loading screen, refreshes the account data when the cloud-save add-on has a login, and
// uploads the first save of a newly entered region (_检查并自动上传新档).
//
// Until the hub and its tabs exist it shows the player's card: title, nickname, level, spirit
// stones, region, and a line that the hub opens soon.
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"

class 主场景 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/主场景";

    主场景();
    std::string_view class_name() const override { return "主场景"; }
    void _ready() override;

    // Reads the region page's 待自动上传 and, once set, uploads the current slot's save.
    void _检查并自动上传新档();
    void _on_账号刷新完成(bool 成功, const std::string& 消息, const engine::Dictionary& 账号);

    engine::Label* 昵称标签() const { return name_; }
    engine::Label* 等级标签() const { return level_; }
    engine::Label* 灵石标签() const { return stones_; }
    engine::Label* 大区标签() const { return region_; }

private:
    void _首次加载存档();
    void _刷新信息();
    void _刷新账号数据();
    void _隐藏加载界面();

    engine::Label* name_ = nullptr;
    engine::Label* level_ = nullptr;
    engine::Label* stones_ = nullptr;
    engine::Label* region_ = nullptr;
    engine::Label* avatar_ = nullptr;
};
