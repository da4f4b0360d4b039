#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace engine {
class CanvasGroup;
class Graphic;
}  // namespace engine

namespace tween {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, OutBack };

// Maps linear progress in [0, 1] onto the curve; 0 and 1 map exactly onto themselves.
float Evaluate(Ease ease, float t);

enum class LoopType {
  Restart,  // every cycle runs from the start value to the end value
  Yoyo,     // every other cycle runs backwards
};

inline constexpr int kInfinite = -1;

// One running tween. Value tweens (int, float, alpha, scale) only differ in their apply function,
// which turns eased progress into a value on the target.
struct Tween {
  using ApplyFn = std::function<void(float t)>;
  enum class State { Playing, Completed, Killed };

  std::uint64_t id = 0;
  float duration = 0;    // seconds of one cycle
  double elapsed = 0;    // seconds into the current cycle
  float delay = 0;
  double delayLeft = 0;  // counts down before the first cycle
  Ease ease = Ease::Linear;
  int loops = 1;         // cycles in total, or kInfinite
  std::int64_t cyclesDone = 0;  // only its parity matters once loops are infinite
  LoopType loopType = LoopType::Restart;
  bool paused = false;
  bool started = false;  // has advanced at least once: the delay can no longer change
  bool begun = false;    // onBegin has run
  State state = State::Playing;

  // The owner's lifeline: a destroyed owner kills the tween without another callback.
  std::shared_ptr<engine::detail::Lifeline> life;
  // Identity for KillAll; compared only, never dereferenced. Its lifeline tells a live target
  // from a new one at the same address.
  const void* target = nullptr;
  std::shared_ptr<engine::detail::Lifeline> targetLife;

  // Once, right before the first value is applied (after the delay): where a tween of a
  // component's value reads its start value, so a delayed fade starts from what it finds.
  std::function<void()> onBegin;
  ApplyFn apply;
  std::function<void()> onUpdate;    // after each applied step
  std::function<void()> onComplete;  // once, when the last cycle ends or on Kill(true)

  bool OwnerAlive() const { return life && life->alive; }
  bool IsActive() const { return state == State::Playing && OwnerAlive(); }
  bool Forward() const { return loopType != LoopType::Yoyo || cyclesDone % 2 == 0; }
  // Linear progress at the very end of the tween (or of the current cycle when infinite).
  float EndProgress() const;
};

// A weak reference to a tween: every call is safe after the tween ended or the system is gone.
// The setters chain and return a copy, so nothing ever refers into a temporary.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

  bool IsActive() const;
  bool IsPlaying() const;  // active and not paused

  // Stops where it stands. With complete, it first jumps to the end value and runs its
  // on-complete; nothing runs when the owner is gone.
  void Kill(bool complete = false) const;

  // Only before the tween first advanced.
  TweenHandle SetDelay(float seconds) const;
  TweenHandle SetEase(Ease ease) const;
  // count is the number of cycles in total (kInfinite to run until killed).
  TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
  TweenHandle OnComplete(std::function<void()> fn) const;
  TweenHandle OnUpdate(std::function<void()> fn) const;
  TweenHandle Pause() const;
  TweenHandle Play() const;

  std::uint64_t id() const;

 private:
  std::shared_ptr<Tween> Lock() const;
  std::weak_ptr<Tween> tween_;
};

// Advances every live tween in the update phase, in scaled time.
class TweenSystem : public engine::System {
 public:
  explicit TweenSystem(engine::Engine& engine) : engine_(engine) {}

  // Takes a prepared record; the owner's lifeline must be set. Returns an inactive handle when
  // the owner is already gone.
  TweenHandle Start(std::shared_ptr<Tween> tween);
  // Returns how many live tweens of the target were killed.
  int KillAll(const engine::Trackable& target, bool complete = false);
  std::size_t activeCount() const;

  void OnUpdate() override;

 private:
  void Advance(Tween& tween, double dt);
  bool Apply(Tween& tween, double progress);
  void Finish(Tween& tween);

  engine::Engine& engine_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  std::uint64_t nextId_ = 1;
};

// A tween of anything: apply receives eased progress, 0 at the start and 1 at the end.
TweenHandle To(const engine::Trackable& owner, float durationSeconds, Tween::ApplyFn apply);

// Steps through the rounded values from from to to; the last step is exactly to.
TweenHandle ToInt(const engine::Trackable& owner, int from, int to, float durationSeconds, std::function<void(int)> onStep);
// The last step is exactly to.
TweenHandle ToFloat(const engine::Trackable& owner, float from, float to, float durationSeconds,
                    std::function<void(float)> onStep);

// Tweens of a component's value from the value it has when the tween begins (after any delay)
// to the given one. Each dies with its component and counts as a tween of the component's
// object, so KillAll(object) ends them, as the scene cancels tweens object by object.
TweenHandle Alpha(engine::Graphic& graphic, float to, float durationSeconds);
TweenHandle Alpha(engine::CanvasGroup& group, float to, float durationSeconds);
// The local scale.
TweenHandle Scale(engine::Transform& transform, const engine::Vector3& to, float durationSeconds);

// Kills every live tween whose target is this object or component (components' value tweens
// count under their object); returns how many.
int KillAll(const engine::Trackable& target, bool complete = false);

}  // namespace tween
