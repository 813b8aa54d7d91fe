#pragma once
// The fight's list of monsters and bosses, in order of creation: weak entries that read as
// nullptr once their unit is freed. One list object lives for the whole fight and is shared
// (the battle pet holds the same object), so entries added later are seen by every holder.
// Readers skip freed entries and those whose life is 0 or less; the battle manager's cleanup
// drops the freed ones.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Object.h"

class 单位核心;

class 单位列表 {
public:
    void 添加(单位核心* 单位);
    size_t size() const { return ids_.size(); }
    bool empty() const { return ids_.empty(); }
    // The live unit of entry i, or nullptr once it is freed (or i is past the end).
    单位核心* 取(size_t i) const;
    单位核心* operator[](size_t i) const { return 取(i); }
    // Whether some entry still exists and has life above 0.
    bool 有存活() const;
    // Drops the freed entries, scanning from the last to the first.
    void 移除已释放();
    void clear() { ids_.clear(); }

    // The existing entries as plain pointers, in list order, for one call that takes a span
    // (the hero's automatic attack). Valid until the next change of the list or of the tree;
    // the buffer is kept, so a frame without new monsters allocates nothing.
    std::span<单位核心* const> 现存单位();

    class const_iterator {
    public:
        const_iterator(const 单位列表* l, size_t i) : l_(l), i_(i) {}
        单位核心* operator*() const { return l_->取(i_); }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

    private:
        const 单位列表* l_;
        size_t i_;
    };
    // Every entry in order, nullptr for the freed ones.
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, ids_.size()}; }

private:
    std::vector<engine::ObjectId> ids_;
    std::vector<单位核心*> view_;
};
