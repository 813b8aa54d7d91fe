#include "engine/io/WriterThread.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <iterator>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace engine {

namespace {

using Ticket = WriterThread::Ticket;
using Outcome = WriterThread::Outcome;
using Done = WriterThread::Done;

enum class Kind { REPLACE, APPEND };

struct Job {
    Ticket ticket = 0;
    Kind kind = Kind::REPLACE;
    std::string path;
    std::string data;
    std::vector<size_t> line_ends;  // appends: where each line ends in data
    WriterThread::Cut cut;
    std::vector<Done> done;
};

struct Finished {
    Ticket ticket = 0;
    Outcome outcome;
    std::vector<Done> done;
    std::string report;  // logged by the main thread when not empty
};

// A file the thread keeps open for appends. Its identity is checked before each batch, so a
// file replaced or removed behind its back is opened afresh instead of written into the void.
struct KeptFile {
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    int64_t size = 0;
    bool failing = false;  // the last open failed (and was reported)
};

void close_file(KeptFile& f) {
    if (f.fd >= 0) ::close(f.fd);
    f.fd = -1;
}

bool open_file(const std::string& path, KeptFile& f, std::string& why) {
    if (f.fd >= 0) {
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && st.st_dev == f.dev && st.st_ino == f.ino) return true;
        close_file(f);
    }
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) FileSystem::make_dirs(path.substr(0, slash));
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return false;
    }
    f.fd = fd;
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    f.size = static_cast<int64_t>(st.st_size);
    return true;
}

// Keeps the last cut.keep bytes from a whole character; a failed rewrite leaves the file.
void cut_file(const std::string& path, KeptFile& f, const WriterThread::Cut& cut) {
    std::string text;
    if (FileSystem::read(path, text) != ReadStatus::OK) return;
    if (static_cast<int64_t>(text.size()) <= cut.above) {
        f.size = static_cast<int64_t>(text.size());
        return;
    }
    const size_t keep = static_cast<size_t>(cut.keep > 0 ? cut.keep : 0);
    size_t start = keep < text.size() ? text.size() - keep : 0;
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
    if (!FileSystem::write_atomic(path, std::string_view(text).substr(start))) return;
    close_file(f);  // the old handle points at the replaced file
}

class State {
public:
    State() = default;
    ~State() { shut_down(); }

    Ticket replace(std::string path, std::string data, Done done) {
        std::lock_guard<std::mutex> lock(m_);
        auto it = waiting_.find(path);
        if (it != waiting_.end() && it->second->kind == Kind::REPLACE) {
            Job& j = *it->second;
            j.data = std::move(data);
            if (done) j.done.push_back(std::move(done));
            return j.ticket;
        }
        auto job = std::make_unique<Job>();
        job->kind = Kind::REPLACE;
        job->path = std::move(path);
        job->data = std::move(data);
        if (done) job->done.push_back(std::move(done));
        return enqueue(std::move(job));
    }

    Ticket append(std::string path, std::string_view line, WriterThread::Cut cut) {
        std::lock_guard<std::mutex> lock(m_);
        auto it = waiting_.find(path);
        if (it != waiting_.end() && it->second->kind == Kind::APPEND) {
            Job& j = *it->second;
            j.data.append(line);
            j.line_ends.push_back(j.data.size());
            j.cut = cut;
            return j.ticket;
        }
        auto job = std::make_unique<Job>();
        job->kind = Kind::APPEND;
        job->path = std::move(path);
        job->data.assign(line);
        job->line_ends.push_back(job->data.size());
        job->cut = cut;
        return enqueue(std::move(job));
    }

    void tell(Ticket t, Done done) {
        if (!done) return;
        bool known_ok = false;
        {
            std::lock_guard<std::mutex> lock(m_);
            if (t == 0 || t >= next_ticket_) {
                known_ok = false;
            } else if (Job* j = find_job(t)) {
                j->done.push_back(std::move(done));
                return;
            } else {
                for (Finished& f : finished_) {
                    if (f.ticket != t) continue;
                    f.done.push_back(std::move(done));
                    return;
                }
                known_ok = outcome_of(t);
            }
        }
        Outcome o;
        o.ok = known_ok;
        if (!known_ok) o.error = "no such write";
        done(o);
    }

