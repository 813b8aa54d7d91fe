/*
 * A Variant is a tagged union, where type_ tells which member is alive. Array and Dictionary are
 * handles to shared storage, so copying one, or a Variant holding one, shares the contents;
 * duplicate() makes separate storage. Dictionary adds a hash index over its ordered entries once
 * there are enough of them. Freeing, deep copying and comparing use work lists instead of
 * recursion, so deeply nested data doesn't exhaust the stack. Text output does recurse, up to a
 * fixed depth.
 */
#include "engine/core/Variant.h"

#include <cmath>
#include <functional>
#include <limits>
#include <new>

#include "engine/core/Numbers.h"
#include "engine/core/Strings.h"

namespace engine {

const char* variant_type_name(VariantType t) {
    switch (t) {
        case VariantType::NIL: return "NIL";
        case VariantType::BOOL: return "BOOL";
        case VariantType::INT: return "INT";
        case VariantType::FLOAT: return "FLOAT";
        case VariantType::STRING: return "STRING";
        case VariantType::ARRAY: return "ARRAY";
        case VariantType::DICTIONARY: return "DICTIONARY";
        case VariantType::OBJECT: return "OBJECT";
    }
    // Reached only by a value outside the enumerators.
    return "NIL";
}

const Variant& nil_variant() {
    // One lasting NIL, so lookups that answer a reference have something to refer to when nothing
    // is found.
    static const Variant nil;
    return nil;
}

// ---------------------------------------------------------------- Array

Array::Array() : data_(std::make_shared<std::vector<Variant>>()) {}
Array::Array(std::initializer_list<Variant> items) : data_(std::make_shared<std::vector<Variant>>(items)) {}

size_t Array::size() const { return data_->size(); }
bool Array::empty() const { return data_->empty(); }
// The index isn't checked here or in the const form; get() answers NIL past the end instead.
// front() and back() need a non-empty array.
Variant& Array::operator[](size_t i) { return (*data_)[i]; }
const Variant& Array::operator[](size_t i) const { return (*data_)[i]; }
const Variant& Array::get(size_t i) const { return i < data_->size() ? (*data_)[i] : nil_variant(); }
Variant& Array::front() { return data_->front(); }
Variant& Array::back() { return data_->back(); }
const Variant& Array::front() const { return data_->front(); }
const Variant& Array::back() const { return data_->back(); }
void Array::push_back(Variant v) { data_->push_back(std::move(v)); }
// Shifts every element, so the cost grows with the size, as it does for pop_front().
void Array::push_front(Variant v) { data_->insert(data_->begin(), std::move(v)); }
void Array::insert(size_t pos, Variant v) {
    // A position past the end appends.
    if (pos > data_->size()) pos = data_->size();
    data_->insert(data_->begin() + static_cast<std::ptrdiff_t>(pos), std::move(v));
}
void Array::append_array(const Array& other) {
    if (other.data_ == data_) {
        // A vector can't insert a range of its own elements, since growing may move them during
        // the insert. Appending [1, 2] to itself gives [1, 2, 1, 2].
        std::vector<Variant> copy = *other.data_;
        data_->insert(data_->end(), copy.begin(), copy.end());
        return;
    }
    data_->insert(data_->end(), other.data_->begin(), other.data_->end());
}
void Array::remove_at(size_t i) {
    if (i < data_->size()) data_->erase(data_->begin() + static_cast<std::ptrdiff_t>(i));
}
bool Array::erase(const Variant& v) {
    // Only the first equal element goes; later ones stay.
    int64_t i = find(v);
    if (i < 0) return false;
    remove_at(static_cast<size_t>(i));
    return true;
}
Variant Array::pop_back() {
    if (data_->empty()) return {};
    Variant v = std::move(data_->back());
    data_->pop_back();
    return v;
}
Variant Array::pop_front() {
    if (data_->empty()) return {};
    Variant v = std::move(data_->front());
    data_->erase(data_->begin());
    return v;
}
void Array::clear() { data_->clear(); }
void Array::resize(size_t n) { data_->resize(n); }
void Array::reserve(size_t n) { data_->reserve(n); }
int64_t Array::find(const Variant& v) const {
    for (size_t i = 0; i < data_->size(); ++i)
        if ((*data_)[i] == v) return static_cast<int64_t>(i);
    return -1;
}
bool Array::has(const Variant& v) const { return find(v) >= 0; }
int64_t Array::count(const Variant& v) const {
    int64_t n = 0;
    for (const Variant& e : *data_)
        if (e == v) ++n;
    return n;
}
Array Array::duplicate(bool deep) const {
    // The temporary Variant only shares this storage; the copying is done by Variant::deep_copy.
    if (deep) return Variant(*this).duplicate(true).array_ref();
    Array out;
    out.data_->reserve(data_->size());
    // Nested arrays and dictionaries are copied as handles, so they stay shared with the original.
    out.data_->insert(out.data_->end(), data_->begin(), data_->end());
    return out;
}
bool Array::operator==(const Array& other) const {
    if (data_ == other.data_) return true;
    if (data_->size() != other.data_->size()) return false;
    return Variant(*this) == Variant(other);
}
std::vector<Variant>& Array::items() { return *data_; }
const std::vector<Variant>& Array::items() const { return *data_; }
std::vector<Variant>::iterator Array::begin() { return data_->begin(); }
std::vector<Variant>::iterator Array::end() { return data_->end(); }
std::vector<Variant>::const_iterator Array::begin() const { return data_->begin(); }
std::vector<Variant>::const_iterator Array::end() const { return data_->end(); }

// ---------------------------------------------------------------- Dictionary

// Entries in insertion order; above a few entries an open-addressing index of
// entry positions keeps lookups O(1) without duplicating the keys. Below that, keys are
// compared in turn and no hashes are kept: hashes and slots are both empty or both full.
struct Dictionary::Data {
    // Seven entries are scanned in turn; the eighth builds the index.
    static constexpr size_t kIndexFrom = 8;
    // Marks a free slot, so it can't serve as an entry position.
    static constexpr uint32_t kEmpty = std::numeric_limits<uint32_t>::max();

