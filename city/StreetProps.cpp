/*
 * Props and hazards that react to a contact or to being switched on, and mostly undo or remove
 * themselves after a delay. Knocked props and broken lights record their poses on waking and
 * return to them from a routine; other components use a named delayed call or a delayed destroy.
 * Hub objects such as the light pool, the mine's blast and the player are looked up at the moment
 * of use, and a missing one skips just the work that needs it.
 */
#include "city/StreetProps.h"

#include <algorithm>

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

// ---- RigidObject ----

void RigidObject::Awake() {
  rigid = gameObject().GetComponent<physics::Rigidbody>();
  // The start pose is kept on a separate object, so knocking the prop about does not move it.
  // Hiding the marker does not stop its pose from being read later.
  engine::GameObject& marker = gameObject().scene().CreateObject(gameObject().name() + "StartPose");
  marker.transform().SetPositionAndRotation(transform().position(), transform().rotation());
  marker.SetActive(false);
  go = marker;
}

void RigidObject::OnEnable() {
  // Puts the body to rest on each enabling, so the prop stays put until something disturbs it.
  if (physics::Rigidbody* body = rigid.get()) body->Sleep();
}

void RigidObject::OnCollisionEnter(const physics::Collision& collision) {
  const engine::GameObject* other = collision.gameObject();
  // Contacts with the ground or other props are ignored, so they neither free the prop nor delay
  // its reset.
  if (!other || !(other->CompareTag("Player") || other->CompareTag("TrafficCar"))) return;
  // A prop held still until the first knock: the knock frees it and sends it off at half the
  // speed it was hit with, as it would have flown had it been free.
  if (physics::Rigidbody* body = rigid.get(); body && body->isKinematic()) {
    // This has to come before the push, since a kinematic body does not respond to forces.
    // VelocityChange ignores mass: a hit at 10 m/s adds 5 m/s to a light prop and a heavy one
    // alike.
    body->SetIsKinematic(false);
    body->AddForce(collision.relativeVelocity * 0.5f, physics::ForceMode::VelocityChange);
  }
  // Every knock starts the wait afresh: the prop stands again 7 s after the last one.
  if (reset_ != 0) StopRoutine(reset_);
  reset_ = StartRoutine(ResetLater());
}

engine::Routine<> RigidObject::ResetLater() {
  isRunning = true;
  co_await engine::WaitForSeconds(kResetWait);
  isRunning = false;
  // Cleared as soon as the wait is over, so that the next knock does not try to stop a routine
  // that has already run out.
  reset_ = 0;
  if (physics::Rigidbody* body = rigid.get()) {
    // Both speeds are zeroed so that the prop does not carry its fall on from the start pose.
    body->SetVelocity(engine::Vector3::zero());
    body->SetAngularVelocity(engine::Vector3::zero());
    body->Sleep();
  }
  if (const engine::GameObject* marker = go.get()) {
    transform().SetPositionAndRotation(marker->transform().position(), marker->transform().rotation());
  }
}

// ---- StreetLightBreaked ----

void StreetLightBreaked::Awake() {
  // Markers and parts are paired by order; a marker list shorter than the parts leaves the rest
  // where they fall rather than reading past its end.
  const std::size_t pairs = std::min(breakedObjs.size(), resetPositions.size());
  for (std::size_t i = 0; i < pairs; ++i) {
    const engine::GameObject* part = breakedObjs[i].get();
    engine::Transform* marker = resetPositions[i].get();
    if (!part || !marker) continue;
    // The markers are overwritten with the parts' unbroken pose, whatever pose the scene gave
    // them. Local poses are used so that the parts can be gathered wherever the light has been
    // placed since.
    marker->SetLocalPosition(part->transform().localPosition());
    marker->SetLocalRotation(part->transform().localRotation());
  }
}

// The wait begins on each enabling, so taking the light out of the pool and switching it on is
// enough to get it cleared away again.
void StreetLightBreaked::OnEnable() { StartRoutine(GatherLater()); }

