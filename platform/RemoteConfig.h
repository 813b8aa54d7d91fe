#pragma once
// Remote configuration of the cloud-save add-on. 读取JSON answers the parsed content of a
// packaged data file, or of a fetched copy that takes its place. Offline nothing is ever
// fetched, so "配置拉取完成" is never emitted; it exists for the code that listens to it.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "engine/scene/Node.h"

class RemoteConfig : public engine::Node {
public:
    static constexpr std::string_view 节点名 = "RemoteConfig";

    RemoteConfig();
    ~RemoteConfig() override;
    std::string_view class_name() const override { return "RemoteConfig"; }

    // The live node, or nullptr.
    static RemoteConfig* instance();

    // Ends a fetch: (success).
    engine::Signal 配置拉取完成{this, "配置拉取完成"};

    // The parsed JSON of the data file at that packaged path ("数据/..."), the fetched copy
    // when one is held; NIL when neither is available. Each call answers its own value, so a
    // caller may change what it got.
    engine::Variant 读取JSON(std::string_view 路径) const;

    // Holds a fetched copy of a data file in place of the packaged one.
    void 设置远程副本(std::string_view 路径, const engine::Variant& 内容);
    void 清除远程副本();

private:
    struct 名称哈希 {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, engine::Variant, 名称哈希, std::equal_to<>> 远程副本_;

    static RemoteConfig* instance_;
};
