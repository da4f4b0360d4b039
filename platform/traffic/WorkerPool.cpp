#include "platform/traffic/WorkerPool.h"

#include <algorithm>
#include <utility>

namespace traffic {

namespace {
// Fewer indices than this are not worth another thread's wake-up.
constexpr int kMinChunk = 16;
// A thread that has just finished looks out for the next job for a little while before it goes
// to sleep, and so does the owner waiting for one: a sleeping thread takes long to wake.
constexpr int kSpins = 64;

void SpinThenAcquire(std::binary_semaphore& semaphore) {
  for (int i = 0; i < kSpins; ++i) {
    if (semaphore.try_acquire()) return;
    std::this_thread::yield();
  }
  semaphore.acquire();
}
}  // namespace

WorkerPool::WorkerPool(int threads) {
  const int count = std::clamp(threads, 0, 64);
  for (int i = 0; i < count; ++i) {
    auto worker = std::make_unique<Worker>();
    Worker& self = *worker;
    worker->thread = std::jthread([this, &self] { Work(self); });
    workers_.push_back(std::move(worker));
  }
}

WorkerPool::~WorkerPool() {
  Wait();
  stopping_ = true;
  for (auto& worker : workers_) worker->wake.release();
  for (auto& worker : workers_) worker->thread.join();
}

void WorkerPool::Start(int count, Job job) {
  Wait();
  if (count <= 0) return;
  if (workers_.empty()) {
    job(0, count);
    return;
  }
  job_ = std::move(job);
  count_ = count;
  chunk_ = std::max(kMinChunk, count / (threadCount() * 8));
  const int chunks = (count + chunk_ - 1) / chunk_;
  const int woken = std::min(threadCount(), chunks);
  next_.store(0, std::memory_order_relaxed);
  busy_.store(woken, std::memory_order_relaxed);
  running_ = true;
  for (int i = 0; i < woken; ++i) workers_[static_cast<std::size_t>(i)]->wake.release();
}

void WorkerPool::Wait() {
  if (!running_) return;
  SpinThenAcquire(done_);
  job_ = nullptr;
  running_ = false;
}

void WorkerPool::Work(Worker& self) {
  for (;;) {
    SpinThenAcquire(self.wake);
    if (stopping_) return;
    for (;;) {
      const int begin = next_.fetch_add(chunk_, std::memory_order_relaxed);
      if (begin >= count_) break;
      job_(begin, std::min(begin + chunk_, count_));
    }
    // The last one out tells the owner; acq_rel hands every thread's writes on to it.
    if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) done_.release();
  }
}

}  // namespace traffic