    std::vector<Entry> entries;
    // hashes[i] belongs to entries[i]. Whatever adds, removes or moves entries must keep the two
    // in step.
    std::vector<size_t> hashes;
    std::vector<uint32_t> slots;  // empty or power of two

    static size_t hash_of(std::string_view k) { return std::hash<std::string_view>{}(k); }

    void rebuild_index() {
        slots.clear();
        if (entries.size() < kIndexFrom) {
            hashes.clear();
            return;
        }
        // Equal counts are taken to mean the hashes are still right, so growth and removal don't
        // hash every key again.
        if (hashes.size() != entries.size()) {
            hashes.clear();
            hashes.reserve(entries.size());
            for (const Entry& e : entries) hashes.push_back(hash_of(e.first));
        }
        // The table is kept at most half full: 8 entries get 16 slots, 9 get 32. The free slots
        // are what ends a probe in insert_slot and index_of.
        size_t cap = 16;
        while (cap < entries.size() * 2) cap <<= 1;
        slots.assign(cap, kEmpty);
        for (size_t i = 0; i < entries.size(); ++i) insert_slot(static_cast<uint32_t>(i));
    }
    void insert_slot(uint32_t idx) {
        // The size is a power of two, so the mask does the work of a modulo. hashes[idx] must be
        // filled in already, and equal keys aren't looked for here.
        size_t mask = slots.size() - 1;
        size_t p = hashes[idx] & mask;
        while (slots[p] != kEmpty) p = (p + 1) & mask;
        slots[p] = idx;
    }
    int64_t index_of(std::string_view key) const {
        if (slots.empty()) {
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].first == key) return static_cast<int64_t>(i);
            return -1;
        }
        size_t h = hash_of(key);
        size_t mask = slots.size() - 1;
        // Follows the same probe path as insert_slot, so reaching a free slot proves the key is
        // absent.
        for (size_t p = h & mask;; p = (p + 1) & mask) {
            uint32_t s = slots[p];
            if (s == kEmpty) return -1;
            // Comparing the stored hash first avoids most string comparisons between different
            // keys.
            if (hashes[s] == h && entries[s].first == key) return s;
        }
    }
    Variant& append(std::string_view key, Variant v) {
        // The key must be absent, since nothing here checks it. The reference returned at the end
        // holds only until entries are next added or removed.
        entries.emplace_back(std::string(key), std::move(v));
        if (!slots.empty()) {
            // Added before either branch, as both read it. The ninth entry needs 18 slots, more
            // than 16, so the table is rebuilt with 32.
            hashes.push_back(hash_of(key));
            if (entries.size() * 2 > slots.size()) rebuild_index();
            else insert_slot(static_cast<uint32_t>(entries.size() - 1));
        } else if (entries.size() >= kIndexFrom) {
            rebuild_index();
        }
        return entries.back().second;
    }
    // Like rebuild_index, but answers false (index half built) when two keys are equal.
    bool build_unique_index() {
        // At most 21 comparisons for seven entries, so no hashes are needed.
        if (entries.size() < kIndexFrom) {
            for (size_t i = 1; i < entries.size(); ++i)
                for (size_t j = 0; j < i; ++j)
                    if (entries[j].first == entries[i].first) return false;
            return true;
        }
        // Expects hashes and slots to be empty on entry, as they are in a new Dictionary.
        hashes.reserve(entries.size());
        for (const Entry& e : entries) hashes.push_back(hash_of(e.first));
        size_t cap = 16;
        while (cap < entries.size() * 2) cap <<= 1;
        slots.assign(cap, kEmpty);
        const size_t mask = cap - 1;
        for (size_t i = 0; i < entries.size(); ++i) {
            // Equal keys have equal hashes and so start at the same slot. A repeat therefore meets
            // the earlier entry before it meets a free slot.
            size_t p = hashes[i] & mask;
            for (uint32_t s; (s = slots[p]) != kEmpty; p = (p + 1) & mask)
                if (hashes[s] == hashes[i] && entries[s].first == entries[i].first) return false;
            slots[p] = static_cast<uint32_t>(i);
        }
        return true;
    }
    void remove(size_t i) {
        // Every later entry moves down by one, which makes the stored positions in slots wrong, so
        // the index is rebuilt. Dropping to seven entries removes the index altogether.
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        if (!hashes.empty()) hashes.erase(hashes.begin() + static_cast<std::ptrdiff_t>(i));
        rebuild_index();
    }
};

