/*
 * Fills a scaffold from `说明页外观` with rows built from a JSON array of versions. `_ready` builds the
 * page and a hidden notice, then calls `_填充`, which reads the file, adds the rows and counts them.
 * The count decides whether the notice shows.
 */
#include "game/主界面/更新日志.h"

#include "engine/core/Format.h"
#include "engine/io/Resources.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"
#include "game/主界面/说明页外观.h"

using namespace engine;

namespace {

// A value of the file as it is shown: its text, or "?" when the key is missing.
std::string 文本(const Dictionary& d, std::string_view key) {
    // A value that is not a string, such as a number, is converted to text instead of being
    // rejected.
    const Variant* v = d.find(key);
    if (v == nullptr) return "?";
    return v->is_string() ? v->as_string() : v->to_text();
}

}  // namespace

更新日志::更新日志(std::string_view 数据路径) : Control("更新日志"), path_(数据路径) {}

void 更新日志::_ready() {
    VBoxContainer* list = 说明页外观::构建(this, "更新日志");
    list_ = list;
    // This path must match the tree that `构建` has just made, since the result is used without a
    // null check.
    auto* body = get_node("居中容器/主面板/主内容");
    auto* empty = body->add_child(new Label("空提示标签", "暂无更新记录"));
    empty->set_font_size(26);
    empty->set_font_color(UiColors::TEXT_DIM);
    empty->set_horizontal_alignment(HAlign::CENTER);
    empty->hide();
    // Must be stored before `_填充`, which turns the notice on through it.
    empty_ = empty;
    _填充();
}

// Appends without clearing the list, so a second call would show the versions twice; `_ready`
// calls it once.
void 更新日志::_填充() {
    VBoxContainer* list = list_.get();
    if (list == nullptr) return;
    const JsonReadResult read = Resources::read_json(path_);
    // The checks run left to right, so the value is opened as an array only once it is known to be
    // one.
    const bool has_list = read.ok() && read.value.is_array() && !read.value.as_array().empty();
    versions_ = 0;
    if (has_list) {
        for (const Variant& v : read.value.as_array()) {
            if (!v.is_dict()) continue;
            const Dictionary& version = v.as_dict();
            说明页外观::文字行(list, format("━━━ 版本 v%s ━━━", 文本(version, "版本号")), 28, UiColors::GOLD, true);
            说明页外观::文字行(list, format("更新时间：%s", 文本(version, "更新时间")), 20, UiColors::TEXT_DIM, true);
            说明页外观::分隔(list, 4);
            // A "更新内容" that is not a list has no lines to number.
            const Variant* changes = version.find("更新内容");
            if (changes != nullptr && changes->is_array()) {
                // Numbering restarts with each version, and the increment before use makes the
                // first line "1.".
                int n = 0;
                for (const Variant& c : changes->as_array()) {
                    const std::string text = c.is_string() ? c.as_string() : c.to_text();
                    说明页外观::文字行(list, format("  %d. %s", ++n, text), 22, UiColors::TEXT);
                }
            }
            list->add_child(new Control())->set_custom_minimum_size({0, 12});
            ++versions_;
        }
    }
    // Goes by the rows shown, not the array's length: an array holding no dictionaries still
    // brings up the notice.
    if (Label* empty = empty_.get()) empty->set_visible(versions_ == 0);
}
