#include "vehicles/CarPhysicsSource.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "platform/carphysics/CarWheel.h"
#include "platform/character/EventBus.h"
#include "platform/character/Health.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/CarCameraConfig.h"
#include "vehicles/HeldMarkers.h"
#include "vehicles/PartSwitch.h"
#include "vehicles/SeatColliders.h"

namespace {

constexpr float kControllerOffDelay = 2;

}  // namespace

const std::int32_t CarPhysicsSource::s_OpenCloseDoorParameter = engine::Animator::StringToHash("OpenCloseDoor");

void CarPhysicsSource::Describe(engine::ClassBuilder<CarPhysicsSource>& c) {
  c.Method("DeReservedPos", &CarPhysicsSource::DeReservedPos);
  c.Method("DisableCarController", &CarPhysicsSource::DisableCarController);
  c.Method("OpenCloseDoor", &CarPhysicsSource::OpenCloseDoor);
}

void CarPhysicsSource::Awake() {
  rigid = gameObject().GetComponent<physics::Rigidbody>();
  if (!m_GameObject) m_GameObject = gameObject();
  if (!m_Transform) m_Transform = transform();
  if (!m_Animator) m_Animator = gameObject().GetComponent<engine::Animator>();
  if (!m_CarController) m_CarController = gameObject().GetComponent<carphysics::CarController>();
  m_IgnoreColliders.clear();
  for (physics::Collider* collider : gameObject().GetComponentsInChildren<physics::Collider>(true)) {
    m_IgnoreColliders.emplace_back(collider);
  }
  if (!rcc_Config) rcc_Config = gameObject().GetComponent<CarCameraConfig>();
}

void CarPhysicsSource::OnEnable() {
  if (physics::Rigidbody* body = rigid.get()) body->SetIsKinematic(true);
  if (auto* health = gameObject().GetComponent<character::Health>()) health->ResetMe();
}

void CarPhysicsSource::OnDisable() { DeReservedPos(); }

void CarPhysicsSource::ReservePoint(engine::Transform* point) { held_marker::Reserve(reservedPos, point); }

void CarPhysicsSource::DeReservedPos() { held_marker::Free(reservedPos); }

void CarPhysicsSource::DisableCarController() { Enable(m_CarController.get(), false); }

void CarPhysicsSource::OpenCloseDoor() {
  const bool wasOpen = m_OpenedDoor;
  m_OpenedDoor = !m_OpenedDoor;
  if (MAudioManager* sounds = MAudioManager::Instance.get()) {
    if (wasOpen) {
      sounds->CloseCarDoorClip();
    } else {
      sounds->OpenCarDoorClip();
    }
  }
  if (engine::Animator* animator = m_Animator.get()) animator->SetTrigger("OpenCloseDoor");
}

void CarPhysicsSource::SwitchWheels(bool on) {
  carphysics::CarController* car = m_CarController.get();
  if (!car) return;
  for (const auto& handle : car->wheels()) {
    carphysics::CarWheel* wheel = handle.get();
    if (!wheel) continue;
    wheel->SetEnabled(on);
    Enable(wheel->wheelCollider(), on);
  }
}

void CarPhysicsSource::Board(engine::GameObject& character, bool aboard) {
  if (auto* bus = character::EventBus::Of(character)) {
    if (aboard) {
      bus->Register("OnAnimatorOpenCloseDoor", this, &CarPhysicsSource::OpenCloseDoor);
    } else {
      bus->Unregister("OnAnimatorOpenCloseDoor", this, &CarPhysicsSource::OpenCloseDoor);
    }
  }
  IgnoreCharacterCollisions(m_IgnoreColliders, character, aboard);
}

void CarPhysicsSource::SwitchOn(bool on) {
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    SetActive(hub->playerController, !on);
    SetActive(hub->carController, on);
  }
  CancelInvoke("DisableCarController");
  carphysics::CarController* car = m_CarController.get();
  if (!car) return;
  if (on) {
    SeatDriverTwin();
    car->SetEnabled(true);
    car->canControl = true;
    car->StartEngine();
  } else {
    car->KillEngine();
    const physics::Rigidbody* body = rigid.get();
    if (body && body->velocity().magnitude() > kFrictionSpeed) {
      if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayExitCarFrictionClip();
    }
    Invoke("DisableCarController", kControllerOffDelay);
  }
  carphysics::CarCamera* camera = m_Camera.get();
  if (!m_UseCarCameraController || !camera) return;
  // The character's own camera is hidden while he drives.
  if (m_Character && hub) SetActive(hub->playerCamera, !on);
  Enable(rcc_Config.get(), on);
  camera->SetTarget(on ? car : nullptr);
  if (on) {
    camera->autoFocus = m_AutoFocus;
  } else {
    m_AutoFocus = camera->autoFocus;
    camera->autoFocus = false;
  }
  camera->gameObject().SetActive(on);
}

bool CarPhysicsSource::PlayerFarAway() const {
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  if (!player) return false;
  return engine::Vector3::Distance(player->position(), transform().position()) > kReturnDistance;
}
