#pragma once
// The add-on's soft keyboard ("addons/云存档插件/软键盘"): keys drawn on screen that type into
// a text field, for phones whose own keyboard gets in the way of the game. It fills the
// container it is put in and stays hidden until opened.
//
// Modes: "letter" (digits, letters with a shift key, underscore) and "number" (digits only).
// The confirm key emits 确认按下, the close key 关闭按下; the keyboard does not hide itself,
// its owner decides.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/LineEdit.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/VBoxContainer.h"

namespace cloud {

class SoftKeyboard : public engine::PanelContainer {
public:
    SoftKeyboard();
    std::string_view class_name() const override { return "SoftKeyboard"; }

    engine::Signal 确认按下{this, "确认按下"};
    engine::Signal 关闭按下{this, "关闭按下"};

    // While false, 打开 does nothing.
    bool 已启用 = true;

    // Shows the keyboard typing into the field (mode "letter" or "number").
    void 打开(engine::LineEdit* 输入框, std::string_view 模式 = "letter");
    void 关闭();
    // The add-on's keyboard scene from the node's tree (not yet added anywhere); nullptr, with
    // "[来源] 无法加载软键盘场景: …" logged, when the scene is missing or is no keyboard.
    static SoftKeyboard* 载入(const engine::Node& 宿主, std::string_view 来源);
    // From now on the keyboard opens on the field whenever it takes the focus or is pressed.
    void 自动绑定输入框(engine::LineEdit* 输入框, std::string_view 模式 = "letter");
    bool 是否打开() const { return is_visible(); }
    const std::string& 模式() const { return mode_; }
    engine::LineEdit* 目标() const { return target_.get(); }

    // Presses one key by its caption, as a tap does ("a", "⇧", "⌫", "确认", "关闭", "空格").
    void 按键(std::string_view 键);
    // The key button with that caption (shift changes the letters' captions), or nullptr.
    engine::Button* 键按钮(std::string_view 键) const;

    static constexpr std::string_view 退格键 = "⌫";
    static constexpr std::string_view 大写键 = "⇧";
    static constexpr std::string_view 确认键 = "确认";
    static constexpr std::string_view 关闭键 = "关闭";

private:
    void build(std::string_view mode);
    engine::Button* add_key(engine::Control* row, std::string_view caption, double width_ratio = 1.0);
    void refresh_captions();
    void type(std::string_view text);
    void backspace();

    engine::VBoxContainer* rows_ = nullptr;
    std::vector<engine::Button*> letter_keys_;
    std::string mode_;
    bool upper_ = false;
    engine::Weak<engine::LineEdit> target_;
};

}  // namespace cloud
