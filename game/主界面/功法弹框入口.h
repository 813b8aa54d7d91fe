#pragma once
// What the skills panel asks of the popups it opens through the scene registry. The panel
// knows the popups only by these entries, so it needs neither popup's header.
#include <cstdint>

#include "engine/core/Variant.h"

// The skill detail (场景/主界面/功法详情): the tapped item's shown record.
class 功法详情入口 {
public:
    virtual ~功法详情入口() = default;
    virtual void 展示功法(const engine::Dictionary& 功法) = 0;
};

// The equipped-skill modify popup (场景/主界面/功法修改弹框): the live loadout entry itself (the
// popup writes its sockets into it) and the slot index, 0 to 3.
class 功法修改入口 {
public:
    virtual ~功法修改入口() = default;
    virtual void 展示功法(engine::Dictionary 功法, int64_t 槽位) = 0;
};