Dictionary::Dictionary() : data_(std::make_shared<Data>()) {}
Dictionary::Dictionary(std::initializer_list<std::pair<std::string_view, Variant>> items) : Dictionary() {
    for (const auto& [k, v] : items) set(k, v);
}

Dictionary Dictionary::from_entries(std::vector<Entry> entries) {
    Dictionary d;
    Data& data = *d.data_;
    data.entries = std::move(entries);
    if (data.build_unique_index()) return d;
    // A repeated key (rare): fold the entries in one by one.
    std::vector<Entry> all = std::move(data.entries);
    // Clears the half-built index and the moved-from entries, so that set() starts from a
    // consistent empty state.
    d.clear();
    // The last value wins but the key keeps its first place: a:1, b:2, a:3 becomes a:3, b:2.
    for (Entry& e : all) d.set(e.first, std::move(e.second));
    return d;
}

size_t Dictionary::size() const { return data_->entries.size(); }
bool Dictionary::empty() const { return data_->entries.empty(); }
bool Dictionary::has(std::string_view key) const { return data_->index_of(key) >= 0; }
const Variant& Dictionary::get(std::string_view key) const {
    int64_t i = data_->index_of(key);
    return i >= 0 ? data_->entries[static_cast<size_t>(i)].second : nil_variant();
}
// Answers by value, unlike the form above, because def may be a temporary that ends with the
// caller's expression.
Variant Dictionary::get(std::string_view key, const Variant& def) const {
    int64_t i = data_->index_of(key);
    return i >= 0 ? data_->entries[static_cast<size_t>(i)].second : def;
}
// The pointer lets the caller change the value in place. It holds only until entries are added or
// removed.
Variant* Dictionary::find(std::string_view key) {
    int64_t i = data_->index_of(key);
    return i >= 0 ? &data_->entries[static_cast<size_t>(i)].second : nullptr;
}
const Variant* Dictionary::find(std::string_view key) const {
    int64_t i = data_->index_of(key);
    return i >= 0 ? &data_->entries[static_cast<size_t>(i)].second : nullptr;
}
Variant& Dictionary::operator[](std::string_view key) {
    int64_t i = data_->index_of(key);
    if (i >= 0) return data_->entries[static_cast<size_t>(i)].second;
    // A missing key is inserted with NIL, so even reading this way grows the dictionary. Use get()
    // or find() to look without adding.
    return data_->append(key, Variant());
}
void Dictionary::set(std::string_view key, Variant v) {
    int64_t i = data_->index_of(key);
    // An existing key keeps its place in the order; only a new key goes to the end.
    if (i >= 0) data_->entries[static_cast<size_t>(i)].second = std::move(v);
    else data_->append(key, std::move(v));
}
bool Dictionary::erase(std::string_view key) {
    int64_t i = data_->index_of(key);
    if (i < 0) return false;
    data_->remove(static_cast<size_t>(i));
    return true;
}
void Dictionary::clear() {
    // All three are cleared together: slots left behind would point at entries that are gone.
    data_->entries.clear();
    data_->hashes.clear();
    data_->slots.clear();
}
void Dictionary::merge(const Dictionary& other, bool overwrite) {
    // Merging with itself changes nothing, and returning here keeps the loop from writing to the
    // entries it walks.
    if (other.data_ == data_) return;
    for (const auto& [k, v] : other.data_->entries) {
        Variant* existing = find(k);
        // The failed find() has just shown that the key is absent, as append() requires. Nested
        // containers are shared with other, not copied.
        if (!existing) data_->append(k, v);
        else if (overwrite) *existing = v;
    }
}
Array Dictionary::keys() const {
    Array out;
    out.reserve(size());
    for (const auto& e : data_->entries) out.push_back(Variant(e.first));
    return out;
}
Array Dictionary::values() const {
    Array out;
    out.reserve(size());
    for (const auto& e : data_->entries) out.push_back(e.second);
    return out;
}
const std::vector<Dictionary::Entry>& Dictionary::entries() const { return data_->entries; }
std::vector<Dictionary::Entry>::const_iterator Dictionary::begin() const { return data_->entries.begin(); }
std::vector<Dictionary::Entry>::const_iterator Dictionary::end() const { return data_->entries.end(); }

