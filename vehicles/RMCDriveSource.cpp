/*
 * Takes a motorbike through its whole round: waiting or ridden by a pooled driver, taken by the
 * player, left standing and handed back. EnterVehicle claims the bike and throws its traffic rider
 * off, EnteredVehicle frees the body and starts the engine, and ExitVehicle and ExitedVehicle undo
 * this in two steps. The last step starts a distance check, which polls until the bike may vanish
 * and then picks traffic, job hooks or pool. Two routine ids, zero when nothing waits, let a new
 * ride stop what an earlier one left pending, and returning_ keeps the hand-back from entering
 * itself.
 */
#include "core/hub/Layers.h"
#include "vehicles/RMCDriveSource.h"

#include "core/hub/DayNightEvents.h"
#include "core/hub/HubSlots.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "core/hub/MPooler.h"
#include "platform/carphysics/CarWheel.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/traffic/SimpleCar.h"
#include "platform/traffic/TrafficAI.h"
#include "vehicles/DriveAbilities.h"
#include "vehicles/DriveSourceParts.h"
#include "vehicles/HeldMarkers.h"
#include "vehicles/PartSwitch.h"
#include "vehicles/SeatColliders.h"
#include "vehicles/TrafficBikerAnimation.h"
#include "vehicles/VehicleHooks.h"

namespace {

// Seconds the bike controller stays enabled after the engine is killed on exit, before
// DisableCarController switches it off.
constexpr float kControllerOffDelay = 2;
constexpr float kRiderScriptDelay = 1;

}  // namespace

const std::int32_t RMCDriveSource::s_OpenCloseDoorParameter = engine::Animator::StringToHash("OpenCloseDoor");

void RMCDriveSource::Describe(engine::ClassBuilder<RMCDriveSource>& c) {
  c.Method("DeReservedPos", &RMCDriveSource::DeReservedPos);
  c.Method("Isin_Pizabike", &RMCDriveSource::Isin_Pizabike);
  c.Method("DestrutivePooler", &RMCDriveSource::DestrutivePooler);
  // EnableDisableVehicle delays and cancels this method by its name, so the strings there and here
  // must stay the same.
  c.Method("DisableCarController", &RMCDriveSource::DisableCarController);
  c.Method("OpenCloseDoor", &RMCDriveSource::OpenCloseDoor);
  c.Method("DisableBikeAIComponent", &RMCDriveSource::DisableBikeAIComponent);
  c.Method("OnNightTime", &RMCDriveSource::OnNightTime);
  c.Method("OnDayTime", &RMCDriveSource::OnDayTime);
}

void RMCDriveSource::Awake() {
  rigid = gameObject().GetComponent<physics::Rigidbody>();
  // A reference that is already set is kept; an empty one falls back to the bike's own object or
  // component.
  if (!m_GameObject) m_GameObject = gameObject();
  if (!m_Transform) m_Transform = transform();
  if (!m_BikeController) m_BikeController = gameObject().GetComponent<bikephysics::BikeControl>();
  if (isTrafficCar) {
    m_TSTrafficAI = gameObject().GetComponent<traffic::TrafficAI>();
    m_TSSimpleCar = gameObject().GetComponent<traffic::SimpleCar>();
  }
  // Gathered ahead of the early return below, so a bike without a controller still has its list
  // for IgnoreCharacterCollisions.
  CollectVehicleColliders(gameObject(), m_IgnoreColliders);
  if (!m_BikeController) return;
  if (KorvinController* hub = KorvinController::manager.get()) m_Camera = hub->bikeMSKCamera;
  // Never taken off: the events skip a bike that is gone, and a pooled bike keeps listening.
  DayNightEvents::OnNightCome.Add(this, &RMCDriveSource::OnNightTime);
  DayNightEvents::OnDayCome.Add(this, &RMCDriveSource::OnDayTime);
}

// The traffic flag is looked at first, so a bike with both flags set gets a traffic rider, not an
// officer. A bike with neither flag is held kinematic until EnteredVehicle lets it go. A driver
// still in tDriver is kept, so switching the bike on again does not seat a second one.
void RMCDriveSource::OnEnable() {
  KorvinController* hub = KorvinController::manager.get();
  if (!isTrafficCar) {
    if (!isPoliceCar) {
      if (physics::Rigidbody* body = rigid.get()) body->SetIsKinematic(true);
    } else if (!tDriver && hub) {
      SeatDriver(hub->policeDriverPool, hub->fbiAIDrivers, false);
    }
  } else if (!tDriver && hub) {
    SeatDriver(hub->bikeTrafficDriverPool, hub->bikeDrivers, true);
  }
  // The bike stays on its wheels; a knock-over takes the hold off.
  if (bikephysics::BikeControl* bike = m_BikeController.get()) bike->uprightHold = true;
  if (auto* health = gameObject().GetComponent<character::Health>()) health->ResetMe();
}

