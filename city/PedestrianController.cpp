/*
 * Turns the traffic AI's pedals and steering into the speed and direction that a walker's animator
 * plays. Start hooks two callbacks into the AI: one stores the wanted speed and direction, the
 * other hands the body's velocity back. Update then passes the stored pair to the locomotion
 * driver. A hit overrides the speed until its flag clears.
 */
#include "city/PedestrianController.h"

#include <algorithm>

#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/traffic/TrafficAI.h"

void PedestrianController::Describe(engine::ClassBuilder<PedestrianController>& c) {
  c.Method("IAmHit", &PedestrianController::IAmHit);
}

void PedestrianController::Start() {
  body = gameObject().GetComponent<physics::Rigidbody>();
  animator = gameObject().GetComponent<engine::Animator>();
  if (engine::Animator* a = animator.get()) locomotion = std::make_unique<character::LocomotionDriver>(*a);
  if (auto* ai = gameObject().GetComponent<traffic::TrafficAI>()) {
    // The AI keeps these callbacks, so they hold a handle that can be tested for null instead of a
    // bare pointer to the walker.
    engine::Handle<PedestrianController> self(this);
    ai->OnUpdateAI = [self](float steering, float brake, float throttle, bool upSideDown) {
      if (PedestrianController* walker = self.get()) walker->OnAIUpdate(steering, brake, throttle, upSideDown);
    };
    ai->UpdateCarSpeed = [self]() { return self ? self->UpdateSpeed() : engine::Vector3::zero(); };
  }
}

void PedestrianController::OnEnable() {
  if (auto* health = gameObject().GetComponent<character::Health>()) health->ResetMe();
  speed = 1;
  isHit = false;
}

void PedestrianController::OnAIUpdate(float steering, float brake, float throttle, bool) {
  // Braking cancels throttle but never walks him backwards: throttle 0.8 and brake 0.2 give 0.6 *
  // 1.5 = 0.9, while brake above throttle gives 0.
  speed = isHit ? kHitSpeed : std::clamp(throttle - brake, 0.f, 1.f) * speedMultiplier;
  direction = steering;
}

engine::Vector3 PedestrianController::UpdateSpeed() const {
  const physics::Rigidbody* rigid = body.get();
  return rigid ? transform().InverseTransformDirection(rigid->velocity()) : engine::Vector3::zero();
}

void PedestrianController::Update() {
  if (!animator) return;
  if (physics::Rigidbody* rigid = body.get(); rigid && rigid->constraints() != physics::RigidbodyConstraints::FreezeRotation) {
    rigid->SetConstraints(physics::RigidbodyConstraints::FreezeRotation);
  }
  if (locomotion) locomotion->Do(speed, direction * 45, engine().time().deltaTime);
}

void PedestrianController::IAmHit() {
  // A further hit while he runs starts no second routine, so the wait counts from the first one.
  if (isHit) return;
  // Inactive, the reset cannot run: enabling the pedestrian again clears the flag instead.
  if (gameObject().activeInHierarchy()) StartRoutine(RunAfterHit());
  isHit = true;
}

engine::Routine<> PedestrianController::RunAfterHit() {
  co_await longWait;
  isHit = false;
}