int64_t Dictionary::get_int(std::string_view key, int64_t def) const {
    const Variant* v = find(key);
    // The type is tested first, so a string such as "5" gives def rather than being parsed. BOOL
    // true gives 1, FLOAT 2.7 gives 2 and NaN gives def.
    return v && (v->is_number() || v->is_bool()) ? v->as_int(def) : def;
}
double Dictionary::get_float(std::string_view key, double def) const {
    const Variant* v = find(key);
    return v && (v->is_number() || v->is_bool()) ? v->as_float(def) : def;
}
bool Dictionary::get_bool(std::string_view key, bool def) const {
    const Variant* v = find(key);
    return v && (v->is_bool() || v->is_number()) ? v->as_bool(def) : def;
}
std::string Dictionary::get_string(std::string_view key, std::string_view def) const {
    const Variant* v = find(key);
    return v && v->is_string() ? v->as_string() : std::string(def);
}
Array Dictionary::get_array(std::string_view key) const {
    const Variant* v = find(key);
    // A stored array comes back as a handle to the same storage, so changes reach this dictionary.
    // For a missing key or another type the array is new, and changes to it stay outside.
    // get_dict() works the same way.
    return v && v->is_array() ? v->array_ref() : Array();
}
Dictionary Dictionary::get_dict(std::string_view key) const {
    const Variant* v = find(key);
    return v && v->is_dict() ? v->dict_ref() : Dictionary();
}
Dictionary Dictionary::duplicate(bool deep) const {
    if (deep) return Variant(*this).duplicate(true).dict_ref();
    Dictionary out;
    out.data_->entries = data_->entries;
    // The index holds positions, not pointers, so it fits the copied entries as it stands.
    out.data_->hashes = data_->hashes;
    out.data_->slots = data_->slots;
    return out;
}
bool Dictionary::operator==(const Dictionary& other) const {
    if (data_ == other.data_) return true;
    if (size() != other.size()) return false;
    return Variant(*this) == Variant(other);
}

