#include "platform/analytics/Task.h"

namespace analytics {

void Dispatcher::PostToWorker(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  work_.push_back(std::move(job));
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  wake_.notify_one();
}

void Dispatcher::PostToMain(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  main_.push_back(std::move(job));
}

void Dispatcher::WaitForWorker() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stopping_ || (work_.empty() && !busy_); });
}

void Dispatcher::RunMainJobs() {
  std::vector<std::function<void()>> jobs;
  {
    std::lock_guard lock(mutex_);
    jobs.swap(main_);
  }
  for (auto& job : jobs) job();
}

void Dispatcher::Shutdown() {
  std::deque<std::function<void()>> dropped;
  std::vector<std::function<void()>> droppedMain;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(work_);
    droppedMain.swap(main_);
    wake_.notify_all();
    idle_.notify_all();
  }
  // The service owns the dispatcher and shuts it down before it goes, so the last owner never
  // lets go on the worker itself.
  if (worker_.joinable()) worker_.join();
}

void Dispatcher::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
    if (stopping_) break;
    std::function<void()> job = std::move(work_.front());
    work_.pop_front();
    busy_ = true;
    lock.unlock();
    job();
    job = nullptr;  // what it held goes before the worker reports idle
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace analytics
