/*
 * Adds a handbrake screech and collision reactions to the car physics. OnCarCollision picks one
 * reaction for the object hit, by what it is, its tag or its components, and then passes the
 * collision to CrashCheck, which judges the force of the knock. The hub and the sound manager are
 * looked up at the moment of use, and when one is absent its effect is left out.
 */
#include "vehicles/MCarController.h"

#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Audio.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleKnockable.h"
#include "vehicles/ResetPosition.h"
#include "vehicles/RunOver.h"

void MCarController::OnEngineStep() {
  const physics::Rigidbody* body = rigid();
  if (!body) return;
  const float kmh = body->velocity().magnitude() * 3.6f;
  // Handbrake and speed count together: with an input of 1 the screech needs more than 50 km/h,
  // with 0.5 more than 100.
  if (handbrakeInput <= 0 || kmh * handbrakeInput / 100 <= 0.5f) return;
  MAudioManager* sounds = MAudioManager::Instance.get();
  engine::AudioSource* skid = sounds ? sounds->skidAudioSource.get() : nullptr;
  // Started only when silent, or each step of a long skid would restart the sound.
  if (skid && !skid->isPlaying()) skid->Play();
}

engine::StaticEvent<MCarController&, const physics::Collision&> MCarController::onPlayerCollision;

namespace {

// A broken light stands where the light stood: one from the hub's pool, or a new one.
void BreakLight(engine::GameObject& light) {
  // Hidden before the lookups, so the light goes out even when no broken one can be had.
  light.SetActive(false);
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  engine::Engine& game = light.engine();
  engine::GameObject* broken = nullptr;
  engine::Transform* pool = hub->streeLightPool.get();
  if (pool && pool->childCount() > 0) {
    broken = &pool->GetChild(0)->gameObject();
    // Taken out of the pool's children, so that the next broken light gets a different one.
    broken->transform().SetParent(nullptr);
  } else if (!hub->breakedLight.empty()) {
    broken = game.Instantiate(hub->breakedLight.name);
  }
  if (!broken) return;
  broken->transform().SetPositionAndRotation(light.transform().position(), light.transform().rotation());
  broken->SetActive(true);
}

void SetLoose(engine::GameObject& prop) {
  if (auto* body = prop.GetComponent<physics::Rigidbody>()) body->SetIsKinematic(false);
}

// Tells every knockable component of the object; false when it has none. The list is walked by
// index and fetched again, since a reaction may add a component.
bool KnockAside(engine::GameObject& object, const engine::Vector3& forward) {
  // False sends the caller on to the tags it tests after this.
  if (object.ComponentsWith<physics::VehicleKnockable>().empty()) return false;
  for (std::size_t i = 0; i < object.ComponentsWith<physics::VehicleKnockable>().size(); ++i) {
    const auto& [component, as] = object.ComponentsWith<physics::VehicleKnockable>()[i];
    if (component->IsAlive()) static_cast<physics::VehicleKnockable*>(as)->IAmHit(forward);
  }
  return true;
}

}  // namespace

void MCarController::OnCarCollision(const physics::Collision& collision) {
  engine::GameObject* hit = collision.gameObject();
  if (!hit) return;
  const std::string& tag = hit->tag();
  // The order decides: a person is handled as one whatever the tag, and a traffic car with a
  // knockable component gets that reaction instead of the shove.
  if (run_over::Person(*hit, run_over::Counting::Counted)) {
    // counted and killed
  } else if (tag == "StreetLight") {
    BreakLight(*hit);
  } else if (tag == "Hydrant") {
    ResetPosition::EnableOn(*hit);
    SetLoose(*hit);
  } else if (tag == "Probs") {
    SetLoose(*hit);
    ResetPosition::EnableOn(*hit);
  } else if (KnockAside(*hit, transform().forward())) {
    // knocked by its own reaction
  } else if (tag == "TrafficCar") {
    if (auto* body = hit->GetComponent<physics::Rigidbody>()) {
      // A kinematic body ignores forces, so this has to come before the impulse.
      body->SetIsKinematic(false);
      body->AddForce(transform().forward() * trafficShove, physics::ForceMode::Impulse);
    }
  } else if (tag == "Soccer") {
    // Leaves before CrashCheck, so a ball is no crash however hard it is hit.
    return;
  }
  CrashCheck(collision);
}

void MCarController::CrashCheck(const physics::Collision& collision) {
  // A relative speed of exactly minCollisionForce already counts as a crash.
  if (collision.contactCount() == 0 || collision.relativeVelocity.magnitude() < minCollisionForce) return;
  if (DrivenByPlayer()) onPlayerCollision.RaiseIfAny(*this, collision);
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayerCrashAudio();
}