// ---------------------------------------------------------------- Variant

Variant::Variant(const char* s) : type_(VariantType::STRING) { new (&s_) std::string(s ? s : ""); }
// The member isn't alive yet, so it is built in place instead of assigned.
Variant::Variant(std::string s) : type_(VariantType::STRING) { new (&s_) std::string(std::move(s)); }
Variant::Variant(std::string_view s) : type_(VariantType::STRING) { new (&s_) std::string(s); }
Variant::Variant(Array a) : type_(VariantType::ARRAY) { new (&a_) Array(std::move(a)); }
Variant::Variant(Dictionary d) : type_(VariantType::DICTIONARY) { new (&d_) Dictionary(std::move(d)); }

// copy_from and move_from build a member without ending an old one, so they may run only on a
// Variant with no live string or container.
Variant::Variant(const Variant& o) : i_(0) { copy_from(o); }
Variant::Variant(Variant&& o) noexcept : i_(0) { move_from(o); }
Variant& Variant::operator=(const Variant& o) {
    if (this != &o) {
        Variant tmp(o);  // o may live inside a container this value owns
        destroy();
        move_from(tmp);
    }
    return *this;
}
Variant& Variant::operator=(Variant&& o) noexcept {
    if (this != &o) {
        // Taken out first, because o may be an element of the container this value is about to
        // free, as when an array is replaced by its own first element.
        Variant tmp(std::move(o));
        destroy();
        move_from(tmp);
    }
    return *this;
}
Variant::~Variant() { destroy(); }

void Variant::destroy() {
    // Ends the live member and leaves NIL, so the object can be refilled or destroyed again
    // without harm.
    switch (type_) {
        case VariantType::STRING: s_.~basic_string(); break;
        case VariantType::ARRAY:
        case VariantType::DICTIONARY: {
            // Freeing a container frees its children first; a deep chain would recurse once per
            // level and overflow the stack. Children that only this value holds are moved onto a
            // work list instead, so every value freed below has no sole container left inside.
            // A value taken off the list is let go at once: nothing sole is left inside it, so
            // its own destroy() would only walk its children again.
            auto release = [](Variant& x) {
                if (x.type_ == VariantType::ARRAY) x.a_.~Array();
                else x.d_.~Dictionary();
                // With the type set to NIL, the destructor of x has nothing left to end.
                x.type_ = VariantType::NIL;
            };
            std::vector<Variant> pending;  // allocates only when there is something nested
            // For [[[]]] the list first gets the middle array. Taking that off puts the inner one
            // on, and the outer storage goes last, when its elements are NIL.
            take_nested(pending);
            while (!pending.empty()) {
                // Moved off the list before the next call, which may push to pending and so move
                // its elements.
                Variant v = std::move(pending.back());
                pending.pop_back();
                v.take_nested(pending);
                release(v);
            }
            release(*this);
            break;
        }
        default: break;
    }
    type_ = VariantType::NIL;
    i_ = 0;
}

