/*
 * Takes the player through a boat ride and clears the boat away afterwards. EnterVehicle boards
 * the character and announces it; EnteredVehicle then frees the body, switches the boat on and
 * turns minimap and camera to it. ExitVehicle and ExitedVehicle take these steps back in two
 * stages. Much of the state lives in the KorvinController hub, and where there is none the hub's
 * share of a step is skipped.
 */
#include "core/hub/Layers.h"
#include "vehicles/BoatDriveSource.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MPooler.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/minimap/Minimap.h"
#include "vehicles/DriveSourceParts.h"
#include "vehicles/VehicleHooks.h"

namespace {

// A scene without a minimap is left alone; a null target is passed on as it is.
void FollowOnMinimap(engine::Engine& engine, engine::Transform* target) {
  if (auto* map = engine.FindObjectOfType<minimap::MinimapController>()) map->SetTarget(target);
}

}  // namespace

void BoatDriveSource::Describe(engine::ClassBuilder<BoatDriveSource>& c) {
  // Registered so that it can also be called by its name.
  c.Method("SetFakePlayer", &BoatDriveSource::SetFakePlayer);
}

void BoatDriveSource::Awake() {
  CarPhysicsSource::Awake();
  if (KorvinController* hub = KorvinController::manager.get()) m_Camera = hub->rccCarCamera;
}

void BoatDriveSource::EnterVehicle(engine::GameObject& character) {
  gameObject().SetTag("Player");
  gameObject().SetLayer(layers::kPlayerVehicle);
  if (engine::Animator* animator = m_Animator.get()) animator->SetEnabled(true);
  SwitchWheels(true);
  KorvinController* hub = KorvinController::manager.get();
  // Fetched again although Awake did so, which covers a hub that was not there yet when the boat
  // woke.
  if (hub) m_Camera = hub->rccCarCamera;
  Board(character, true);
  // The siren (on a police boat) and whoever else rides along hear of it.
  vehicle_hooks::AnnounceEntered(gameObject(), character);
}

void BoatDriveSource::EnteredVehicle(engine::GameObject& character) {
  FollowOnMinimap(engine(), &transform());
  SetActive(waterDetector, true);
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    // The flag changes before CurrentActiveCamera is called, here and in ExitVehicle, so that the
    // call already finds the new state in the hub.
    hub->isPlayerInBoat = true;
    carphysics::CarController* car = m_CarController.get();
    // A boat without a controller, or whose controller has useNOS off, gets the button hidden.
    SetActive(hub->boostButton, car && car->useNOS);
    hub->CurrentActiveCamera();
  }
  if (physics::Rigidbody* body = rigid.get()) body->SetIsKinematic(false);
  m_Character = character;
  SwitchOn(true);
  drive_parts::ShowActionButton(hub);
}

void BoatDriveSource::SetFakePlayer() { drive_parts::SeatDriverTwin(transform(), enterLocation.get()); }

void BoatDriveSource::ExitVehicle(engine::GameObject& character) {
  KorvinController* hub = KorvinController::manager.get();
  // Without a hub, or with no player in it, the map's target becomes null instead of staying on
  // the boat.
  FollowOnMinimap(engine(), hub ? hub->player.get() : nullptr);
  SetActive(waterDetector, false);
  if (hub) {
    hub->isPlayerInBoat = false;
    SetActive(hub->boostButton, false);  // no boosting on foot
    drive_parts::ReleaseDriverTwin(*hub);
    hub->CurrentActiveCamera();
  }
  SwitchOn(false);
  m_Character.Reset();
  vehicle_hooks::AnnounceLeft(gameObject(), character);
}

void BoatDriveSource::ExitedVehicle(engine::GameObject& character) {
  drive_parts::TagHubPlayer("Player");
  KorvinController* hub = KorvinController::manager.get();
  Board(character, false);
  if (m_OpenedDoor) OpenCloseDoor();
  if (hub) SetActive(hub->ActionButton, false);
  if (auto* body = character.GetComponent<character::CharacterLocomotion>()) body->SetUseGravity(true);
}

// The distance is tested at once and then after each midWait, so a boat that is already far away
// is cleared without a pause.
engine::Routine<> BoatDriveSource::DistanceCheck() {
  while (!PlayerFarAway()) co_await engine::WaitForSeconds(midWait);
  SetActive(mapIcon, true);
  if (engine::Animator* animator = m_Animator.get()) animator->SetEnabled(false);
  // Without an MPooler the boat is only deactivated, which comes last, after the steps that still
  // work on its components.
  if (auto* pooler = gameObject().GetComponent<MPooler>()) pooler->Pooler();
  gameObject().SetActive(false);
}
