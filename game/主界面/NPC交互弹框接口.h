#pragma once
// The face of the NPC popup frame that an NPC hands a page to: the frame is made from the
// scene registry, so the NPC knows it only through this.
#include <string_view>

class NPC交互弹框接口 {
public:
    virtual ~NPC交互弹框接口() = default;
    // Loads the page's scene into the frame and shows it.
    virtual void 打开页面(std::string_view 页面路径) = 0;
};