bool Variant::sole_container() const {
    // The count is exact because only one thread is in use. A handle that has been moved from
    // counts 0 and so isn't sole.
    if (type_ == VariantType::ARRAY) return a_.data_.use_count() == 1;
    if (type_ == VariantType::DICTIONARY) return d_.data_.use_count() == 1;
    return false;
}

void Variant::take_nested(std::vector<Variant>& out) {
    // Shared storage stays alive for its other holders, so its children must be left in place.
    if (!sole_container()) return;
    if (type_ == VariantType::ARRAY) {
        for (Variant& e : *a_.data_)
            if (e.sole_container()) out.push_back(std::move(e));
    } else {
        for (auto& e : d_.data_->entries)
            if (e.second.sole_container()) out.push_back(std::move(e.second));
    }
}

Variant Variant::deep_copy(const Variant& v) {
    Variant root;
    // Each entry is a source container and the slot its copy goes to. Slots sit in vectors
    // already filled to their final size, so they never move while the list is worked.
    std::vector<std::pair<const Variant*, Variant*>> todo{{&v, &root}};
    auto nested = [](const Variant& e) { return e.is_array() || e.is_dict(); };
    while (!todo.empty()) {
        // Every source on the list must be an array or a dictionary, since anything that isn't an
        // array is handled as a dictionary. duplicate() sees to this for the first one.
        auto [src, dst] = todo.back();
        todo.pop_back();
        if (src->type_ == VariantType::ARRAY) {
            const std::vector<Variant>& from = *src->a_.data_;
            *dst = Variant(Array());
            std::vector<Variant>& to = *dst->a_.data_;
            to.reserve(from.size());
            // Nested containers get a NIL placeholder for now. Their addresses are taken in a
            // second pass, once the vector has all its elements.
            for (const Variant& e : from) to.push_back(nested(e) ? Variant() : e);
            for (size_t i = 0; i < from.size(); ++i)
                if (nested(from[i])) todo.emplace_back(&from[i], &to[i]);
        } else {
            const Dictionary::Data& from = *src->d_.data_;
            *dst = Variant(Dictionary());
            Dictionary::Data& to = *dst->d_.data_;
            to.entries.reserve(from.entries.size());
            for (const auto& [k, e] : from.entries) to.entries.emplace_back(k, nested(e) ? Variant() : e);
            // The copied entries have the same keys in the same order, so the index carries over
            // without hashing.
            to.hashes = from.hashes;
            to.slots = from.slots;
            for (size_t i = 0; i < from.entries.size(); ++i)
                if (nested(from.entries[i].second)) todo.emplace_back(&from.entries[i].second, &to.entries[i].second);
        }
    }
    return root;
}

void Variant::copy_from(const Variant& o) {
    type_ = o.type_;
    switch (o.type_) {
        case VariantType::STRING: new (&s_) std::string(o.s_); break;
        // Copies the handle only, so both values then refer to the same storage.
        case VariantType::ARRAY: new (&a_) Array(o.a_); break;
        case VariantType::DICTIONARY: new (&d_) Dictionary(o.d_); break;
        default: i_ = o.i_; break;
    }
}

void Variant::move_from(Variant& o) noexcept {
    type_ = o.type_;
    switch (o.type_) {
        // The source keeps an empty string or handle: end it without destroy()'s walk.
        case VariantType::STRING:
            new (&s_) std::string(std::move(o.s_));
            o.s_.~basic_string();
            break;
        case VariantType::ARRAY:
            new (&a_) Array(std::move(o.a_));
            o.a_.~Array();
            break;
        case VariantType::DICTIONARY:
            new (&d_) Dictionary(std::move(o.d_));
            o.d_.~Dictionary();
            break;
        default: i_ = o.i_; break;
    }
    // The source ends as NIL, whatever it held before.
    o.type_ = VariantType::NIL;
    o.i_ = 0;
}

