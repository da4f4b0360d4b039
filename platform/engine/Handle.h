#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace engine {

namespace detail {
// Shared between an object and every handle to it; cleared the moment the object is destroyed,
// while its memory may live on until the end of the frame.
struct Lifeline {
  bool alive = true;
};
}  // namespace detail

// Base of everything a handle can point at: game objects and components.
class Trackable {
 public:
  Trackable() = default;
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() { MarkDestroyed(); }

  bool IsAlive() const { return lifeline_->alive; }
  const std::shared_ptr<detail::Lifeline>& lifeline() const { return lifeline_; }

  // How many objects and components have been destroyed in the process so far: a system holding
  // many handles that saw this figure when it last dropped its dead ones knows, while the figure
  // stays, that all the rest still live without reading one of them.
  static std::uint64_t destructions() { return destructions_.load(std::memory_order_relaxed); }

 protected:
  void MarkDestroyed() {
    if (!lifeline_->alive) return;
    lifeline_->alive = false;
    destructions_.fetch_add(1, std::memory_order_relaxed);
  }

 private:
  std::shared_ptr<detail::Lifeline> lifeline_ = std::make_shared<detail::Lifeline>();
  inline static std::atomic<std::uint64_t> destructions_{0};
};

// A non-owning reference that reads as missing once its target is destroyed. Every field that
// refers to another object or component is one of these; raw pointers never outlive a frame.
// T may be an incomplete type until the handle is dereferenced or constructed from a pointer.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {
    if (target) {
      life_ = static_cast<const Trackable*>(target)->lifeline();
      ptr_ = target;
    }
  }
  Handle(T& target) : Handle(&target) {}

  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : life_(other.lifeline()), ptr_(other.unchecked()) {}

  // The target, or nullptr once it is destroyed.
  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }

  // Dereferencing a missing handle is a programming error: stop loudly instead of corrupting memory.
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  void Reset() {
    life_.reset();
    ptr_ = nullptr;
  }

  // A handle to a base or derived type of the same target, missing when the cast fails.
  template <class U>
  Handle<U> As() const {
    if (T* target = get()) {
      if (U* cast = dynamic_cast<U*>(target)) return Handle<U>(cast);
    }
    return {};
  }

  const std::shared_ptr<detail::Lifeline>& lifeline() const { return life_; }
  T* unchecked() const { return ptr_; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

 private:
  T& Checked() const {
    T* target = get();
    if (!target) {
      std::fputs("engine: dereferenced a handle whose target is missing\n", stderr);
      std::abort();
    }
    return *target;
  }

  std::shared_ptr<detail::Lifeline> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
