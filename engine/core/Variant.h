#pragma once
// Dynamic values for records, payloads and data tables.
// ARRAY and DICTIONARY are shared handles: copying a Variant shares the container.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Variant;
class Array;
class Dictionary;

// Weak reference to an engine object by id; resolving it is the object registry's job.
struct ObjectId {
    uint64_t value = 0;
    bool valid() const { return value != 0; }
    bool operator==(const ObjectId&) const = default;
};

enum class VariantType : uint8_t { NIL, BOOL, INT, FLOAT, STRING, ARRAY, DICTIONARY, OBJECT };

// "NIL", "BOOL", "INT", ... as warnings print them.
const char* variant_type_name(VariantType t);

class Array {
public:
    Array();  // always a fresh, empty container
    Array(std::initializer_list<Variant> items);

    size_t size() const;
    bool empty() const;
    Variant& operator[](size_t i);
    const Variant& operator[](size_t i) const;
    // Out of range answers NIL.
    const Variant& get(size_t i) const;
    Variant& front();
    Variant& back();
    const Variant& front() const;
    const Variant& back() const;

    void push_back(Variant v);
    void push_front(Variant v);
    void insert(size_t pos, Variant v);
    void append_array(const Array& other);
    void remove_at(size_t i);
    // Removes the first element equal to v; answers whether one was found.
    bool erase(const Variant& v);
    Variant pop_back();
    Variant pop_front();
    void clear();
    void resize(size_t n);
    void reserve(size_t n);
    // Index of the first element equal to v, or -1.
    int64_t find(const Variant& v) const;
    bool has(const Variant& v) const;
    int64_t count(const Variant& v) const;

    Array duplicate(bool deep = false) const;
    bool same(const Array& other) const { return data_ == other.data_; }
    bool operator==(const Array& other) const;
    std::vector<Variant>& items();
    const std::vector<Variant>& items() const;

    std::vector<Variant>::iterator begin();
    std::vector<Variant>::iterator end();
    std::vector<Variant>::const_iterator begin() const;
    std::vector<Variant>::const_iterator end() const;

private:
    friend class Variant;  // frees and copies nested values without recursion
    std::shared_ptr<std::vector<Variant>> data_;
};

class Dictionary {
public:
    using Entry = std::pair<std::string, Variant>;

    Dictionary();  // always a fresh, empty container
    Dictionary(std::initializer_list<std::pair<std::string_view, Variant>> items);
    // Takes the entries whole, in their order; a repeated key keeps its first place and its
    // last value, as set() one by one would. Builds the lookup index once.
    static Dictionary from_entries(std::vector<Entry> entries);

    size_t size() const;
    bool empty() const;
    bool has(std::string_view key) const;
    // Missing keys answer NIL (or the given default) without inserting.
    const Variant& get(std::string_view key) const;
    Variant get(std::string_view key, const Variant& def) const;
    // Pointer to the stored value, or nullptr.
    Variant* find(std::string_view key);
    const Variant* find(std::string_view key) const;
    // Inserts NIL at the end when missing.
    Variant& operator[](std::string_view key);
    void set(std::string_view key, Variant v);
    bool erase(std::string_view key);
    void clear();
    // Copies every entry of other over this one (keys kept in this one's order, new ones appended).
    void merge(const Dictionary& other, bool overwrite = true);

    Array keys() const;
    Array values() const;
    const std::vector<Entry>& entries() const;
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    // Typed reads with defaults; numbers accept INT and FLOAT alike.
    int64_t get_int(std::string_view key, int64_t def = 0) const;
    double get_float(std::string_view key, double def = 0.0) const;
    bool get_bool(std::string_view key, bool def = false) const;
    std::string get_string(std::string_view key, std::string_view def = {}) const;
    // The stored container itself when it has that type, else a fresh empty one.
    Array get_array(std::string_view key) const;
    Dictionary get_dict(std::string_view key) const;

    Dictionary duplicate(bool deep = false) const;
    bool same(const Dictionary& other) const { return data_ == other.data_; }
    // Whether another handle holds this same container (a listener kept it, say).
    bool is_shared() const { return data_.use_count() > 1; }
    bool operator==(const Dictionary& other) const;

    struct Data;

private:
    friend class Variant;
    std::shared_ptr<Data> data_;
};

