/*
 * Logs one start-up line built from the step number and node name.
 */
#include "game/自动加载/启动占位节点.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

启动占位节点::启动占位节点(int64_t 序号, std::string_view 名称) : Node(名称), 序号_(序号) {}

void 启动占位节点::_ready() {
    engine::Log::print(engine::format("[启动流程] %d-%s 初始化完成", 序号_, name()));
}
