/*
 * Takes a car through a ride and back again. EnterVehicle claims it from the traffic and clears
 * its driver, EnteredVehicle thaws the body and switches the controls on, ExitVehicle switches
 * them off, and ExitedVehicle undoes the boarding and starts DistanceCheck. That routine later
 * sends the car to the traffic, its job spot or its pool. The four calls belong in this order,
 * since each undoes or builds on state left by an earlier one: the tag, the door flag, the bus
 * registration and the ignored collisions.
 */
#include "core/hub/Layers.h"
#include "vehicles/CarDriveSource.h"

#include "core/hub/DayNightEvents.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "core/hub/MPooler.h"
#include "platform/carphysics/CarCamera.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/EventBus.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/traffic/SimpleCar.h"
#include "platform/traffic/TrafficAI.h"
#include "vehicles/CarCameraConfig.h"
#include "vehicles/DriveSourceParts.h"
#include "vehicles/HeldMarkers.h"
#include "vehicles/PartSwitch.h"
#include "vehicles/SeatColliders.h"
#include "vehicles/VehicleHooks.h"

namespace {

using engine::Vector3;

// Seconds between the end of an exit and ResetCarPosition, which straightens the player.
constexpr float kResetPoseDelay = 0.25f;

}  // namespace

// Invoke, the job hooks and the marker release reach methods by these strings. ExitedVehicle
// invokes "ResetCarPosition", for one, so a renamed entry must be renamed at its callers too.
void CarDriveSource::Describe(engine::ClassBuilder<CarDriveSource>& c) {
  c.Method("DeReservedPos", &CarDriveSource::DeReservedPos);
  c.Method("Isin_Forklifter", &CarDriveSource::Isin_Forklifter);
  c.Method("Isin_taxi", &CarDriveSource::Isin_taxi);
  c.Method("Isin_Bus", &CarDriveSource::Isin_Bus);
  c.Method("Isin_Ambulance", &CarDriveSource::Isin_Ambulance);
  c.Method("DestrutivePooler", &CarDriveSource::DestrutivePooler);
  c.Method("DisableCarController", &CarDriveSource::DisableCarController);
  c.Method("OpenCloseDoor", &CarDriveSource::OpenCloseDoor);
  c.Method("ResetCarPosition", &CarDriveSource::ResetCarPosition);
  c.Method("OnNightTime", &CarDriveSource::OnNightTime);
  c.Method("OnDayTime", &CarDriveSource::OnDayTime);
  c.Method(HeldMarkers::kReleaseMethod, &CarDriveSource::ReleaseHeldMarker);
}

void CarDriveSource::Awake() {
  rigid = gameObject().GetComponent<physics::Rigidbody>();
  if (!m_GameObject) m_GameObject = gameObject();
  if (!m_Transform) m_Transform = transform();
  if (!m_Animator) m_Animator = gameObject().GetComponent<engine::Animator>();
  if (!m_CarController) m_CarController = gameObject().GetComponent<carphysics::CarController>();
  // Only a car outside the traffic gathers its colliders here. A traffic car keeps
  // m_IgnoreColliders as it was set up, and that list is what IgnoreCharacter works on.
  if (isTrafficCar) {
    m_TSTrafficAI = gameObject().GetComponent<traffic::TrafficAI>();
    m_TSSimpleCar = gameObject().GetComponent<traffic::SimpleCar>();
    if (!m_SensorBoxCollider) m_SensorBoxCollider = gameObject().GetComponent<physics::BoxCollider>();
    if (!m_MeshCollider) m_MeshCollider = gameObject().GetComponent<physics::MeshCollider>();
  } else {
    CollectVehicleColliders(gameObject(), m_IgnoreColliders);
  }
  // Without a controller the car is not told of night and day, so isLightOn keeps its initial
  // value.
  if (!m_CarController) return;
  if (!rcc_Config) rcc_Config = gameObject().GetComponent<CarCameraConfig>();
  // Never taken off: the events skip a car that is gone, and a pooled car keeps listening.
  DayNightEvents::OnNightCome.Add(this, &CarDriveSource::OnNightTime);
  DayNightEvents::OnDayCome.Add(this, &CarDriveSource::OnDayTime);
}

