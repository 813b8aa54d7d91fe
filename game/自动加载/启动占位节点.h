#pragma once
// A singleton that is not built yet: an empty node under its own name that still reports its
// start-up step, so the start-up reads the same before and after the real node arrives.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/Node.h"

class 启动占位节点 : public engine::Node {
public:
    启动占位节点(int64_t 序号, std::string_view 名称);
    std::string_view class_name() const override { return "启动占位节点"; }

    void _ready() override;

    int64_t 序号() const { return 序号_; }

private:
    int64_t 序号_;
};
