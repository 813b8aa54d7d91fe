#pragma once
// Named looks by control type: colours, constants, font sizes and styles. A control asks
// its own overrides first, then the theme of the nearest ancestor control that has one,
// then the default theme (see DefaultTheme).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/Color.h"
#include "engine/ui/StyleBox.h"

namespace engine {

class Theme {
public:
    void set_color(std::string_view type, std::string_view name, Color c);
    void set_constant(std::string_view type, std::string_view name, double v);
    void set_font_size(std::string_view type, std::string_view name, int size);
    void set_stylebox(std::string_view type, std::string_view name, StyleBoxRef style);

    // nullptr when the theme has no such item.
    const Color* color(std::string_view type, std::string_view name) const;
    const double* constant(std::string_view type, std::string_view name) const;
    const int* font_size(std::string_view type, std::string_view name) const;
    StyleBoxRef stylebox(std::string_view type, std::string_view name) const;

    // Size of text where no type says otherwise.
    int default_font_size() const { return default_font_size_; }
    void set_default_font_size(int s) { default_font_size_ = s > 0 ? s : default_font_size_; }

private:
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            int c = std::string_view(a.first).compare(std::string_view(b.first));
            return c < 0 || (c == 0 && std::string_view(a.second) < std::string_view(b.second));
        }
    };
    using Key = std::pair<std::string, std::string>;
    using View = std::pair<std::string_view, std::string_view>;
    template <class V>
    using Map = std::map<Key, V, KeyLess>;
    template <class V>
    static const V* find(const Map<V>& m, std::string_view type, std::string_view name) {
        auto it = m.find(View{type, name});
        return it == m.end() ? nullptr : &it->second;
    }

    Map<Color> colors_;
    Map<double> constants_;
    Map<int> font_sizes_;
    Map<StyleBoxRef> styles_;
    int default_font_size_ = 24;
};

using ThemeRef = std::shared_ptr<Theme>;

}  // namespace engine
