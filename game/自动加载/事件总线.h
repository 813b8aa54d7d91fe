#pragma once
// EventBus: the parts of the game tell each other that something happened by event name
// and one payload, without holding references to each other.
//
// emit runs synchronously: every listener registered with `on` for the name, in order of
// registration, then the bus's signal of the same name where one is declared. Payloads are
// handed on as they are (a dictionary is the same object for every listener). A listener may
// emit further events; they are delivered at once, inside the outer delivery.
//
// During a delivery the list is walked as it stood when the emit began: a listener added
// meanwhile is first called by the next emit, one removed meanwhile is not called any more.
// Listeners whose owner is gone are skipped and dropped from the list, keeping the order of
// the others, so lists cannot grow without bound.
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Callable.h"
#include "engine/core/Variant.h"
#include "engine/scene/Node.h"

class EventBus : public engine::Node {
public:
    // The name under the tree root ("/root/EventBus").
    static constexpr std::string_view 节点名 = "EventBus";

    EventBus();
    ~EventBus() override;
    std::string_view class_name() const override { return "EventBus"; }

    // The live bus, or nullptr.
    static EventBus* instance();

    void emit(std::string_view 事件, const engine::Variant& 数据 = engine::Variant());
    // Appends the callback; registering it twice makes every emit call it twice.
    void on(std::string_view 事件, const engine::Callable& 回调);
    // Removes the first registration of the callback; nothing when it is not registered.
    void off(std::string_view 事件, const engine::Callable& 回调);

    // Registrations still listed for the name (live or not yet pruned).
    size_t 监听数量(std::string_view 事件) const;
    bool 已注册(std::string_view 事件, const engine::Callable& 回调) const;

private:
    struct 监听 {
        engine::Callable 回调;
        bool 已移除 = false;
    };
    struct 监听列表 {
        // A deque keeps references stable while a delivery appends to it.
        std::deque<监听> 条目;
        int 派发层数 = 0;
        bool 待整理 = false;
    };
    struct 名称哈希 {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    监听列表* 查找列表(std::string_view 事件);
    const 监听列表* 查找列表(std::string_view 事件) const;
    static void 整理(监听列表& 列表);

    // A list is made at the first registration of a name and never removed.
    std::unordered_map<std::string, 监听列表, 名称哈希, std::equal_to<>> _监听器;

    static EventBus* instance_;
};
