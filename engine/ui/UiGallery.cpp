/*
 * Builds one page that shows the engine's controls side by side, with sample texts and with
 * pictures computed in code. The constructor creates the whole tree: a background, then a margin
 * around a vertical page whose sections are separated by lines. Small helpers make headings, rows
 * and inventory cells, and two texture functions paint the gem and the potion pixel by pixel.
 * Because add_child() returns the child it was given, each control is created, attached and then
 * configured through the same pointer. register_scene() makes the page available by name in the
 * global scene registry.
 */
#include "engine/ui/UiGallery.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/render/Image.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/AcceptDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/CheckButton.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/ConfirmationDialog.h"
#include "engine/ui/DefaultTheme.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSeparator.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/ItemList.h"
#include "engine/ui/Label.h"
#include "engine/ui/LineEdit.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/SpinBox.h"
#include "engine/ui/StyleBoxFlat.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "engine/ui/VBoxContainer.h"
#include "engine/ui/VSeparator.h"

namespace engine {

namespace {

using C = UiColors;

Label* heading(Control* parent, std::string_view text) {
    auto* l = parent->add_child(new Label({}, text));
    l->set_font_size(18);
    l->set_font_color(C::TEXT_DIM);
    // Some headings are long; wrapping lets them break into lines instead of asking for their full
    // width.
    l->set_autowrap(true);
    return l;
}

// Adds an empty horizontal container to parent and returns it to be filled; sep is the gap between
// its children.
HBoxContainer* row(Control* parent, double sep = 12) {
    auto* r = parent->add_child(new HBoxContainer());
    r->set_separation(sep);
    return r;
}

// Picks one of six colours and starts over after the sixth, so 7 gives the same as 1. The index
// must not be negative, because % keeps the sign and would reach before the table.
Color quality_color(int i) {
    static const Color q[] = {Color::rgba8(0xB0, 0xB0, 0xB0), Color::rgba8(0x4A, 0x9E, 0xFF),
                              Color::rgba8(0xB4, 0x4A, 0xE0), Color::rgba8(0xFF, 0xD7, 0x00),
                              Color::rgba8(0xFF, 0x6A, 0x3A), Color::rgba8(0x5C, 0xBE, 0x74)};
    return q[i % 6];
}

// An inventory-style cell: a bordered card with an icon, a name and a count.
Control* item_cell(int i) {
    auto* cell = new PanelContainer(format("格子%d", i));
    // The index alone decides the look of a cell. Cell 4 gets the fifth colour and the fifth name,
    // a gem and the count x35; cell 10 repeats the colour, name and picture, with x77.
    Color q = quality_color(i);
    // The fill is the border colour at 18 percent brightness, so each card is a dark shade of its
    // own frame. The style is built per cell because its colours differ.
    auto style = StyleBoxFlat::make_rounded(Color(q.r * 0.18, q.g * 0.18, q.b * 0.18, 1), 8, 2, q);
    // Content margins would otherwise default to the border width of 2; with 4, two units stay
    // clear inside the border.
    style->set_content_margin_all(4);
    cell->set_style(style);
    cell->set_custom_minimum_size({96, 0});
    auto* box = cell->add_child(new VBoxContainer("内容"));
    box->set_separation(2);
    auto* icon = box->add_child(new TextureRect("图标"));
    // Indices 2, 5, 8 and so on show the shared potion; the others each paint a new gem in their
    // own colour.
    icon->set_texture(i % 3 == 2 ? UiGallery::potion_texture() : UiGallery::gem_texture(q));
    // Without this the 64x64 texture would set the minimum size and the 40 below would have no
    // effect. In a box of 88 by 40 the picture is scaled by 0.625 to 40x40 and starts at x 24.
    icon->set_expand_mode(ExpandMode::IGNORE_SIZE);
    icon->set_stretch_mode(StretchMode::KEEP_ASPECT_CENTERED);
    icon->set_custom_minimum_size({0, 40});
    static const char* names[] = {"灵石", "玄铁剑", "回春丹", "天蚕甲", "风行靴", "聚灵珠"};
    auto* name = box->add_child(new Label("名称", names[i % 6]));
    name->set_font_size(18);
    name->set_font_color(q);
    name->set_horizontal_alignment(HAlign::CENTER);
    // A name too wide for the card is shortened instead of widening the grid column.
    name->set_text_overrun(TextOverrun::ELLIPSIS);
    auto* count = box->add_child(new Label("数量", format("x%d", (i + 1) * 7)));
    count->set_font_size(16);
    count->set_horizontal_alignment(HAlign::CENTER);
    return cell;
}

}  // namespace

// Paints a 64x64 gem in the given colour and returns a new texture on each call, so a caller that
// needs the same gem often should keep the result.
TextureRef UiGallery::gem_texture(Color tint) {
    const int n = 64;
    Image img(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // A diamond with a lit upper-left facet and a soft edge.
            double dx = std::fabs(x - 31.5) / 26.0, dy = std::fabs(y - 31.5) / 30.0;
            // The sum of the two scaled distances is 1 on the outline of a diamond that reaches 26
            // to each side and 30 up and down from the centre. Pixels beyond it are skipped and
            // stay as the new image made them.
            double d = dx + dy;
            if (d > 1.0) continue;
            // Opacity falls over the outer twelfth of the shape: d = 0.95 gives 0.6, and up to
            // about 0.917 the gem is solid.
            double edge = std::clamp((1.0 - d) * 12.0, 0.0, 1.0);
            // Positive values lighten and negative ones darken. The upper-left quarter is lit, the
            // lower-right is shaded, and the other two keep the plain tint.
            double light = (x < 32 && y < 32) ? 0.35 : (x >= 32 && y >= 32) ? -0.25 : 0.0;
            Color c = light >= 0 ? tint.lightened(light) : tint.darkened(-light);
            img.set_pixel(x, y, c.with_alpha(edge));
        }
    }
    // A small glint of 5 by 6 pixels inside the lit quarter. It is blended over the finished gem,
    // so this loop has to come after the one above.
    for (int y = 18; y < 24; ++y)
        for (int x = 22; x < 27; ++x) img.blend_pixel(x, y, Color(1, 1, 1, 0.7));
    return Texture::from_image(std::move(img));
}

