#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace engine {

class Component;
struct MethodEntry;
struct Time;

// Methods invoked by name after a delay, once or repeating, in scaled time.
class InvocationQueue {
 public:
  explicit InvocationQueue(const Time& time) : time_(time) {}

  void Add(Component& owner, const MethodEntry& method, float delay, float repeatRate);
  void Cancel(const Component& owner);
  void Cancel(const Component& owner, std::string_view method);
  bool IsInvoking(const Component& owner) const;
  bool IsInvoking(const Component& owner, std::string_view method) const;

  // Runs every invocation that is due, in order of due time. Invocations added during the pass
  // wait for the next one, so a delay of 0 never runs inside the call that asked for it.
  void RunDue();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Component* owner;  // valid while ownerLife says alive
    std::shared_ptr<detail::Lifeline> ownerLife;
    const MethodEntry* method;  // lives in the owner's static class table
    double due;
    float repeatRate;  // below zero: once
    std::uint64_t sequence;
    bool cancelled = false;
  };
  const Time& time_;
  std::vector<Entry> entries_;
  std::vector<std::size_t> due_;  // a pass's list, kept with its room between passes
  std::uint64_t nextSequence_ = 0;
};

// Runs the resumable routines of every component.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();

  RoutineId Start(Component& owner, Routine<void> routine);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineId id) const;
  std::size_t size() const { return runs_.size(); }

  // Resumes the routines whose frame and time waits are over.
  void ResumeFrameWaits();
  // Resumes the routines waiting for the fixed step that just ran.
  void ResumeFixedStepWaits();
  // Frees finished and stopped routines; never while one of them is running.
  void Collect();

  const Time& time() const { return time_; }

 private:
  // Held by pointer: the chain's promises point at its run.
  struct Entry {
    RoutineId id = 0;
    Component* owner = nullptr;
    std::shared_ptr<detail::Lifeline> ownerLife;
    Routine<void> top;
    detail::RoutineRun run;
    bool stopped = false;
    bool running = false;
  };
  void Resume(Entry& entry);
  template <class Ready>
  void ResumeWhere(Ready ready);
  // A finished entry is kept for the next routine started, so restarting allocates nothing.
  void Retire(std::unique_ptr<Entry> entry);

  const Time& time_;
  std::vector<std::unique_ptr<Entry>> runs_;
  std::vector<std::unique_ptr<Entry>> spare_;
  RoutineId nextId_ = 1;
};

}  // namespace engine