// Runs at every switch-on, so also when a car returns from waiting. The tDriver test keeps a
// driver who is still seated and fills a seat that EnterVehicle or OpenCloseDoor has emptied. A
// police car is not frozen here, whatever freezeWhenParked says.
void CarDriveSource::OnEnable() {
  KorvinController* hub = KorvinController::manager.get();
  if (!isTrafficCar) {
    if (!isPoliceCar) {
      if (physics::Rigidbody* body = rigid.get(); body && freezeWhenParked) body->SetIsKinematic(true);
    } else if (!tDriver && hub) {
      SeatDriver(hub->policeDriverPool, hub->fbiAIDrivers, false);
    }
  } else if (!tDriver && hub) {
    SeatDriver(hub->trafficDriverPool, hub->drivers, !enableDriver);
    if (!enableInterior) SetActive(interior, false);
  }
  if (auto* health = gameObject().GetComponent<character::Health>()) health->ResetMe();
  if (carphysics::CarController* car = m_CarController.get(); car && nosFlame) car->nosFlame = nosFlame;
}

// The hidden flag counts only for a driver who did not come from the pool; a pooled one is always
// switched on. If no driver could be had, tDriver stays empty and the next OnEnable tries again.
// Without a seat of its own the car's root serves as one.
void CarDriveSource::SeatDriver(const engine::Handle<engine::Transform>& pool,
                                const std::vector<engine::TemplateRef>& templates, bool hidden) {
  engine::Transform* seat = trafficDriverLocation.get();
  if (!seat) seat = &transform();
  const drive_parts::TakenDriver taken = drive_parts::TakeDriver(engine(), *seat, pool, templates);
  if (taken.pooled) {
    taken.driver->SetActive(true);
  } else if (taken.driver && hidden) {
    taken.driver->SetActive(false);
  }
  tDriver = taken.driver;
}

void CarDriveSource::OnDisable() {
  if (!isPoliceCar) heldMarkers_.KeepAfterSwitchOff(*this, reservedPos);
}

// Called by name after the car was switched off. The car may be on again by then and hold a newer
// marker, so both its state and reservedPos are passed along.
void CarDriveSource::ReleaseHeldMarker() {
  heldMarkers_.ReleaseOldest(reservedPos, gameObject().activeInHierarchy());
}

void CarDriveSource::ReservePoint(engine::Transform* point) { held_marker::Reserve(reservedPos, point); }

void CarDriveSource::DeReservedPos() { held_marker::Free(reservedPos); }

void CarDriveSource::Isin_Forklifter(bool on) { MGameManager::Instance().Isin_Forklifter = on; }
void CarDriveSource::Isin_taxi(bool on) { MGameManager::Instance().Isin_taxi = on; }
void CarDriveSource::Isin_Bus(bool on) { MGameManager::Instance().Isin_Bus = on; }
void CarDriveSource::Isin_Ambulance(bool on) { MGameManager::Instance().Isin_Ambulance = on; }

void CarDriveSource::DestrutivePooler() {
  if (KorvinController* hub = KorvinController::manager.get()) hub->InitDestructiveCar(&transform());
}

void CarDriveSource::DisableCarController() { Enable(m_CarController.get(), false); }

