#pragma once
// A list of text entries, one per row, each with optional data; a tap selects an entry and
// emits item_selected(index). Disabled entries (section headers) are drawn in the theme's
// font_disabled_color and cannot be selected. It asks for the height of all its rows, so
// put it in a ScrollContainer to scroll.
#include <string>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/render/Texture.h"
#include "engine/ui/Control.h"

namespace engine {

class ItemList : public Control {
public:
    explicit ItemList(std::string_view name = {});
    std::string_view class_name() const override { return "ItemList"; }
    std::string_view theme_type() const override { return "ItemList"; }

    Signal item_selected{this, "item_selected"};

    // Answers the new entry's index.
    int add_item(std::string_view text, TextureRef icon = nullptr, bool selectable = true);
    void clear();
    int item_count() const { return int(items_.size()); }
    const std::string& item_text(int i) const;
    void set_item_text(int i, std::string_view t);
    Variant item_metadata(int i) const;
    void set_item_metadata(int i, const Variant& v);
    bool is_item_disabled(int i) const;
    void set_item_disabled(int i, bool on);
    // A colour for one entry's text (over the theme's).
    void set_item_custom_fg_color(int i, Color c);
    // -1 when nothing is selected.
    int selected() const { return selected_; }
    // Selects without the signal (-1 clears).
    void select(int i);
    // The row rectangle of an entry (local).
    Rect2 item_rect(int i) const;
    int item_at(Vec2 local) const;

protected:
    Vec2 _get_minimum_size() const override;
    void _gui_event(const InputEvent& e) override;
    void _draw() override;
    void _hover_changed() override;
    void cancel_pointer() override { press_item_ = -1; }

private:
    struct Item {
        std::string text;
        TextureRef icon;
        Variant data;
        bool disabled = false;
        bool has_color = false;
        Color color;
    };
    double row_height() const;
    bool valid(int i) const { return i >= 0 && i < int(items_.size()); }

    std::vector<Item> items_;
    int selected_ = -1;
    int hovered_item_ = -1;
    int press_item_ = -1;
};

}  // namespace engine
