#pragma once
// One pass over the tree that finds what each view shows, in drawing order: the main
// screen and every sub-view, their canvas layers, cameras, z-indices and clips. The
// backend draws from it; the input router picks the topmost item under the pointer from it.
#include <cstdint>
#include <vector>

#include "engine/render/BlendMode.h"
#include "engine/render/Color.h"
#include "engine/render/Rect2.h"
#include "engine/render/Transform2D.h"

namespace engine {

class CanvasItem;
class Node;
class SubView;

struct CanvasEntry {
    CanvasItem* item = nullptr;
    Transform2D xform;  // item local -> view pixels
    Color modulate;     // inherited modulate times self-modulate
    Rect2 clip;         // view pixels, when clipped
    bool clipped = false;
    BlendMode blend = BlendMode::MIX;
    int layer = 0;
    uint32_t layer_order = 0;
    int z = 0;
    uint32_t order = 0;
};

struct ViewFrame {
    SubView* view = nullptr;  // nullptr: the main screen
    Vec2 size;
    Transform2D camera;       // default canvas -> view pixels
    Color clear = Color::transparent();
    std::vector<CanvasEntry> entries;  // back to front
};

class Canvas {
public:
    // The logical screen (portrait 720 x 1280).
    static Vec2 screen_size();
    static void set_screen_size(Vec2 size);

    // Walks the tree under root. With record set, items with a pending redraw record now.
    // With index set, entry_for() works afterwards. Without sub_views only the main screen's
    // frame is found: a sub-view is an item there, what it shows is not walked.
    void collect(Node* root, bool record, bool index = false, bool sub_views = true);
    // frames()[0] is the main screen.
    const std::vector<ViewFrame>& frames() const { return frames_; }
    // Views in the order to draw them: each sub-view before the view that shows it.
    const std::vector<size_t>& draw_order() const { return draw_order_; }
    // The frame of a sub-view, or of the main screen for nullptr; nullptr when not collected.
    const ViewFrame* frame_for(const SubView* view) const;
    // The entry of an item within its frame, or nullptr.
    const CanvasEntry* entry_for(const CanvasItem* item) const;
    size_t item_count() const;

private:
    struct Ctx;
    void walk(Node* n, Ctx& ctx);
    size_t begin_view(SubView* view, Vec2 size);

    std::vector<ViewFrame> frames_;
    size_t frame_count_ = 0;
    std::vector<size_t> draw_order_;
    struct IndexEntry {
        const CanvasItem* item;
        uint32_t frame, entry;
    };
    mutable std::vector<IndexEntry> index_;  // by item
    mutable bool index_built_ = false;
    bool record_ = false;
    bool indexing_ = false;
    bool sub_views_ = true;
    uint32_t order_ = 0;
    uint32_t layer_order_ = 0;
};

}  // namespace engine
