#include "platform/traffic/WorkerPool.h"

#include <algorithm>
#include <utility>

namespace traffic {

namespace {
// Fewer indices than this are not worth another thread's wake-up.
constexpr int kMinChunk = 16;
}  // namespace

WorkerPool::WorkerPool(int threads) {
  const int count = std::clamp(threads, 0, 64);
  threads_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  Wait();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void WorkerPool::Start(int count, Job job) {
  Wait();
  if (count <= 0) return;
  if (threads_.empty()) {
    job(0, count);
    return;
  }
  // The owner counts as one more thread: it takes its share in Wait.
  const int chunk = std::max(kMinChunk, count / ((threadCount() + 1) * 8));
  const int chunks = (count + chunk - 1) / chunk;
  // A job of one chunk goes to one worker; the owner only takes it when that worker is late.
  const int woken = std::min(threadCount(), std::max(chunks - 1, 1));
  {
    std::lock_guard lock(mutex_);
    job_ = std::move(job);
    round_ = Round{round_.tag + 1, count, chunk};
    finished_.store(0, std::memory_order_relaxed);
    claim_.store(static_cast<std::uint64_t>(round_.tag) << 32, std::memory_order_relaxed);
    seats_ = woken;
  }
  running_ = true;
  for (int i = 0; i < woken; ++i) wake_.notify_one();
}

void WorkerPool::Wait() {
  if (!running_) return;
  RunChunks(round_);
  std::unique_lock lock(mutex_);
  seats_ = 0;  // every chunk is claimed: a worker that wakes late sleeps on
  done_.wait(lock, [this] { return finished_.load(std::memory_order_acquire) == round_.count; });
  job_ = nullptr;
  lock.unlock();
  running_ = false;
}

void WorkerPool::RunChunks(const Round& round) {
  const std::uint64_t tag = static_cast<std::uint64_t>(round.tag) << 32;
  std::uint64_t seen = claim_.load(std::memory_order_relaxed);
  for (;;) {
    if ((seen & ~0xffffffffull) != tag) return;  // the round is over
    const int begin = static_cast<int>(seen & 0xffffffffu);
    if (begin >= round.count) return;
    const int end = std::min(begin + round.chunk, round.count);
    if (!claim_.compare_exchange_weak(seen, tag | static_cast<std::uint32_t>(end), std::memory_order_acquire,
                                      std::memory_order_relaxed)) {
      continue;  // `seen` holds the word as it is now
    }
    job_(begin, end);
    const int done = end - begin;
    if (finished_.fetch_add(done, std::memory_order_acq_rel) + done == round.count) {
      // Through the mutex, so the owner cannot miss the call between its check and its sleep.
      { std::lock_guard lock(mutex_); }
      done_.notify_one();
    }
    seen = claim_.load(std::memory_order_relaxed);
  }
}

void WorkerPool::Work() {
  std::uint32_t seen = 0;
  for (;;) {
    Round round;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || (round_.tag != seen && seats_ > 0); });
      if (stopping_) return;
      round = round_;
      seen = round.tag;
      --seats_;
    }
    RunChunks(round);
  }
}

}  // namespace traffic