    bool wait(Ticket t) {
        if (t == 0) return false;
        std::vector<Finished> done;
        bool ok = true;
        {
            std::unique_lock<std::mutex> lock(m_);
            if (t >= next_ticket_) return false;
            done_cv_.wait(lock, [&] { return completed_ >= t; });
            // In lockstep the jobs after this one keep their turn, however far the thread got.
            done = lockstep_.load(std::memory_order_relaxed) ? take_finished(t) : take_finished();
            ok = outcome_of(t);
        }
        run(done);
        return ok;
    }

    void flush() {
        std::vector<Finished> done;
        {
            std::unique_lock<std::mutex> lock(m_);
            const Ticket last = next_ticket_ - 1;
            done_cv_.wait(lock, [&] { return completed_ >= last; });
            done = take_finished();
        }
        run(done);
    }

    void wait_path(std::string_view path) {
        if (idle()) return;
        std::unique_lock<std::mutex> lock(m_);
        done_cv_.wait(lock, [&] { return !busy_under(path); });
    }

    void wait_idle() {
        std::unique_lock<std::mutex> lock(m_);
        done_cv_.wait(lock, [&] { return busy_.empty(); });
    }

    void poll() {
        std::vector<Finished> done;
        {
            std::unique_lock<std::mutex> lock(m_);
            if (lockstep_.load(std::memory_order_relaxed)) {
                // The jobs handed over before the poll kLockstepLag polls back come back now,
                // waited for when the disk is behind; the later ones wait for their own turn.
                marks_.push_back(next_ticket_ - 1);
                if (marks_.size() <= WriterThread::kLockstepLag) return;
                const Ticket cut = marks_.front();
                marks_.pop_front();
                done_cv_.wait(lock, [&] { return completed_ >= cut; });
                done = take_finished(cut);
            } else {
                if (finished_.empty()) return;
                done = take_finished();
            }
        }
        run(done);
    }

    std::string take_buffer(size_t want) {
        std::string out;
        std::lock_guard<std::mutex> lock(m_);
        // The smallest that holds `want`, else the largest (it grows once).
        size_t pick = spare_.size();
        for (size_t i = 0; i < spare_.size(); ++i) {
            const size_t c = spare_[i].capacity();
            if (pick == spare_.size()) {
                pick = i;
                continue;
            }
            const size_t best = spare_[pick].capacity();
            if (c >= want ? (best < want || c < best) : (best < want && c > best)) pick = i;
        }
        if (pick < spare_.size()) {
            out = std::move(spare_[pick]);
            spare_[pick] = std::move(spare_.back());
            spare_.pop_back();
            spare_count_.store(spare_.size(), std::memory_order_relaxed);
        }
        return out;
    }

    bool idle() const { return outstanding_.load(std::memory_order_acquire) == 0; }

    void set_lockstep(bool on) {
        std::lock_guard<std::mutex> lock(m_);
        lockstep_.store(on, std::memory_order_relaxed);
        marks_.clear();
    }
    bool lockstep() const { return lockstep_.load(std::memory_order_relaxed); }

    void stop() {
        flush();
        shut_down();
    }

private:
    // Under the lock.
    Ticket enqueue(std::unique_ptr<Job> job) {
        job->ticket = next_ticket_++;
        Job* raw = job.get();
        waiting_[raw->path] = raw;
        ++busy_[raw->path];
        outstanding_.fetch_add(1, std::memory_order_release);
        const bool was_empty = queue_.empty();
        queue_.push_back(std::move(job));
        if (!thread_) {
            thread_ = std::make_unique<std::thread>([this] { loop(); });
        } else if (was_empty) {
            work_cv_.notify_one();
        }
        return raw->ticket;
    }

