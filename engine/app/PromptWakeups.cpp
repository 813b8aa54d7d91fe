#include "engine/app/PromptWakeups.h"

#include "engine/core/Format.h"

#if defined(__linux__)
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace engine {

#if defined(__linux__)
namespace {

// The kernel's first sched_attr layout (48 bytes); later fields are optional.
struct SchedAttr {
    uint32_t size;
    uint32_t policy;
    uint64_t flags;
    int32_t nice;
    uint32_t priority;
    uint64_t runtime;  // for the normal policy: the slice asked for
    uint64_t deadline;
    uint64_t period;
};
static_assert(sizeof(SchedAttr) == 48);

long thread_id() { return long(syscall(SYS_gettid)); }

}  // namespace
#endif

PromptWakeups::Result PromptWakeups::request() {
    Result r;
#if defined(__linux__)
#if defined(SYS_sched_setattr) && !defined(__ANDROID__)  // an app's system-call filter there may kill it
    const long tid = thread_id();
    SchedAttr now{};
    // Only a thread on the normal policy is touched; a real-time one already wakes at once.
    if (syscall(SYS_sched_getattr, tid, &now, sizeof now, 0) == 0 && now.policy == SCHED_OTHER) {
        SchedAttr a{};
        a.size = sizeof a;
        a.policy = SCHED_OTHER;
        a.nice = now.nice;  // the call sets the nice value too: keep what the thread has
        a.runtime = SLICE_NS;
        r.slice = syscall(SYS_sched_setattr, tid, &a, 0) == 0 && current_slice_ns() == SLICE_NS;
    }
#endif
    r.timer_slack = prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(TIMER_SLACK_NS), 0, 0, 0) == 0;
#endif
    return r;
}

uint64_t PromptWakeups::current_slice_ns() {
#if defined(__linux__) && defined(SYS_sched_getattr) && !defined(__ANDROID__)
    SchedAttr a{};
    if (syscall(SYS_sched_getattr, thread_id(), &a, sizeof a, 0) == 0 && a.policy == SCHED_OTHER) return a.runtime;
#endif
    return 0;
}

std::string PromptWakeups::describe(const Result& r) {
    std::string s = r.slice ? format("短时间片 %.1f ms", double(SLICE_NS) / 1e6) : std::string("默认时间片");
    if (r.timer_slack) s += format("，定时器余量 %d µs", int64_t(TIMER_SLACK_NS / 1000));
    return s;
}

}  // namespace engine
