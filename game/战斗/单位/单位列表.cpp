#include "game/战斗/单位/单位列表.h"

#include "game/战斗/单位/单位核心.h"

void 单位列表::添加(单位核心* 单位) {
    if (单位 != nullptr) ids_.push_back(单位->id());
}

单位核心* 单位列表::取(size_t i) const {
    if (i >= ids_.size()) return nullptr;
    // Only units are ever added and ids are never reused, so a live id is still that unit.
    return static_cast<单位核心*>(engine::Object::from_id(ids_[i]));
}

bool 单位列表::有存活() const {
    for (size_t i = 0; i < ids_.size(); ++i) {
        const 单位核心* u = 取(i);
        if (u != nullptr && u->当前生命 > 0) return true;
    }
    return false;
}

void 单位列表::移除已释放() {
    for (size_t i = ids_.size(); i-- > 0;) {
        if (engine::Object::from_id(ids_[i]) == nullptr) ids_.erase(ids_.begin() + static_cast<ptrdiff_t>(i));
    }
}

std::span<单位核心* const> 单位列表::现存单位() {
    view_.clear();
    for (size_t i = 0; i < ids_.size(); ++i) {
        if (单位核心* u = 取(i)) view_.push_back(u);
    }
    return view_;
}