    // Under the lock: the queued or running job of the ticket.
    Job* find_job(Ticket t) {
        if (running_ && running_->ticket == t) return running_;
        for (auto& j : queue_) {
            if (j->ticket == t) return j.get();
        }
        return nullptr;
    }

    // Under the lock.
    bool busy_under(std::string_view path) const {
        if (busy_.empty()) return false;
        if (busy_.find(std::string(path)) != busy_.end()) return true;
        for (const auto& [p, n] : busy_) {
            if (p.size() > path.size() && p.compare(0, path.size(), path) == 0 && p[path.size()] == '/') return true;
        }
        return false;
    }

    // Under the lock: hands the finished jobs out and remembers their outcomes for wait().
    // Jobs finish in ticket order, so those up to a ticket are the first ones.
    std::vector<Finished> take_finished(Ticket upto = ~Ticket{0}) {
        size_t n = 0;
        while (n < finished_.size() && finished_[n].ticket <= upto) ++n;
        std::vector<Finished> out;
        if (n == finished_.size()) {
            out = std::move(finished_);
            finished_.clear();
        } else {
            out.assign(std::make_move_iterator(finished_.begin()), std::make_move_iterator(finished_.begin() + long(n)));
            finished_.erase(finished_.begin(), finished_.begin() + long(n));
        }
        for (const Finished& f : out) {
            recent_.emplace_back(f.ticket, f.outcome.ok);
            if (recent_.size() > 256) recent_.pop_front();
        }
        return out;
    }

    bool outcome_of(Ticket t) const {
        for (auto it = recent_.rbegin(); it != recent_.rend(); ++it) {
            if (it->first == t) return it->second;
        }
        return true;  // long gone: its outcome was reported when it finished
    }

    static void run(std::vector<Finished>& done) {
        for (Finished& f : done) {
            if (!f.report.empty()) Log::error(f.report);
            for (Done& d : f.done) d(f.outcome);
        }
    }

    void loop() {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            work_cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) break;  // stopping, and everything written
            std::unique_ptr<Job> job = std::move(queue_.front());
            queue_.pop_front();
            auto w = waiting_.find(job->path);
            if (w != waiting_.end() && w->second == job.get()) waiting_.erase(w);
            running_ = job.get();
            lock.unlock();

            Finished f;
            f.ticket = job->ticket;
            if (job->kind == Kind::REPLACE) {
                f.outcome.ok = FileSystem::write_atomic(job->path, job->data, &f.outcome.error);
            } else {
                f.outcome = write_lines(*job, f.report);
            }
            std::string path = std::move(job->path);
            // A replaced file's buffer goes back for the next text of that size (kept buffers
            // are few and bounded); any other is freed on this thread, not under the lock.
            std::string spare = std::move(job->data);
            const size_t room = spare.capacity();
            if (job->kind != Kind::REPLACE || room < kSpareMinBytes || room > kSpareBytes ||
                spare_count_.load(std::memory_order_relaxed) >= kSpares) {
                spare = std::string();
            }

