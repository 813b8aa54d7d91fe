#pragma once
// The shared look of the start-up pages: the title block, the card, and the two button kinds
// (the gold call to action and the quiet secondary one), so the pages match each other.
#include <string_view>

#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleBoxFlat.h"

class 启动页面外观 {
public:
    static constexpr engine::Color 金色 = engine::Color::rgba8(0xF2, 0xC9, 0x5C);
    static constexpr engine::Color 暗金 = engine::Color::rgba8(0x8B, 0x73, 0x2A);
    static constexpr engine::Color 正文 = engine::Color::rgba8(0xE0, 0xD5, 0xC2);
    static constexpr engine::Color 次要文字 = engine::Color::rgba8(0x9A, 0x94, 0x87);

    // "Zelvoran" in large gold over a subtitle; both centred. Answers the block.
    static engine::Control* 标题区(engine::Control* parent, std::string_view 副标题);
    // The dark, gold-edged card behind a page's content.
    static engine::StyleBoxFlatRef 卡片样式();
    static void 主按钮(engine::Button* b);
    static void 次按钮(engine::Button* b);
    // A text line in the given size and colour.
    static engine::Label* 文字(engine::Control* parent, std::string_view name, std::string_view text, int size,
                               engine::Color color);
    // The faint centred "版本 x.y.z" line at the foot of a page.
    static engine::Label* 版本脚注(engine::Control* parent);
};
