/*
 * Draws one stone as a pressable cell and reports a press through 选中, which carries no data, so
 * the listener has to know which stone the cell stands for. 设置数据 stores the stone's colour and the
 * mouse signals store the hover state; both then call _套用样式, which rebuilds the panel style from
 * those two fields.
 */
#include "game/主界面/换界石格子.h"

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleBoxEmpty.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/VBoxContainer.h"
#include "game/通用/替身图.h"

using engine::Color;

void 换界石格子::注册场景() {
    engine::SceneRegistry::global().add(场景路径, [] { return new 换界石格子(); });
}

换界石格子::换界石格子() : PanelContainer("换界石格子") {
    using namespace engine;
    set_custom_minimum_size({100, 110});
    set_h_size_flags(SIZE_EXPAND_FILL);
    auto* body = add_child(new VBoxContainer("内容"));
    body->set_alignment(BoxAlign::CENTER);
    // The button added last covers this body, and ignoring the mouse here keeps the layout box
    // from taking its presses.
    body->set_mouse_filter(MouseFilter::IGNORE);
    图标 = body->add_child(new 替身图标("图标"));
    图标->set_custom_minimum_size({56, 56});
    图标->set_h_size_flags(SIZE_SHRINK_CENTER);
    图标->set_mouse_filter(MouseFilter::IGNORE);
    名称标签 = body->add_child(new Label("名称标签", ""));
    名称标签->set_font_size(20);
    名称标签->set_horizontal_alignment(HAlign::CENTER);
    数量标签 = body->add_child(new Label("数量标签", ""));
    数量标签->set_font_size(18);
    数量标签->set_horizontal_alignment(HAlign::CENTER);
    数量标签->hide();
    // The whole cell is the button; its own looks stay empty so the panel shows through.
    按钮 = add_child(new Button("按钮", ""));
    for (const char* state : {"normal", "hover", "pressed"})
        按钮->add_theme_stylebox_override(state, std::make_shared<StyleBoxEmpty>());
    按钮->set_default_cursor_shape(CursorShape::POINTING_HAND);
    按钮->pressed.connect(Callable(this, "_on_按下", [this] { 选中.emit(); }));
    按钮->mouse_entered.connect(Callable(this, "_on_进入", [this] {
        _悬停 = true;
        _套用样式();
    }));
    按钮->mouse_exited.connect(Callable(this, "_on_离开", [this] {
        _悬停 = false;
        _套用样式();
    }));
    // Gives the cell a style before 设置数据 has supplied a colour.
    _套用样式();
}

void 换界石格子::设置数据(std::string_view 名称, int64_t 数量, std::string_view 图片路径, Color 颜色) {
    _颜色 = 颜色;
    名称标签->set_text(名称);
    名称标签->set_font_color(颜色);
    数量标签->set_text(engine::format("x%d", 数量));
    数量标签->set_visible(数量 > 0);
    // The packaged picture when there is one, else the bag's stand-in for the same stone.
    const bool packaged = !图片路径.empty() && engine::Resources::exists(图片路径);
    图标->设置(packaged ? 图片路径 : std::string_view{}, Color(颜色.r, 颜色.g, 颜色.b, 1.0), 替身图::缩写(名称));
    // Warns only when the file exists but yields no picture; a missing file is an ordinary case.
    if (packaged && !图标->有图片()) engine::Log::warning(engine::format("[换界石格子] 图标加载失败: %s", 图片路径));
    _套用样式();
}

void 换界石格子::_套用样式() {
    using engine::StyleBoxFlat;
    // Hover wins over the stone's colour, so data set while the mouse is over the cell shows its
    // border only after the mouse leaves.
    if (_悬停) {
        set_style(StyleBoxFlat::make_rounded(Color(0.22, 0.28, 0.42, 0.9), 10, 2, Color(0.788, 0.655, 0.361, 1.0)));
        return;
    }
    // The fill is a fifth of the border colour: (1.0, 0.5, 0) gives (0.2, 0.1, 0), always opaque.
    set_style(StyleBoxFlat::make_rounded(Color(_颜色.r * 0.2, _颜色.g * 0.2, _颜色.b * 0.2, 1.0), 10, 1, _颜色));
}
