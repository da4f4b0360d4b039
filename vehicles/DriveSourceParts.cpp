/*
 * Helper functions for the vehicles' drive sources: checking whether a vehicle may appear at its
 * home pose, handing controls and camera between character and car, seating driver figures, and
 * moving a car in and out of the traffic list. Most reach the player, the spawner and the cameras
 * through KorvinController::manager and skip that part when there is no hub. SwitchCar is the
 * centre of getting in and out, and its two directions must mirror each other.
 */
#include "vehicles/DriveSourceParts.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "platform/carphysics/CarCamera.h"
#include "platform/carphysics/CarController.h"
#include "platform/carphysics/CarWheel.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/traffic/SimpleCar.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/traffic/TrafficSpawner.h"
#include "vehicles/CarCameraConfig.h"
#include "vehicles/CarIndex.h"
#include "vehicles/PartSwitch.h"
#include "vehicles/VehicleHooks.h"

namespace drive_parts {

namespace {

// Seconds from getting out to the DisableCarController call.
constexpr float kControllerOffDelay = 2;

// Room kept round a vehicle at its home pose, so that it does not land touching what stands by.
constexpr float kHomeSpare = 0.1f;
// The box of a vehicle without solid boxes of its own: about a person's room.
constexpr engine::Vector3 kBareHalfSize{0.5f, 0.9f, 0.5f};

// A box in the vehicle's own frame (turned with it, in metres): its centre and half size.
struct Footprint {
  engine::Vector3 centre;
  engine::Vector3 half;
};

// The box round every enabled solid box collider of the vehicle and its parts.
Footprint FootprintOf(const engine::GameObject& vehicle) {
  const engine::Transform& root = vehicle.transform();
  const engine::Quaternion toVehicle = engine::Quaternion::Inverse(root.rotation());
  // The bounds start inside out, so the first corner replaces both of them.
  constexpr float kFar = 1e30f;
  engine::Vector3 low{kFar, kFar, kFar};
  engine::Vector3 high{-kFar, -kFar, -kFar};
  bool found = false;
  for (const physics::BoxCollider* box : vehicle.GetComponentsInChildren<physics::BoxCollider>()) {
    // Triggers and disabled boxes stop nothing and do not count as room the vehicle needs.
    if (!box->enabled() || box->isTrigger()) continue;
    const engine::Vector3 half = box->size() * 0.5f;
    // The three bits of the number choose the sign on each axis: corner 5, binary 101, is +x, -y,
    // +z. All eight are needed because a part may be turned against the vehicle.
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vector3 local = box->center() + engine::Vector3{(corner & 1) ? half.x : -half.x,
                                                                    (corner & 2) ? half.y : -half.y,
                                                                    (corner & 4) ? half.z : -half.z};
      // Goes through world space and takes off only the root's position and rotation, not its
      // scale, so the result stays in metres.
      const engine::Vector3 inVehicle = toVehicle * (box->transform().TransformPoint(local) - root.position());
      low = engine::Vector3::Min(low, inVehicle);
      high = engine::Vector3::Max(high, inVehicle);
      found = true;
    }
  }
  // Centred half its height up, so the box stands on the vehicle's origin and reaches from 0 to
  // 1.8.
  if (!found) return {{0, kBareHalfSize.y, 0}, kBareHalfSize};
  // Bounds of -1 and 3 on an axis give centre 1 and half size 2.
  return {(low + high) * 0.5f, (high - low) * 0.5f};
}

traffic::TrafficSpawner* HubTrafficSpawner() {
  KorvinController* hub = KorvinController::manager.get();
  return hub ? hub->trafficSpawner.get() : nullptr;
}

}  // namespace

engine::Transform* HubPlayer() {
  KorvinController* hub = KorvinController::manager.get();
  return hub ? hub->player.get() : nullptr;
}

// Without a player the answer is false, the same as for a player close by.
bool PlayerBeyond(const engine::Transform& vehicle, float distance) {
  const engine::Transform* player = HubPlayer();
  if (!player) return false;
  return engine::Vector3::Distance(player->position(), vehicle.position()) > distance;
}

bool SeenByPlayer(const engine::Transform& vehicle) {
  const traffic::TrafficSpawner* spawner = HubTrafficSpawner();
  return spawner && spawner->Sees(vehicle.position());
}

