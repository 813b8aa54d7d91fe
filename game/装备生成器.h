#pragma once
// Builds one random piece of equipment for a slot from a quality, a level and a special grade.
// The only state is the cache of icon folder listings.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Variant.h"
#include "game/词条数据.h"

class 装备生成器 {
public:
    // An empty quality or grade lets the generator roll it.
    static engine::Dictionary 生成随机武器(std::string_view 指定品质 = "", int64_t 等级 = 1,
                                          std::string_view 指定特殊品质 = "");
    static engine::Dictionary 生成随机衣服(std::string_view 指定品质 = "", int64_t 等级 = 1,
                                          std::string_view 指定特殊品质 = "");
    static engine::Dictionary 生成随机鞋子(std::string_view 指定品质 = "", int64_t 等级 = 1,
                                          std::string_view 指定特殊品质 = "");
    static engine::Dictionary 生成随机头盔(std::string_view 指定品质 = "", int64_t 等级 = 1,
                                          std::string_view 指定特殊品质 = "");
    static engine::Dictionary 生成随机护手(std::string_view 指定品质 = "", int64_t 等级 = 1,
                                          std::string_view 指定特殊品质 = "");
    static engine::Dictionary 生成随机饰品(std::string_view 指定品质 = "", int64_t 等级 = 1,
                                          std::string_view 指定特殊品质 = "");

    // Short name of a special affix for piece names ("旋风增伤" gives "旋斩").
    static std::string _获取特殊词缀简称(std::string_view 名称);

    // Image files (".png") directly in a packaged folder, in listing order; cached per folder.
    static const std::vector<std::string>& _列出文件夹中的PNG(const std::string& 文件夹);
    // Forgets the cached listings (tests that change the packaged folders).
    static void _清空图标缓存();

    // Tables by name.
    static const engine::Dictionary& 武器类型映射();
    static const engine::Dictionary& 图标文件名映射();
    static const engine::Dictionary& 特殊词缀简称映射();

private:
    static engine::Dictionary _生成装备(词条数据::部位 部位, std::string_view 指定品质, int64_t 等级,
                                       std::string_view 指定特殊品质);
};
