#pragma once
// A button drawn from images per state (normal, pressed, hover, disabled, focused). A state
// without its own image shows the normal one, darkened while held so a press is seen.
#include "engine/render/Texture.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/TextureRect.h"

namespace engine {

class TextureButton : public BaseButton {
public:
    explicit TextureButton(std::string_view name = {});
    std::string_view class_name() const override { return "TextureButton"; }
    std::string_view theme_type() const override { return "TextureButton"; }

    void set_texture_normal(TextureRef t);
    void set_texture_pressed(TextureRef t);
    void set_texture_hover(TextureRef t);
    void set_texture_disabled(TextureRef t);
    void set_texture_focused(TextureRef t);
    const TextureRef& texture_normal() const { return normal_; }
    // The image of the current state (tests read it).
    TextureRef current_texture() const;
    // Without it the button asks for its normal image's size.
    void set_ignore_texture_size(bool on);
    void set_stretch_mode(StretchMode m);

protected:
    Vec2 _get_minimum_size() const override;
    void _draw() override;

private:
    TextureRef normal_, pressed_tex_, hover_, disabled_tex_, focused_;
    StretchMode stretch_ = StretchMode::KEEP_ASPECT_CENTERED;
    bool ignore_size_ = false;
};

}  // namespace engine