// Puts a driver on the seat, or on the bike's own transform when no seat is set. When none can be
// had, tDriver ends up empty and the next OnEnable tries again.
void RMCDriveSource::SeatDriver(const TransformRef& pool, const std::vector<engine::TemplateRef>& templates,
                                bool traffic) {
  engine::Transform* seat = trafficDriverLocation.get();
  if (!seat) seat = &transform();
  engine::GameObject* driver = drive_parts::TakeDriver(engine(), *seat, pool, templates).driver;
  tDriver = driver;
  if (!driver) return;
  if (traffic) {
    // The pose learns its bike while the rider is still to be switched on, so that whatever runs
    // on his switch-on already finds it.
    if (auto* pose = driver->GetComponent<TrafficBikerAnimation>()) pose->myBike = transform();
  }
  driver->SetActive(true);
  if (traffic) {
    // A rider back from the pool may have had his animator switched off by his last seated pose.
    if (auto* animator = driver->GetComponent<engine::Animator>()) animator->SetEnabled(true);
    if (auto* pose = driver->GetComponent<TrafficBikerAnimation>()) pose->SetEnabled(true);
  }
}

void RMCDriveSource::OnDisable() {
  // Destroyed with its scene: nothing to give back.
  if (!gameObject().IsAlive()) return;
  // A police bike keeps its marker through a switch-off; any other bike gives its marker up before
  // it goes back to the traffic.
  if (reservedPos && !isPoliceCar) DeReservedPos();
  if (isTrafficCar) AddToTrafficSpawner();
}

void RMCDriveSource::ReservePoint(engine::Transform* point) { held_marker::Reserve(reservedPos, point); }

void RMCDriveSource::DeReservedPos() { held_marker::Free(reservedPos); }

void RMCDriveSource::Isin_Pizabike(bool on) { MGameManager::Instance().Isin_Pizabike = on; }

void RMCDriveSource::DestrutivePooler() {
  if (KorvinController* hub = KorvinController::manager.get()) hub->InitDestructiveBike(&transform());
}

void RMCDriveSource::DisableCarController() { Enable(m_BikeController.get(), false); }

void RMCDriveSource::EnterVehicle(engine::GameObject& character) {
  // Taken while lying knocked or before the last exit's check let it go: not handed back under him.
  if (distanceCheck_ != 0) StopRoutine(distanceCheck_);
  distanceCheck_ = 0;
  KorvinController* hub = KorvinController::manager.get();
  bikephysics::BikeControl* bike = m_BikeController.get();
  if (hub) SetActive(hub->boostButton, bike && bike->hasNitro);
  hub::ForgetLeftVehicle(transform());
  gameObject().SetTag("Player");
  // ReturnWhenLeftLying reads this layer to tell that the bike is in the player's hands, so it has
  // to stay until ExitedVehicle changes it.
  gameObject().SetLayer(layers::kPlayerVehicle);
  if (BikeDrive::isvalid) SetMyBike();
  if (bike) {
    // Knocked over before he took it: he stands it up and rides it.
    bike->uprightHold = true;
    if (engine::GameObject* rider = bike->player.get()) {
      engine::Transform* seat = bike->enterLocation.get();
      if (!seat) seat = &transform();
      rider->transform().SetPositionAndRotation(seat->position(), seat->rotation());
      rider->SetActive(true);
    }
    // Getting on again within the second replaces the pending wait, so the rider script is enabled
    // once, a full second after the latest entry.
    if (riderScript_ != 0) StopRoutine(riderScript_);
    riderScript_ = StartRoutine(EnableRiderScript());
  }
  OpenCloseDoor();
  IgnoreCharacterCollisions(m_IgnoreColliders, character, true);
  vehicle_hooks::AnnounceEntered(gameObject(), character);
  if (isJobVehicle) {
    CallHooks(onEnterEvent);
    MGameManager::Instance().Isin_Pizabike = true;
  }
  // Assigned even when the bike has no PropDropper, so the dropper of an earlier vehicle does not
  // stay with the hub.
  if (hub) hub->PropSpawner = gameObject().GetComponent<PropDropper>();
}

engine::Routine<> RMCDriveSource::EnableRiderScript() {
  co_await engine::WaitForSeconds(kRiderScriptDelay);
  // The wait is over, so the id is cleared and a later EnterVehicle does not try to stop a
  // finished routine.
  riderScript_ = 0;
  if (bikephysics::BikeControl* bike = m_BikeController.get()) bike->EnableDriverScript();
}

void RMCDriveSource::SetMyBike() {
  // Once between two exits: leaving a bike arms the take-over again.
  BikeDrive::isvalid = false;
  drive_parts::TagHubPlayer("CarPlayer");
  // Only a traffic bike has a slot and an AI to give up; the others just need the player's tag and
  // their wheels.
  if (isTrafficCar) {
    drive_parts::LeaveTrafficSlot(gameObject());
    DisableBikeAIComponent();
  }
  SwitchWheels(true);
}

