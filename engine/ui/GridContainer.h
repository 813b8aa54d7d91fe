#pragma once
// Children in rows of a fixed number of columns. A column is as wide as its widest child
// and expands when one of its children expands horizontally; rows likewise.
#include <vector>

#include "engine/ui/BoxLayout.h"
#include "engine/ui/Container.h"

namespace engine {

class GridContainer : public Container {
public:
    explicit GridContainer(int columns = 1, std::string_view name = {});
    std::string_view class_name() const override { return "GridContainer"; }
    std::string_view theme_type() const override { return "GridContainer"; }

    int columns() const { return columns_; }
    void set_columns(int n);

protected:
    Vec2 _get_minimum_size() const override;
    void _layout_children() override;

private:
    // Column and row tracks of the current children.
    void tracks(std::vector<BoxItem>& cols, std::vector<BoxItem>& rows) const;

    int columns_;
    std::vector<Control*> kids_;
    std::vector<BoxItem> cols_, rows_;
    std::vector<LayoutSpan> col_spans_, row_spans_;
};

}  // namespace engine
