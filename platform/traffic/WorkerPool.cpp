#include "platform/traffic/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

namespace traffic {

namespace {
// Fewer indices than this are not worth another thread's wake-up, which on a virtual machine
// costs the waking thread about as much as driving this many agents.
constexpr int kMinShare = WorkerPool::kSmallJob / 2;
// Small chunks even out the threads' ends (a thread woken late, an uneven job); below this many
// indices a claim costs more than it saves.
constexpr int kMinChunk = 8;
// A claim takes this part of what is left of a share: large chunks first, while a thread's claims
// of its own share stay on its core, and small ones at the end, where others take from a share
// that has fallen behind and the threads' ends should meet.
constexpr int kChunkOfWhatIsLeft = 4;
// How long the owner keeps its core while the last claimed chunks finish: several chunks' worth.
// Going to sleep instead costs it a wake-up, tens of microseconds on a virtual machine, and on a
// busy machine its place on a core; 256 turns sent it to sleep in one 800-agent pass of a hundred.
constexpr int kFinishSpins = 2048;

// How long a worker lingers after a round: longer than the owner's gap between two rounds it hands
// out one after another, far shorter than a fixed step.
constexpr auto kLinger = std::chrono::microseconds(25);
// Rounds handed out after lingering was found to be in vain before the workers try it again.
constexpr int kLingerRetry = 64;

// Whether round tag `a` was started after round tag `b` (tags wrap around).
bool Later(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) > 0; }

// Owner thread only, which alone writes these words.
void StoreIfChanged(std::atomic<int>& word, int value) {
  if (word.load(std::memory_order_relaxed) != value) word.store(value, std::memory_order_relaxed);
}

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}
}  // namespace

WorkerPool::WorkerPool(int threads) : shares_(static_cast<std::size_t>(std::clamp(threads, 0, 64)) + 1) {
  const int count = std::clamp(threads, 0, 64);
  awake_.store(count, std::memory_order_relaxed);
  threads_.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) threads_.emplace_back([this, i] { Work(i); });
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
  // The owner counts as one more thread: it takes its share in Wait.
  const int woken = std::min(threadCount(), count / kMinShare - 1);
  if (woken <= 0) {
    job(0, count);
    return;
  }
  const int shareCount = woken + 1;
  // Workers still awake since the last round join this one without a wake-up. None awake after
  // they lingered: this round came too late for that, so they stop for a while.
  const int awake = awake_.load(std::memory_order_relaxed);
  if (linger_.load(std::memory_order_relaxed)) {
    if (awake == 0 && handedOut_) {
      linger_.store(false, std::memory_order_relaxed);
      roundsApart_ = 0;
    }
  } else if (++roundsApart_ >= kLingerRetry) {
    linger_.store(true, std::memory_order_relaxed);
  }
  job_ = std::move(job);
  ++tag_;
  // The words a round publishes are stored only where they change: the stores go out in order, so
  // each one that must fetch its line back from a worker's core delays the round word.
  StoreIfChanged(count_, count);
  StoreIfChanged(shareCount_, shareCount);
  finished_.store(0, std::memory_order_relaxed);
  if (shareCount <= threadCount()) seats_.store(woken, std::memory_order_relaxed);
  const std::uint64_t tag = static_cast<std::uint64_t>(tag_) << 32;
  for (int i = 0; i < shareCount; ++i) {
    Share& share = shares_[static_cast<std::size_t>(i)];
    const auto begin = static_cast<std::int64_t>(count) * i / shareCount;
    StoreIfChanged(share.end, static_cast<int>(static_cast<std::int64_t>(count) * (i + 1) / shareCount));
    share.claim.store(tag | static_cast<std::uint64_t>(begin), std::memory_order_release);
  }
  round_.store(tag_, std::memory_order_release);
  running_ = true;
  handedOut_ = true;
  // The owner wakes one worker and each woken one the next: a wake-up costs its waker several
  // microseconds on a virtual machine, which the owner would otherwise pay for every worker.
  int toWake = 0;
  {
    std::lock_guard lock(mutex_);
    published_ = tag_;
    // Counted with the round published: a worker counted awake but on its way to sleep takes the
    // mutex after this and finds the round. Counted before, it slept through it unwoken.
    toWake = std::max(woken - awake_.load(std::memory_order_relaxed), 0);
    wakeAfter_.store(toWake - 1, std::memory_order_relaxed);
  }
  if (toWake > 0) wake_.notify_one();
}

