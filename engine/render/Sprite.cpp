/*
 * Draws one texture as a quad and steps through named frame lists by swapping that texture. play()
 * resets the frame and clock and turns processing on; _process() then adds up time, moves the
 * frame index and ends in show_frame(), which goes through set_texture() so that a redraw is
 * queued when the picture really changes.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

void Sprite::set_texture(TextureRef t) {
    // _process() shows its frame at each tick, so this check avoids a redraw while the frame stays
    // the same.
    if (t == texture_) return;
    texture_ = std::move(t);
    queue_redraw();
}
void Sprite::set_centered(bool c) { centered_ = c; queue_redraw(); }
void Sprite::set_offset(Vec2 o) { offset_ = o; queue_redraw(); }
void Sprite::set_flip_h(bool f) { flip_h_ = f; queue_redraw(); }
void Sprite::set_flip_v(bool f) { flip_v_ = f; queue_redraw(); }
void Sprite::set_region(const Rect2& r) { region_ = r; queue_redraw(); }

Rect2 Sprite::rect() const {
    if (!texture_) return {};
    Vec2 size = region_.has_area() ? region_.size : texture_->size();
    // With size 64 by 32, centred and offset (10, 0), the corner is (-22, -16).
    Vec2 pos = offset_ - (centered_ ? size * 0.5 : Vec2{});
    return {pos, size};
}

void Sprite::_draw() {
    if (!texture_) return;
    draw_texture_rect_region(texture_, rect(), region_, Color::white(), flip_h_, flip_v_);
}

void Sprite::add_animation(std::string_view name, std::vector<TextureRef> frames, double fps, bool loop) {
    Animation a;
    a.frames = std::move(frames);
    // A rate of zero or less becomes 5, which keeps the division in _process() valid.
    a.fps = fps > 0 ? fps : 5.0;
    a.loop = loop;
    animations_[std::string(name)] = std::move(a);
}

bool Sprite::has_animation(std::string_view name) const { return animations_.count(std::string(name)) > 0; }

// The pointer survives adding other names, since map nodes do not move; adding the same name again
// overwrites the animation behind it.
const Sprite::Animation* Sprite::find_animation(std::string_view name) const {
    auto it = animations_.find(std::string(name));
    return it == animations_.end() ? nullptr : &it->second;
}

void Sprite::play(std::string_view name) {
    auto it = animations_.find(std::string(name));
    if (it == animations_.end() || it->second.frames.empty()) return;
    current_ = it->first;
    frame_ = 0;
    elapsed_ = 0;
    playing_ = true;
    set_process(true);
    show_frame();
}

// Keeps the current animation, frame and texture, so the last picture stays on screen.
void Sprite::stop() {
    playing_ = false;
    set_process(false);
}

void Sprite::set_frame(int f) {
    auto it = animations_.find(current_);
    if (it == animations_.end()) return;
    frame_ = std::clamp(f, 0, int(it->second.frames.size()) - 1);
    elapsed_ = 0;
    show_frame();
}

void Sprite::show_frame() {
    auto it = animations_.find(current_);
    if (it == animations_.end() || it->second.frames.empty()) return;
    set_texture(it->second.frames[size_t(frame_)]);
}

void Sprite::_process(double delta) {
    if (!playing_) return;
    auto it = animations_.find(current_);
    if (it == animations_.end()) {
        stop();
        return;
    }
    const Animation& a = it->second;
    elapsed_ += delta;
    double per = 1.0 / a.fps;
    int n = int(a.frames.size());
    // One long tick can pass several frames, and the remainder carries over: at 10 fps, 0.25 s
    // moves two frames and leaves 0.05 s.
    while (elapsed_ >= per && playing_) {
        elapsed_ -= per;
        if (frame_ + 1 < n) {
            ++frame_;
        } else if (a.loop) {
            frame_ = 0;
        } else {
            stop();
            show_frame();
            // Emitted after the state is settled, so a handler may call play(); returning at once
            // leaves what it started untouched.
            animation_finished.emit();
            return;
        }
    }
    show_frame();
}

}  // namespace engine
