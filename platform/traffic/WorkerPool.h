#pragma once

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace traffic {

// A few threads that run one job over a range of indices while the caller goes on with its own
// work. Start hands the range out in chunks and wakes only as many threads as there are chunks
// beyond the caller's own; Wait takes on the calling thread every chunk nobody has claimed yet,
// then blocks only until the chunks claimed by workers are done: a worker that was woken but has
// not got going (descheduled on a busy machine) holds nothing up. With no threads, or fewer than
// kSmallJob indices, the job runs inside Start. Idle threads sleep on a condition variable, so a
// pool waiting for work costs nothing; the chunks are claimed without a lock. Where waking a
// thread takes longer than a job (tens of microseconds on a virtual machine), jobs handed out one
// right after another would find every worker still asleep: so a worker keeps its core for a
// moment after a round, and only while rounds have been coming within that moment. Start and Wait
// belong to one thread, the one that owns the pool.
class WorkerPool {
 public:
  using Job = std::function<void(int begin, int end)>;

  // A job of fewer indices than this is not worth a wake-up: the owner runs it at once.
  static constexpr int kSmallJob = 64;

  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int threadCount() const { return static_cast<int>(threads_.size()); }
  // Waits for a job still running, then starts this one over [0, count).
  void Start(int count, Job job);
  // Runs what is left of the job started last, then blocks until it is finished; at once when
  // none runs.
  void Wait();
  bool running() const { return running_; }
  // Whether workers linger after a round, and how many are not asleep.
  bool lingering() const { return linger_.load(std::memory_order_relaxed); }
  int awakeWorkers() const { return awake_.load(std::memory_order_relaxed); }

 private:
  // Each word the threads write on a line of its own, so a claim does not slow the finish count.
  static constexpr std::size_t kLine = 64;

  // The indices a round hands first to one thread (the owner's is the first): each thread runs
  // the same share pass after pass, so what it reads and writes stays in its own core's cache.
  // Others take from it only once their own share is claimed.
  struct alignas(kLine) Share {
    // The round's tag in the high half; in the low half the next index to hand out, or kClaimed.
    std::atomic<std::uint64_t> claim{0};
    std::atomic<int> end{0};  // one past the share's last index
  };
  static constexpr std::uint32_t kClaimed = 0xffffffffu;

  void Work(int share);
  // Watches for the next round for a moment, while the owner says rounds come that close; whether
  // one came, and then its tag in `seen`.
  bool Linger(std::uint32_t& seen);
  // Claims the chunks of the round with this tag, from share `first` on, until none is left; a
  // thread that comes late, after the round has ended, finds other tags and claims nothing.
  void RunChunks(std::uint32_t tag, int first);
  // Claims a chunk of a share of that round; false when the share has none left.
  bool Claim(Share& share, std::uint64_t tag, int& begin, int& end);

  // Written by the owner before a round's claim words are published; read by a worker only after it
  // has claimed a chunk of that round, so never after the round's Wait has returned.
  Job job_;
  std::uint32_t tag_ = 0;  // owner thread only: the round started last
  std::vector<Share> shares_;  // one for the owner and each worker
  // The tag of the round started last, stored once its shares are ready: lingering workers watch
  // it. With it on its line, so a worker that sees the round has them too: the round's size and
  // its shares.
  alignas(kLine) std::atomic<std::uint32_t> round_{0};
  std::atomic<int> count_{0};
  std::atomic<int> shareCount_{1};
  // Indices of the round run to their end; a thread adds its own once it finds nothing left.
  alignas(kLine) std::atomic<int> finished_{0};
  // The workers that may still join a round of fewer shares than threads.
  alignas(kLine) std::atomic<int> seats_{0};
  // Workers not asleep on the condition variable: running a round's chunks, or lingering for the
  // next round, which they join without being woken.
  alignas(kLine) std::atomic<int> awake_{0};
  std::atomic<int> wakeAfter_{0};  // sleeping workers still to be woken for the round, one by another
  std::atomic<bool> linger_{true};  // written by the owner: rounds have come within the moment
  int roundsApart_ = 0;             // owner thread only: rounds since lingering last stopped
  bool handedOut_ = false;          // owner thread only: a round has gone to the workers

  std::mutex mutex_;
  // Workers wait here for a round to be published. (With std::atomic's wait instead, workers on a
  // loaded machine woke too late to take any share of a pass.)
  std::condition_variable wake_;
  std::condition_variable done_;  // the owner waits here for the last claimed chunk
  std::uint32_t published_ = 0;   // the round started last, as the workers see it; the mutex guards it
  bool stopping_ = false;         // guarded by the mutex

  bool running_ = false;               // owner thread only
  std::vector<std::jthread> threads_;  // last: they stop before the rest goes
};

}  // namespace traffic
