#include "game/图标缓存.h"

#include <deque>
#include <utility>

#include "engine/io/Resources.h"

namespace {

struct 列表项 {
    std::string 文件夹;
    std::vector<std::string> 文件;
};

struct 存在项 {
    std::string 路径;
    bool 存在;
};

// Deques keep earlier entries in place while new ones are added; a handful of folders and a
// few dozen paths make a linear search the cheapest look-up.
std::deque<列表项>& listings() {
    static std::deque<列表项> c;
    return c;
}

std::deque<存在项>& paths() {
    static std::deque<存在项> c;
    return c;
}

}  // namespace

bool 图标缓存::存在(std::string_view 路径) {
    for (const 存在项& e : paths())
        if (e.路径 == 路径) return e.存在;
    bool found = engine::Resources::exists(路径);
    paths().push_back({std::string(路径), found});
    return found;
}

const std::vector<std::string>& 图标缓存::列出PNG(std::string_view 文件夹) {
    for (const 列表项& e : listings())
        if (e.文件夹 == 文件夹) return e.文件;
    std::vector<std::string> files;
    if (engine::Resources::is_dir(文件夹)) files = engine::Resources::list_files(文件夹, ".png");
    listings().push_back({std::string(文件夹), std::move(files)});
    return listings().back().文件;
}

void 图标缓存::清空() {
    listings().clear();
    paths().clear();
}
