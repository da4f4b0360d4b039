#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

class RoutineScheduler;
using RoutineId = std::uint64_t;

namespace detail {

// What a suspended routine waits for.
struct Wait {
  enum class Kind { Frame, ScaledSeconds, RealSeconds, FixedStep, Until, While };
  Kind kind = Kind::Frame;
  double until = 0;                   // scaled or real time, for the timed kinds
  std::uint64_t issuedFrame = 0;      // a wait never ends in the pass that set it
  std::uint64_t issuedFixedStep = 0;
  std::function<bool()> condition;
};

// The scheduler's record of one running routine and the chain of routines nested in it.
struct RoutineRun {
  RoutineScheduler* scheduler = nullptr;
  std::coroutine_handle<> leaf;  // the innermost routine, the one to resume
  Wait wait;
};

void ReportRoutineFailure() noexcept;

// Routine frames come from a per-thread pool of spent frames of the same size class, so a
// component that starts a routine again each pass allocates nothing once it has run.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

struct PromiseBase {
  RoutineRun* run = nullptr;            // shared by every routine of one chain
  std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested

  static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
  static void operator delete(void* frame, std::size_t size) noexcept { FreeRoutineFrame(frame, size); }

  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
      auto next = self.promise().continuation;
      return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { ReportRoutineFailure(); }
};

// Records a wait in the chain's run; the scheduler resumes the leaf when the wait is over.
void BeginWait(RoutineRun& run, std::coroutine_handle<> leaf, Wait wait);

template <class Self>
struct WaitAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> routine) {
    BeginWait(*routine.promise().run, routine, static_cast<Self&>(*this).MakeWait());
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

template <class T>
class Routine;

namespace detail {

template <class T>
struct ValuePromise : PromiseBase {
  std::optional<T> result;
  Routine<T> get_return_object();
  template <class U>
  void return_value(U&& value) {
    result.emplace(std::forward<U>(value));
  }
};

struct VoidPromise : PromiseBase {
  Routine<void> get_return_object();
  void return_void() noexcept {}
};

template <class T>
using PromiseOf = std::conditional_t<std::is_void_v<T>, VoidPromise, ValuePromise<T>>;

}  // namespace detail

// A resumable routine: a C++20 coroutine that yields to the engine with co_await on one of the
// waits below, or on another routine (whose result it then receives). Start one with
// Component::StartRoutine; nested ones run inside the chain that awaits them.
template <class T = void>
class [[nodiscard]] Routine {
 public:
  using promise_type = detail::PromiseOf<T>;

  Routine() = default;  // none: reads as done
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool done() const { return !handle_ || handle_.done(); }

  // Awaiting a routine runs it inside the awaiting chain and yields its result.
  bool await_ready() const noexcept { return done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    handle_.promise().run = parent.promise().run;
    handle_.promise().continuation = parent;
    return handle_;
  }
  T await_resume() {
    if constexpr (!std::is_void_v<T>) {
      auto& result = handle_.promise().result;
      return result ? std::move(*result) : T{};  // a routine that failed yields a default
    }
  }

 private:
  friend promise_type;
  friend class RoutineScheduler;
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

namespace detail {

template <class T>
Routine<T> ValuePromise<T>::get_return_object() {
  return Routine<T>(std::coroutine_handle<ValuePromise<T>>::from_promise(*this));
}

inline Routine<void> VoidPromise::get_return_object() {
  return Routine<void>(std::coroutine_handle<VoidPromise>::from_promise(*this));
}

}  // namespace detail

// Waits, in scaled seconds (they stand still at time scale 0).
struct WaitForSeconds : detail::WaitAwaiter<WaitForSeconds> {
  explicit WaitForSeconds(float seconds) : seconds(seconds) {}
  float seconds;
  detail::Wait MakeWait() const;
};

// Waits in real seconds; these run while the game is paused.
struct WaitForSecondsRealtime : detail::WaitAwaiter<WaitForSecondsRealtime> {
  explicit WaitForSecondsRealtime(float seconds) : seconds(seconds) {}
  float seconds;
  detail::Wait MakeWait() const;
};

// Resumes in the next frame's routine pass.
struct NextFrame : detail::WaitAwaiter<NextFrame> {
  detail::Wait MakeWait() const;
};

// Resumes after the next fixed step (and its physics).
struct NextFixedStep : detail::WaitAwaiter<NextFixedStep> {
  detail::Wait MakeWait() const;
};

// Resumes in the first routine pass in which the condition holds.
struct WaitUntil : detail::WaitAwaiter<WaitUntil> {
  explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
  std::function<bool()> condition;
  detail::Wait MakeWait() const;
};

// Resumes in the first routine pass in which the condition no longer holds.
struct WaitWhile : detail::WaitAwaiter<WaitWhile> {
  explicit WaitWhile(std::function<bool()> condition) : condition(std::move(condition)) {}
  std::function<bool()> condition;
  detail::Wait MakeWait() const;
};

}  // namespace engine
