/*
 * Swaps the player on foot for a plane in flight, and back again. DisablePlayer hides his body,
 * controls and camera and thins the traffic, keeping the camera and the traffic amount for EndRun
 * to restore. HandOver enables ScarvelPlane, whose OnEnable takes the plane camera and frees the
 * plane to move; while it stays enabled, its Update carries the hidden player along.
 * FlyThroughGoal reports the win through the completion component on its own object.
 */
#include "jobs/ScarvelMission.h"

#include "core/hub/KorvinController.h"
#include "jobs/MissionGuards.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficSpawner.h"
#include "vehicles/Plane.h"

namespace {

KorvinController* Hub() { return KorvinController::manager.get(); }

}  // namespace

// ---- ScarvelMission -----------------------------------------------------------------------

void ScarvelMission::Describe(engine::ClassBuilder<ScarvelMission>& c) {
  c.Method("DisablePlayer", &ScarvelMission::DisablePlayer);
}

void ScarvelMission::DisablePlayer() {
  KorvinController* hub = Hub();
  if (!hub) return;
  engine::Transform* player = hub->player.get();
  if (player) {
    // Done while the body is still active, before its object is switched off below.
    if (auto* body = player->gameObject().GetComponent<character::CharacterLocomotion>()) body->StopAllAbilities();
  }
  if (engine::Camera* camera = hub->GetCurrentActiveCamera()) {
    // Kept before it is hidden, so that EndRun shows this same camera again.
    hiddenCamera_ = camera->gameObject();
    camera->gameObject().SetActive(false);
  }
  SetActive(hub->playerController, false);
  if (player) player->gameObject().SetActive(false);
  if (traffic::TrafficSpawner* traffic = _mTSTrafficSpawner.get()) {
    // Below zero means nothing is saved yet. If the city had 20, a second call finds 20 saved and
    // leaves it, instead of saving the reduced 5 as the amount to restore.
    if (trafficAmount_ < 0) trafficAmount_ = traffic->amount;
    traffic->amount = kTrafficWhileFlying;
  }
  SetActive(playerSpawnerParent, false);
  SetActive(hub->planeController, true);
  // From here the plane's camera is the player's: the goal is marked on the screen through it.
  hub->isPlayerFlyingInPlane = true;
}

void ScarvelMission::HandOver() {
  if (KorvinController* hub = Hub()) SetActive(hub->dialogPanel, false);
  // Its intro camera is hidden, not removed: a later run shows it again.
  SetActive(cutScene, false);
  // Enabling the component runs its OnEnable, which takes over the camera and the controls.
  if (ScarvelPlane* plane = _scarvelPlane.get()) plane->SetEnabled(true);
}

void ScarvelMission::BeginRun() {
  // A retry takes off from the runway, not from wherever the last run left the plane.
  if (ScarvelPlane* plane = _scarvelPlane.get()) plane->BackToRunway();
  SetActive(cutScene, true);
  // The goal belongs to this run: it goes with the run's holder, and a later run gets its own.
  engine::GameObject* holder = objectHolder.get();
  const engine::Transform* at = goalPoint.get();
  if (goal.empty() || !holder || !at) return;
  if (engine::GameObject* made = engine().Instantiate(goal.name, at->position(), at->rotation())) {
    made->transform().SetParent(&holder->transform());
  }
}

// Gives back what the flight took. The plane, the traffic and the spawners are seen to even when
// the hub is gone; the rest needs the hub.
void ScarvelMission::EndRun() {
  // The plane goes first: its OnDisable hands back its camera, and its Update stops, which would
  // otherwise pull the player from the spot he is set down on below.
  if (ScarvelPlane* plane = _scarvelPlane.get()) plane->SetEnabled(false);
  SetActive(cutScene, false);
  KorvinController* hub = Hub();
  // With -1, when no amount was saved or it has already been given back, the traffic is left as it
  // is.
  if (traffic::TrafficSpawner* traffic = _mTSTrafficSpawner.get(); traffic && trafficAmount_ >= 0) {
    traffic->amount = trafficAmount_;
  }
  trafficAmount_ = -1;
  SetActive(playerSpawnerParent, true);
  if (!hub) return;
  SetActive(hub->planeController, false);
  SetActive(hub->dialogPanel, false);
  SetActive(hub->playerController, true);
  if (engine::Transform* player = hub->player.get()) {
    // On the ground where he began, not wherever the plane is.
    if (const engine::Transform* back = playerPosition.get()) {
      player->SetPositionAndRotation(back->position(), back->rotation());
    }
    // Switched on only after the move, so he does not come up where the plane ended.
    player->gameObject().SetActive(true);
  }
  SetActive(hiddenCamera_, true);
  // Forgotten once shown, so a later EndRun cannot bring back a camera from an earlier flight.
  hiddenCamera_.Reset();
  hub->isPlayerFlyingInPlane = false;
  hub->DisableOrEnablePlayer(true);
}

