#pragma once
// Collects bonus values into a Bonus dictionary: key order is the order of first adding;
// a key fed only whole numbers stays INT, any real makes it FLOAT.
#include <string>

#include "engine/core/Variant.h"
#include "game/加成收集器.h"

class 字典加成收集器 final : public 加成收集器 {
public:
    using 加成收集器::加;
    void 加(std::string_view 键, double 值) override;
    void 加(std::string_view 键, int64_t 值) override;
    void 加(std::string_view 名, std::string_view 后缀, double 值) override;
    void 加(std::string_view 名, std::string_view 后缀, int64_t 值) override;

    engine::Dictionary 结果;

private:
    std::string 键缓冲_;
};
