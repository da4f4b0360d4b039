/*
 * Puts a knocked prop back by a cycle that its own enabled state drives: switching on records the
 * pose and starts the wait, and the end of the wait restores the pose and switches off, ready for
 * the next knock. EnableOn starts the cycle and has to come before the prop moves, because
 * OnEnable takes the pose as it is at that moment.
 */
#include "vehicles/ResetPosition.h"

#include "core/hub/KorvinController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Rigidbody.h"

void ResetPosition::Awake() {
  if (auto* body = gameObject().GetComponent<physics::Rigidbody>()) rigid = *body;
}

void ResetPosition::OnEnable() {
  pos = transform().position();
  rot = transform().rotation();
  if (gameObject().tag() == "Hydrant") SprayWater();
  StartRoutine(CoReset());
}

// A switch-off by hand ends the wait, so a later switch-on starts one wait, not two.
void ResetPosition::OnDisable() { StopAllRoutines(); }

ResetPosition& ResetPosition::EnableOn(engine::GameObject& prop) {
  if (auto* existing = prop.GetComponent<ResetPosition>()) {
    existing->SetEnabled(true);
    return *existing;
  }
  return prop.AddComponent<ResetPosition>();
}

void ResetPosition::SprayWater() {
  KorvinController* hub = KorvinController::manager.get();
  engine::ParticleSystem* stream = hub ? hub->hydrantWaterStream.get() : nullptr;
  if (!stream) return;
  engine::GameObject& water = stream->gameObject();
  water.transform().SetPosition(pos);
  water.SetActive(true);
  for (engine::ParticleSystem* particles : water.GetComponentsInChildren<engine::ParticleSystem>()) particles->Play();
  if (auto* sound = water.GetComponent<engine::AudioSource>()) sound->Play();
}

engine::Routine<> ResetPosition::CoReset() {
  co_await engine::WaitForSeconds(kResetWait);
  // Made kinematic before the move, so speed left from the knock does not carry the prop off its
  // spot.
  if (physics::Rigidbody* body = rigid.get()) body->SetIsKinematic(true);
  transform().SetPositionAndRotation(pos, rot);
  SetEnabled(false);
}
