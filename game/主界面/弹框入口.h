#pragma once
// The entries through which the character panel and the equipment bag fill the popups they
// open (equipment, potion and relic details, the stats popup). Each popup is created from the
// scene registry by its path and known only through this face, so a popup (or a test's
// stand-in) implements the entries it offers; the rest do nothing.
#include <string_view>

#include "engine/core/Variant.h"

class 弹框入口 {
public:
    virtual ~弹框入口() = default;
    // Equipment detail: the worn record and a bag candidate (empty: the worn piece alone).
    virtual void 显示装备详情(std::string_view /*槽位*/, const engine::Dictionary& /*已装备*/,
                              const engine::Dictionary& /*背包物品*/) {}
    // Potion and relic details: a worn record (the slot names the potion slot; "" for a relic).
    virtual void 显示已装备(const engine::Dictionary& /*物品*/, std::string_view /*槽位*/) {}
    // Potion and relic details: an item of the bag (the potion's live entry, a relic's copy).
    virtual void 显示(const engine::Dictionary& /*物品*/) {}
    // Stats popup: the stat sheet, then showing it.
    virtual void 刷新属性(const engine::Dictionary& /*属性*/) {}
    virtual void 打开() {}
};
