/*
 * Checks its object's height at each physics step and, below the limit, moves it to the spawn
 * point or to the pose recorded in Start.
 */
#include "core/hub/FallRescue.h"

#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Log.h"
#include "platform/physics/Rigidbody.h"

void FallRescue::Start() {
  // Recorded at the start, not on waking: a template is placed after its components wake.
  startPosition_ = transform().position();
  startRotation_ = transform().rotation();
}

void FallRescue::FixedUpdate() {
  if (transform().position().y < lowestHeight) PutBack();
}

void FallRescue::PutBack() {
  const engine::Transform* spawn = spawnPoint.get();
  // The spawn point is read at the moment of rescue, so one that has moved or been destroyed since
  // the start is handled.
  const engine::Vector3 position = spawn ? spawn->position() : startPosition_;
  const engine::Quaternion rotation = spawn ? spawn->rotation() : startRotation_;
  if (auto* locomotion = gameObject().GetComponent<character::CharacterLocomotion>()) {
    locomotion->SetPositionAndRotation(position, rotation, true, false);
  } else {
    transform().SetPositionAndRotation(position, rotation);
  }
  // Moving a body does not stop it: without this it would arrive with the speed of its fall.
  if (auto* body = gameObject().GetComponent<physics::Rigidbody>(); body && !body->isKinematic()) {
    body->SetVelocity(engine::Vector3::zero());
    body->SetAngularVelocity(engine::Vector3::zero());
  }
  ++rescues_;
  engine::Log::Warning(gameObject().name() + " fell below the world and is back at its spawn point");
}
