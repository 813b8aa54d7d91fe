#pragma once
// Operations of the fight scene root that units call. Each is a small optional interface the
// fight scene implements; callers ask the current scene with Node::as<I>() and do without it
// where it is absent (the hub).
#include <cstdint>
#include <string_view>

// The cached bonus of the equipped items' special affixes under a name (0 when absent).
class 特殊词条缓存接口 {
public:
    virtual ~特殊词条缓存接口() = default;
    virtual int64_t _获取特殊词条缓存(std::string_view 词条名) = 0;
};
