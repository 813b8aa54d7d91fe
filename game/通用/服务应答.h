#pragma once
// Answers of the cloud-save add-on to requests made by a screen. The handler is owned by the
// add-on's node, not by the screen: an answer that arrives after the screen closed is still
// handled (its rewards granted), and the screen that asked is handed over while it lives.
//
// Requests to one signal are answered in the order they were made; each answer goes to the
// oldest request still waiting. An answer nobody waits for is logged and dropped.
#include <functional>
#include <string_view>

#include "engine/core/Callable.h"
#include "engine/scene/Node.h"

class 服务应答 {
public:
    // The answer's arguments and the node that asked (nullptr once it is gone).
    using 处理函数 = void (*)(engine::CallArgs 参数, engine::Node* 请求方);

    // Records that 请求方 awaits the next answer of the service's signal, and makes sure the
    // handler listens to it. The same signal always takes the same handler.
    static void 等待(engine::Node* 服务, std::string_view 信号, engine::Node* 请求方, 处理函数 处理);
    // Requests of that service's signal still waiting.
    static size_t 等待数(const engine::Node* 服务, std::string_view 信号);
};