void CarDriveSource::EnterVehicle(engine::GameObject& character) {
  // Back in before the last exit's check let it go: from his first step in it is driven again,
  // so neither pooled nor handed back to the traffic under him once it lands on its roof.
  if (distanceCheck_ != 0) StopRoutine(distanceCheck_);
  distanceCheck_ = 0;
  hub::ForgetLeftVehicle(transform());
  Enable(bottomCollider.get(), false);
  if (isTrafficCar) {
    // A driver seated hidden is shown first, so that the one announced as thrown out below is an
    // active object.
    SetActive(tDriver, true);
    SetActive(brakeSensor, false);
  }
  SetActive(interior, true);
  gameObject().SetTag(hasSiren ? "PolicePlayer" : "Player");
  gameObject().SetLayer(layers::kPlayerVehicle);
  SetMyCar();
  KorvinController* hub = KorvinController::manager.get();
  if (hub) m_Camera = hub->rccCarCamera;
  if (isTrafficCar) {
    if (engine::GameObject* driver = tDriver.get()) vehicle_hooks::AnnounceThrownOut(*driver);
    // He has left, whether or not the player gets to sit: the car seats a new one on its return.
    tDriver.Reset();
  }
  // Paired with the Unregister in ExitedVehicle. In between, the character's animator event works
  // the door.
  if (auto* bus = character::EventBus::Of(character)) bus->Register("OnAnimatorOpenCloseDoor", this, &CarDriveSource::OpenCloseDoor);
  IgnoreCharacter(character, true);
  if (changeShader) SetBodyMaterial(reflectShader);
  vehicle_hooks::AnnounceEntered(gameObject(), character);
  if (isTaxi) MGameManager::Instance().Isin_taxi = true;
  // Night may have fallen while the car stood with its engine off, when OnNightTime leaves the
  // lamps dark. The remembered flag lights them now.
  if (isLightOn) SetActive(headLight, true);
  if (isJobVehicle) CallHooks(onEnterEvent);
}

// Makes the car drivable. For a traffic car the AI is stopped and its reservations released before
// the slot is left, then the full mesh collider replaces the sensor box. AddToTrafficSpawner
// reverses these switches, so a part added here needs its counterpart there.
void CarDriveSource::SetMyCar() {
  if (isTrafficCar) {
    Enable(m_TSSimpleCar.get(), false);
    if (traffic::TrafficAI* ai = m_TSTrafficAI.get()) {
      ai->SetEnabled(false);
      ai->UnReseverCustom();
    }
    drive_parts::LeaveTrafficSlot(gameObject());
    Enable(m_MeshCollider.get(), true);
    SetActive(trafficCarObject, false);
    Enable(m_SensorBoxCollider.get(), false);
  }
  Enable(m_Animator.get(), true);
  SwitchWheels(true);
}

void CarDriveSource::SwitchWheels(bool on) { drive_parts::SwitchWheels(m_CarController.get(), on); }

void CarDriveSource::IgnoreCharacter(engine::GameObject& character, bool ignore) {
  IgnoreCharacterCollisions(m_IgnoreColliders, character, ignore);
}

void CarDriveSource::SetBodyMaterial(const std::shared_ptr<engine::Material>& material) {
  if (!material) return;
  for (const auto& handle : bodyRenderer) {
    if (engine::Renderer* renderer = handle.get()) renderer->SetSharedMaterial(material);
  }
}

void CarDriveSource::CallHooks(const std::vector<std::string>& methods) { drive_parts::CallHooks(*this, methods); }

void CarDriveSource::EnteredVehicle(engine::GameObject& character) {
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    // Both here and in ExitVehicle the flag is updated before CurrentActiveCamera is called; keep
    // that order.
    hub->isPlayerInCar = true;
    carphysics::CarController* car = m_CarController.get();
    SetActive(hub->boostButton, car && car->useNOS);
    hub->CurrentActiveCamera();
  }
  // A kinematic body ignores forces, so a car frozen by OnEnable must be thawed before its engine
  // is started below. This class does not freeze it again until the next OnEnable.
  if (physics::Rigidbody* body = rigid.get()) body->SetIsKinematic(false);
  m_Character = character;
  EnableDisableVehicle(true);
  if (IsMyPolice) {
    if (engine::GameObject* area = PoliceArea.get()) {
      area->transform().SetPosition(transform().position());
      area->SetActive(true);
    }
    // The id guards against a second follower if this is called twice without an exit between.
    if (policeArea_ == 0) policeArea_ = StartRoutine(PoliceAreaFollow());
    SetActive(PoliceSiran, true);
    SetActive(policelights, true);
    SetActive(siranbtn, true);
  }
  drive_parts::ShowActionButton(hub);
}