engine::Routine<> StreetLightBreaked::GatherLater() {
  co_await engine::WaitForSeconds(kResetWait);
  const std::size_t pairs = std::min(breakedObjs.size(), resetPositions.size());
  for (std::size_t i = 0; i < pairs; ++i) {
    engine::GameObject* part = breakedObjs[i].get();
    const engine::Transform* marker = resetPositions[i].get();
    if (!part || !marker) continue;
    part->transform().SetLocalPosition(marker->localPosition());
    part->transform().SetLocalRotation(marker->localRotation());
    // A part without a body is still put back; one with a body also loses its speed, or it would
    // drift off when next shown.
    if (auto* body = part->GetComponent<physics::Rigidbody>()) {
      body->SetVelocity(engine::Vector3::zero());
      body->SetAngularVelocity(engine::Vector3::zero());
    }
  }
  if (KorvinController* hub = KorvinController::manager.get()) {
    if (engine::Transform* pool = hub->streeLightPool.get()) transform().SetParent(pool);
  }
  // Reached even when there is no hub or pool: the light then keeps its parent but is still
  // switched off.
  gameObject().SetActive(false);
}

// ---- MRigidbodies ----

engine::Handle<MRigidbodies> MRigidbodies::Instance;

// The last one to wake takes the static handle.
void MRigidbodies::Awake() { Instance = this; }

void MRigidbodies::ActivateTrash(engine::Transform* pos, const std::string& myTag) {
  engine::GameObject* bin = nullptr;
  if (myTag == "TrashBlue") {
    bin = blueTrashRigidBody.get();
  } else if (myTag == "TrashGreen") {
    bin = greenTrashRigidBody.get();
  } else if (myTag == "TrashRed") {
    bin = redTrashRigidBody.get();
  } else if (myTag == "TrashYellow") {
    bin = yellowTrashRigidBody.get();
  }
  if (!bin || !pos) return;
  // There is one bin per colour, so a second call moves the same bin instead of adding another. It
  // is placed before it is shown, so it does not appear at its old spot first.
  bin->transform().SetPositionAndRotation(pos->position(), pos->rotation());
  bin->SetActive(true);
}

// ---- PropSpawner ----

void PropSpawner::Describe(engine::ClassBuilder<PropSpawner>& c) {
  // Registers the methods by name, so that they can be called from outside by that name.
  c.Method("SpawnProp", &PropSpawner::SpawnProp);
  c.Method("SpawnPropInFront", &PropSpawner::SpawnPropInFront);
}

void PropSpawner::SpawnProp() {
  if (Prop.empty()) return;
  Keep(engine().Instantiate(Prop.name));
}

void PropSpawner::SpawnPropInFront(float distance) {
  if (Prop.empty()) return;
  // The copy goes along this object's own heading: a distance of 3 puts it three units ahead, a
  // negative one behind.
  const engine::Vector3 at = transform().position() + transform().forward() * distance;
  Keep(engine().Instantiate(Prop.name, at, transform().rotation()));
}

// Both spawn methods end here. The copy is switched on explicitly, in case its template is
// inactive. Sp_Prop holds just the newest copy, yet older ones still go, because each has its own
// timed destroy.
void PropSpawner::Keep(engine::GameObject* made) {
  if (!made) return;
  made->SetActive(true);
  Sp_Prop = made;
  engine().Destroy(*made, kPropLife);
}

// ---- MDestroyedCars ----

void MDestroyedCars::OnEnable() {
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayCarExplosionClip();
  if (auto* body = gameObject().GetComponent<physics::Rigidbody>()) {
    // Whole-number offsets on the ground plane, drawn separately for x and z. An upward push away
    // from the centre turns the car as well as lifting it, and the farther out it lands, the
    // stronger the turn.
    const engine::Vector3 off{static_cast<float>(engine::Random::Range(-20, 20)), 0,
                              static_cast<float>(engine::Random::Range(-20, 20))};
    body->AddForceAtPosition(engine::Vector3::up() * force, transform().position() + off);
  }
  engine().Destroy(gameObject(), 10);
}

// ---- The soccer pitch ----

void SoccerBall::OnCollisionEnter(const physics::Collision& collision) {
  const engine::GameObject* other = collision.gameObject();
  if (!other) return;
  // A ball held still on its spot rolls from its first touch on.
  if (auto* body = gameObject().GetComponent<physics::Rigidbody>(); body && body->isKinematic()) {
    body->SetIsKinematic(false);
  }
  // Any object's touch frees the ball above, but only the player's touch makes the sound.
  if (!other->CompareTag("Player")) return;
  if (engine::AudioSource* sound = audioSource.get()) sound->Play();
}