// ---- ScarvelPlane -------------------------------------------------------------------------

void ScarvelPlane::BackToRunway() {
  // The first call only records where the plane stands, so it has to come before the first flight;
  // later calls move the plane back to that place.
  if (!runwayKnown_) {
    runwayKnown_ = true;
    runwayPosition_ = transform().position();
    runwayRotation_ = transform().rotation();
    return;
  }
  if (auto* body = gameObject().GetComponent<physics::Rigidbody>()) {
    body->SetPosition(runwayPosition_);
    body->SetRotation(runwayRotation_);
    // Without this the plane would start the new run with the speed and spin of the last one.
    body->SetVelocity(engine::Vector3::zero());
    body->SetAngularVelocity(engine::Vector3::zero());
  }
  // Set on the transform too, which also covers a plane without a rigidbody.
  transform().SetPositionAndRotation(runwayPosition_, runwayRotation_);
}

void ScarvelPlane::OnEnable() {
  KorvinController* hub = Hub();
  // A hub camera of another type gives null here, and the camera set-up below is skipped.
  if (!m_Camera && hub) m_Camera = dynamic_cast<JetCamera*>(hub->planeCamera.get());
  flying_ = true;
  if (JetCamera* camera = m_Camera.get()) {
    engine::Transform& view = camera->transform();
    // Read before SetParent changes it, so OnDisable can return the camera to its old place.
    cameraParent_ = view.parent();
    camera->gameObject().SetActive(true);
    camera->target = target;
    if (engine::Transform* followed = target.get()) {
      view.SetRotation(followed->rotation());
      // The camera becomes a sibling of what it follows, not its child.
      view.SetParent(followed->parent());
    }
    ControlSwitch* controls = m_ControlSwitch.get();
    Airplane* flight = controls ? controls->airPlaneController.get() : nullptr;
    camera->graphics = flight ? flight->graphics : engine::Handle<engine::Transform>{};
  }
  SetActive(groundWheelColliders, true);
  SetActive(extraWheelColliders, true);
  // The plane is the player's while it flies: it rolls from a standstill in ground mode.
  gameObject().SetTag("Player");
  if (ControlSwitch* controls = m_ControlSwitch.get()) {
    if (physics::Rigidbody* body = controls->rigid.get()) body->SetIsKinematic(false);
    controls->DisableConstrollers();
    controls->SetEnabled(true);
  }
  if (hub) hub->isPlayerFlyingInPlane = true;
}

void ScarvelPlane::OnDisable() {
  // Without a matching OnEnable there is no remembered parent to give the camera back to.
  if (!flying_) return;
  flying_ = false;
  if (ControlSwitch* controls = m_ControlSwitch.get()) {
    controls->DisableConstrollers();
    controls->SetEnabled(false);
  }
  // The hub's one plane camera must not go with the historical plane.
  if (JetCamera* camera = m_Camera.get()) {
    camera->target.Reset();
    camera->transform().SetParent(cameraParent_.get());
    camera->gameObject().SetActive(false);
  }
  if (KorvinController* hub = Hub()) hub->isPlayerFlyingInPlane = false;
}

void ScarvelPlane::Update() {
  KorvinController* hub = Hub();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  // The switched-off player shares the plane's position and rotation each frame, so his transform
  // tells where the flight is.
  if (player) player->SetPositionAndRotation(transform().position(), transform().rotation());
}

// ---- FlyThroughGoal -----------------------------------------------------------------------

void FlyThroughGoal::OnTriggerEnter(physics::Collider& other) {
  if (!isActiveAndEnabled()) return;
  const physics::Rigidbody* body = other.attachedRigidbody();
  // A collider may sit on a child of the plane, so the tag is read from the object that carries
  // the rigidbody; a collider without one answers for itself. ScarvelPlane sets the "Player" tag
  // when it is enabled.
  const engine::GameObject& passing = body ? body->gameObject() : other.gameObject();
  if (!passing.CompareTag("Player")) return;
  if (auto* done = gameObject().GetComponent<MMissionCompleteEvent>()) done->MissionDone();
}
