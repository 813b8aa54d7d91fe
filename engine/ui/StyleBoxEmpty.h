#pragma once
// A style that draws nothing, with content margins only.
#include "engine/ui/StyleBox.h"

namespace engine {

class StyleBoxEmpty : public StyleBox {
public:
    static std::shared_ptr<StyleBoxEmpty> make() { return std::make_shared<StyleBoxEmpty>(); }
    void draw(CanvasItem&, const Rect2&) const override {}
    StyleBoxRef duplicate() const override { return std::make_shared<StyleBoxEmpty>(*this); }
    bool is_empty() const override { return true; }
};

}  // namespace engine