// AddToTrafficSpawner passes the same four parts to RejoinTraffic, so a part added here needs its
// counterpart there.
void RMCDriveSource::DisableBikeAIComponent() {
  if (traffic::TrafficAI* ai = m_TSTrafficAI.get()) {
    ai->UnReseverCustom();
    ai->SetEnabled(false);
  }
  Enable(m_TSSimpleCar.get(), false);
  SetActive(trafficCarObject, false);
  Enable(m_SensorBoxCollider.get(), false);
}

void RMCDriveSource::ReturnWhenLeftLying() {
  if (gameObject().layer() == layers::kPlayerVehicle) return;  // his: leaving it starts the check
  BeginDistanceCheck();
}

void RMCDriveSource::SwitchWheels(bool on) { drive_parts::SwitchWheels(m_BikeController.get(), on); }

// Throws the seated rider off a traffic bike; an officer on a police bike is left in tDriver. The
// handle is emptied before the rider is told, so a second call finds nobody, and the next OnEnable
// can seat a new rider.
void RMCDriveSource::OpenCloseDoor() {
  if (!isTrafficCar) return;
  if (engine::GameObject* rider = tDriver.get()) {
    tDriver.Reset();
    // His seated pose switched his animator off; he needs it to get off and run.
    if (auto* animator = rider->GetComponent<engine::Animator>()) animator->SetEnabled(true);
    vehicle_hooks::AnnounceThrownOut(*rider);
  }
}

void RMCDriveSource::CallHooks(const std::vector<std::string>& methods) { drive_parts::CallHooks(*this, methods); }

void RMCDriveSource::EnteredVehicle(engine::GameObject& character) {
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    hub->isPlayerOnBike = true;
    hub->CurrentActiveCamera();
  }
  // Ends the hold OnEnable put on a waiting bike; a kinematic body would not answer to the forces
  // that drive it.
  if (physics::Rigidbody* body = rigid.get()) body->SetIsKinematic(false);
  m_Character = character;
  HideFigure(character, true);
  EnableDisableVehicle(true);
  drive_parts::ShowActionButton(hub);
}

void RMCDriveSource::EnableDisableVehicle(bool on) {
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    SetActive(hub->playerController, !on);
    SetActive(hub->carController, on);
  }
  // Getting off leaves a delayed switch-off behind. Off at 0 s and on again at 1 s, the old call
  // would disable the controller at 2 s, in the middle of the new ride.
  CancelInvoke("DisableCarController");
  bikephysics::BikeControl* bike = m_BikeController.get();
  if (!bike) return;
  if (on) {
    // The template name is the player's name with a fixed ending: "Hero" gives "HeroDriverN".
    bike->riderTemplate = MGameManager::Instance().playerName + "DriverN";
    bike->activeControl = true;
    bike->SetEnabled(true);
    bike->StartEngine();
  } else {
    bike->KillEngine();
    const physics::Rigidbody* body = rigid.get();
    // Killing the engine leaves the body's motion to be read here. The comparison is strict:
    // leaving at 15 is silent, at 15.1 it screeches.
    if (body && body->velocity().magnitude() > kFrictionSpeed) {
      if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayExitCarFrictionClip();
    }
    Invoke("DisableCarController", kControllerOffDelay);
  }
  bikephysics::BikeCamera* camera = m_Camera.get();
  // Without a bike camera the player's camera is left alone, so the view is not switched off with
  // nothing to take its place.
  if (!m_UseCarCameraController || !camera) return;
  if (hub) SetActive(hub->playerCamera, !on);
  camera->SetBike(bike);
  camera->gameObject().SetActive(on);
}

void RMCDriveSource::HideFigure(engine::GameObject& character, bool hide) {
  if (!hide) {
    // Gives back just the renderers this bike hid; one destroyed during the ride has an empty
    // handle and is skipped.
    for (const auto& handle : hiddenFigure_) {
      if (engine::Renderer* renderer = handle.get()) renderer->SetEnabled(true);
    }
    hiddenFigure_.clear();
    return;
  }
  // Only what shows now: a holstered weapon's renderer stays as it was.
  for (engine::Renderer* renderer : character.GetComponentsInChildren<engine::Renderer>(true)) {
    // This also makes a repeated hide harmless: renderers already hidden are not recorded twice,
    // and the first list is kept.
    if (!renderer->enabled()) continue;
    renderer->SetEnabled(false);
    hiddenFigure_.emplace_back(renderer);
  }
}