// Tests the vehicle's box as it would lie at the home pose, wherever the vehicle is now. A vehicle
// without solid boxes is tested with half sizes 0.6, 1.0 and 0.6, spare room included.
bool HomeSpotClear(const engine::GameObject& vehicle, const engine::Transform& home) {
  const Footprint box = FootprintOf(vehicle);
  const engine::Vector3 spare{kHomeSpare, kHomeSpare, kHomeSpare};
  // Only what has a body moves into the spot; the static world (the ground, a kerb) always
  // touches it.
  const engine::Vector3 centre = home.position() + home.rotation() * box.centre;
  for (const physics::Collider* collider :
       physics::Physics::OverlapBox(centre, box.half + spare, home.rotation(), physics::kAllLayers,
                                    physics::QueryTriggerInteraction::Ignore)) {
    // The vehicle's own parts are left out, as it may still be standing partly on its home spot.
    if (!collider->attachedRigidbody() || collider->transform().IsChildOf(vehicle.transform())) continue;
    return false;
  }
  return true;
}

bool MayAppearAtHome(const engine::GameObject& vehicle, const engine::Transform& home) {
  // The sight check comes first, so the physics query is skipped when the player would see the
  // spot.
  return !SeenByPlayer(home) && HomeSpotClear(vehicle, home);
}

// Each hook that has a home pose must allow it; a vehicle with none may appear.
bool MayAppearAtHome(const engine::GameObject& vehicle) {
  for (const HomePoseHook* hook : vehicle.GetComponents<HomePoseHook>()) {
    const engine::Transform* home = hook->HomePose();
    if (home && !MayAppearAtHome(vehicle, *home)) return false;
  }
  return true;
}

void TagHubPlayer(const char* tag) {
  if (engine::Transform* player = HubPlayer()) player->gameObject().SetTag(tag);
}

void SwitchWheels(carphysics::CarController* controller, bool on) {
  if (!controller) return;
  for (const auto& handle : controller->wheels()) {
    carphysics::CarWheel* wheel = handle.get();
    if (!wheel) continue;
    wheel->SetEnabled(on);
    // The wheel and its collider are switched together, so neither works without the other.
    Enable(wheel->wheelCollider(), on);
  }
}

void CallHooks(engine::Component& source, const std::vector<std::string>& methods) {
  for (const std::string& method : methods) {
    for (const auto& component : source.gameObject().components()) {
      // The first other component that answers ends the search for that method. The source is
      // skipped, so a hook that shares a name with one of its own methods does not call back into
      // it.
      if (component.get() != &source && component->CallMethod(method)) break;
    }
  }
}

void ToggleDoor(bool& opened, engine::Animator* animator) {
  // The state before the change picks the sound: a door that was open gets the closing clip. The
  // animator receives the same trigger both ways.
  const bool wasOpen = opened;
  opened = !opened;
  if (MAudioManager* sounds = MAudioManager::Instance.get()) {
    if (wasOpen) {
      sounds->CloseCarDoorClip();
    } else {
      sounds->OpenCarDoorClip();
    }
  }
  if (animator) animator->SetTrigger("OpenCloseDoor");
}

void ShowActionButton(KorvinController* hub) {
  if (!hub) return;
  engine::SetActive(hub->ActionButton, true);
  if (MGameManager::Instance().isInMission) hub->UpdateWarning();
}

void SeatDriverTwin(engine::Transform& vehicle, engine::Transform* seat) {
  KorvinController* hub = KorvinController::manager.get();
  engine::GameObject* twin = hub ? hub->CarDrive.get() : nullptr;
  if (!twin) return;
  if (!seat) seat = &vehicle;
  // Parented and placed before it is activated, so the twin does not show at its old position.
  twin->transform().SetParent(&vehicle);
  twin->transform().SetPositionAndRotation(seat->position(), seat->rotation());
  twin->SetActive(true);
}

void ReleaseDriverTwin(KorvinController& hub) {
  if (engine::GameObject* twin = hub.CarDrive.get()) {
    twin->SetActive(false);
    // Detached so that it no longer moves with the vehicle or is destroyed along with it.
    twin->transform().SetParent(nullptr);
  }
}

