/*
 * Shows and hides HUD objects on real-time timers. The simple overlays start a coroutine from
 * OnEnable, which waits and then switches one object, their own or a linked one. dogcammanger and
 * CutsceneManager start theirs from methods registered by name in Describe. ActionHighlighter has
 * no timer: it starts a looping tween when enabled and ends it when disabled.
 */
#include "core/hud/TimedOverlays.h"

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"

namespace {

// An empty handle counts as not active.
bool ActiveInScene(const engine::Handle<engine::GameObject>& object) {
  engine::GameObject* target = object.get();
  return target && target->activeInHierarchy();
}

}  // namespace

void BgBlack::OnEnable() { StartRoutine(Paneloff()); }

engine::Routine<> BgBlack::Paneloff() {
  co_await engine::WaitForSecondsRealtime(time);
  gameObject().SetActive(false);
}

void handdisable::OnEnable() { StartRoutine(handoff()); }

engine::Routine<> handdisable::handoff() {
  co_await engine::WaitForSecondsRealtime(2.5f);
  gameObject().SetActive(false);
}

void loadingdisable::OnEnable() {
  StartRoutine(thisfalse());
  // The routine's wait ignores this scale: measured in game time, 3 s at 0.05 would last 60 s.
  engine().time().timeScale = 0.05f;
}

engine::Routine<> loadingdisable::thisfalse() {
  co_await engine::WaitForSecondsRealtime(3);
  engine().time().timeScale = 1;
  gameObject().SetActive(false);
}

void MyCamEnabler::OnEnable() { StartRoutine(CamTimer()); }

engine::Routine<> MyCamEnabler::CamTimer() {
  co_await engine::WaitForSecondsRealtime(2);
  engine::SetActive(MyCamobj, true);
}

void particlesonspot::OnEnable() { StartRoutine(ParticaleOn()); }

engine::Routine<> particlesonspot::ParticaleOn() {
  co_await engine::WaitForSecondsRealtime(1.7f);
  engine::SetActive(parti, true);
}

engine::Handle<dogcammanger> dogcammanger::inst;

void dogcammanger::Describe(engine::ClassBuilder<dogcammanger>& c) { c.Method("sceenoff", &dogcammanger::sceenoff); }

void dogcammanger::OnEnable() {
  inst = this;
  engine::SetActive(canv, false);
}

void dogcammanger::sceenoff() { StartRoutine(thisoff()); }

engine::Routine<> dogcammanger::thisoff() {
  co_await engine::WaitForSecondsRealtime(2);
  engine::SetActive(canv, true);
  gameObject().SetActive(false);
}

void ActionHighlighter::OnEnable() {
  if (firstTime) {
    firstTime = false;
    return;
  }
  engine::GameObject* button = actionButton.get();
  if (!button) return;
  button->SetActive(true);
  // The loop has no end of its own, so OnDisable has to kill it.
  tween::Scale(button->transform(), {0.7f, 0.7f, 0}, 0.3f).SetLoops(tween::kInfinite, tween::LoopType::Yoyo);
}

void ActionHighlighter::OnDisable() {
  engine::GameObject* button = actionButton.get();
  if (!button) return;
  // Killed before the scale is reset, or the tween would go on writing over it. The kill can leave
  // the button at any size between the pulse's two ends, hence the full scale below.
  tween::KillAll(*button);
  button->transform().SetLocalScale({1, 1, 1});
  const bool inVehicle = ActiveInScene(carController) || ActiveInScene(droneController) ||
                         ActiveInScene(trainController) || ActiveInScene(planeController);
  if (!inVehicle) button->SetActive(false);
}

void CutsceneManager::Describe(engine::ClassBuilder<CutsceneManager>& c) {
  c.Method("StartGame", &CutsceneManager::StartGame);
  c.Method("SkipMethod", &CutsceneManager::SkipMethod);
}

void CutsceneManager::StartGame() {
  engine::SetActive(CutScene, false);
  for (const auto& object : GameDate) engine::SetActive(object, true);
}

void CutsceneManager::SkipMethod() { StartRoutine(Skip()); }

// The panel goes up at 0 s, the scene is swapped behind it at 0.5 s, and it comes down at 1.5 s.
engine::Routine<> CutsceneManager::Skip() {
  engine::SetActive(BlackPanel, true);
  co_await engine::WaitForSecondsRealtime(0.5f);
  StartGame();
  co_await engine::WaitForSecondsRealtime(1);
  engine::SetActive(BlackPanel, false);
}
