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
// beyond the caller's own; Wait takes the chunks nobody has taken yet on the calling thread, then
// blocks until the ones taken are done (a job of a single chunk is left to a worker whole). With no threads the job runs inside Start. Idle threads
// sleep on a condition variable and never spin, so a pool waiting for work costs nothing. Start
// and Wait belong to one thread, the one that owns the pool.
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
  void Work();
  // Takes chunks of the running job until none is left.
  void RunChunks();

  // Written by the owner under the mutex before a round begins, read by the workers after they
  // have joined it under the same mutex.
  Job job_;
  int count_ = 0;
  int chunk_ = 1;
  std::atomic<int> next_{0};

  std::mutex mutex_;
  std::condition_variable wake_;  // workers wait here for a round
  std::condition_variable done_;  // the owner waits here for the workers of a round
  std::uint64_t round_ = 0;       // the mutex guards it and the three below
  int seats_ = 0;                 // workers that may still join this round
  int busy_ = 0;                  // workers that joined this round and are not done
  bool stopping_ = false;

  bool running_ = false;  // owner thread only, as is the next
  bool ownerShares_ = false;
  std::vector<std::jthread> threads_;  // last: they stop before the rest goes
};

}  // namespace traffic
