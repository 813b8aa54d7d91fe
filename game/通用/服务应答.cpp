/*
 * Matches the answers of a service signal to the nodes that asked, first come first served. 等待
 * queues the asker's id and connects a callback, which takes the front id and passes the node with
 * the signal's arguments to the handler. The queues sit in one static list.
 */
#include "game/通用/服务应答.h"

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"

using engine::ObjectId;

namespace {

struct 队列 {
    ObjectId 服务;
    std::string 信号;
    std::deque<ObjectId> 请求方;
};

std::vector<队列>& 全部队列() {
    static std::vector<队列> all;
    return all;
}

队列* 查找(ObjectId 服务, std::string_view 信号) {
    for (队列& q : 全部队列()) {
        if (q.服务 == 服务 && q.信号 == 信号) return &q;
    }
    return nullptr;
}

// Queues of services that are gone can never be answered.
void 清理() {
    std::vector<队列>& all = 全部队列();
    std::erase_if(all, [](const 队列& q) { return !engine::is_instance_valid(q.服务); });
}

}  // namespace

void 服务应答::等待(engine::Node* 服务, std::string_view 信号, engine::Node* 请求方, 处理函数 处理) {
    if (服务 == nullptr || 处理 == nullptr) return;
    // Comes before the lookup, since erasing moves elements and would invalidate q.
    清理();
    队列* q = 查找(服务->id(), 信号);
    if (q == nullptr) {
        全部队列().push_back(队列{服务->id(), std::string(信号), {}});
        q = &全部队列().back();
    }
    // A missing asker still takes a place, so later answers stay matched.
    q->请求方.push_back(请求方 != nullptr ? 请求方->id() : ObjectId{});

    const ObjectId service_id = 服务->id();
    const std::string name(信号);
    engine::Signal& s = 服务->add_user_signal(信号);
    // Bound to the service: the connection lives exactly as long as what can answer.
    s.connect(engine::Callable(服务, "服务应答:" + name, [service_id, name, 处理](engine::CallArgs args) {
        // Looked up afresh because the vector may have moved its queues since connecting.
        队列* waiting = 查找(service_id, name);
        if (waiting == nullptr || waiting->请求方.empty()) {
            engine::Log::print(engine::format("[服务应答] 收到未请求的应答 %s，已忽略", name));
            return;
        }
        const ObjectId asker = waiting->请求方.front();
        // Removed before the handler runs, which may itself call 等待 and move the queue.
        waiting->请求方.pop_front();
        处理(args, engine::Weak<engine::Node>::from_id(asker).get());
    }));
}

size_t 服务应答::等待数(const engine::Node* 服务, std::string_view 信号) {
    if (服务 == nullptr) return 0;
    const 队列* q = 查找(服务->id(), 信号);
    return q != nullptr ? q->请求方.size() : 0;
}
