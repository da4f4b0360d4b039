#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/traffic/WorkerPool.h"

namespace {

TEST(WorkerPoolTest, EveryIndexRunsOnceWhateverTheThreads) {
  for (int threads : {0, 1, 2, 4, 8}) {
    traffic::WorkerPool pool(threads);
    for (int count : {0, 1, 3, 1000}) {
      std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
      pool.Start(count, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) runs[static_cast<std::size_t>(i)].fetch_add(1);
      });
      pool.Wait();
      for (int i = 0; i < count; ++i) {
        ASSERT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << threads << " threads, " << count << " indices, index " << i;
      }
    }
  }
}

// Many fresh pools, so a round handed out while a worker is on its way to sleep shows: counted
// awake, he slept through it unwoken, and this test hung.
TEST(WorkerPoolTest, StartReturnsWhileTheJobRunsOnAWorker) {
  for (int attempt = 0; attempt < 2000; ++attempt) {
    SCOPED_TRACE(attempt);
    traffic::WorkerPool pool(2);
    std::latch started(1);
    std::latch release(1);
    std::atomic<bool> first{true};
    std::atomic<bool> onOtherThread{false};
    const auto caller = std::this_thread::get_id();
    pool.Start(traffic::WorkerPool::kSmallJob, [&](int, int) {
      if (std::this_thread::get_id() != caller) onOtherThread = true;
      if (first.exchange(false)) {
        started.count_down();
        release.wait();  // holds the job until the caller has come back from Start
      }
    });
    EXPECT_TRUE(pool.running());
    started.wait();  // a worker has it: Wait would otherwise take a job nobody has claimed
    release.count_down();
    pool.Wait();
    EXPECT_FALSE(pool.running());
    EXPECT_TRUE(onOtherThread);
  }
}

// Waking a worker costs more than a few indices' work: a small job is done when Start returns,
// all of it on the caller.
TEST(WorkerPoolTest, ASmallJobRunsInsideStart) {
  traffic::WorkerPool pool(4);
  const auto caller = std::this_thread::get_id();
  int ran = 0;
  bool elsewhere = false;
  pool.Start(traffic::WorkerPool::kSmallJob - 1, [&](int begin, int end) {
    ran += end - begin;
    elsewhere = elsewhere || std::this_thread::get_id() != caller;
  });
  EXPECT_FALSE(pool.running());
  EXPECT_EQ(ran, traffic::WorkerPool::kSmallJob - 1);
  EXPECT_FALSE(elsewhere);
}

TEST(WorkerPoolTest, ANewJobWaitsForTheOneBefore) {
  traffic::WorkerPool pool(4);
  std::vector<int> order;  // written by one job at a time
  std::atomic<int> inFirst{0};
  pool.Start(64, [&](int begin, int end) { inFirst.fetch_add(end - begin); });
  pool.Start(1, [&](int, int) { order.push_back(inFirst.load()); });
  pool.Wait();
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order.front(), 64);
}

// A worker held up (descheduled on a busy machine, say) does not hold up the owner: Wait takes
// the chunks nobody has taken on the owner's thread. The job waits on the worker until the owner
// has run a chunk, so the pool only finishes if the owner does its share.
TEST(WorkerPoolTest, TheOwnerRunsTheChunksNobodyTook) {
  traffic::WorkerPool pool(1);
  const auto owner = std::this_thread::get_id();
  std::latch ownerRan(1);
  std::atomic<int> byOwner{0};
  std::atomic<int> done{0};
  pool.Start(256, [&](int begin, int end) {
    if (std::this_thread::get_id() == owner) {
      if (byOwner.fetch_add(end - begin) == 0) ownerRan.count_down();
    } else {
      ownerRan.wait();
    }
    done.fetch_add(end - begin);
  });
  pool.Wait();
  EXPECT_EQ(done.load(), 256);
  EXPECT_GT(byOwner.load(), 0);
}

