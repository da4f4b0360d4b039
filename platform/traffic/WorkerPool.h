#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace traffic {

// A few threads that run one job over a range of indices while the caller goes on with its own
// work. Start hands the range out in chunks and wakes only as many threads as there are chunks
// beyond the caller's own; Wait takes on the calling thread every chunk nobody has claimed yet,
// then blocks only until the chunks claimed by workers are done: a worker that was woken but has
// not got going (descheduled on a busy machine) holds nothing up. With no threads the job runs
// inside Start. Idle threads sleep on a condition variable and never spin, so a pool waiting for
// work costs nothing. Start and Wait belong to one thread, the one that owns the pool.
class WorkerPool {
 public:
  using Job = std::function<void(int begin, int end)>;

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

 private:
  // What a thread that joined a round knows of it, copied when it joined.
  struct Round {
    std::uint32_t tag = 0;
    int count = 0;
    int chunk = 1;
  };

  void Work();
  // Claims chunks of the round until none is left. A thread that comes late, after the round has
  // ended, finds another tag in the claim word and claims nothing.
  void RunChunks(const Round& round);

  // Written by the owner before a round begins (under the mutex for the workers that join it);
  // the job is called only with a claimed chunk, so never after the round's Wait has returned.
  Job job_;
  Round round_;
  // The round's tag in the high half, the next index to hand out in the low half.
  std::atomic<std::uint64_t> claim_{0};
  std::atomic<int> finished_{0};  // indices of the round run to their end

  std::mutex mutex_;
  std::condition_variable wake_;  // workers wait here for a round
  std::condition_variable done_;  // the owner waits here for the last claimed chunk
  int seats_ = 0;                 // workers that may still join this round; the mutex guards it
  bool stopping_ = false;         // guarded by the mutex

  bool running_ = false;  // owner thread only
  std::vector<std::jthread> threads_;  // last: they stop before the rest goes
};

}  // namespace traffic
