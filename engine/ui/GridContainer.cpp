/*
 * Places children row by row into columns of shared width. tracks() reduces the children that take
 * space to one BoxItem per column and per row. The minimum size and the layout pass both start
 * from it, so the space asked for and the cells handed out rest on the same measurements.
 */
#include "engine/ui/GridContainer.h"

#include <algorithm>

namespace engine {

GridContainer::GridContainer(int columns, std::string_view name) : Container(name), columns_(std::max(1, columns)) {}

void GridContainer::set_columns(int n) {
    n = std::max(1, n);
    if (n == columns_) return;
    columns_ = n;
    update_minimum_size();
}

void GridContainer::tracks(std::vector<BoxItem>& cols, std::vector<BoxItem>& rows) const {
    size_t n = 0;
    for (Node* node : children()) {
        auto* c = dynamic_cast<Control*>(node);
        if (c && c->takes_space()) ++n;
    }
    // Never more columns than children, so unused columns add no separation: 4 columns with 2
    // children become 2. The inner max keeps ncols at 1 for an empty grid, as the next line
    // divides by it.
    size_t ncols = std::min<size_t>(size_t(columns_), std::max<size_t>(n, 1));
    // Rounds up: 5 children in 3 columns give (5 + 2) / 3 = 2 rows.
    size_t nrows = (n + ncols - 1) / ncols;
    cols.assign(ncols, BoxItem{0, SIZE_FILL, 1});
    rows.assign(nrows, BoxItem{0, SIZE_FILL, 1});
    size_t i = 0;
    for (Node* node : children()) {
        auto* c = dynamic_cast<Control*>(node);
        if (!c || !c->takes_space()) continue;
        Vec2 m = c->minimum_size();
        BoxItem& col = cols[i % ncols];
        BoxItem& row = rows[i / ncols];
        col.min_size = std::max(col.min_size, m.x);
        row.min_size = std::max(row.min_size, m.y);
        if (c->h_size_flags() & SIZE_EXPAND) col.flags = SIZE_EXPAND_FILL;
        if (c->v_size_flags() & SIZE_EXPAND) row.flags = SIZE_EXPAND_FILL;
        ++i;
    }
}

Vec2 GridContainer::_get_minimum_size() const {
    std::vector<BoxItem> cols, rows;
    tracks(cols, rows);
    return {BoxLayout::minimum(cols, get_theme_constant("h_separation")),
            BoxLayout::minimum(rows, get_theme_constant("v_separation"))};
}

void GridContainer::_layout_children() {
    layout_children(kids_);
    if (kids_.empty()) return;
    tracks(cols_, rows_);
    col_spans_.resize(cols_.size());
    row_spans_.resize(rows_.size());
    BoxLayout::distribute(cols_, size().x, get_theme_constant("h_separation"), BoxAlign::BEGIN, col_spans_);
    BoxLayout::distribute(rows_, size().y, get_theme_constant("v_separation"), BoxAlign::BEGIN, row_spans_);
    size_t ncols = cols_.size();
    for (size_t i = 0; i < kids_.size(); ++i) {
        // Must match the indexing in tracks(), with kids_ in the same order. In 3 columns, child 4
        // goes to column 1, row 1.
        const LayoutSpan& x = col_spans_[i % ncols];
        const LayoutSpan& y = row_spans_[i / ncols];
        fit_child_in_rect(kids_[i], {x.pos, y.pos, x.size, y.size});
    }
}

}  // namespace engine
