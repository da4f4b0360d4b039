/*
 * Moves values over time. The factory functions build a Tween record and hand it to the
 * TweenSystem service, whose OnUpdate steps it by the frame's deltaTime through Advance, then
 * Apply or Finish. Handles hold weak references and write settings straight into the shared
 * record, so a change shows at the next step. Callbacks may start or kill tweens in the middle of
 * a step: the loops therefore hold a shared_ptr to the record at work, stepping checks IsActive
 * again after callbacks, and ended records leave the list only at the end of an update.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "platform/engine/PortableMath.h"
#include "platform/engine/Ui.h"

namespace tween {

namespace {

// Float frame steps add up a hair short of or past a duration; either way the cycle ends.
constexpr double kEpsilon = 1e-6;
// Shorter cycles end once per step, so a tiny duration cannot spin through millions of loops.
constexpr float kMinDuration = 1e-4f;

void RunComplete(Tween& tween) {
  if (!tween.onComplete || !tween.OwnerAlive()) return;
  auto done = std::move(tween.onComplete);  // runs once, and may set a new one
  // A moved-from std::function is in an unspecified state, so the slot is emptied explicitly
  // before the callback can look at it or fill it.
  tween.onComplete = nullptr;
  done();
}

// Weighted so that both ends are exact; an overshooting ease goes past them.
float Blend(float from, float to, float t) { return (1 - t) * from + t * to; }
engine::Vector3 Blend(const engine::Vector3& from, const engine::Vector3& to, float t) {
  return {Blend(from.x, to.x, t), Blend(from.y, to.y, t), Blend(from.z, to.z, t)};
}

// Reached from stepping, finishing and a completing kill; whichever comes first runs onBegin. The
// flag is set before the callback, so a Kill(true) from inside it does not run it again.
void Begin(Tween& tween) {
  if (tween.begun) return;
  tween.begun = true;
  if (tween.onBegin && tween.OwnerAlive()) {
    auto begin = std::move(tween.onBegin);
    tween.onBegin = nullptr;
    begin();
  }
}

// Mirrors Finish for a tween ended from outside. The state is no longer Playing here, so the
// callbacks are guarded by OwnerAlive rather than IsActive. A tween killed during its delay still
// gets its onBegin, so its start value is read before the end value is applied.
void KillTween(Tween& tween, bool complete) {
  if (!tween.IsActive()) return;
  tween.state = Tween::State::Killed;  // first, so callbacks below cannot kill or step it again
  if (!complete) return;
  Begin(tween);
  if (tween.loops != kInfinite) tween.cyclesDone = std::max<std::int64_t>(tween.cyclesDone, tween.loops - 1);
  if (tween.apply) tween.apply(Evaluate(tween.ease, tween.EndProgress()));
  if (tween.onUpdate && tween.OwnerAlive()) {
    auto update = tween.onUpdate;  // the callback may replace its own slot
    update();
  }
  RunComplete(tween);
}

}  // namespace

// Both ends return early, so they are exact whatever the curve's arithmetic would round to.
// Between them a curve may leave [0, 1], as OutBack does.
float Evaluate(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float pi = std::numbers::pi_v<float>;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // The second half mirrors the first: t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875, just as t =
    // 0.25 gives 0.125.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 2 - 2 * t;
      return 1 - u * u * u / 2;
    }
    case Ease::InSine: return 1 - engine::mathf::Cos(t * pi / 2);
    case Ease::OutSine: return engine::mathf::Sin(t * pi / 2);
    case Ease::InOutSine: return (1 - engine::mathf::Cos(pi * t)) / 2;
    case Ease::OutBack: {
      constexpr float overshoot = 1.70158f;
      const float u = t - 1;
      // Passes 1 before settling: t = 0.5 gives u = -0.5 and about 1 - 0.338 + 0.425 = 1.088.
      return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
    }
  }
  // Reached only by a value outside the enumerators, which then runs linearly.
  return t;
}

// A yoyo ends where its last cycle ends: 3 loops end at 1, 2 loops end back at 0. An infinite one
// takes the cycle under way, so completing it during a backward cycle lands on the start value.
float Tween::EndProgress() const {
  if (loopType != LoopType::Yoyo) return 1;
  const std::int64_t last = loops == kInfinite ? cyclesDone : std::max(loops - 1, 0);
  return last % 2 == 0 ? 1.f : 0.f;
}

// ---- TweenHandle --------------------------------------------------------------------------

std::shared_ptr<Tween> TweenHandle::Lock() const {
  // An ended tween counts as gone even while its record is still in the system's list, which turns
  // the setters into no-ops. The returned pointer keeps the record alive while the caller works on
  // it, including through callbacks run by a kill.
  std::shared_ptr<Tween> tween = tween_.lock();
  return tween && tween->IsActive() ? tween : nullptr;
}

bool TweenHandle::IsActive() const { return Lock() != nullptr; }

bool TweenHandle::IsPlaying() const {
  auto tween = Lock();
  return tween && !tween->paused;
}

void TweenHandle::Kill(bool complete) const {
  if (auto tween = Lock()) KillTween(*tween, complete);
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (auto tween = Lock(); tween && !tween->started) {
    tween->delay = std::max(seconds, 0.f);
    // Start has already copied the delay into the countdown, so both must change.
    tween->delayLeft = tween->delay;
  }
  return *this;
}

// Allowed while running: the next step evaluates the new curve at the same linear progress, so the
// value may jump.
TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (auto tween = Lock()) tween->ease = ease;
  return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
  if (auto tween = Lock()) {
    // Any negative count means infinite, and 0 becomes one cycle.
    tween->loops = count < 0 ? kInfinite : std::max(count, 1);
    tween->loopType = type;
  }
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
  if (auto tween = Lock()) tween->onComplete = std::move(fn);
  return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) const {
  if (auto tween = Lock()) tween->onUpdate = std::move(fn);
  return *this;
}

TweenHandle TweenHandle::Pause() const {
  if (auto tween = Lock()) tween->paused = true;
  return *this;
}

TweenHandle TweenHandle::Play() const {
  if (auto tween = Lock()) tween->paused = false;
  return *this;
}

// Uses the weak pointer directly, so an ended tween still reports its id until its record is
// released. Ids start at 1, which leaves 0 for no tween.
std::uint64_t TweenHandle::id() const {
  auto tween = tween_.lock();
  return tween ? tween->id : 0;
}

// ---- TweenSystem --------------------------------------------------------------------------

TweenHandle TweenSystem::Start(std::shared_ptr<Tween> tween) {
  if (!tween || !tween->OwnerAlive()) return {};
  tween->id = nextId_++;
  tween->delayLeft = tween->delay;
  tweens_.push_back(tween);
  return TweenHandle(tween);
}

// Only marks tweens as killed and leaves them in the list, so a call from a callback does not
// shift the indices OnUpdate is walking over.
int TweenSystem::KillAll(const engine::Trackable& target, bool complete) {
  int killed = 0;
  // Tweens started by on-complete callbacks below are not part of this kill.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<Tween> tween = tweens_[i];  // the vector may grow meanwhile
    if (tween->target != &target || tween->targetLife != target.lifeline() || !tween->IsActive()) continue;
    KillTween(*tween, complete);
    ++killed;
  }
  return killed;
}

// Ended tweens stay listed until the next update's sweep, so the list's size would count too many.
std::size_t TweenSystem::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& tween) { return tween->IsActive(); }));
}

void TweenSystem::OnUpdate() {
  const double dt = engine_.time().deltaTime;
  // Tweens started from a callback in this pass sit past the count and wait for the next update.
  const std::size_t count = tweens_.size();
  if (dt > 0) {
    for (std::size_t i = 0; i < count; ++i) {
      std::shared_ptr<Tween> tween = tweens_[i];
      if (tween->IsActive() && !tween->paused) Advance(*tween, dt);
    }
  }
  // Runs even when dt is 0, so killed tweens and those of destroyed owners are dropped while time
  // stands still.
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& tween) { return !tween->IsActive(); });
}

// Spends the step on the delay first, then on whole cycles, and applies one value for where it
// ends up. A long step that crosses several cycles does not apply their ends one by one.
void TweenSystem::Advance(Tween& tween, double dt) {
  tween.started = true;
  if (tween.delayLeft > 0) {
    tween.delayLeft -= dt;
    if (tween.delayLeft > kEpsilon) return;
    // With 0.01 s of delay left and a 0.016 s step, 0.006 s goes on. A remainder within kEpsilon
    // counts as over and passes on 0.
    dt = std::max(0.0, -tween.delayLeft);  // the rest of the step goes into the first cycle
    tween.delayLeft = 0;
  }
  Begin(tween);
  // onBegin may have killed the tween or destroyed its owner.
  if (!tween.IsActive()) return;
  const bool lastCycle = tween.loops != kInfinite && tween.cyclesDone + 1 >= tween.loops;
  if (tween.duration < kMinDuration) {
    if (lastCycle) {
      Finish(tween);
      return;
    }
    if (!Apply(tween, 1)) return;
    tween.cyclesDone = tween.loops == kInfinite ? (tween.cyclesDone + 1) % 2 : tween.cyclesDone + 1;
    return;
  }
  tween.elapsed += dt;
  // With a duration of 0.5 and 1.2 s elapsed this is 2 cycles, leaving 0.2 s, or progress 0.4, in
  // the next one. If only 2 loops were asked for, the tween finishes instead.
  const double cycles = std::floor((tween.elapsed + kEpsilon) / tween.duration);
  if (cycles >= 1) {
    if (tween.loops != kInfinite && static_cast<double>(tween.cyclesDone) + cycles >= tween.loops) {
      tween.cyclesDone = tween.loops - 1;
      Finish(tween);
      return;
    }
    const auto whole = static_cast<std::int64_t>(cycles);
    // Infinite loops keep only the parity, which is all a yoyo needs.
    tween.cyclesDone = tween.loops == kInfinite ? (tween.cyclesDone + whole) % 2 : tween.cyclesDone + whole;
    // The epsilon can count a cycle that is still a hair short, which would leave a tiny negative
    // remainder.
    tween.elapsed = std::max(0.0, tween.elapsed - cycles * tween.duration);
  }
  Apply(tween, tween.elapsed / tween.duration);
}

// Returns false when a callback ended the tween, so the caller must stop. Backward cycles flip the
// progress before easing, so a yoyo retraces the same curve: InQuad at 0.25 of the way back gives
// 0.75 * 0.75 = 0.5625.
bool TweenSystem::Apply(Tween& tween, double progress) {
  const auto p = static_cast<float>(std::clamp(progress, 0.0, 1.0));
  if (tween.apply) tween.apply(Evaluate(tween.ease, tween.Forward() ? p : 1 - p));
  if (!tween.IsActive()) return false;
  if (tween.onUpdate) {
    auto update = tween.onUpdate;  // the callback may replace its own slot
    update();
  }
  return tween.IsActive();
}

// The state stays Playing through the last value and onUpdate, so a kill from either still
// prevents completion. It turns Completed before onComplete runs, so a kill from there does
// nothing.
void TweenSystem::Finish(Tween& tween) {
  Begin(tween);
  if (!tween.IsActive()) return;
  if (tween.apply) tween.apply(Evaluate(tween.ease, tween.EndProgress()));
  if (!tween.IsActive()) return;
  if (tween.onUpdate) {
    auto update = tween.onUpdate;
    update();
    if (!tween.IsActive()) return;
  }
  tween.state = Tween::State::Completed;
  RunComplete(tween);
}

// ---- Value tweens -------------------------------------------------------------------------

TweenHandle To(const engine::Trackable& owner, float durationSeconds, Tween::ApplyFn apply) {
  // The owner is both lifetime and target here, so KillAll(owner) finds the tween. A negative
  // duration becomes 0, which ends a single cycle on its first step after the delay.
  auto tween = std::make_shared<Tween>();
  tween->duration = std::max(durationSeconds, 0.f);
  tween->life = owner.lifeline();
  tween->target = &owner;
  tween->targetLife = owner.lifeline();
  tween->apply = std::move(apply);
  return engine::Engine::current().Service<TweenSystem>().Start(std::move(tween));
}

TweenHandle ToInt(const engine::Trackable& owner, int from, int to, float durationSeconds,
                  std::function<void(int)> onStep) {
  return To(owner, durationSeconds, [from, to, step = std::move(onStep)](float t) {
    if (!step) return;
    // Weighted this way both ends are exact; an overshooting ease is kept inside int range.
    const double value = (1.0 - t) * from + static_cast<double>(t) * to;
    // Clamped before the cast, since converting an out-of-range double to int is undefined. Inside
    // the range an overshoot shows: 0 to 100 at 1.088 steps to 109.
    step(static_cast<int>(std::lround(std::clamp(value, double{INT_MIN}, double{INT_MAX}))));
  });
}

TweenHandle ToFloat(const engine::Trackable& owner, float from, float to, float durationSeconds,
                    std::function<void(float)> onStep) {
  return To(owner, durationSeconds, [from, to, step = std::move(onStep)](float t) {
    if (step) step((1 - t) * from + t * to);
  });
}

namespace {

// A tween of a value on a component: it lives as long as the component, is killed with its
// object, and reads its start value when it begins.
template <class C, class V>
TweenHandle ComponentTween(C& component, float durationSeconds, V (*read)(const C&), void (*write)(C&, const V&),
                           V to) {
  struct Span {
    V from;
    V to;
  };
  // Shared by both lambdas, so the start value onBegin stores is the one apply reads; captured by
  // value, each would have its own copy. The value read here is only a first guess until onBegin
  // replaces it.
  auto span = std::make_shared<Span>(Span{read(component), to});
  engine::Handle<C> target(component);
  auto tween = std::make_shared<Tween>();
  tween->duration = std::max(durationSeconds, 0.f);
  tween->life = component.lifeline();
  // Lifetime follows the component but identity is its object, so KillAll must be given the object
  // to find this tween.
  tween->target = &component.gameObject();
  tween->targetLife = component.gameObject().lifeline();
  tween->onBegin = [target, span, read] {
    if (C* live = target.get()) span->from = read(*live);
  };
  tween->apply = [target, span, write](float t) {
    if (C* live = target.get()) write(*live, Blend(span->from, span->to, t));
  };
  return engine::Engine::current().Service<TweenSystem>().Start(std::move(tween));
}

}  // namespace

// The clamp matters for OutBack, which would otherwise push a fade to 1 past full alpha.
TweenHandle Alpha(engine::Graphic& graphic, float to, float durationSeconds) {
  return ComponentTween<engine::Graphic, float>(
      graphic, durationSeconds, [](const engine::Graphic& g) { return g.alpha(); },
      [](engine::Graphic& g, const float& a) { g.SetAlpha(engine::mathf::Clamp01(a)); }, to);
}

TweenHandle Alpha(engine::CanvasGroup& group, float to, float durationSeconds) {
  return ComponentTween<engine::CanvasGroup, float>(
      group, durationSeconds, [](const engine::CanvasGroup& g) { return g.alpha(); },
      [](engine::CanvasGroup& g, const float& a) { g.SetAlpha(a); }, to);
}

TweenHandle Scale(engine::Transform& transform, const engine::Vector3& to, float durationSeconds) {
  return ComponentTween<engine::Transform, engine::Vector3>(
      transform, durationSeconds, [](const engine::Transform& t) { return t.localScale(); },
      [](engine::Transform& t, const engine::Vector3& s) { t.SetLocalScale(s); }, to);
}

// Without a running engine there is nothing to kill, so this returns 0 and can be called during
// teardown.
int KillAll(const engine::Trackable& target, bool complete) {
  engine::Engine* running = engine::Engine::currentOrNull();
  return running ? running->Service<TweenSystem>().KillAll(target, complete) : 0;
}

}  // namespace tween
