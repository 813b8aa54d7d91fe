#include "engine/app/FramePacer.h"

namespace engine {

void FramePacer::start(int64_t now_ns) {
    next_ = now_ns;
    dropped_ = 0;
}

int64_t FramePacer::deadline(int64_t now_ns) {
    next_ += period_;
    if (now_ns <= next_) return next_;
    const int64_t missed = (now_ns - next_) / period_;
    // The beat stays where it was; only whole periods already gone are skipped.
    next_ += missed * period_;
    dropped_ += missed;
    return now_ns;
}

}  // namespace engine