class Variant {
public:
    Variant() : i_(0) {}
    Variant(std::nullptr_t) : i_(0) {}
    Variant(bool b) : type_(VariantType::BOOL) { b_ = b; }
    Variant(int i) : type_(VariantType::INT) { i_ = i; }
    Variant(unsigned i) : type_(VariantType::INT) { i_ = i; }
    Variant(long i) : type_(VariantType::INT) { i_ = i; }
    Variant(long long i) : type_(VariantType::INT) { i_ = i; }
    Variant(unsigned long i) : type_(VariantType::INT) { i_ = static_cast<int64_t>(i); }
    Variant(unsigned long long i) : type_(VariantType::INT) { i_ = static_cast<int64_t>(i); }
    Variant(double f) : type_(VariantType::FLOAT) { f_ = f; }
    Variant(float f) : type_(VariantType::FLOAT) { f_ = f; }
    Variant(const char* s);
    Variant(std::string s);
    Variant(std::string_view s);
    Variant(Array a);
    Variant(Dictionary d);
    Variant(ObjectId o) : type_(VariantType::OBJECT) { o_ = o.value; }

    Variant(const Variant& o);
    Variant(Variant&& o) noexcept;
    Variant& operator=(const Variant& o);
    Variant& operator=(Variant&& o) noexcept;
    ~Variant();

    VariantType type() const { return type_; }
    const char* type_name() const { return variant_type_name(type_); }
    bool is_nil() const { return type_ == VariantType::NIL; }
    bool is_bool() const { return type_ == VariantType::BOOL; }
    bool is_int() const { return type_ == VariantType::INT; }
    bool is_float() const { return type_ == VariantType::FLOAT; }
    bool is_number() const { return type_ == VariantType::INT || type_ == VariantType::FLOAT; }
    bool is_string() const { return type_ == VariantType::STRING; }
    bool is_array() const { return type_ == VariantType::ARRAY; }
    bool is_dict() const { return type_ == VariantType::DICTIONARY; }
    bool is_object() const { return type_ == VariantType::OBJECT; }

    // Coercing reads: INT and FLOAT convert (FLOAT to INT cuts toward zero, saturating),
    // BOOL reads as 0/1, numeric text is NOT parsed; anything else gives the default.
    bool as_bool(bool def = false) const;
    int64_t as_int(int64_t def = 0) const;
    double as_float(double def = 0.0) const;
    // STRING's own text; other types give the default (use to_text() for a display form).
    const std::string& as_string() const;
    std::string as_string(std::string_view def) const;
    // The container itself when the type matches, else a fresh empty one.
    Array as_array() const;
    Dictionary as_dict() const;
    ObjectId as_object() const;

    // Unchecked access for when the type is known.
    // Inline: hot loops over bags and tables call these once per element.
    Array& array_ref() { return a_; }
    Dictionary& dict_ref() { return d_; }
    const Array& array_ref() const { return a_; }
    const Dictionary& dict_ref() const { return d_; }

    // Truthiness: nil, false, 0, 0.0, "" and empty containers are false.
    bool truthy() const;
    // Display form: text as is, numbers, true/false, "null", JSON-like containers.
    std::string to_text() const;
    // Display form cut to at most max_chars UTF-8 characters (never inside a character).
    std::string preview(size_t max_chars) const;

    // Copying, comparing, writing and freeing work at any depth of nesting (no recursion).
    Variant duplicate(bool deep = false) const;
    // Deep value equality; INT and FLOAT compare by number.
    bool operator==(const Variant& o) const;
    bool operator!=(const Variant& o) const { return !(*this == o); }

private:
    void destroy();
    void copy_from(const Variant& o);
    void move_from(Variant& o) noexcept;
    // A container that no other handle shares.
    bool sole_container() const;
    // Moves out the sole containers directly inside this one, when it is sole itself.
    void take_nested(std::vector<Variant>& out);
    static Variant deep_copy(const Variant& v);

    VariantType type_ = VariantType::NIL;
    // Strings and container handles live inline; the active member follows type_.
    union {
        bool b_;
        int64_t i_;
        double f_;
        uint64_t o_;
        std::string s_;
        Array a_;
        Dictionary d_;
    };
};

// A shared NIL for const references.
const Variant& nil_variant();

}  // namespace engine
