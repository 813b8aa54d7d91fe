#pragma once
// A textured quad: centred on the node (or its top-left at the origin), moved by offset,
// optionally flipped; tinted through modulate. Frame animations are built at run time:
// a named list of textures with a frame rate and a loop flag.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Node2D.h"

namespace engine {

class Sprite : public Node2D {
public:
    struct Animation {
        std::vector<TextureRef> frames;
        double fps = 5.0;
        bool loop = true;
    };

    Sprite() = default;
    explicit Sprite(std::string_view name) : Node2D(name) {}
    std::string_view class_name() const override { return "Sprite"; }

    // Emitted when an animation that does not loop shows its last frame to the end.
    Signal animation_finished{this, "animation_finished"};

    const TextureRef& texture() const { return texture_; }
    void set_texture(TextureRef t);
    bool is_centered() const { return centered_; }
    void set_centered(bool c);
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 o);
    bool flip_h() const { return flip_h_; }
    void set_flip_h(bool f);
    bool flip_v() const { return flip_v_; }
    void set_flip_v(bool f);
    // Shows only this part of the texture (pixels); an empty rect shows all of it.
    void set_region(const Rect2& r);
    const Rect2& region() const { return region_; }
    // The drawn rectangle in local coordinates (empty without a texture).
    Rect2 rect() const;

    void add_animation(std::string_view name, std::vector<TextureRef> frames, double fps = 5.0, bool loop = true);
    bool has_animation(std::string_view name) const;
    // The animation of that name, or nullptr.
    const Animation* find_animation(std::string_view name) const;
    // Plays an animation from its first frame (an unknown name changes nothing).
    void play(std::string_view name);
    void stop();
    bool is_playing() const { return playing_; }
    const std::string& animation() const { return current_; }
    int frame() const { return frame_; }
    void set_frame(int f);

    void _process(double delta) override;

protected:
    void _draw() override;

private:
    void show_frame();
    TextureRef texture_;
    Vec2 offset_;
    Rect2 region_;
    bool centered_ = true;
    bool flip_h_ = false, flip_v_ = false;
    std::unordered_map<std::string, Animation> animations_;
    std::string current_;
    int frame_ = 0;
    double elapsed_ = 0.0;
    bool playing_ = false;
};

}  // namespace engine
