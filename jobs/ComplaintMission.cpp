/*
 * A chase that is won by staying close to a speeding car. SpeedingCarRoute sends the car from
 * point to point while BustMe fills a bar as long as the player is inside the car's trigger. A
 * full bar makes BustMe switch off the car's parts and tell KorvinBustingComplains, which passes
 * the news to the current ComplaintMission; that shows the end cut-scene and completes the mission
 * when a timed call comes due. The parts are joined by their enabled state: Busted switches them
 * off, ComplaintMission::OnDisable switches them on again, and the route's OnEnable then resets
 * the whole chase.
 */
#include "jobs/ComplaintMission.h"

#include <cstddef>

#include "core/hub/KorvinController.h"
#include "platform/carphysics/CarAIController.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kEndCutSceneSeconds = 5;
constexpr float kLaterLineDelay = 3.5f;

}  // namespace

void ComplaintMission::Describe(engine::ClassBuilder<ComplaintMission>& c) {
  c.Method("UpdateProgress", &ComplaintMission::UpdateProgress);
  c.Method("ActivateEndCutScene", &ComplaintMission::ActivateEndCutScene);
  // ActivateEndCutScene starts this one through Invoke by its text name, so the two strings have
  // to stay the same.
  c.Method("DisableCutScene", &ComplaintMission::DisableCutScene);
  c.Method("SpawnParkPoint", &ComplaintMission::SpawnParkPoint);
  c.Method("SpawnEnemyCar", &ComplaintMission::SpawnEnemyCar);
}

ComplaintMission::ComplaintMission() {
  objective = "BUST HIGH SPEED CAR";
  laterDelay = kLaterLineDelay;
  endsAsSkip_ = true;
}

// With an empty list or a first car that is gone, the mission starts without an indicator.
void ComplaintMission::AfterIntroBegan() {
  KorvinController* hub = KorvinController::manager.get();
  engine::GameObject* target = cars.empty() ? nullptr : cars.front().get();
  if (hub && target) hub->InitScreenIndicator(&target->transform(), hub->generalIndicator);
}

void ComplaintMission::OnDisable() {
  StoryBody::OnDisable();
  // Ended between the bust and the win, the mission would come back busted: its car parked and
  // unbustable, the end cut-scene over the new try. The car's parts are switched on again, so
  // that the next showing starts the chase afresh.
  SetActive(endCutScene, false);
  for (const engine::Handle<engine::GameObject>& target : cars) {
    engine::GameObject* car = target.get();
    if (!car) continue;
    // Only these two are switched on here. The car controller and the driver, which Busted also
    // stops, come back through SpeedingCarRoute::OnEnable and DriveTo.
    if (auto* bust = car->GetComponent<BustMe>()) bust->SetEnabled(true);
    if (auto* route = car->GetComponent<SpeedingCarRoute>()) route->SetEnabled(true);
  }
}

void ComplaintMission::AtIntroEnd() {
  if (engine::GameObject* scene = cutScene.get()) engine().Destroy(*scene);
}

void ComplaintMission::UpdateProgress() { ActivateEndCutScene(); }

// The win is not given here: it waits for DisableCutScene, so that the cut-scene has its 5 seconds
// before the mission completes.
void ComplaintMission::ActivateEndCutScene() {
  SetActive(endCutScene, true);
  Invoke("DisableCutScene", kEndCutSceneSeconds);
}

void ComplaintMission::DisableCutScene() {
  SetActive(endCutScene, false);
  if (KorvinController* hub = KorvinController::manager.get()) hub->MissionComplete();
}

void ComplaintMission::SpawnParkPoint() {
  KorvinController* hub = KorvinController::manager.get();
  // The old indicators go before the checks below, so an index outside either list, or a spot that
  // is gone, leaves no indicator at all.
  if (hub) hub->DestroyIndicators();
  if (carParkedCount < 0) return;
  const auto at = static_cast<std::size_t>(carParkedCount);
  if (at >= parkingPrefab.size() || at >= parkingSpawnPoint.size()) return;
  engine::Transform* spot = parkingSpawnPoint[at].get();
  if (!spot) return;
  engine::GameObject* placed = engine().Instantiate(parkingPrefab[at].name, spot->position(), spot->rotation());
  if (!placed) return;
  t = *placed;
  hub = KorvinController::manager.get();
  if (hub) hub->InitScreenIndicator(&placed->transform(), hub->generalIndicator);
}

void KorvinBustingComplains::UpdateMissionProgress() {
  // The cast gives null when there is no current mission or it is of another kind; the bust then
  // has no effect on it.
  if (auto* mission = dynamic_cast<ComplaintMission*>(currentMission.get())) mission->UpdateProgress();
}

// ---- BustMe -------------------------------------------------------------------------------

void BustMe::OnEnable() {
  // The bar belongs to the hub and is looked up on every enabling. Without a hub both handles stay
  // empty, yet the progress still counts and the car can still be busted.
  KorvinController* hub = KorvinController::manager.get();
  engine::Image* bar = hub ? hub->bustingBar.get() : nullptr;
  fillBar = bar;
  engine::Transform* parent = bar ? bar->transform().parent() : nullptr;
  bustingObj = parent ? &parent->gameObject() : nullptr;
}

