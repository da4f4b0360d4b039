#include "vehicles/VehicleWrecks.h"

#include <algorithm>

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "platform/character/Health.h"
#include "platform/engine/Random.h"

using engine::Vector3;

namespace {

// The main body's blast lands up to 20 m beside it, so the wreck tumbles as well as rises.
constexpr int kBlastSpread = 20;

engine::Transform* HubHolder(engine::Handle<engine::Transform> KorvinController::*holder) {
  KorvinController* hub = KorvinController::manager.get();
  return hub ? (hub->*holder).get() : nullptr;
}

}  // namespace

engine::Handle<engine::Transform> DestructiveCar::holderWithoutHub;

// The part lists are scene data and may differ in length: a part without a body or a marker is
// skipped rather than read past the end of its list.
void VehicleWreck::Awake() {
  const std::size_t count = std::min(objects.size(), realPosition.size());
  for (std::size_t i = 0; i < count; ++i) {
    const engine::Transform* part = objects[i].get();
    engine::Transform* marker = realPosition[i].get();
    if (part && marker) marker->SetPositionAndRotation(part->position(), part->rotation());
  }
}

void VehicleWreck::OnEnable() {
  force = basicForce * static_cast<float>(engine::Random::Range(2, 10));
  transform().SetParent(nullptr);
  // Every kind plays it only where the sound manager is: a wreck in a scene without one is silent.
  if (MAudioManager* sound = MAudioManager::Instance.get()) sound->PlayCarExplosionClip();
  returning_ = StartRoutine(BlowApartAndReturn());
}

void VehicleWreck::Blast() {
  if (physics::Rigidbody* main = rigids.empty() ? nullptr : rigids.front().get()) {
    const Vector3 at = main->transform().position();
    const float a = static_cast<float>(engine::Random::Range(-kBlastSpread, kBlastSpread));
    const float b = static_cast<float>(engine::Random::Range(-kBlastSpread, kBlastSpread));
    main->AddForceAtPosition(Vector3::up() * force, {at.x + a, at.y, at.z + b});
  }
  const std::size_t count = std::min(objects.size(), rigids.size());
  for (std::size_t i = 1; i < count; ++i) {
    const engine::Transform* part = objects[i].get();
    physics::Rigidbody* body = rigids[i].get();
    if (!part || !body) continue;
    body->AddForceAtPosition(PartBlastDirection(*part) * engine::Random::Range(tyreforce, 2 * tyreforce),
                             transform().position());
  }
}

engine::Routine<> VehicleWreck::BlowApartAndReturn() {
  // The parts' bodies join the physics as their objects come on, after this one: the blast waits
  // for the step they are all in.
  co_await engine::NextFixedStep();
  Blast();
  co_await engine::WaitForSeconds(kReturnWait);
  returning_ = 0;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (i < rigids.size()) {
      if (physics::Rigidbody* body = rigids[i].get()) body->Sleep();
    }
    engine::Transform* part = objects[i].get();
    const engine::Transform* marker = i < realPosition.size() ? realPosition[i].get() : nullptr;
    if (part && marker) part->SetPositionAndRotation(marker->position(), marker->rotation());
  }
  transform().SetParent(Holder());
  gameObject().SetActive(false);
}

Vector3 DestructiveCar::PartBlastDirection(const engine::Transform& part) const { return part.forward(); }
engine::Transform* DestructiveCar::Holder() const {
  if (KorvinController::manager) return HubHolder(&KorvinController::destructiveCarHolder);
  return holderWithoutHub.get();
}

Vector3 DestructiveBike::PartBlastDirection(const engine::Transform&) const { return Vector3::up(); }
engine::Transform* DestructiveBike::Holder() const { return HubHolder(&KorvinController::destructiveBikeHolder); }

Vector3 DestructiveHeli::PartBlastDirection(const engine::Transform&) const { return Vector3::up(); }
engine::Transform* DestructiveHeli::Holder() const { return HubHolder(&KorvinController::destructiveHeliHolder); }

void WreckOnDeath::Awake() {
  if (auto* health = gameObject().GetComponent<character::Health>()) health->onDeath.Add(this, &WreckOnDeath::OnDeath);
}

void WreckOnDeath::OnDeath(Vector3, Vector3, engine::GameObject*) {
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  switch (kind) {
    case Kind::Car: hub->InitDestructiveCar(&transform()); break;
    case Kind::Bike: hub->InitDestructiveBike(&transform()); break;
    case Kind::Heli: hub->InitDestructiveHeli(&transform()); break;
  }
  if (gameObject().CompareTag("TrafficCar")) gameObject().SetActive(false);
}