            lock.lock();
            if (spare.capacity() > 0) {
                spare.clear();
                spare_.push_back(std::move(spare));
                spare_count_.store(spare_.size(), std::memory_order_relaxed);
            }
            f.done = std::move(job->done);
            running_ = nullptr;
            job.reset();
            auto b = busy_.find(path);
            if (b != busy_.end() && --b->second <= 0) busy_.erase(b);
            completed_ = f.ticket;
            finished_.push_back(std::move(f));
            outstanding_.fetch_sub(1, std::memory_order_release);
            done_cv_.notify_all();
        }
        for (auto& [p, f] : kept_) close_file(f);
        kept_.clear();
    }

    // The writer thread: the lines of one job, cut as the size rule says after the line that
    // takes the file past it, exactly as if each line had been appended alone.
    Outcome write_lines(const Job& j, std::string& report) {
        KeptFile& f = kept_[j.path];
        std::string why;
        if (!open_file(j.path, f, why)) {
            if (!f.failing) report = "[WriterThread] cannot open " + j.path + ": " + why;
            f.failing = true;
            return Outcome{false, why};
        }
        f.failing = false;
        size_t from = 0;
        for (size_t i = 0; i < j.line_ends.size(); ++i) {
            const size_t end = j.line_ends[i];
            const bool last = i + 1 == j.line_ends.size();
            const bool over = j.cut.above > 0 && f.size + static_cast<int64_t>(end - from) > j.cut.above;
            if (!over && !last) continue;
            if (f.fd < 0 && !open_file(j.path, f, why)) return Outcome{false, why};
            if (!FileSystem::write_all(f.fd, std::string_view(j.data).substr(from, end - from))) {
                why = std::strerror(errno);
                close_file(f);
                return Outcome{false, why};
            }
            f.size += static_cast<int64_t>(end - from);
            from = end;
            if (over) cut_file(j.path, f, j.cut);
        }
        return Outcome{};
    }

    void shut_down() {
        std::unique_ptr<std::thread> t;
        {
            std::lock_guard<std::mutex> lock(m_);
            if (!thread_) return;
            stopping_ = true;
            work_cv_.notify_one();
            t = std::move(thread_);
        }
        t->join();
        std::vector<std::string> spares;
        std::lock_guard<std::mutex> lock(m_);
        stopping_ = false;
        spares.swap(spare_);  // a stopped writer keeps no memory
        spare_count_.store(0, std::memory_order_relaxed);
    }

    // Buffers of written replaces, for the next texts: a save then writes into memory already
    // touched instead of fresh pages, whatever the heap looked like before.
    static constexpr size_t kSpares = 8;
    static constexpr size_t kSpareMinBytes = 4096;  // small texts are cheap to allocate
    static constexpr size_t kSpareBytes = size_t{4} << 20;
    std::vector<std::string> spare_;  // under m_
    std::atomic<size_t> spare_count_{0};

    std::mutex m_;
    std::condition_variable work_cv_;
    std::condition_variable done_cv_;
    std::deque<std::unique_ptr<Job>> queue_;
    std::unordered_map<std::string, Job*> waiting_;  // jobs not started yet, by path
    std::unordered_map<std::string, int> busy_;      // jobs queued or running, by path
    std::vector<Finished> finished_;
    std::deque<std::pair<Ticket, bool>> recent_;
    Ticket next_ticket_ = 1;
    Ticket completed_ = 0;  // every job up to this ticket has finished
    bool stopping_ = false;
    std::unique_ptr<std::thread> thread_;
    Job* running_ = nullptr;
    std::atomic<size_t> outstanding_{0};
    std::atomic<bool> lockstep_{false};
    std::deque<Ticket> marks_;  // lockstep: the last ticket handed over before each recent poll
    std::unordered_map<std::string, KeptFile> kept_;  // the writer thread's own
};

State& state() {
    static State s;
    return s;
}

}  // namespace

Ticket WriterThread::replace(std::string path, std::string data, Done done) {
    return state().replace(std::move(path), std::move(data), std::move(done));
}

Ticket WriterThread::append(std::string path, std::string_view line, Cut cut) {
    return state().append(std::move(path), line, cut);
}

std::string WriterThread::take_buffer(size_t want) {
    std::string out = state().take_buffer(want);
    out.reserve(want);
    return out;
}

void WriterThread::tell(Ticket ticket, Done done) { state().tell(ticket, std::move(done)); }
bool WriterThread::wait(Ticket ticket) { return state().wait(ticket); }
void WriterThread::flush() { state().flush(); }
void WriterThread::wait_path(std::string_view path) { state().wait_path(path); }
void WriterThread::wait_idle() { state().wait_idle(); }
void WriterThread::poll() { state().poll(); }
void WriterThread::set_lockstep(bool on) { state().set_lockstep(on); }
bool WriterThread::lockstep() { return state().lockstep(); }
bool WriterThread::idle() { return state().idle(); }
void WriterThread::stop() { state().stop(); }

}  // namespace engine