void SoccerController::Describe(engine::ClassBuilder<SoccerController>& c) {
  c.Method("ResetSoccerBall", &SoccerController::ResetSoccerBall);
}

void SoccerController::OnTriggerEnter(physics::Collider& other) {
  // While isGoal is set, a ball that bounces in the goal and enters again does not count twice.
  if (!other.gameObject().CompareTag("Soccer") || isGoal) return;
  isGoal = true;
  ++goals;
  engine::Log::Info("Goal");
  if (engine::AudioSource* sound = goalSoundEffect.get()) sound->Play();
  // The call goes by name, so this string must match the one registered in Describe.
  Invoke("ResetSoccerBall", kBallBackAfter);
}

void SoccerController::ResetSoccerBall() {
  // Cleared before the checks below, so goals count again even when the ball or its spot is not
  // set.
  isGoal = false;
  engine::Transform* ball = soccerBall.get();
  const engine::Transform* spot = soccerBallSpawnPoint.get();
  if (!ball || !spot) return;
  ball->SetPositionAndRotation(spot->position(), spot->rotation());
  // Back on its spot at rest, not rolling on with the speed it scored at.
  if (auto* body = ball->gameObject().GetComponent<physics::Rigidbody>()) {
    body->SetVelocity(engine::Vector3::zero());
    body->SetAngularVelocity(engine::Vector3::zero());
  }
}

// ---- Water mines and ramps ----

void BuoyBomb::OnTriggerEnter(physics::Collider& other) {
  // The search goes up through the parents, so a collider on a limb or a vehicle part still finds
  // the health of its owner. Without one the mine stays as it is.
  auto* health = other.gameObject().GetComponentInParent<character::Health>();
  if (!health) return;
  engine::Log::Info("DD   " + other.gameObject().name());
  if (KorvinController* hub = KorvinController::manager.get()) {
    if (engine::GameObject* blast = hub->buoyDestroyed.get()) {
      // The blast is a single object held by the hub, moved here before it is shown. Without it
      // the victim still dies.
      blast->transform().SetPosition(transform().position());
      blast->SetActive(true);
    }
  }
  // The mine passes itself along with the death, so this comes before its own destruction.
  health->Die(health->transform().position(), engine::Vector3::zero(), &gameObject());
  engine().Destroy(gameObject());
}

void JumpBooster::OnTriggerEnter(physics::Collider& other) {
  // The body may sit on a parent of the collider that entered, so the push goes to the body and
  // follows its heading, not the ramp's.
  physics::Rigidbody* body = other.attachedRigidbody();
  if (!body) return;
  engine::Log::Info("GGGG " + other.gameObject().name());
  // Acceleration mode leaves mass out and acts over one physics step: with a step of 0.02 s, 1000
  // adds 20 m/s. Each entry gives one such push.
  body->AddForce(body->transform().forward() * kBoost, physics::ForceMode::Acceleration);
}

// ---- Small timed components ----

void MTRigid::Describe(engine::ClassBuilder<MTRigid>& c) { c.Method("Deactivate", &MTRigid::Deactivate); }

// The wait of an earlier switch-on, cut short by hand, would switch this one off too early.
void MTRigid::OnEnable() {
  CancelInvoke("Deactivate");
  Invoke("Deactivate", kLife);
}

void MTRigid::Deactivate() { gameObject().SetActive(false); }

engine::Routine<> CityPachController::CheckPatches() {
  for (;;) {
    // The wait comes first, so the first pass runs a second after the start; it also hands control
    // back, without which the endless loop would hang the game.
    co_await engine::WaitForSeconds(1);
    UpdatePatches();
  }
}

void CityPachController::UpdatePatches() {
  const engine::Transform* player = nullptr;
  if (KorvinController* hub = KorvinController::manager.get()) player = hub->player.get();
  // With no player to measure from, the patches keep the state they had.
  if (!player) return;
  // Patches and distances are paired by order, and a patch without a distance is left alone.
  const std::size_t count = std::min(patches.size(), distance.size());
  for (std::size_t i = 0; i < count; ++i) {
    engine::Transform* patch = patches[i].get();
    if (!patch) continue;
    // The comparison is strict: with a distance of 50, a player exactly 50 away does not see the
    // patch. A hidden patch still has a position, so it can be shown again on a later pass.
    const bool near = engine::Vector3::Distance(player->position(), patch->position()) < distance[i];
    patch->gameObject().SetActive(near);
  }
}
