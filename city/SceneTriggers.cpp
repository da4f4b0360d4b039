/*
 * Reacts to objects entering, touching or leaving zones by driving animators, sounds, scene
 * objects and the game's clock. Each handler first applies its own filter, if it has one: the
 * player's name, a tag, an exact object name or a list of tags. Some zones work on both entry and
 * exit, while others switch themselves off after their first accepted visitor. References to scene
 * objects are looked up at each use, and a missing one skips just its own step.
 */
#include "city/SceneTriggers.h"

#include <algorithm>
#include <string_view>

#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

bool IsPlayerCharacter(const engine::GameObject& object) {
  const std::string& playerName = MGameManager::Instance().playerName;
  // The city places the player from his template, whose copies carry "(Clone)" after the name.
  // Compared in place: traffic passes the barriers all the time, and this runs for each of them.
  constexpr std::string_view kClone = "(Clone)";
  const std::string_view name = object.name();
  // With a player name of "Hero", both "Hero" and "Hero(Clone)" match. The length test (4 + 7 =
  // 11) rejects "Hero2(Clone)", which has the right start and end but something in between.
  return name == playerName ||
         (name.size() == playerName.size() + kClone.size() && name.starts_with(playerName) && name.ends_with(kClone));
}

// ---- Barrier ----

void Barrier::Describe(engine::ClassBuilder<Barrier>& c) { c.Method("DisableAnimator", &Barrier::DisableAnimator); }

void Barrier::OnTriggerEnter(physics::Collider& other) {
  if (!IsPlayerCharacter(other.gameObject())) return;
  engine::Log::Info("Open");
  if (engine::Animator* gate = anim.get()) {
    // DisableAnimator may have switched the animator off since the last opening, so it is enabled
    // before the trigger is set.
    gate->SetEnabled(true);
    gate->SetTrigger("Open");
  }
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayBarrierOpenAudio();
}

void Barrier::OnTriggerExit(physics::Collider& other) {
  if (!IsPlayerCharacter(other.gameObject())) return;
  engine::Log::Info("Close");
  if (engine::Animator* gate = anim.get()) gate->SetTrigger("Close");
}

void Barrier::DisableAnimator() {
  // Only the enabled state changes here; the next player to enter the barrier's zone turns the
  // animator on again.
  if (engine::Animator* gate = anim.get()) gate->SetEnabled(false);
}

// ---- TwoDoorOpenTwoTrigger ----

void TwoDoorOpenTwoTrigger::OnTriggerEnter(physics::Collider&) {
  // There is no filter, so any collider that enters opens the doors, and any that leaves closes
  // them, even if another is still inside.
  if (engine::Animator* doors = anim.get()) doors->SetTrigger("OpenTwo");
  if (engine::AudioSource* sound = audioSource.get()) sound->PlayOneShot(doorOpenClip);
}

void TwoDoorOpenTwoTrigger::OnTriggerExit(physics::Collider&) {
  if (engine::Animator* doors = anim.get()) doors->SetTrigger("CloseTwo");
  if (engine::AudioSource* sound = audioSource.get()) sound->PlayOneShot(doorCloseClip);
}

// ---- SeluteAnimPlay ----

void SeluteAnimPlay::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  // This is a lasting state rather than a one-time trigger: it holds until the exit handler clears
  // it.
  if (engine::Animator* guard = SeluteAnim.get()) guard->SetBool("salute", true);
}

void SeluteAnimPlay::OnTriggerExit(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (engine::Animator* guard = SeluteAnim.get()) guard->SetBool("salute", false);
}

// ---- diascript ----

void diascript::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  engine::SetActive(dialouge, true);
  // The time scale belongs to the whole game, so everything that runs on scaled time changes pace,
  // not just the dialogue.
  engine().time().timeScale = kDialogueTimeScale;
  for (const engine::Handle<engine::GameObject>& trigger : trigggers) engine::SetActive(trigger, false);
}

// ---- dealerMover ----

void dealerMover::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  engine::Log::Error("Player Entered dealer");
  if (engine::GameObject* moved = dealer.get()) {
    // The trigger's local pose, taken as a place in the world, as the scene lays it out.
    moved->transform().SetPositionAndRotation(transform().localPosition(), transform().localRotation());
  }
  for (const engine::Handle<engine::GameObject>& trigger : mytriggers) engine::SetActive(trigger, true);
  // Once inactive, this zone gets no further entries, so the move happens once unless something
  // activates the object again. It comes last, after the other triggers have been switched on.
  gameObject().SetActive(false);
}

// ---- TargetTrigger ----

void TargetTrigger::OnTriggerEnter(physics::Collider& other) {
  // The whole name must match, including the suffix a template's copy carries; an object named
  // plain "GoatAi" is ignored.
  if (other.gameObject().name() != "GoatAi(Clone)") return;
  // A kinematic body is no longer moved by forces or gravity, so the arrival stops being pushed
  // around by physics. The zone switches itself off even when the collider has no body.
  if (physics::Rigidbody* body = other.attachedRigidbody()) body->SetIsKinematic(true);
  gameObject().SetActive(false);
}

// ---- GeneralTriggerOrCollision ----

bool GeneralTriggerOrCollision::Counts(const engine::GameObject* other) const {
  // The collision handlers pass on a pointer that may be null, which counts as no match. An empty
  // tag list matches nothing, so no event is raised.
  return other && std::find(targetTags.begin(), targetTags.end(), other->tag()) != targetTags.end();
}

void GeneralTriggerOrCollision::OnTriggerEnter(physics::Collider& other) {
  // The mode picks one family of callbacks: in Trigger mode the collision handlers stay silent,
  // and in Collision mode these do. An object that produces both kinds of contact thus raises each
  // event from one source.
  if (detectionMode == DetectionMode::Trigger && Counts(&other.gameObject())) OnEnter.Invoke();
}

void GeneralTriggerOrCollision::OnTriggerStay(physics::Collider& other) {
  // Stay callbacks repeat for as long as the contact lasts, so whatever is attached to OnStay must
  // cope with running many times.
  if (detectionMode == DetectionMode::Trigger && Counts(&other.gameObject())) OnStay.Invoke();
}

void GeneralTriggerOrCollision::OnTriggerExit(physics::Collider& other) {
  if (detectionMode == DetectionMode::Trigger && Counts(&other.gameObject())) OnExit.Invoke();
}

void GeneralTriggerOrCollision::OnCollisionEnter(const physics::Collision& collision) {
  if (detectionMode == DetectionMode::Collision && Counts(collision.gameObject())) OnEnter.Invoke();
}

void GeneralTriggerOrCollision::OnCollisionStay(const physics::Collision& collision) {
  if (detectionMode == DetectionMode::Collision && Counts(collision.gameObject())) OnStay.Invoke();
}

void GeneralTriggerOrCollision::OnCollisionExit(const physics::Collision& collision) {
  if (detectionMode == DetectionMode::Collision && Counts(collision.gameObject())) OnExit.Invoke();
}
