#pragma once
// Remembers what the packaged image folders hold. The packaged resources do not change while
// the game runs, so each folder is listed and each path tested once per process; generators
// build loot on every monster death and must not touch the file system each time.
#include <string>
#include <string_view>
#include <vector>

class 图标缓存 {
public:
    // Whether the path names a packaged file.
    static bool 存在(std::string_view 路径);
    // Names of the files directly in the folder that end in ".png", in listing order; empty for a
    // folder that cannot be opened.
    static const std::vector<std::string>& 列出PNG(std::string_view 文件夹);
    // Forgets everything (tests that change the packaged folders).
    static void 清空();
};
