#pragma once
// An image in a rectangle, stretched by a mode, tinted and optionally mirrored.
// Without a texture it draws nothing.
#include "engine/render/Texture.h"
#include "engine/ui/Control.h"

namespace engine {

enum class StretchMode : uint8_t {
    SCALE,                  // fills the rectangle
    TILE,                   // repeats at its own size
    KEEP,                   // own size, top-left
    KEEP_CENTERED,          // own size, centred
    KEEP_ASPECT,            // as large as fits, top-left
    KEEP_ASPECT_CENTERED,   // as large as fits, centred
    KEEP_ASPECT_COVERED,    // covers the rectangle, cut to it
};

// Whether the image's own size is the control's minimum size.
enum class ExpandMode : uint8_t { KEEP_SIZE, IGNORE_SIZE };

class TextureRect : public Control {
public:
    explicit TextureRect(std::string_view name = {});
    std::string_view class_name() const override { return "TextureRect"; }
    std::string_view theme_type() const override { return "TextureRect"; }

    const TextureRef& texture() const { return texture_; }
    void set_texture(TextureRef t);
    StretchMode stretch_mode() const { return stretch_; }
    void set_stretch_mode(StretchMode m);
    ExpandMode expand_mode() const { return expand_; }
    void set_expand_mode(ExpandMode m);
    Color tint() const { return tint_; }
    void set_tint(Color c);
    bool flip_h() const { return flip_h_; }
    bool flip_v() const { return flip_v_; }
    void set_flip_h(bool on);
    void set_flip_v(bool on);

    // Where the image lands inside the control (and which part of it), for a mode and size.
    static void fit(StretchMode mode, Vec2 texture_size, Vec2 box, Rect2& dest, Rect2& region);

protected:
    Vec2 _get_minimum_size() const override;
    void _draw() override;

private:
    TextureRef texture_;
    StretchMode stretch_ = StretchMode::SCALE;
    ExpandMode expand_ = ExpandMode::KEEP_SIZE;
    Color tint_ = Color::white();
    bool flip_h_ = false, flip_v_ = false;
};

}  // namespace engine