// Paints the potion on the first call and returns the same texture afterwards. The static
// reference keeps it alive for the rest of the program, and the icon button and the grid cells
// share it.
TextureRef UiGallery::potion_texture() {
    static TextureRef cached;
    if (cached) return cached;
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double dx = x - 31.5, dy = y - 38.0;
            // Distance from the centre of the round flask. Below 22 lies the liquid, darker in red
            // and blue towards the rim: at 11 red is 0.70 and blue 0.35. From there to 24.5
            // follows the pale glass.
            double d = std::sqrt(dx * dx + dy * dy);
            if (d < 22) img.set_pixel(x, y, Color(0.85 - 0.3 * d / 22, 0.15, 0.25 + 0.2 * (1 - d / 22), 1));
            else if (d < 24.5) img.set_pixel(x, y, Color(0.95, 0.9, 0.8, 1));
            // The order of these tests matters, as later ones paint over earlier ones. The neck
            // covers the top of the glass ring in rows 14 to 16, which joins the two, and the
            // stopper then covers the neck's first row, 6.
            if (x >= 25 && x < 39 && y >= 6 && y < 17) img.set_pixel(x, y, Color(0.95, 0.9, 0.8, 1));
            if (x >= 23 && x < 41 && y >= 3 && y < 7) img.set_pixel(x, y, Color(0.6, 0.4, 0.2, 1));
        }
    for (int y = 28; y < 34; ++y)
        for (int x = 20; x < 26; ++x) img.blend_pixel(x, y, Color(1, 1, 1, 0.6));
    cached = Texture::from_image(std::move(img));
    return cached;
}

void UiGallery::register_scene() {
    // The registry gets a factory, not a page; each call of it creates a new gallery and hands the
    // pointer to the caller.
    SceneRegistry::global().add(kSceneName, [] { return new UiGallery(); });
}