// Moves the police area in jumps, on real time, so a slowed or paused game clock does not hold it
// up. At 20 units a second the area can trail by about 100 units before it catches up. The loop
// has no end of its own; ExitVehicle stops it.
engine::Routine<> CarDriveSource::PoliceAreaFollow() {
  for (;;) {
    co_await engine::WaitForSecondsRealtime(5);
    if (engine::GameObject* area = PoliceArea.get()) area->transform().SetPosition(transform().position());
  }
}

void CarDriveSource::EnableDisableVehicle(bool on) {
  drive_parts::SwitchCar(drive_parts::CarSwitchOf(*this), on,
                         [this] { drive_parts::SeatDriverTwin(transform(), enterLocation.get()); });
}

void CarDriveSource::ExitVehicle(engine::GameObject&) {
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    hub->isPlayerInCar = false;
    SetActive(hub->boostButton, false);  // no boosting on foot
    drive_parts::ReleaseDriverTwin(*hub);
    hub->CurrentActiveCamera();
  }
  EnableDisableVehicle(false);
  m_Character.Reset();
  if (IsMyPolice) {
    SetActive(PoliceArea, false);
    SetActive(PoliceSiran, false);
    SetActive(policelights, false);
    SetActive(siranbtn, false);
    if (policeArea_ != 0) StopRoutine(policeArea_);
    policeArea_ = 0;
  }
  SetActive(banner, false);
}

void CarDriveSource::ExitedVehicle(engine::GameObject& character) {
  // The tag changes for every kind of car, but a traffic car keeps the player's vehicle layer
  // until DistanceCheck hands it back.
  gameObject().SetTag("TrafficCar");
  drive_parts::TagHubPlayer("Player");
  KorvinController* hub = KorvinController::manager.get();
  if (auto* bus = character::EventBus::Of(character)) {
    bus->Unregister("OnAnimatorOpenCloseDoor", this, &CarDriveSource::OpenCloseDoor);
  }
  IgnoreCharacter(character, false);
  // OpenCloseDoor toggles, so it may run only while the flag says open. The bus was unregistered
  // above, so a late animator event cannot swing the door open again.
  if (m_OpenedDoor) OpenCloseDoor();
  BeginDistanceCheck();
  hub::SetLeftVehicle(transform());
  if (hub) SetActive(hub->ActionButton, false);
  if (auto* body = character.GetComponent<character::CharacterLocomotion>()) body->SetUseGravity(true);
  if (changeShader) SetBodyMaterial(diffuseShader);
  Invoke("ResetCarPosition", kResetPoseDelay);
  vehicle_hooks::AnnounceLeft(gameObject(), character);
  if (isTaxi) MGameManager::Instance().Isin_taxi = false;
  if (isJobVehicle) CallHooks(onExitEvent);
}

void CarDriveSource::OpenCloseDoor() {
  drive_parts::ToggleDoor(m_OpenedDoor, m_Animator.get());
  // Outside the traffic, the first use of the door also lets the seated officer go. He is
  // unparented so that he does not ride along with the car, and forgotten so that the next
  // OnEnable seats another.
  if (!isTrafficCar) {
    if (engine::GameObject* officer = tDriver.get()) {
      officer->transform().SetParent(nullptr);
      tDriver.Reset();
    }
  }
}

// Turns the player, not the car: his heading is kept while pitch and roll become zero, so angles
// of (20, 135, 8) end as (0, 135, 0). A character with a locomotion component is turned through
// it.
void CarDriveSource::ResetCarPosition() {
  engine::Transform* player = drive_parts::HubPlayer();
  if (!player) return;
  const float yaw = player->eulerAngles().y;
  if (auto* body = player->gameObject().GetComponent<character::CharacterLocomotion>()) {
    body->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
  } else {
    player->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
  }
}