void SwitchCar(const CarSwitch& parts, bool on, const std::function<void()>& seatTwin) {
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    engine::SetActive(hub->playerController, !on);
    engine::SetActive(hub->carController, on);
  }
  // Drops a switch-off still pending from the last exit. Someone who gets out and is back in after
  // 1 s would otherwise lose the controller at 2 s, while driving.
  parts.source.CancelInvoke("DisableCarController");
  carphysics::CarController* car = parts.car;
  if (!car) return;
  if (on) {
    seatTwin();
    car->SetEnabled(true);
    car->canControl = true;
    car->StartEngine();
  } else {
    car->KillEngine();
    // Nobody drives it now: the steps he walks away on do not steer it, and it stands on its brakes.
    car->canControl = false;
    // The sound is for leaving a car that is still moving faster than frictionSpeed; at exactly
    // that speed it stays silent.
    if (parts.body && parts.body->velocity().magnitude() > parts.frictionSpeed) {
      if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayExitCarFrictionClip();
    }
    parts.source.Invoke("DisableCarController", kControllerOffDelay);
  }
  carphysics::CarCamera* camera = parts.camera;
  if (!camera) return;
  // The character's own camera is hidden while he drives.
  if (parts.hasCharacter && hub) engine::SetActive(hub->playerCamera, !on);
  Enable(parts.cameraConfig, on);
  camera->SetTarget(on ? car : nullptr);
  if (on) {
    // The setting travels through parts.autoFocus: leaving stores the camera's value there before
    // clearing it, and the next entry puts it back. Swapping the two lines of the leaving branch
    // would lose it.
    camera->autoFocus = parts.autoFocus;
  } else {
    parts.autoFocus = camera->autoFocus;
    camera->autoFocus = false;
  }
  camera->gameObject().SetActive(on);
}

TakenDriver TakeDriver(engine::Engine& engine, engine::Transform& seat, const engine::Handle<engine::Transform>& pool,
                       const std::vector<engine::TemplateRef>& templates) {
  // Takes an idle driver from the pool before making a new one. Reparenting removes him from the
  // pool, so the next call gets the next child. The flag in the result tells a pooled driver
  // (true) from a new one (false).
  if (engine::Transform* idle = pool.get(); idle && idle->childCount() > 0) {
    engine::Transform* taken = idle->GetChild(0);
    taken->SetPositionAndRotation(seat.position(), seat.rotation());
    taken->SetParent(&seat);
    return {&taken->gameObject(), true};
  }
  // With an empty pool and no templates the result is empty, and the caller has to cope without a
  // driver.
  if (templates.empty()) return {};
  const int count = static_cast<int>(templates.size());
  // A single template is taken as index 0 without drawing a random number.
  const auto& pick = templates[static_cast<std::size_t>(count > 1 ? engine::Random::Range(0, count) : 0)];
  return {engine.Instantiate(pick.name, seat.position(), seat.rotation(), &seat), false};
}

// Empties the slot named by the vehicle's CarIndex, and TakeTrafficSlot fills the slot by that
// same number. A vehicle without a CarIndex is left out of both.
void LeaveTrafficSlot(engine::GameObject& vehicle) {
  traffic::TrafficSpawner* spawner = HubTrafficSpawner();
  CarIndex* index = vehicle.GetComponent<CarIndex>();
  if (spawner && index) spawner->trafficCars.Empty(index->myIndex);
}

void TakeTrafficSlot(engine::GameObject& vehicle, traffic::TrafficAI* ai) {
  traffic::TrafficSpawner* spawner = HubTrafficSpawner();
  CarIndex* index = vehicle.GetComponent<CarIndex>();
  if (spawner && index && ai) spawner->trafficCars.Set(index->myIndex, ai);
}

void RejoinTraffic(engine::GameObject& vehicle, traffic::SimpleCar* simpleCar, traffic::TrafficAI* ai,
                   const engine::Handle<engine::GameObject>& trafficParts, physics::BoxCollider* sensor) {
  hub::ForgetLeftVehicle(vehicle.transform());  // the traffic's own again
  Enable(simpleCar, true);
  Enable(ai, true);
  TakeTrafficSlot(vehicle, ai);
  engine::SetActive(trafficParts, true);
  Enable(sensor, true);
}

}  // namespace drive_parts