void BustMe::OnDisable() {
  // The bar is the HUD's: a mission ended while it filled or drained would leave it on screen,
  // part full, for as long as the city runs.
  if (!isBusting && bustingProgress <= 0) return;
  if (engine::Image* bar = fillBar.get()) bar->SetFillAmount(0);
  SetActive(bustingObj, false);
}

void BustMe::OnTriggerEnter(physics::Collider& other) {
  // Busted disables this component, so driving into the trigger of a car already stopped does not
  // bring the bar back.
  if (!enabled() || !other.gameObject().CompareTag("Player")) return;
  isBusting = true;
  SetActive(bustingObj, true);
}

void BustMe::OnTriggerExit(physics::Collider& other) {
  if (!enabled() || !other.gameObject().CompareTag("Player")) return;
  // The bar stays on screen after the player leaves, because it still has to drain; Update hides
  // it once the progress is used up.
  isBusting = false;
}

void BustMe::Update() {
  // A period of 0 would never come round: it counts as every frame.
  const std::uint64_t period = n > 0 ? static_cast<std::uint64_t>(n) : 1;
  // Progress goes by frames, not by seconds. With n = 5, filling takes 31 steps of 0.0325 (30 give
  // 0.975, 31 give 1.0075), about 155 frames; draining a full bar takes about 200 steps, or 1000
  // frames.
  if (engine().time().frameCount % period != 0) return;
  if (isBusting) {
    bustingProgress += kFillStep;
    if (engine::Image* bar = fillBar.get()) bar->SetFillAmount(bustingProgress);
    if (bustingProgress >= 1) Busted();
  } else if (bustingProgress > 0) {
    // The last step can end just below 0: 0.0325 drains in seven steps to -0.0025. The next turn
    // then takes the branch that hides the bar.
    bustingProgress -= kDrainStep;
    if (engine::Image* bar = fillBar.get()) bar->SetFillAmount(bustingProgress);
  } else if (engine::GameObject* shown = bustingObj.get(); shown && shown->activeSelf()) {
    shown->SetActive(false);
  }
}

void BustMe::Busted() {
  SetEnabled(false);
  isBusting = false;
  // The route is stopped before the driver, since its DriveTo would switch the driver on again at
  // the next point.
  if (auto* route = gameObject().GetComponent<SpeedingCarRoute>()) route->SetEnabled(false);
  if (carphysics::CarAIController* driver = rccAIController.get()) driver->SetEnabled(false);
  if (auto* car = gameObject().GetComponent<carphysics::CarController>()) {
    car->KillEngine();
    if (auto* body = gameObject().GetComponent<physics::Rigidbody>()) {
      body->SetVelocity(engine::Vector3::zero());
    }
    car->SetEnabled(false);
  }
  // Hidden here because Update, which hides a drained bar, no longer runs once the component is
  // off.
  SetActive(bustingObj, false);
  if (KorvinBustingComplains* dealer = KorvinBustingComplains::Instance.get()) dealer->UpdateMissionProgress();
}

// ---- SpeedingCarRoute ---------------------------------------------------------------------

void SpeedingCarRoute::Awake() {
  // OnEnable puts the car back to this pose, so it has to be taken before the car first moves.
  startPosition_ = transform().position();
  startRotation_ = transform().rotation();
}

void SpeedingCarRoute::OnEnable() {
  // A mission tried again starts its chase afresh: the car back where it waited, its bar empty.
  if (auto* body = gameObject().GetComponent<physics::Rigidbody>()) {
    body->SetPosition(startPosition_);
    body->SetRotation(startRotation_);
    // Without clearing both velocities the car would carry the motion of the last try into the new
    // one.
    body->SetVelocity(engine::Vector3::zero());
    body->SetAngularVelocity(engine::Vector3::zero());
  } else {
    transform().SetPositionAndRotation(startPosition_, startRotation_);
  }
  if (auto* bust = gameObject().GetComponent<BustMe>()) {
    bust->bustingProgress = 0;
    bust->isBusting = false;
  }
  // Reverses what Busted did to the car: the controller is enabled again and the engine it killed
  // is started.
  if (auto* car = gameObject().GetComponent<carphysics::CarController>()) {
    car->externalController = true;
    car->SetEnabled(true);
    car->canControl = true;
    car->StartEngine();
  }
  DriveTo(0);
}

void SpeedingCarRoute::DriveTo(std::size_t leg) {
  leg_ = leg;
  carphysics::CarAIController* ai = driver.get();
  if (!ai) return;
  engine::Transform* point = leg < route.size() ? route[leg].get() : nullptr;
  ai->target = point;
  // A missing point never switches the driver on, but a driver already running is left on with no
  // target.
  ai->SetEnabled(point != nullptr || ai->enabled());
}

void SpeedingCarRoute::Update() {
  // The last point is where the car parks: the driver brakes to a stand there by itself.
  if (leg_ + 1 >= route.size()) return;
  // A point that is gone counts as passed, so a gap in the route does not hold the car up. With
  // three points the leg goes 0, 1, 2 and then stays at 2.
  engine::Transform* point = route[leg_].get();
  if (!point || engine::Vector3::Distance(point->position(), transform().position()) < reach) DriveTo(leg_ + 1);
}