UiGallery::UiGallery() : Control("UiGallery") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    // Added before the margin and the page, so that it lies behind them.
    add_child(new ColorRect("背景", Color::rgba8(0x0C, 0x0D, 0x12)))->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);

    auto* margin = add_child(new MarginContainer("边距"));
    margin->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    margin->set_margins(20, 16, 20, 16);
    auto* page = margin->add_child(new VBoxContainer("页面"));
    page->set_separation(8);

    auto* title = page->add_child(new Label("标题", "Zelvoran 界面控件一览"));
    title->set_font_size(34);
    title->set_font_color(C::GOLD);
    title->set_outline(2, Color(0.25, 0.15, 0, 1));
    title->set_horizontal_alignment(HAlign::CENTER);

    // Text: a wrapped label and rich text beside an item list.
    auto* texts = row(page, 14);
    auto* left = texts->add_child(new VBoxContainer("文字"));
    // The text column takes the width that is left over, while the list beside it asks for at
    // least 250.
    left->set_h_size_flags(SIZE_EXPAND_FILL);
    left->set_separation(6);
    heading(left, "Label 自动换行");
    auto* wrap = left->add_child(new Label("换行文字",
                                           "修炼之路漫长而艰辛，唯有坚持不懈者方能登临绝顶。击败怪物，收集装备与灵石，提升修为！"));
    wrap->set_autowrap(true);
    wrap->set_font_size(20);
    heading(left, "RichTextLabel 富文本");
    auto* rich = left->add_child(new RichTextLabel("富文本"));
    rich->set_fit_content(true);
    rich->set_font_size(20);
    // The sample covers nested tags (a colour inside bold inside another colour, all centred), a
    // larger size in the middle of a line, a line break, and a last line with a bracket that opens
    // no tag.
    rich->set_text(
        "[color=#C9A73C][b]一、[/b][/color][color=#5dde8e]绿色[/color] [color=#e74c3c][b]加粗红[/b][/color] "
        "[i]斜体[/i] [font_size=26][color=#FFD700]大字[/color][/font_size]\n"
        "[center][color=#3498db]居中 [b]嵌套[color=#ffcc00]【背包】[/color][/b][/color][/center]\n"
        "未闭合的 [ 方括号照常显示");
    auto* right = texts->add_child(new VBoxContainer("列表"));
    right->set_custom_minimum_size({250, 0});
    right->set_separation(6);
    heading(right, "ItemList 列表");
    auto* list = right->add_child(new ItemList("物品列表"));
    list->add_theme_font_size_override("font_size", 20);
    list->add_item("—— 材料 ——", nullptr, false);
    list->add_item("灵石 x50000");
    list->add_item("复活石 x3");
    list->add_item("—— 装备 ——", nullptr, false);
    list->add_item("玄铁剑 +5");
    list->select(2);

    page->add_child(new HSeparator());

    // Buttons.
    heading(page, "Button 按钮：普通 / 图标 / 切换 / 禁用 / 扁平");
    auto* buttons = row(page, 10);
    buttons->add_child(new Button("普通按钮", "确定"));
    auto* iconb = buttons->add_child(new Button("图标按钮", "药剂"));
    iconb->set_icon(potion_texture());
    // The potion texture is 64 wide, so the icon is limited to 30 to suit a text button.
    iconb->add_theme_constant_override("icon_max_width", 30);
    auto* toggle = buttons->add_child(new Button("切换按钮", "已选中"));
    toggle->set_toggle_mode(true);
    toggle->set_pressed_no_signal(true);
    auto* off = buttons->add_child(new Button("禁用按钮", "禁用"));
    off->set_disabled(true);
    auto* flat = buttons->add_child(new Button("扁平按钮", "扁平"));
    flat->set_flat(true);
    flat->set_font_color(C::GOLD);

    auto* checks = row(page, 18);
    auto* cb = checks->add_child(new CheckBox("复选框", "自动拾取"));
    cb->set_pressed_no_signal(true);
    checks->add_child(new CheckBox("复选框2", "隐藏特效"));
    auto* sw = checks->add_child(new CheckButton("开关", "音效"));
    sw->set_pressed_no_signal(true);
    checks->add_child(new VSeparator());
    auto* tb = checks->add_child(new TextureButton("图片按钮"));
    tb->set_texture_normal(gem_texture(C::GOLD));
    // The gem's own 64x64 would otherwise be the minimum size. At 48x48 the button's default mode,
    // which keeps the aspect and centres, draws it at a scale of 0.75.
    tb->set_ignore_texture_size(true);
    tb->set_custom_minimum_size({48, 48});

    page->add_child(new HSeparator());

    // Values.
    heading(page, "HSlider 滑条 / ProgressBar 进度条 / SpinBox 数字框 / LineEdit 输入框");
    auto* values = row(page, 16);
    auto* slider = values->add_child(new HSlider("滑条"));
    slider->set_h_size_flags(SIZE_EXPAND_FILL);
    slider->set_v_size_flags(SIZE_SHRINK_CENTER);
    slider->set_value(65);
    auto* bar = values->add_child(new ProgressBar("进度条"));
    bar->set_h_size_flags(SIZE_EXPAND_FILL);
    bar->set_v_size_flags(SIZE_SHRINK_CENTER);
    bar->set_custom_minimum_size({0, 22});
    bar->set_value(42);
    auto* inputs = row(page, 12);
    auto* spin = inputs->add_child(new SpinBox("数字框"));
    // The range comes first, so that the value 12 is set against the limits 1 to 999.
    spin->set_range(1, 999);
    spin->set_value(12);
    spin->set_custom_minimum_size({150, 0});
    auto* edit = inputs->add_child(new LineEdit("输入框"));
    edit->set_placeholder("请输入兑换码");
    edit->set_h_size_flags(SIZE_EXPAND_FILL);
    auto* filled = inputs->add_child(new LineEdit("已填输入框"));
    filled->set_text("修仙者");
    filled->set_h_size_flags(SIZE_EXPAND_FILL);

    page->add_child(new HSeparator());

    // Pictures and flat styles.
    heading(page, "TextureRect 图片 / ColorRect 色块 / StyleBoxFlat 样式：圆环、圆点、四边不同边框、各角圆角、阴影");
    auto* shapes = row(page, 14);
    auto* pic = shapes->add_child(new TextureRect("图片"));
    pic->set_texture(gem_texture(Color::rgba8(0x4A, 0x9E, 0xFF)));
    pic->set_expand_mode(ExpandMode::IGNORE_SIZE);
    pic->set_stretch_mode(StretchMode::KEEP_ASPECT_CENTERED);
    pic->set_custom_minimum_size({64, 64});
    auto* swatch = shapes->add_child(new ColorRect("色块", Color::rgba8(0x5C, 0xBE, 0x74)));
    swatch->set_custom_minimum_size({40, 64});
    auto* ring = shapes->add_child(new Panel("圆环"));
    // A radius of 22 is half of the 44 unit side, so the four corners meet in a circle. The
    // transparent fill leaves only the border of 2 visible. If the size changes, the radius has to
    // change with it, or straight edges appear.
    ring->set_style(StyleBoxFlat::make_rounded(Color::transparent(), 22, 2, Color::white()));
    ring->set_custom_minimum_size({44, 44});
    ring->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* disc = shapes->add_child(new Panel("圆点"));
    // The same circle without a border: the width defaults to 0, so only the fill is drawn.
    disc->set_style(StyleBoxFlat::make_rounded(C::GOLD, 22));
    disc->set_custom_minimum_size({44, 44});
    disc->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* sides = shapes->add_child(new Panel("四边"));
    // Starts from a plain style, where borders and radii are 0, and sets each side on its own. The
    // two corners that are not named below stay square.
    auto side_style = StyleBoxFlat::make(C::PANEL_LIGHT);
    side_style->set_border_color(C::GOLD_MUTED);
    side_style->set_border_width(SIDE_LEFT, 6);
    side_style->set_border_width(SIDE_TOP, 1);
    side_style->set_border_width(SIDE_RIGHT, 1);
    side_style->set_border_width(SIDE_BOTTOM, 3);
    side_style->set_corner_radius(CORNER_TOP_LEFT, 4);
    side_style->set_corner_radius(CORNER_BOTTOM_RIGHT, 4);
    sides->set_style(side_style);
    sides->set_custom_minimum_size({80, 64});
    auto* corners = shapes->add_child(new Panel("各角"));
    auto corner_style = StyleBoxFlat::make(Color::rgba8(0x3A, 0x2A, 0x5A));
    corner_style->set_corner_radius(CORNER_TOP_LEFT, 24);
    corner_style->set_corner_radius(CORNER_BOTTOM_RIGHT, 24);
    corner_style->set_border_width_all(2);
    corner_style->set_border_color(Color::rgba8(0xB4, 0x4A, 0xE0));
    corners->set_style(corner_style);
    corners->set_custom_minimum_size({80, 64});
    auto* shadow = shapes->add_child(new Panel("阴影"));
    auto shadow_style = StyleBoxFlat::make_rounded(C::PANEL_LIGHT, 12, 1, C::GOLD_MUTED);
    shadow_style->set_shadow_color(Color(0, 0, 0, 0.7));
    shadow_style->set_shadow_size(10);
    // Moves the shadow down by 4, so more of it shows below the panel than above.
    shadow_style->set_shadow_offset({0, 4});
    shadow->set_style(shadow_style);
    shadow->set_custom_minimum_size({90, 56});
    shadow->set_v_size_flags(SIZE_SHRINK_CENTER);

    page->add_child(new HSeparator());

    // A scrolling grid of cells beside a dialog.
    heading(page, "ScrollContainer 滚动区 + GridContainer 网格 / ConfirmationDialog 确认框");
    auto* bottom = row(page, 14);
    bottom->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* scroll = bottom->add_child(new ScrollContainer("滚动区"));
    // With no sideways scrolling the grid has to fit the width. Three cells of 96 and two gaps of
    // 6 need 300, which leaves 18 of the 318 below.
    scroll->set_horizontal_mode(ScrollMode::DISABLED);
    scroll->set_custom_minimum_size({318, 0});
    auto* grid = scroll->add_child(new GridContainer(3, "网格"));
    grid->add_theme_constant_override("h_separation", 6);
    grid->add_theme_constant_override("v_separation", 6);
    // Eighteen cells in three columns make six rows. The six colours and names run through three
    // times, and each cell has no parent until it is added here.
    for (int i = 0; i < 18; ++i) grid->add_child(item_cell(i));

    // The dialog fills its own frame here instead of the whole screen.
    auto* frame = bottom->add_child(new Control("对话框区域"));
    frame->set_h_size_flags(SIZE_EXPAND_FILL);
    // The frame is only a place for the dialog and takes no pointer input itself.
    frame->set_mouse_filter(MouseFilter::IGNORE);
    // Something under the dialog, to show the dim.
    auto* under = frame->add_child(new VBoxContainer("下层内容"));
    under->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT, LayoutPresetMode::MINSIZE, 12);
    under->add_child(new Label({}, "DimOverlay 遮罩下的内容"))->set_autowrap(true);
    under->add_child(new Button({}, "被遮住的按钮"));
    auto* under_bar = under->add_child(new ProgressBar());
    under_bar->set_custom_minimum_size({0, 18});
    under_bar->set_value(70);
    // Added after the content above, so that the dialog and its dimming lie over it.
    auto* dialog = frame->add_child(new ConfirmationDialog("确认弹框"));
    dialog->set_title("分解装备");
    dialog->set_text("确定要分解【玄铁剑】吗？分解后将获得灵石，且无法恢复。");
    dialog->set_ok_button_text("确定");
    dialog->set_cancel_button_text("取消");
    dialog->set_dialog_size({320, 0});
    // The sample is meant to stay on the page, so Escape does not close it, and closing it by a
    // button does not delete it.
    dialog->set_close_on_escape(false);
    dialog->set_free_on_close(false);
    // Equal minimum sizes keep the two buttons alike although their labels differ; together they
    // need 240 of the dialog's 320.
    for (Button* b : {dialog->ok_button(), dialog->cancel_button()}) b->set_custom_minimum_size({120, 56});
    dialog->title_label()->set_font_size(26);
    dialog->text_label()->set_font_size(20);
}

}  // namespace engine