void RMCDriveSource::ExitVehicle(engine::GameObject& character) {
  HideFigure(character, false);
  BikeDrive::isvalid = true;
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    hub->isPlayerOnBike = false;
    SetActive(hub->boostButton, false);  // no boosting on foot
    hub->CurrentActiveCamera();
  }
  EnableDisableVehicle(false);
  m_Character.Reset();
}

void RMCDriveSource::ExitedVehicle(engine::GameObject& character) {
  // Police, job and pooled bikes get the traffic tag and layer here too. Off the player's layer,
  // ReturnWhenLeftLying may start a check for the bike again.
  gameObject().SetTag("TrafficCar");
  gameObject().SetLayer(layers::kTraffic);
  drive_parts::TagHubPlayer("Player");
  KorvinController* hub = KorvinController::manager.get();
  IgnoreCharacterCollisions(m_IgnoreColliders, character, false);
  BeginDistanceCheck();
  hub::SetLeftVehicle(transform());
  if (hub) SetActive(hub->ActionButton, false);
  if (auto* body = character.GetComponent<character::CharacterLocomotion>()) body->SetUseGravity(true);
  vehicle_hooks::AnnounceLeft(gameObject(), character);
  if (isJobVehicle) {
    CallHooks(onExitEvent);
    MGameManager::Instance().Isin_Pizabike = false;
  }
}

// Restarts the check instead of adding one, so at most one runs and its wait begins anew with each
// call.
void RMCDriveSource::BeginDistanceCheck() {
  if (distanceCheck_ != 0) StopRoutine(distanceCheck_);
  distanceCheck_ = StartRoutine(DistanceCheck());
}

engine::Routine<> RMCDriveSource::DistanceCheck() {
  // Handed back, pooled or sent home, it vanishes from where it stands: never while he looks at it.
  // Sent home, it would land in whatever stands on its spot, or appear there before his eyes: it
  // waits for the spot to clear and for him to look away from it.
  do {
    // The wait comes first, so even a bike left far behind stays for at least one midWait. With
    // the default of 1 s, a traffic bike 60 away but in view is looked at again each second and
    // goes at the first look that finds it unseen. A job bike outside the traffic must also pass
    // the check of its home spot.
    co_await engine::WaitForSeconds(midWait);
  } while (!drive_parts::PlayerBeyond(transform(), kReturnDistance) || drive_parts::SeenByPlayer(transform()) ||
           (!isTrafficCar && isJobVehicle && !drive_parts::MayAppearAtHome(gameObject())));
  // Cleared before the hand-back, so distanceCheckRunning is already false when the bike is
  // switched off or its hooks run.
  distanceCheck_ = 0;
  hub::ForgetLeftVehicle(transform());
  SwitchWheels(false);
  // The traffic flag wins over the job flag, and the pool is tried last. A bike with none of the
  // three stays where it stands, with its wheels switched off.
  if (isTrafficCar) {
    AddToTrafficSpawner();
  } else if (isJobVehicle) {
    CallHooks(resetPositionEvent);
  } else if (auto* pooler = gameObject().GetComponent<MPooler>()) {
    pooler->Pooler();
  }
}

void RMCDriveSource::AddToTrafficSpawner() {
  // Switching the bike off below calls this again from the disable handler.
  if (returning_) return;
  returning_ = true;
  ++returnsToTraffic_;
  if (physics::Rigidbody* body = rigid.get()) body->SetIsKinematic(false);
  drive_parts::RejoinTraffic(gameObject(), m_TSSimpleCar.get(), m_TSTrafficAI.get(), trafficCarObject,
                             m_SensorBoxCollider.get());
  if (bikephysics::BikeControl* bike = m_BikeController.get()) {
    for (const auto& handle : bike->wheels()) {
      carphysics::CarWheel* wheel = handle.get();
      if (!wheel) continue;
      // By hand, not GetComponents: the traffic returns bikes in settled frames, which allocate nothing.
      for (const auto& component : wheel->gameObject().components()) {
        if (auto* box = dynamic_cast<physics::BoxCollider*>(component.get())) box->SetEnabled(false);
      }
    }
  }
  SwitchWheels(false);
  transform().SetPosition(kParkedAt);
  // The disable handler runs inside this call, so returning_ may be cleared only after it.
  gameObject().SetActive(false);
  returning_ = false;
}

void RMCDriveSource::OnNightTime() {
  isLightOn = true;
  bikephysics::BikeControl* bike = m_BikeController.get();
  // Traffic bikes light up at once; another bike does so only while its controller is active,
  // which riding it brings about. Night is recorded in isLightOn either way.
  if (isTrafficCar || (bike && bike->activeControl)) SetActive(headLight, true);
}

void RMCDriveSource::OnDayTime() {
  isLightOn = false;
  // Switched off without asking who rides, so a lamp lit in the traffic also goes dark if the bike
  // has changed hands since.
  SetActive(headLight, false);
}
