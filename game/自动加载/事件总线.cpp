/*
 * Keeps one listener list per event name and walks it by index when the event is emitted. While a
 * list's delivery depth is above zero, entries are marked or appended but not erased, so the
 * indexes of running deliveries stay right. The marked ones go once the outermost delivery of that
 * name ends.
 */
#include "game/自动加载/事件总线.h"

#include <algorithm>

#include "engine/core/Object.h"

using engine::Callable;
using engine::Variant;

EventBus* EventBus::instance_ = nullptr;

EventBus::EventBus() : Node(节点名) {
    if (instance_ == nullptr) instance_ = this;
}

EventBus::~EventBus() {
    // A second bus never became the instance, so its end leaves the pointer to the first one
    // alone.
    if (instance_ == this) instance_ = nullptr;
}

EventBus* EventBus::instance() { return instance_; }

EventBus::监听列表* EventBus::查找列表(std::string_view 事件) {
    auto it = _监听器.find(事件);
    return it == _监听器.end() ? nullptr : &it->second;
}

const EventBus::监听列表* EventBus::查找列表(std::string_view 事件) const {
    auto it = _监听器.find(事件);
    return it == _监听器.end() ? nullptr : &it->second;
}

void EventBus::整理(监听列表& 列表) {
    auto& v = 列表.条目;
    v.erase(std::remove_if(v.begin(), v.end(), [](const 监听& l) { return l.已移除 || !l.回调.is_valid(); }),
            v.end());
    列表.待整理 = false;
}

void EventBus::emit(std::string_view 事件, const Variant& 数据) {
    // Held here so that a listener replacing the emitter's value cannot pull it away.
    const Variant payload = 数据;
    // Taken before any callback runs, because the later validity check must not read a member of a
    // freed bus.
    const engine::ObjectId self = id();

    if (监听列表* list = 查找列表(事件)) {
        // Entries appended during the delivery lie beyond this count.
        const size_t count = list->条目.size();
        // Nested emits of the same name each add one; on and off read this to know whether erasing
        // is allowed.
        ++list->派发层数;
        for (size_t i = 0; i < count; ++i) {
            监听& l = list->条目[i];
            if (l.已移除) continue;
            if (!l.回调.is_valid()) {
                l.已移除 = true;
                list->待整理 = true;
                continue;
            }
            l.回调.call(engine::CallArgs(&payload, 1));
            // A listener may have freed the bus itself: stop before touching it again.
            if (!engine::is_instance_valid(self)) return;
        }
        --list->派发层数;
        // With a nested emit the depth goes 1, 2, 1, 0: the inner delivery leaves the marked
        // entries in place and the outer one prunes them.
        if (list->派发层数 == 0 && list->待整理) 整理(*list);
    }

    if (has_signal(事件)) emit_signal(事件, engine::CallArgs(&payload, 1));
}

void EventBus::on(std::string_view 事件, const Callable& 回调) {
    auto it = _监听器.find(事件);
    // Adding a name may rehash the map, but its elements do not move, so a list pointer held by a
    // running emit stays valid.
    if (it == _监听器.end()) it = _监听器.emplace(std::string(事件), 监听列表{}).first;
    监听列表& list = it->second;
    // Listeners of freed owners go at each registration too, not only when the event fires.
    if (list.派发层数 == 0) 整理(list);
    list.条目.push_back(监听{回调, false});
}

void EventBus::off(std::string_view 事件, const Callable& 回调) {
    监听列表* list = 查找列表(事件);
    if (list == nullptr) return;
    auto& v = list->条目;
    for (size_t i = 0; i < v.size(); ++i) {
        // Entries already marked are passed over, so a second off during the same delivery reaches
        // the next registration of that callback.
        if (v[i].已移除 || v[i].回调 != 回调) continue;
        if (list->派发层数 > 0) {
            v[i].已移除 = true;
            list->待整理 = true;
        } else {
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

// Marked entries are left out, while those whose owner is gone still count until a pruning.
size_t EventBus::监听数量(std::string_view 事件) const {
    const 监听列表* list = 查找列表(事件);
    if (list == nullptr) return 0;
    return static_cast<size_t>(
        std::count_if(list->条目.begin(), list->条目.end(), [](const 监听& l) { return !l.已移除; }));
}

bool EventBus::已注册(std::string_view 事件, const Callable& 回调) const {
    const 监听列表* list = 查找列表(事件);
    if (list == nullptr) return false;
    return std::any_of(list->条目.begin(), list->条目.end(),
                       [&](const 监听& l) { return !l.已移除 && l.回调 == 回调; });
}
