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
  chunk_ = std::max(kMinChunk, count / ((threadCount() + 1) * 8));
  const int chunks = (count + chunk_ - 1) / chunk_;
  // A job of one chunk is left to one worker whole; a longer one is shared with the owner.
  ownerShares_ = chunks > 1;
  const int woken = std::min(threadCount(), ownerShares_ ? chunks - 1 : 1);
  {
    std::lock_guard lock(mutex_);
    job_ = std::move(job);
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    ++round_;
    seats_ = woken;
    busy_ = 0;
  }
  running_ = true;
  for (int i = 0; i < woken; ++i) wake_.notify_one();
}

void WorkerPool::Wait() {
  if (!running_) return;
  std::unique_lock lock(mutex_);
  if (ownerShares_) {
    lock.unlock();
    RunChunks();
    lock.lock();
    seats_ = 0;  // every chunk is taken: a worker that wakes late finds the round over
  }
  done_.wait(lock, [this] { return seats_ == 0 && busy_ == 0; });
  job_ = nullptr;
  lock.unlock();
  running_ = false;
}

void WorkerPool::RunChunks() {
  for (;;) {
    const int begin = next_.fetch_add(chunk_, std::memory_order_relaxed);
    if (begin >= count_) return;
    job_(begin, std::min(begin + chunk_, count_));
  }
}

void WorkerPool::Work() {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || (round_ != seen && seats_ > 0); });
      if (stopping_) return;
      seen = round_;
      --seats_;
      ++busy_;
    }
    RunChunks();
    bool last = false;
    {
      std::lock_guard lock(mutex_);
      last = --busy_ == 0;
    }
    if (last) done_.notify_one();  // the owner checks the seats itself
  }
}

}  // namespace traffic
