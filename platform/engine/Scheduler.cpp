#include "platform/engine/Scheduler.h"

#include <algorithm>
#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KORVIN_POISON(memory, size) ASAN_POISON_MEMORY_REGION(memory, size)
#define KORVIN_UNPOISON(memory, size) ASAN_UNPOISON_MEMORY_REGION(memory, size)
#else
#define KORVIN_POISON(memory, size) ((void)(memory), (void)(size))
#define KORVIN_UNPOISON(memory, size) ((void)(memory), (void)(size))
#endif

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
  // Taken for the pass, so a pass started from inside a call gets a list of its own.
  std::vector<std::size_t> due = std::move(due_);
  due.clear();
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
  if (due.capacity() > due_.capacity()) due_ = std::move(due);
}

// ---- Routines -----------------------------------------------------------------------------

namespace {

constexpr std::size_t kSpareEntries = 256;

// Spent routine frames by size class (64 bytes a class, up to 2 KB), a bounded number of each.
// Larger frames, and frames past the bound, go back to the heap. Under the address checks a kept
// frame is poisoned, so a routine used after its end is still caught.
class FramePool {
 public:
  static constexpr std::size_t kGrain = 64;
  static constexpr std::size_t kClasses = 32;
  static constexpr std::size_t kKeptPerClass = 128;

  ~FramePool() {
    closed_ = true;
    for (std::size_t c = 0; c < kClasses; ++c) {
      for (void* frame : kept_[c]) {
        KORVIN_UNPOISON(frame, BlockSize(c));
        ::operator delete(frame);
      }
    }
  }

  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
  static std::size_t BlockSize(std::size_t sizeClass) { return (sizeClass + 1) * kGrain; }

  void* Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    std::vector<void*>& kept = kept_[c];
    if (kept.empty()) {
      // The class's list gets its room with its first frame, which allocates anyway: giving the
      // frame back later (a routine stopped as its object is switched off) grows nothing.
      if (kept.capacity() == 0) {
        try {
          kept.reserve(kKeptPerClass);
        } catch (const std::bad_alloc&) {
          // Give tries again.
        }
      }
      return ::operator new(BlockSize(c));
    }
    void* frame = kept.back();
    kept.pop_back();
    KORVIN_UNPOISON(frame, BlockSize(c));
    return frame;
  }

  void Give(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (closed_ || c >= kClasses || kept_[c].size() >= kKeptPerClass) {
      ::operator delete(frame);
      return;
    }
    std::vector<void*>& kept = kept_[c];
    if (kept.capacity() == 0) {
      try {
        kept.reserve(kKeptPerClass);
      } catch (const std::bad_alloc&) {
        ::operator delete(frame);
        return;
      }
    }
    KORVIN_POISON(frame, BlockSize(c));
    kept.push_back(frame);
  }

  static bool closed() { return closed_; }

 private:
  std::array<std::vector<void*>, kClasses> kept_;
  // Set as the thread's pool goes: frames freed later on that thread go to the heap.
  static thread_local bool closed_;
};

thread_local bool FramePool::closed_ = false;
thread_local FramePool framePool;

}  // namespace

namespace detail {

void* AllocateRoutineFrame(std::size_t size) { return framePool.Take(size); }

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
  if (FramePool::closed()) {
    ::operator delete(frame);
    return;
  }
  framePool.Give(frame, size);
}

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
  std::unique_ptr<Entry> entry;
  if (spare_.empty()) {
    entry = std::make_unique<Entry>();
  } else {
    entry = std::move(spare_.back());
    spare_.pop_back();
  }
  entry->id = nextId_++;
  entry->owner = &owner;
  entry->ownerLife = owner.lifeline();
  entry->top = std::move(routine);
  entry->stopped = false;
  entry->running = false;
  entry->run.scheduler = this;
  entry->run.leaf = entry->top.handle_;
  entry->run.wait = {};
  entry->top.handle_.promise().run = &entry->run;
  Entry& started = *entry;
  runs_.push_back(std::move(entry));
  // A routine runs at once up to its first wait, like a call.
  Resume(started);
  return started.id;
}

void RoutineScheduler::Resume(Entry& entry) {
  entry.running = true;
  entry.run.leaf.resume();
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
    if (ready(entry.run.wait)) Resume(entry);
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

void RoutineScheduler::Retire(std::unique_ptr<Entry> entry) {
  entry->top.Reset();  // frees the chain's frames
  entry->ownerLife.reset();
  entry->owner = nullptr;
  entry->run = {};
  if (spare_.size() < kSpareEntries) spare_.push_back(std::move(entry));
}

void RoutineScheduler::Collect() {
  // In place and in order: the routines left keep the order they resume in.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    Entry& entry = *runs_[i];
    if (!entry.running && (entry.stopped || entry.top.done() || !entry.ownerLife->alive)) {
      Retire(std::move(runs_[i]));
    } else {
      if (kept != i) runs_[kept] = std::move(runs_[i]);
      ++kept;
    }
  }
  runs_.resize(kept);
}

}  // namespace engine
