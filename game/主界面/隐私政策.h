#pragma once
// The privacy page: the first screen of the process. It shows the policy until the player
// agrees once, keeps the agreement in "settings.cfg" (section "privacy", key "agreed"), and
// then hands over to the next screen of the start-up road: the main screen in the offline
// mode, otherwise the login page (or the main screen when that page is not packaged).
// Disagreeing quits.
#include <string>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/ScrollContainer.h"

class 隐私政策 : public engine::Control {
public:
    static constexpr std::string_view 场景路径 = "场景/主界面/隐私政策";
    static constexpr std::string_view 主场景路径 = "场景/主界面/主场景";
    static constexpr std::string_view 登录页面路径 = "场景/主界面/登录页面";
    static constexpr std::string_view 设置文件 = "settings.cfg";
    static constexpr std::string_view 政策文件 = "数据/隐私政策.txt";

    隐私政策();
    std::string_view class_name() const override { return "隐私政策"; }
    void _ready() override;

    // Leaves for the next screen of the start-up road.
    void 跳转登录页面();
    void _on_同意按下();
    void _on_拒绝按下();

    // The stored agreement: false when the file is missing, does not load or lacks the key.
    static bool 读取同意状态();
    // Writes a fresh settings file holding only the agreement.
    static bool 保存同意状态();
    // The packaged policy, or the built-in text when the file is missing, unreadable or empty.
    static std::string 读取政策文本();
    static const std::string& 内置政策文本();
    // The markup of one line, and of a whole text (lines joined again with line breaks).
    static std::string 转换政策行(std::string_view 行);
    static std::string 生成政策标记(std::string_view 文本);

    engine::RichTextLabel* 政策内容() const { return content_; }
    engine::Button* 同意按钮() const { return agree_; }
    engine::Button* 拒绝按钮() const { return decline_; }
    bool 已显示政策() const { return shown_; }

private:
    void _填充政策内容();

    engine::ScrollContainer* scroll_ = nullptr;
    engine::RichTextLabel* content_ = nullptr;
    engine::Button* agree_ = nullptr;
    engine::Button* decline_ = nullptr;
    bool shown_ = false;
    bool leaving_ = false;
};