bool Variant::as_bool(bool def) const {
    switch (type_) {
        case VariantType::BOOL: return b_;
        case VariantType::INT: return i_ != 0;
        case VariantType::FLOAT: return f_ != 0.0;
        // Strings and containers give def here, even empty ones; truthy() is the test that looks
        // at their contents.
        default: return def;
    }
}
int64_t Variant::as_int(int64_t def) const {
    switch (type_) {
        case VariantType::BOOL: return b_ ? 1 : 0;
        case VariantType::INT: return i_;
        // NaN has no whole part, so def stands in for it.
        case VariantType::FLOAT: return std::isnan(f_) ? def : num::trunc_to_int(f_);
        default: return def;
    }
}
double Variant::as_float(double def) const {
    switch (type_) {
        case VariantType::BOOL: return b_ ? 1.0 : 0.0;
        case VariantType::INT: return static_cast<double>(i_);
        case VariantType::FLOAT: return f_;
        default: return def;
    }
}
const std::string& Variant::as_string() const {
    // Lives for the whole run, so the reference stays good for values that aren't strings.
    static const std::string empty;
    return type_ == VariantType::STRING ? s_ : empty;
}
std::string Variant::as_string(std::string_view def) const {
    return type_ == VariantType::STRING ? s_ : std::string(def);
}
Array Variant::as_array() const { return type_ == VariantType::ARRAY ? a_ : Array(); }
Dictionary Variant::as_dict() const { return type_ == VariantType::DICTIONARY ? d_ : Dictionary(); }
ObjectId Variant::as_object() const { return type_ == VariantType::OBJECT ? ObjectId{o_} : ObjectId{}; }

bool Variant::truthy() const {
    switch (type_) {
        case VariantType::NIL: return false;
        case VariantType::BOOL: return b_;
        case VariantType::INT: return i_ != 0;
        case VariantType::FLOAT: return f_ != 0.0;
        case VariantType::STRING: return !s_.empty();
        case VariantType::ARRAY: return !a_.empty();
        case VariantType::DICTIONARY: return !d_.empty();
        // Tests only that an id is set, not whether the object still exists.
        case VariantType::OBJECT: return o_ != 0;
    }
    return false;
}

