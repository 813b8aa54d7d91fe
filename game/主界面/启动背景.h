#pragma once
// The backdrop of the start-up pages (privacy, login, region, the main screen's placeholder):
// a night-sky gradient, faint stars, a soft golden moon glow and layered mountain ridges,
// all drawn procedurally so the pages need no packaged art.
#include "engine/ui/Control.h"

class 启动背景 : public engine::Control {
public:
    explicit 启动背景(std::string_view name = "背景");
    std::string_view class_name() const override { return "启动背景"; }

protected:
    void _draw() override;
    void _size_changed() override { queue_redraw(); }
};
