/*
 * Answers JSON reads from a map of held copies first and from packaged files second, so a copy
 * stored for a path hides the file until the map is cleared. Content is duplicated on its way into
 * the map and again on its way out, so neither the supplier nor a reader can alter the held value.
 */
#include "platform/RemoteConfig.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

RemoteConfig* RemoteConfig::instance_ = nullptr;

RemoteConfig::RemoteConfig() : Node(节点名) {
    if (instance_ == nullptr) instance_ = this;
}

RemoteConfig::~RemoteConfig() {
    // A second node never took the pointer, so its destruction must leave the first one
    // registered.
    if (instance_ == this) instance_ = nullptr;
}

RemoteConfig* RemoteConfig::instance() { return instance_; }

engine::Variant RemoteConfig::读取JSON(std::string_view 路径) const {
    auto it = 远程副本_.find(路径);
    if (it != 远程副本_.end()) return it->second.duplicate(true);

    engine::JsonReadResult r = engine::Resources::read_json(路径);
    if (r.ok()) return r.value;
    // A missing file is the caller's to report; a damaged one is worth a line here, since
    // the caller only sees null.
    if (r.status != engine::ReadStatus::MISSING) {
        engine::Log::warning(engine::format("[RemoteConfig] 数据文件不可用（%s）: %s 第%d行第%d列 %s",
                                            engine::read_status_name(r.status), std::string(路径), r.line,
                                            r.column, r.message));
    }
    return engine::Variant();
}

void RemoteConfig::设置远程副本(std::string_view 路径, const engine::Variant& 内容) {
    远程副本_[std::string(路径)] = 内容.duplicate(true);
}

void RemoteConfig::清除远程副本() { 远程副本_.clear(); }