void WorkerPool::Wait() {
  if (!running_) return;
  RunChunks(tag_, 0);
  seats_.store(0, std::memory_order_relaxed);  // every chunk is claimed: a worker that wakes late sleeps on
  const int count = count_.load(std::memory_order_relaxed);
  int done = finished_.load(std::memory_order_acquire);
  for (int spin = 0; done != count && spin < kFinishSpins; ++spin) {
    CpuRelax();
    done = finished_.load(std::memory_order_acquire);
  }
  if (done != count) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) == count; });
  }
  job_ = nullptr;
  running_ = false;
}

bool WorkerPool::Claim(Share& share, std::uint64_t tag, int& begin, int& end) {
  std::uint64_t seen = share.claim.load(std::memory_order_acquire);
  for (;;) {
    // Another round's word, or this round's share all claimed. The last claim writes kClaimed,
    // not the share's end: so a thread that read the next round's bounds never takes that end for
    // this round's next index.
    if ((seen & ~0xffffffffull) != tag || (seen & 0xffffffffu) == kClaimed) return false;
    begin = static_cast<int>(seen & 0xffffffffu);
    // Read after a word of this round: while the share has indices left, the bounds are the round's
    // own, so a claim made with the wrong ones fails.
    const int shareEnd = share.end.load(std::memory_order_relaxed);
    end = std::min(begin + std::max(kMinChunk, (shareEnd - begin) / kChunkOfWhatIsLeft), shareEnd);
    const std::uint32_t next = end == shareEnd ? kClaimed : static_cast<std::uint32_t>(end);
    // Release as well: a later claim of this round orders this thread's reads before the owner's
    // next round.
    if (share.claim.compare_exchange_weak(seen, tag | next, std::memory_order_acq_rel, std::memory_order_acquire)) {
      return true;
    }
  }
}

void WorkerPool::RunChunks(std::uint32_t round, int first) {
  const std::uint64_t tag = static_cast<std::uint64_t>(round) << 32;
  // Published with the round's share words: its own while any of them has indices left, which a
  // thread that claims a chunk finds.
  const int count = count_.load(std::memory_order_relaxed);
  const int shareCount = shareCount_.load(std::memory_order_relaxed);
  int ran = 0;
  for (int i = 0; i < shareCount; ++i) {
    Share& share = shares_[static_cast<std::size_t>((first + i) % shareCount)];
    int begin = 0, end = 0;
    while (Claim(share, tag, begin, end)) {
      job_(begin, end);
      ran += end - begin;
    }
  }
  if (ran == 0) return;
  // Once for all its chunks: the finish count is the one word every thread of the round writes.
  if (finished_.fetch_add(ran, std::memory_order_acq_rel) + ran == count) {
    // Through the mutex, so the owner cannot miss the call between its check and its sleep.
    { std::lock_guard lock(mutex_); }
    done_.notify_one();
  }
}

bool WorkerPool::Linger(std::uint32_t& seen) {
  if (!linger_.load(std::memory_order_relaxed)) return false;
  const auto until = std::chrono::steady_clock::now() + kLinger;
  for (int spin = 1;; ++spin) {
    const std::uint32_t tag = round_.load(std::memory_order_acquire);
    if (Later(tag, seen)) {
      seen = tag;
      return true;
    }
    if (spin % 32 == 0 && std::chrono::steady_clock::now() > until) return false;
    CpuRelax();
  }
}

void WorkerPool::Work(int share) {
  std::uint32_t seen = 0;
  bool joined = false;  // woken once: before the first round there is nothing to linger for
  for (;;) {
    if (!joined || !Linger(seen)) {
      awake_.fetch_sub(1, std::memory_order_relaxed);
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || Later(published_, seen); });
      if (stopping_) return;
      seen = published_;
      awake_.fetch_add(1, std::memory_order_relaxed);
      lock.unlock();
      if (wakeAfter_.fetch_sub(1, std::memory_order_relaxed) > 0) wake_.notify_one();
    }
    joined = true;
    // Of a round with a share for every thread, each takes its own; of a smaller one, the first to
    // come take the seats (and start on another's share), the rest wait on. The seats' word is then
    // left alone by rounds that have no need of it.
    const bool everyone = shareCount_.load(std::memory_order_relaxed) == threadCount() + 1;
    if (!everyone && seats_.fetch_sub(1, std::memory_order_relaxed) <= 0) continue;
    RunChunks(seen, share);
  }
}

}  // namespace traffic