namespace {

void quote_into(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        // Only quotes and backslashes are escaped; line breaks and other control characters go
        // through as they are.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

// Display form only: past this depth a container shows as "[...]" or "{...}".
constexpr int kTextDepth = 64;

void text_into(std::string& out, const Variant& v, bool nested, int depth) {
    // Only containers are cut off; a scalar at this depth is still written out.
    if (depth >= kTextDepth && (v.is_array() || v.is_dict())) {
        out += v.is_array() ? "[...]" : "{...}";
        return;
    }
    switch (v.type()) {
        case VariantType::NIL: out += "null"; break;
        case VariantType::BOOL: out += v.as_bool() ? "true" : "false"; break;
        case VariantType::INT: out += std::to_string(v.as_int()); break;
        case VariantType::FLOAT: {
            double f = v.as_float();
            std::string t = str::double_to_text(f);
            // Keeps a FLOAT distinguishable from an INT: 3.0 would otherwise read "3". Text with
            // an exponent is left alone, as are "inf" and "nan".
            if (std::isfinite(f) && t.find_first_of(".eE") == std::string::npos) t += ".0";
            out += t;
            break;
        }
        case VariantType::STRING:
            // A string on its own appears bare, while one inside a container is quoted, so hi
            // becomes ["hi"] in an array.
            if (nested) quote_into(out, v.as_string());
            else out += v.as_string();
            break;
        case VariantType::ARRAY: {
            out += '[';
            bool first = true;
            for (const Variant& e : v.array_ref()) {
                if (!first) out += ", ";
                first = false;
                text_into(out, e, true, depth + 1);
            }
            out += ']';
            break;
        }
        case VariantType::DICTIONARY: {
            out += '{';
            bool first = true;
            for (const auto& [k, e] : v.dict_ref()) {
                if (!first) out += ", ";
                first = false;
                quote_into(out, k);
                out += ": ";
                text_into(out, e, true, depth + 1);
            }
            out += '}';
            break;
        }
        case VariantType::OBJECT: out += "<Object#" + std::to_string(v.as_object().value) + ">"; break;
    }
}

}  // namespace

std::string Variant::to_text() const {
    std::string out;
    text_into(out, *this, false, 0);
    return out;
}

// Builds the whole text before cutting it, so the cost follows the size of the value, not
// max_chars. The cut falls between characters.
std::string Variant::preview(size_t max_chars) const { return str::utf8_truncate(to_text(), max_chars); }

Variant Variant::duplicate(bool deep) const {
    switch (type_) {
        case VariantType::ARRAY: return deep ? deep_copy(*this) : Variant(a_.duplicate(false));
        case VariantType::DICTIONARY: return deep ? deep_copy(*this) : Variant(d_.duplicate(false));
        // Scalars and strings share no storage, so a plain copy is already separate.
        default: return *this;
    }
}

namespace {

using ValuePair = std::pair<const Variant*, const Variant*>;

// Compares one level: scalars in full, pairs of nested containers left on todo.
bool level_equal(const Variant& a, const Variant& b, std::vector<ValuePair>& todo) {
    if (a.is_number() && b.is_number()) {
        // Two INTs are compared as integers because double can't tell all large ones apart, such
        // as 2^53 and 2^53 + 1. Mixed pairs are compared as double, so 1 equals 1.0.
        if (a.is_int() && b.is_int()) return a.as_int() == b.as_int();
        return a.as_float() == b.as_float();
    }
    if (a.type() != b.type()) return false;
    auto child = [&todo](const Variant& x, const Variant& y) {
        // A pair with a container on just one side is queued too, and its types are found to
        // differ when its turn comes. Only scalar pairs reach the call below, so the recursion
        // goes one level deep.
        if (x.is_array() || x.is_dict() || y.is_array() || y.is_dict()) {
            todo.emplace_back(&x, &y);
            return true;
        }
        return level_equal(x, y, todo);
    };
    switch (a.type()) {
        case VariantType::NIL: return true;
        case VariantType::BOOL: return a.as_bool() == b.as_bool();
        case VariantType::STRING: return a.as_string() == b.as_string();
        case VariantType::OBJECT: return a.as_object() == b.as_object();
        case VariantType::ARRAY: {
            const Array& x = a.array_ref();
            const Array& y = b.array_ref();
            // The same storage needs no walk through its elements.
            if (x.same(y)) return true;
            if (x.size() != y.size()) return false;
            for (size_t i = 0; i < x.size(); ++i)
                if (!child(x[i], y[i])) return false;
            return true;
        }
        case VariantType::DICTIONARY: {
            const Dictionary& x = a.dict_ref();
            const Dictionary& y = b.dict_ref();
            if (x.same(y)) return true;
            if (x.size() != y.size()) return false;
            // Keys are unique, so with equal sizes, finding each key of x in y proves the key sets
            // match. The order of entries doesn't matter.
            for (const auto& [k, v] : x) {
                const Variant* w = y.find(k);
                if (!w || !child(v, *w)) return false;
            }
            return true;
        }
        default: return false;
    }
}

}  // namespace

bool Variant::operator==(const Variant& o) const {
    std::vector<ValuePair> todo;  // allocates only for nested containers
    if (!level_equal(*this, o, todo)) return false;
    while (!todo.empty()) {
        // The pair is copied out before pop_back(), and level_equal may add further pairs to the
        // list. The first difference found ends the comparison.
        auto [a, b] = todo.back();
        todo.pop_back();
        if (!level_equal(*a, *b, todo)) return false;
    }
    return true;
}

}  // namespace engine