// A worker begins each round on its own share, the same one round after round (so what it reads
// and writes stays in its core's cache). Every thread holds its first chunk a while for the others
// to come (a bounded wait: a round a worker misses is not checked); a first chunk that begins
// before any thread has left its own first can have been taken from nobody's share but its own.
TEST(WorkerPoolTest, EachWorkerBeginsEveryRoundOnTheSameShareOfItsOwn) {
  constexpr int kThreads = 3;
  constexpr int kCount = 800;
  traffic::WorkerPool pool(kThreads);
  const auto owner = std::this_thread::get_id();
  std::mutex mutex;
  std::map<std::thread::id, std::set<int>> firsts;  // of the checked rounds
  for (int round = 0; round < 50; ++round) {
    std::set<std::thread::id> began;
    std::atomic<int> workersIn{0};
    std::atomic<bool> anyLeftItsFirst{false};
    pool.Start(kCount, [&](int begin, int) {
      const auto self = std::this_thread::get_id();
      {
        std::lock_guard lock(mutex);
        if (!began.insert(self).second) return;
        if (self != owner) {
          if (!anyLeftItsFirst) firsts[self].insert(begin);
          workersIn.fetch_add(1);
        }
      }
      for (int turn = 0; workersIn.load() < kThreads && turn < 100'000; ++turn) std::this_thread::yield();
      anyLeftItsFirst = true;
    });
    pool.Wait();
  }
  std::set<int> shareStarts;
  for (int share = 1; share <= kThreads; ++share) shareStarts.insert(kCount * share / (kThreads + 1));
  ASSERT_FALSE(firsts.empty());
  std::set<int> taken;
  for (const auto& [thread, begins] : firsts) {
    ASSERT_EQ(begins.size(), 1u) << "a worker began rounds on " << begins.size() << " different indices";
    EXPECT_TRUE(shareStarts.contains(*begins.begin())) << "a worker began on index " << *begins.begin();
    EXPECT_TRUE(taken.insert(*begins.begin()).second) << "two workers began on index " << *begins.begin();
  }
}

// Round after round, late workers of a round that is over claim nothing of the next: each index
// of every round runs once, and nothing of a round runs after its Wait has returned.
TEST(WorkerPoolTest, LateWorkersNeverRunPartOfAnotherRound) {
  traffic::WorkerPool pool(3);
  std::vector<int> runs(200);
  int round = 0;
  bool waited = true;
  std::atomic<int> afterWait{0};
  for (round = 1; round <= 500; ++round) {
    const int count = 17 + (round * 37) % 180;
    waited = false;
    pool.Start(count, [&, expected = round](int begin, int end) {
      if (waited || round != expected) afterWait.fetch_add(1);
      for (int i = begin; i < end; ++i) runs[static_cast<std::size_t>(i)] += 1;
    });
    pool.Wait();
    waited = true;
    for (int i = 0; i < count; ++i) ASSERT_EQ(runs[static_cast<std::size_t>(i)], 1) << "round " << round << ", index " << i;
    std::fill(runs.begin(), runs.end(), 0);
  }
  EXPECT_EQ(afterWait.load(), 0);
}

// Workers linger after a round only while rounds come close enough to find them awake: a round
// that finds them all asleep stops it, and rounds later they try again.
TEST(WorkerPoolTest, WorkersStopLingeringWhenRoundsComeTooLateAndTryAgainLater) {
  traffic::WorkerPool pool(2);
  std::atomic<int> done{0};
  const auto job = [&](int begin, int end) { done.fetch_add(end - begin); };
  // Both asleep before the first round, and both up for it: each thread's first chunk waits until
  // the two workers have each begun one. A worker counts itself awake only once it is up, so a
  // wake-up still on its way would read as asleep below and then join the next round unasked.
  while (pool.awakeWorkers() > 0) std::this_thread::yield();
  const std::thread::id owner = std::this_thread::get_id();
  std::mutex seenMutex;
  std::set<std::thread::id> workersSeen;
  pool.Start(traffic::WorkerPool::kSmallJob * 2, [&](int begin, int end) {
    job(begin, end);
    if (std::this_thread::get_id() != owner) {
      std::lock_guard lock(seenMutex);
      workersSeen.insert(std::this_thread::get_id());
    }
    for (;;) {
      {
        std::lock_guard lock(seenMutex);
        if (workersSeen.size() == 2) return;
      }
      std::this_thread::yield();
    }
  });
  pool.Wait();
  ASSERT_TRUE(pool.lingering());
  // Until both have given up and gone to sleep; lingering is bounded, so this ends.
  while (pool.awakeWorkers() > 0) std::this_thread::yield();
  pool.Start(traffic::WorkerPool::kSmallJob * 2, job);
  pool.Wait();
  EXPECT_FALSE(pool.lingering());
  int rounds = 0;
  for (; !pool.lingering() && rounds < 1000; ++rounds) {
    pool.Start(traffic::WorkerPool::kSmallJob * 2, job);
    pool.Wait();
  }
  EXPECT_TRUE(pool.lingering());
  EXPECT_EQ(done.load(), (rounds + 2) * traffic::WorkerPool::kSmallJob * 2);
}

}  // namespace
