#include "game/主界面/NPC交互弹框.h"

#include <string>

#include "engine/core/Callable.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/PanelContainer.h"
#include "engine/ui/Popups.h"
#include "engine/ui/VBoxContainer.h"
#include "game/通用/弹框外观.h"

using namespace engine;

NPC交互弹框::NPC交互弹框() : Control("NPC交互弹框") {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
    // Built at once, so an opener may hand over a page before the frame enters the tree.
    _构建();
}

void NPC交互弹框::_构建() {
    // The dim takes every press, so nothing of the scene underneath reacts while a page is up.
    auto* dim = add_child(new ColorRect("遮罩", Color(0, 0, 0, 0.6)));
    dim->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    dim->set_mouse_filter(MouseFilter::STOP);

    PanelContainer* panel = 弹框外观::居中面板(this, {660, 960});
    auto* body = panel->add_child(new VBoxContainer("主内容"));
    body->set_separation(10);
    Button* close = 弹框外观::标题栏(body, "");
    close->pressed.connect(Callable(this, "关闭", [this] { 关闭(); }));
    close_ = close;
    auto* content = body->add_child(new Control("内容容器"));
    content->set_v_size_flags(SIZE_EXPAND_FILL);
    content->set_h_size_flags(SIZE_EXPAND_FILL);
    content->set_clip_contents(true);
    content->set_mouse_filter(MouseFilter::IGNORE);
    content_ = content;
}

void NPC交互弹框::_ready() {
    if (SceneTree* t = tree()) _已记录场景 = t->current_scene();
    Popups::close_on_escape(this, [this] { 关闭(); });
    set_process(true);
}

void NPC交互弹框::_process(double) {
    SceneTree* t = tree();
    if (t == nullptr || closed_) return;
    Node* now = t->current_scene();
    // A frame placed inside the current scene (a preview) goes with that scene.
    if (now != nullptr && now != _已记录场景.get() && !now->is_ancestor_of(this)) 关闭();
}

void NPC交互弹框::打开页面(std::string_view 页面路径) {
    if (closed_) return;
    if (Node* old = _页面.get()) {
        if (Node* parent = old->parent()) parent->remove_child(old);
        old->queue_free();
        _页面 = nullptr;
    }
    // Before the frame is in a tree the game's own registry answers.
    SceneTree* t = tree();
    const SceneRegistry& scenes = t != nullptr ? t->scenes() : SceneRegistry::global();
    Node* page = scenes.has(页面路径) ? scenes.instantiate(页面路径) : nullptr;
    if (page == nullptr) {
        Log::warning(format("[NPC交互弹框] 页面加载失败: %s", std::string(页面路径)));
        关闭();
        return;
    }
    _页面 = page;
    content_->add_child(page);
}

void NPC交互弹框::关闭() {
    if (closed_) return;
    closed_ = true;
    已关闭.emit();
    Popups::free_at_end_of_frame(this);
}
