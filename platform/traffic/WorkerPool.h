#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <semaphore>
#include <thread>
#include <vector>

namespace traffic {

// A few threads that run one job over a range of indices while the caller goes on with its own
// work. Start hands the range out in chunks and wakes only as many threads as there are chunks;
// Wait returns once every chunk is done. With no threads the job runs inside Start. Start and
// Wait belong to one thread, the one that owns the pool.
class WorkerPool {
 public:
  using Job = std::function<void(int begin, int end)>;

  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int threadCount() const { return static_cast<int>(workers_.size()); }
  // Waits for a job still running, then starts this one over [0, count).
  void Start(int count, Job job);
  // Blocks until the job started last is finished; at once when none runs.
  void Wait();
  bool running() const { return running_; }

 private:
  struct Worker {
    std::binary_semaphore wake{0};
    std::jthread thread;
  };
  void Work(Worker& self);

  // Written by the owner before it wakes the workers, read by them after; the semaphores order it.
  Job job_;
  int count_ = 0;
  int chunk_ = 1;
  bool stopping_ = false;
  std::atomic<int> next_{0};
  std::atomic<int> busy_{0};
  std::binary_semaphore done_{0};
  bool running_ = false;  // owner thread only
  std::vector<std::unique_ptr<Worker>> workers_;  // last: they stop before the rest goes
};

}  // namespace traffic
