#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/ClassInfo.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"

namespace engine {

// ---- Invocations --------------------------------------------------------------------------

void InvocationQueue::Add(Component& owner, const MethodEntry& method, float delay, float repeatRate) {
  entries_.push_back(Entry{&owner, owner.lifeline(), &method, time_.time + std::max(0.f, delay), repeatRate,
                           nextSequence_++});
}

void InvocationQueue::Cancel(const Component& owner) {
  for (Entry& entry : entries_) {
    if (entry.owner == &owner) entry.cancelled = true;
  }
}

void InvocationQueue::Cancel(const Component& owner, std::string_view method) {
  for (Entry& entry : entries_) {
    if (entry.owner == &owner && entry.method->name == method) entry.cancelled = true;
  }
}

bool InvocationQueue::IsInvoking(const Component& owner) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return !entry.cancelled && entry.owner == &owner && entry.ownerLife->alive;
  });
}

bool InvocationQueue::IsInvoking(const Component& owner, std::string_view method) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return !entry.cancelled && entry.owner == &owner && entry.ownerLife->alive && entry.method->name == method;
  });
}

void InvocationQueue::RunDue() {
  const std::uint64_t passStart = nextSequence_;
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    if (!entry.cancelled && entry.sequence < passStart && entry.due <= time_.time) due.push_back(i);
  }
  std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
    const Entry& x = entries_[a];
    const Entry& y = entries_[b];
    return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
  });
  // Entries may be appended while calls run, so they are re-read by index each time.
  for (std::size_t index : due) {
    if (entries_[index].cancelled || !entries_[index].ownerLife->alive) continue;
    if (entries_[index].repeatRate > 0) {
      entries_[index].due += entries_[index].repeatRate;
    } else {
      entries_[index].cancelled = true;  // done after this call
    }
    Component* owner = entries_[index].owner;
    const MethodEntry* method = entries_[index].method;
    if (!method->call(*owner, Value{})) {
      Log::Warning("Invoke: " + method->name + " on " + owner->GetClass().name() + " needs an argument");
    }
  }
  std::erase_if(entries_, [](const Entry& entry) { return entry.cancelled || !entry.ownerLife->alive; });
}

// ---- Routines -----------------------------------------------------------------------------

namespace detail {

void ReportRoutineFailure() noexcept {
  try {
    throw;
  } catch (const std::exception& error) {
    Log::Error(std::string("a routine failed: ") + error.what());
  } catch (...) {
    Log::Error("a routine failed");
  }
}

void BeginWait(RoutineRun& run, std::coroutine_handle<> leaf, Wait wait) {
  const Time& time = run.scheduler->time();
  wait.issuedFrame = time.frameCount;
  wait.issuedFixedStep = time.fixedStepCount;
  if (wait.kind == Wait::Kind::ScaledSeconds) wait.until += time.time;
  if (wait.kind == Wait::Kind::RealSeconds) wait.until += time.realtimeSinceStartup;
  run.leaf = leaf;
  run.wait = std::move(wait);
}

}  // namespace detail

detail::Wait WaitForSeconds::MakeWait() const {
  return detail::Wait{detail::Wait::Kind::ScaledSeconds, static_cast<double>(seconds), 0, 0, {}};
}
detail::Wait WaitForSecondsRealtime::MakeWait() const {
  return detail::Wait{detail::Wait::Kind::RealSeconds, static_cast<double>(seconds), 0, 0, {}};
}
detail::Wait NextFrame::MakeWait() const { return detail::Wait{detail::Wait::Kind::Frame, 0, 0, 0, {}}; }
detail::Wait NextFixedStep::MakeWait() const { return detail::Wait{detail::Wait::Kind::FixedStep, 0, 0, 0, {}}; }
detail::Wait WaitUntil::MakeWait() const { return detail::Wait{detail::Wait::Kind::Until, 0, 0, 0, condition}; }
detail::Wait WaitWhile::MakeWait() const { return detail::Wait{detail::Wait::Kind::While, 0, 0, 0, condition}; }

RoutineScheduler::~RoutineScheduler() = default;

RoutineId RoutineScheduler::Start(Component& owner, Routine<void> routine) {
  if (routine.done()) return 0;
  auto entry = std::make_unique<Entry>(Entry{nextId_++, &owner, owner.lifeline(), std::move(routine),
                                             std::make_unique<detail::RoutineRun>(), false, false});
  entry->run->scheduler = this;
  entry->run->leaf = entry->top.handle_;
  entry->top.handle_.promise().run = entry->run.get();
  Entry& started = *entry;
  runs_.push_back(std::move(entry));
  // A routine runs at once up to its first wait, like a call.
  Resume(started);
  return started.id;
}

void RoutineScheduler::Resume(Entry& entry) {
  entry.running = true;
  entry.run->leaf.resume();
  entry.running = false;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& entry : runs_) {
    if (entry->id == id) entry->stopped = true;
  }
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& entry : runs_) {
    if (entry->owner == &owner) entry->stopped = true;
  }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  return std::any_of(runs_.begin(), runs_.end(), [&](const auto& entry) {
    return entry->id == id && !entry->stopped && !entry->top.done() && entry->ownerLife->alive;
  });
}

template <class Ready>
void RoutineScheduler::ResumeWhere(Ready ready) {
  // Routines started during the pass are not resumed by it: they already ran to their first wait.
  const std::size_t count = runs_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *runs_[i];
    if (entry.stopped || entry.running || entry.top.done() || !entry.ownerLife->alive) continue;
    if (ready(entry.run->wait)) Resume(entry);
  }
}

void RoutineScheduler::ResumeFrameWaits() {
  using Kind = detail::Wait::Kind;
  ResumeWhere([this](detail::Wait& wait) {
    if (wait.issuedFrame >= time_.frameCount) return false;  // at least one frame per wait
    switch (wait.kind) {
      case Kind::Frame: return true;
      case Kind::ScaledSeconds: return time_.time >= wait.until;
      case Kind::RealSeconds: return time_.realtimeSinceStartup >= wait.until;
      case Kind::Until: return wait.condition();
      case Kind::While: return !wait.condition();
      case Kind::FixedStep: return false;
    }
    return false;
  });
}

void RoutineScheduler::ResumeFixedStepWaits() {
  ResumeWhere([this](detail::Wait& wait) {
    return wait.kind == detail::Wait::Kind::FixedStep && wait.issuedFixedStep < time_.fixedStepCount;
  });
}

void RoutineScheduler::Collect() {
  std::erase_if(runs_, [](const std::unique_ptr<Entry>& entry) {
    return !entry->running && (entry->stopped || entry->top.done() || !entry->ownerLife->alive);
  });
}

}  // namespace engine
