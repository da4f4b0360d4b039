#include "jobs/OilTanker.h"

#include "core/hub/KorvinController.h"
#include "core/hud/MessageDialog.h"
#include "jobs/DockMission.h"
#include "jobs/MDealers.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"

namespace {

constexpr float kMessageSeconds = 3;
constexpr float kAttachMessageSeconds = 5;

void Toast(const std::string& text, float seconds) {
  if (MessageDialog* toast = MessageDialog::Instance.get()) toast->ShowMessage(text, seconds);
}

void Mark(engine::Transform& target, const std::string& sprite) {
  if (KorvinController* hub = KorvinController::manager.get()) hub->InitScreenIndicator(&target, sprite);
}

void StopPlayerAbilities() {
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  if (auto* body = player ? player->gameObject().GetComponent<character::CharacterLocomotion>() : nullptr) {
    body->StopAllAbilities(true);
  }
}

}  // namespace

bool InRunningDockMission(const engine::Component& piece) {
  const DockBody* body = piece.gameObject().GetComponentInParent<DockBody>();
  return body && body->running();
}

// ---- OilTankerContent ---------------------------------------------------------------------

void OilTankerContent::OnEnable() {
  if (engine::GameObject* old = spawned.get()) engine().Destroy(*old);
  const engine::Transform* at = place.get();
  const engine::Transform& pose = at ? *at : transform();
  // Under this object rather than the body's holder: the body destroys its holder first at an
  // end, which would take the player at the truck's wheel with it.
  spawned = engine::Handle<engine::GameObject>(
      engine().Instantiate(contentTemplate, pose.position(), pose.rotation(), &transform()));
  if (!spawned) engine::Log::Warning("OilTankerContent: no template " + contentTemplate);
}

void OilTankerContent::OnDisable() {
  engine::GameObject* content = spawned.get();
  engine::Transform* truck = content ? content->transform().Find("OilTruck") : nullptr;
  // The drive source tags the truck as the player while he drives it.
  if (truck && truck->gameObject().CompareTag("Player")) StopPlayerAbilities();
  if (content) engine().Destroy(*content);
  spawned = {};
}

// ---- ConnectTruckToTrailer ----------------------------------------------------------------

void ConnectTruckToTrailer::OnEnable() {
  Toast(messsage, kMessageSeconds);
  if (KorvinController* hub = KorvinController::manager.get()) Mark(transform(), hub->generalIndicator);
}

void ConnectTruckToTrailer::OnTriggerEnter(physics::Collider& other) {
  if (!enabled() || !other.gameObject().CompareTag("Player") || !InRunningDockMission(*this)) return;
  if (carphysics::TruckTrailer* trailer = rccTrailer.get()) trailer->SetEnabled(true);
  if (engine::GameObject* next = nextStep.get()) next->SetActive(true);
  engine().Destroy(gameObject());
  SetEnabled(false);  // a second collider in the same step finds the point spent
}

// ---- OilTrailerAttachPoint ----------------------------------------------------------------

void OilTrailerAttachPoint::OnEnable() {
  if (!showIndicator) return;
  if (KorvinController* hub = KorvinController::manager.get()) Mark(transform(), hub->generalIndicator);
  Toast(kAttachMessage, kAttachMessageSeconds);
}

void OilTrailerAttachPoint::OnTrailerAttached(carphysics::CarController&) {
  if (!showIndicator) {
    gameObject().SetActive(false);
    return;
  }
  if (engine::Transform* parking = parkingPoint.get()) {
    // The point waits hidden until the trailer is on: a truck without it cannot finish.
    parking->gameObject().SetActive(true);
    if (KorvinController* hub = KorvinController::manager.get()) Mark(*parking, hub->parkingIndictor);
    if (auto* marker = parking->gameObject().GetComponent<minimap::MinimapMarker>()) marker->SetEnabled(true);
  }
  Toast(kParkingMessage, kMessageSeconds);
  SetEnabled(false);
  engine().Destroy(gameObject());
}

// ---- TruckParkingPoint --------------------------------------------------------------------

void TruckParkingPoint::OnTriggerEnter(physics::Collider& other) {
  if (!enabled()) return;
  engine::GameObject& entering = other.gameObject();
  if (entering.CompareTag("Player") && entering.GetComponent<OilTruck>() && InRunningDockMission(*this)) {
    if (engine::GameObject* cutScene = endCutScene.get()) cutScene->SetActive(true);
    SetEnabled(false);
    engine().Destroy(gameObject());
    return;
  }
  Toast(kWrongVehicle, kMessageSeconds);
}

// ---- OilTankerEndCutScene -----------------------------------------------------------------

void OilTankerEndCutScene::Describe(engine::ClassBuilder<OilTankerEndCutScene>& c) {
  c.Method("Finaliaze", &OilTankerEndCutScene::Finaliaze);
}

void OilTankerEndCutScene::OnEnable() { StartRoutine(Play()); }

// The cut-scene's end; a routine, so that it stops with the cut-scene if the run is cleared first.
engine::Routine<> OilTankerEndCutScene::Play() {
  co_await engine::WaitForSeconds(length);
  Finaliaze();
}

void OilTankerEndCutScene::Finaliaze() {
  if (finished_) return;
  finished_ = true;
  // Only the run that showed the cut-scene is won; a cleared run only loses its leftovers.
  if (InRunningDockMission(*this)) {
    // Out of the truck first: the win ends the run at once, and the truck goes with its content.
    StopPlayerAbilities();
    if (KorvinController* hub = KorvinController::manager.get()) hub->MissionComplete();
    if (MDealers* dealers = MDealers::Instance.get()) dealers->EnableOrDisableDealer(true);
  }
  engine::Transform* parent = transform().parent();
  engine().Destroy(parent ? parent->gameObject() : gameObject());
}