void CarDriveSource::OnNightTime() {
  isLightOn = true;
  carphysics::CarController* car = m_CarController.get();
  // A parked car outside the traffic stays dark until EnterVehicle reads isLightOn.
  if (isTrafficCar || (car && car->engineRunning())) SetActive(headLight, true);
}

void CarDriveSource::OnDayTime() {
  isLightOn = false;
  SetActive(headLight, false);
}

void CarDriveSource::BeginDistanceCheck() {
  // One check at a time: a new exit replaces the check of the last one.
  if (distanceCheck_ != 0) StopRoutine(distanceCheck_);
  distanceCheck_ = StartRoutine(DistanceCheck());
}

// Looks once every midWait seconds until the car may go. An upright car 80 units away stays, one
// at 120 goes once unseen, and one at height -25 goes even if seen. A job vehicle outside the
// traffic must also find its home spot free, fallen or not. While there is no player it just keeps
// waiting.
engine::Routine<> CarDriveSource::DistanceCheck() {
  for (;;) {
    co_await engine::WaitForSeconds(midWait);
    engine::Transform* player = drive_parts::HubPlayer();
    if (!player) continue;
    // Left on its roof or fallen out of the world, it goes back at once, as a far one does.
    const bool fallen = transform().position().y < kLostBelow;
    // The dot product is the cosine of the tilt: a car on its side at 90 degrees gives about 0,
    // one tipped to 120 gives -0.5 and counts as lost.
    const bool lost = fallen || Vector3::Dot(transform().up(), Vector3::up()) < 0;
    if (!lost && Vector3::Distance(player->position(), transform().position()) <= kReturnDistance) continue;
    // Handed back to the traffic it is parked off the map at once, and pooled or sent home a car
    // vanishes from where it stands: not while he looks at it. One fallen below the world is out
    // of his sight whatever his camera's view takes in.
    if (!fallen && drive_parts::SeenByPlayer(transform())) continue;
    // Sent home, it would land in whatever stands on its spot, or appear there before his eyes: it
    // waits, checked again each period.
    if (!isTrafficCar && isJobVehicle && !drive_parts::MayAppearAtHome(gameObject())) continue;
    break;
  }
  // Cleared before the routine ends, so that EnterVehicle does not try to stop a finished one.
  distanceCheck_ = 0;
  hub::ForgetLeftVehicle(transform());
  if (isTrafficCar) {
    SetActive(brakeSensor, true);
    gameObject().SetTag("TrafficCar");
    gameObject().SetLayer(layers::kTraffic);
    Enable(bottomCollider.get(), true);
    AddToTrafficSpawner();
    co_return;
  }
  Enable(m_Animator.get(), false);
  SwitchWheels(false);
  Enable(bottomCollider.get(), true);
  if (isJobVehicle) {
    // The job's own hooks bring it home. Any other car without an MPooler stays where it stands,
    // switched off.
    CallHooks(resetPositionEvent);
  } else if (auto* pooler = gameObject().GetComponent<MPooler>()) {
    pooler->Pooler();
  }
}

// Undoes SetMyCar and parks the car. Switching the object off comes last because it triggers
// OnDisable; the OnEnable that follows on its return seats a new driver, as EnterVehicle emptied
// the seat.
void CarDriveSource::AddToTrafficSpawner() {
  drive_parts::RejoinTraffic(gameObject(), m_TSSimpleCar.get(), m_TSTrafficAI.get(), trafficCarObject,
                             m_SensorBoxCollider.get());
  Enable(m_MeshCollider.get(), false);
  SwitchWheels(false);
  Enable(m_Animator.get(), false);
  transform().SetPosition(kParkedAt);
  gameObject().SetActive(false);
}
