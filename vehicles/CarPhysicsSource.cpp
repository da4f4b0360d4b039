/*
 * Supplies the shared steps from which a derived drive source builds its ride. Board links the
 * character to the door event and parts his colliders from the vehicle's, SwitchOn hands the
 * controls over, and both take a flag so that the same call with false undoes them. Awake must
 * have run first, since it fills the handles and the collider list they use.
 */
#include "vehicles/CarPhysicsSource.h"

#include "platform/character/EventBus.h"
#include "platform/character/Health.h"
#include "vehicles/CarCameraConfig.h"
#include "vehicles/DriveSourceParts.h"
#include "vehicles/HeldMarkers.h"
#include "vehicles/PartSwitch.h"
#include "vehicles/SeatColliders.h"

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
  // Board works from this list, so a collider added to the vehicle later is not covered by it.
  CollectVehicleColliders(gameObject(), m_IgnoreColliders);
  if (!rcc_Config) rcc_Config = gameObject().GetComponent<CarCameraConfig>();
}

void CarPhysicsSource::OnEnable() {
  if (physics::Rigidbody* body = rigid.get()) body->SetIsKinematic(true);
  if (auto* health = gameObject().GetComponent<character::Health>()) health->ResetMe();
}

// The spawn marker is given up in the same step, without the delay CarDriveSource applies.
void CarPhysicsSource::OnDisable() { DeReservedPos(); }

void CarPhysicsSource::ReservePoint(engine::Transform* point) { held_marker::Reserve(reservedPos, point); }

void CarPhysicsSource::DeReservedPos() { held_marker::Free(reservedPos); }

void CarPhysicsSource::DisableCarController() { Enable(m_CarController.get(), false); }

void CarPhysicsSource::OpenCloseDoor() { drive_parts::ToggleDoor(m_OpenedDoor, m_Animator.get()); }

void CarPhysicsSource::SwitchWheels(bool on) { drive_parts::SwitchWheels(m_CarController.get(), on); }

// Call with true and later false for the same character, or his door event stays registered.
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

// The lambda calls the virtual SeatDriverTwin, so a boat seats its twin through its own override,
// while a class without one seats nobody.
void CarPhysicsSource::SwitchOn(bool on) {
  drive_parts::SwitchCar(drive_parts::CarSwitchOf(*this), on, [this] { SeatDriverTwin(); });
}

bool CarPhysicsSource::PlayerFarAway() const { return drive_parts::PlayerBeyond(transform(), kReturnDistance); }
