#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace analytics {

// One worker thread for the service's background work, and the queue of work handed back to
// the main thread. Every member may be called from either thread.
class Dispatcher {
 public:
  Dispatcher() = default;
  ~Dispatcher() { Shutdown(); }
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  void PostToWorker(std::function<void()> job);
  void PostToMain(std::function<void()> job);
  // Blocks until the worker has run everything posted to it. The worker only does short local
  // work, so this is the moment its results meet the frame.
  void WaitForWorker();
  // Runs, on the calling (main) thread, what was handed back so far; what those jobs hand back
  // waits for the next call.
  void RunMainJobs();
  // Drops what has not started and joins the worker. Later posts are dropped.
  void Shutdown();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> work_;
  std::vector<std::function<void()>> main_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

enum class TaskStatus { Running, Completed, Canceled, Faulted };

// An operation that ends later, with a status and a result. Continuations run once it ends:
// ContinueWith on the service's worker thread, ContinueWithOnMainThread on the main thread at the
// service's fixed point of the frame. A task is a cheap shared handle; copies see the same end.
template <class T>
class Task {
 public:
  using Continuation = std::function<void(Task<T>)>;

  Task() = default;
  static Task Start(std::shared_ptr<Dispatcher> dispatcher) {
    Task task;
    task.state_ = std::make_shared<State>();
    task.state_->dispatcher = std::move(dispatcher);
    return task;
  }

  bool valid() const { return state_ != nullptr; }
  TaskStatus status() const {
    if (!state_) return TaskStatus::Faulted;
    std::lock_guard lock(state_->mutex);
    return state_->status;
  }
  bool IsCompleted() const { return status() != TaskStatus::Running; }
  bool IsCanceled() const { return status() == TaskStatus::Canceled; }
  bool IsFaulted() const { return status() == TaskStatus::Faulted; }
  // The result once completed; a default value before, or after a cancel or a fault.
  T Result() const {
    if (!state_) return T{};
    std::lock_guard lock(state_->mutex);
    return state_->result;
  }

  void ContinueWith(Continuation continuation) const { Attach(std::move(continuation), false); }
  void ContinueWithOnMainThread(Continuation continuation) const { Attach(std::move(continuation), true); }

  // Ends the task; the service calls it once.
  void Finish(TaskStatus status, T result) const {
    if (!state_) return;
    std::vector<std::pair<Continuation, bool>> continuations;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->status != TaskStatus::Running) return;
      state_->status = status;
      state_->result = std::move(result);
      continuations = std::move(state_->continuations);
      state_->continuations.clear();
    }
    for (auto& [continuation, onMain] : continuations) Post(std::move(continuation), onMain);
  }

 private:
  struct State {
    std::mutex mutex;
    TaskStatus status = TaskStatus::Running;
    T result{};
    std::vector<std::pair<Continuation, bool>> continuations;
    std::shared_ptr<Dispatcher> dispatcher;
  };

  void Attach(Continuation continuation, bool onMain) const {
    if (!state_ || !continuation) return;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->status == TaskStatus::Running) {
        state_->continuations.emplace_back(std::move(continuation), onMain);
        return;
      }
    }
    Post(std::move(continuation), onMain);
  }
  void Post(Continuation continuation, bool onMain) const {
    auto job = [continuation = std::move(continuation), self = *this] { continuation(self); };
    if (onMain) {
      state_->dispatcher->PostToMain(std::move(job));
    } else {
      state_->dispatcher->PostToWorker(std::move(job));
    }
  }

  std::shared_ptr<State> state_;
};

}  // namespace analytics
