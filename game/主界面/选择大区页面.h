#pragma once
// The region select page: a logged-in player picks a server region of the cloud-save add-on;
// the page fetches that region's save into the current slot and enters the main screen.
// Without the add-on it offers one local region and enters without any transfer.
//
// A region is a dictionary: "id" (""), "名称" ("未命名大区"), "说明" (""), "状态" ("开放").
// Only an open region can be entered. A new region (the download answers success with an
// empty save) marks the local save for its first upload, which the main screen performs.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckButton.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/VBoxContainer.h"

namespace cloud {
class CloudSaveService;
}
class 加载动画;

class 选择大区页面 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/选择大区页面";
    static constexpr std::string_view 主场景路径 = "场景/主界面/主场景";
    static constexpr std::string_view 开放 = "开放";

    // One per process. 待自动上传: a new region's first save is to be uploaded (the main screen
    // reads and clears it). 跳过自动进入: suppresses the automatic entry into the remembered
    // region once (cleared after each list shown).
    static inline bool 待自动上传 = false;
    static inline bool 跳过自动进入 = false;

    选择大区页面();
    std::string_view class_name() const override { return "选择大区页面"; }
    void _ready() override;

    engine::Array _大区列表;
    std::string 选中大区ID;
    bool _拉取中 = false;

    void 显示加载中(bool 显示);
    void 进入主场景();

    void _on_大区列表返回(bool 成功, const std::string& 消息, const engine::Array& 大区);
    void _on_存档下载完成(bool 成功, int64_t 槽位, const engine::Variant& 数据);
    void _on_大区按下(const std::string& 大区ID);
    void _on_记住选择切换(bool 开启);
    void _on_进入按下();

    // The shown name: "测试区" for the id "permanent" or the name "永久区", else "名称".
    static std::string 显示名称(const engine::Dictionary& 大区);
    static std::string 状态标签(std::string_view 状态);
    static engine::Color 状态颜色(std::string_view 状态);
    // The built-in list used without the add-on.
    static engine::Array 本地大区列表();

    // The state of the first region with this id; "开放" when none has it.
    std::string _大区状态(std::string_view 大区ID) const;

    const std::string& 状态文字() const { return status_->text(); }
    engine::Button* 进入按钮() const { return enter_; }
    engine::CheckButton* 记住选择开关() const { return remember_; }
    engine::VBoxContainer* 大区列表容器() const { return list_; }
    // The button of a region id, or nullptr.
    engine::Button* 大区按钮(std::string_view 大区ID) const;
    加载动画* 加载中动画() const { return spinner_; }

private:
    void _构建大区按钮();
    void _刷新高亮();
    void _设置状态(std::string_view 文字);
    // The first region with this id, or an empty map.
    engine::Dictionary _查找大区(std::string_view 大区ID) const;
    void _选择首个开放大区();
    void _延迟进入(double 秒);

    engine::Weak<cloud::CloudSaveService> service_;
    bool has_service_ = false;
    bool entering_ = false;  // a switch to the main screen is on its way
    engine::Label* status_ = nullptr;
    engine::ScrollContainer* scroll_ = nullptr;
    engine::VBoxContainer* list_ = nullptr;
    engine::CheckButton* remember_ = nullptr;
    engine::Button* enter_ = nullptr;
    加载动画* spinner_ = nullptr;
};
