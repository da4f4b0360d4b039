/*
 * Runs a person who reacts to violence by fighting with fists, shooting or running away. Enabling
 * the component clears old marks, settles the type and prepares him for it; from then on Update
 * calls Step, which hands the frame to the one method for that type. Longer actions run as
 * routines, and the flags they raise tell the per-frame code what to hold back meanwhile. The
 * pedestrian and the thrown-out driver share all this and differ by their Variant and by how they
 * enter and leave the reaction. Disabling puts the gun, the agent and the component itself away.
 */
#include "city/PersonReaction.h"

#include <algorithm>

#include "city/PedestrianController.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/traffic/TrafficSpawner.h"
#include "vehicles/CarIndex.h"

using engine::Quaternion;
using engine::Random;
using engine::Vector3;

namespace {

// The two copies' differences, as their reactions were tuned.
constexpr PersonReaction::Variant kPedestrian{3, 10, 4, false, true, false, true, true};
constexpr PersonReaction::Variant kThrownOutDriver{2, 6, 2, true, false, true, true, true};

// Animator layers of a reacting person.
constexpr int kBaseLayer = 0;
constexpr int kUpperBodyLayer = 1;
constexpr int kFrightenedLayer = 2;
constexpr int kMeleeLayer = 3;

// Beyond this a chase leg may give up, and beyond this a flee check lets the person go.
constexpr float kChaseGiveUpDistance = 50;
constexpr float kFleeEscapeDistance = 30;
constexpr float kMeleeRange = 3;
constexpr float kMeleeTooClose = 1;
constexpr float kMeleeStandOff = 1.5f;
constexpr float kShotRange = 100;

KorvinController* Hub() { return KorvinController::manager.get(); }

engine::Transform* Player() {
  KorvinController* hub = Hub();
  return hub ? hub->player.get() : nullptr;
}

bool FrameIsMultipleOf(std::uint64_t frame, std::int32_t divisor) {
  // A divisor of zero or less passes on each frame, which also keeps the modulo from dividing by
  // zero. With 5, frames 0, 5, 10 and so on pass.
  return divisor <= 0 || frame % static_cast<std::uint64_t>(divisor) == 0;
}

void Face(engine::Transform& self, const Vector3& target) {
  const Vector3 towards = engine::Flat(target - self.position());
  // Almost on top of the target there is no heading to turn to, so he keeps the one he has.
  if (towards.sqrMagnitude() > 1e-6f) self.SetRotation(Quaternion::LookRotation(towards));
}

}  // namespace

void PersonReaction::Describe(engine::ClassBuilder<PersonReaction>& c) {
  c.Method("PlayHitAudioSource", &PersonReaction::PlayHitAudioSource);
  c.Method("PlayDieAudioSource", &PersonReaction::PlayDieAudioSource);
}

// ---- Voices -------------------------------------------------------------------------------

void PersonReaction::PlayHitAudioSource() {
  if (MAudioManager* sounds = MAudioManager::Instance.get()) {
    isMale ? sounds->PlayMenHurtAudio() : sounds->PlayWomenHurtAudio();
  }
  // The cry is heard for both variants; only the flinch depends on this setting.
  if (!variant_.hurtAnimation) return;
  if (engine::Animator* a = anim.get()) {
    a->SetInteger("HitNumber", Random::Range(0, 4));
    a->SetTrigger("IsHit");
  }
}

void PersonReaction::PlayDieAudioSource() {
  if (MAudioManager* sounds = MAudioManager::Instance.get()) {
    isMale ? sounds->PlayMenDieAudio() : sounds->PlayWomenDieAudio();
  }
  if (!variant_.deathCostsCopBar) return;
  if (KorvinController* hub = Hub()) hub->UpdateCopBar(-kCivilianDeathCost);
}

// ---- Shared steps -------------------------------------------------------------------------

void PersonReaction::SetLayer(int layer, float weight) {
  engine::Animator* a = anim.get();
  // Animators may have fewer layers than the constants above name: one with three layers has 0 to
  // 2, so a request for the melee layer is dropped.
  if (a && layer < a->layerCount()) a->SetLayerWeight(layer, weight);
}

void PersonReaction::DrawType() {
  // The draw stays below typeDraws, so a variant with a smaller count never gets the last types.
  // Without randomBehavior the type already set stands.
  if (randomBehavior) behaviorType = static_cast<Type>(Random::Range(0, variant_.typeDraws));
}

void PersonReaction::ArmPistol() {
  if (engine::GameObject* gun = pistolObj.get()) gun->SetActive(true);
  if (engine::Animator* a = anim.get()) a->SetTrigger("Attack");
  bulletsInMagzine = magzineCapicity;
  // ShotReady reads this count to spread the shooting over the people who are armed.
  if (KorvinController* hub = Hub()) hub->enemyShooter += 1;
}

// A reaction starts afresh: the routines of an earlier one stopped with the person's object and
// may have left their marks set.
void PersonReaction::BeginReaction() {
  isChasing = isStrafing = isReloading = isCowering = isDisabling = false;
  deadCountdown_ = false;
  tempDelay = 0;
}

void PersonReaction::EndCommon() {
  if (engine::GameObject* gun = pistolObj.get()) gun->SetActive(false);
  if (engine::Animator* a = anim.get()) a->SetTrigger("Idle");
  // The component stays off after the object is deactivated, so activating the object again does
  // not by itself start a new reaction; someone has to enable the component.
  SetEnabled(false);
  if (navigation::NavMeshAgent* walker = agent.get()) walker->SetEnabled(false);
  if (KorvinController* hub = Hub(); hub && hub->enemyShooter > 4) hub->enemyShooter -= 1;
}

void PersonReaction::Step() {
  switch (behaviorType) {
    case Type::Melee: MeleeAttack(); break;
    case Type::Pistol: ShooterStep(); break;
    case Type::Run: RunAway(); break;
  }
}

void PersonReaction::ShooterStep() {
  engine::Transform* player = Player();
  if (!player) return;
  // Kept in a member and refreshed even during a chase, because GetCloseToTarget reads it once its
  // wait is over.
  dist = Vector3::Distance(transform().position(), player->position());
  if (dist < attackDistance) {
    // A chase leg runs to its end even when the player is already within range, so shooting starts
    // only after it.
    if (isChasing) return;
    if (CanSeeTarget()) {
      Face(transform(), player->position());
      if (engine::Animator* a = anim.get()) a->SetBool("Run", false);
      ShootTurn();
    } else {
      StartRoutine(GetCloseToTarget());
    }
  } else if (!isChasing) {
    StartRoutine(GetCloseToTarget());
  }
}

void PersonReaction::GiveUp() {
  // The variant decides whether the person is gone for good or merely inactive and able to be used
  // again.
  if (variant_.destroyOnGiveUp) {
    engine().Destroy(gameObject());
  } else {
    gameObject().SetActive(false);
  }
}

// ---- Shooting -----------------------------------------------------------------------------

bool PersonReaction::CanSeeTarget() const {
  const engine::Transform* eye = eyePosition.get();
  const engine::Transform* player = Player();
  if (!eye || !player) return false;
  const Vector3 towards = player->position() - eye->position();
  if (towards == Vector3::zero()) return false;
  return physics::Physics::Raycast(eye->position(), towards.normalized(), engine::mathf::Infinity, physics::kAllLayers);
}

// Passes only when several gates agree: the frame must be a multiple of N, he must not be
// reloading, and the time gathered must exceed shootDelay. It also stops the agent, so he stands
// while shooting, and starts the countdown that removes him once the player is dead.
bool PersonReaction::ShotReady() {
  KorvinController* hub = Hub();
  // The mark allows one countdown per reaction; without it each frame after the player's death
  // would start another.
  if (hub && !hub->isPlayerAlive && !deadCountdown_) {
    deadCountdown_ = true;
    StartRoutine(DelayDisable());
  }
  if (!FrameIsMultipleOf(engine().time().frameCount, N)) return false;
  const std::int32_t armed = hub ? hub->enemyShooter : 2;
  // With 4 people armed N becomes 1, 2 or 3. Only frames that pass the gate add their time below,
  // so at N = 3 the delay takes about three times as long to fill, and a crowd fires more slowly
  // per head.
  N = armed > 1 ? Random::Range(1, armed) : 1;
  if (navigation::NavMeshAgent* walker = agent.get(); walker && !walker->isStopped()) walker->SetIsStopped(true);
  if (isReloading) return false;
  tempDelay += engine().time().deltaTime;
  if (!(tempDelay > shootDelay)) return false;
  tempDelay = 0;
  return true;
}

void PersonReaction::Shoot() {
  if (!ShotReady()) return;
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->ShootPistol();
  FireBullet();
  // The round is spent whether or not the shot hit anything.
  bulletsInMagzine -= 1;
  AfterShot();
}

void PersonReaction::AfterShot() {
  // One shot in three sets him strafing, unless he already is.
  if (!isStrafing && Random::Range(0, 3) == 2) StartRoutine(Strafe());
  if (bulletsInMagzine <= 0) StartRoutine(Reload());
}

void PersonReaction::FireBullet() {
  engine::Transform* muzzle = shootPoint.get();
  engine::Transform* player = Player();
  if (!muzzle || !player) return;
  const Vector3 aim = player->position() - muzzle->position();
  if (aim != Vector3::zero()) muzzle->SetRotation(Quaternion::LookRotation(aim));
  const Vector3 forward = muzzle->forward();
  // Each axis is shifted on its own: with a spreadFactor of 0.1, a forward of (0, 0, 1) lands
  // between -0.1 and 0.1 in x and y and between 0.9 and 1.1 in z. The length is no longer 1, hence
  // the normalizing before the ray is cast.
  direction = {forward.x + Random::Range(-spreadFactor, spreadFactor), forward.y + Random::Range(-spreadFactor, spreadFactor),
               forward.z + Random::Range(-spreadFactor, spreadFactor)};
  if (engine::ParticleSystem* trail = bulletTrail.get(); trail && TracerFollowsShot()) {
    // The tracer looks along the shot.
    if (direction != Vector3::zero()) trail->transform().SetRotation(Quaternion::LookRotation(direction));
    trail->Play();
  }
  if (direction == Vector3::zero()) return;
  physics::RaycastHit hit;
  if (!physics::Physics::Raycast(muzzle->position(), direction.normalized(), hit, kShotRange, physics::kAllLayers)) return;
  const physics::Collider* collider = hit.collider.get();
  if (!collider) return;
  const auto tagged = [&](const char* tag) {
    const engine::Transform* body = hit.transform();
    // The tag may sit on the collider that was struck or on the object the hit's transform belongs
    // to, so a hit on an untagged part still counts.
    return collider->gameObject().CompareTag(tag) || (body && body->gameObject().CompareTag(tag));
  };
  // Where the variant allows it, a shot at an object tagged "PolicePlayer" counts as well, and the
  // damage still goes to the player's own health.
  if (!tagged("Player") && !(variant_.policeCarTakesShots && tagged("PolicePlayer"))) return;
  if (auto* health = player->gameObject().GetComponent<character::Health>()) health->Damage(kShotDamage);
}

// ---- Fleeing ------------------------------------------------------------------------------

void PersonReaction::RunAway() {
  // One timer runs at a time. When it ends with the player still near, it clears the mark and the
  // next call here starts another.
  if (!isDisabling) {
    isDisabling = true;
    StartRoutine(DisableAfterTime());
  }
  SetLayer(kFrightenedLayer, 1);
  if (isCowering) return;
  engine::Transform* player = Player();
  if (!player) return;
  if (!FrameIsMultipleOf(engine().time().frameCount, T)) {
    const Vector3 self = transform().position();
    if (navigation::NavMeshAgent* walker = agent.get()) {
      // The goal lies on the line away from the player: standing at 10 with the player at 4 and a
      // multiplier of 2, he heads for 10 + 6 * 2 = 22. It is set anew as both move.
      walker->SetDestination(self + (self - player->position()) * runAwayMultiplayer);
    }
    return;
  }
  // Reached only on a frame that T divides. A new T from 50 to 299 makes the moments at which he
  // may cower irregular, and the draw below decides whether he does.
  T = Random::Range(50, 300);
  if (Random::Range(0, variant_.cowerDraws) == variant_.cowerHit) {
    if (engine::Animator* a = anim.get()) a->SetBool("Cower", true);
    StartRoutine(Cower());
  }
}

// ---- Fists --------------------------------------------------------------------------------

void PersonReaction::MeleeAttack() {
  SetLayer(kBaseLayer, 0);
  SetLayer(kMeleeLayer, 1);
  engine::Transform* player = Player();
  if (!player) return;
  engine::Transform& self = transform();
  navigation::NavMeshAgent* walker = agent.get();
  engine::Animator* a = anim.get();
  const float d = Vector3::Distance(self.position(), player->position());
  if (d < kMeleeRange) {
    // Too close, he is put back along the line between them: from 0.5 away to 1.5, which is beyond
    // the near limit of 1 but within the reach of 3, so he can go on hitting without being moved
    // again.
    if (d < kMeleeTooClose) {
      // Standing on the player there is no line to step back along: he stays where he is.
      const Vector3 away = (self.position() - player->position()).normalized();
      if (away != Vector3::zero()) {
        const Vector3 to = player->position() + away * kMeleeStandOff;
        // The agent is warped and the transform set to the same point, so that the two agree;
        // without a working agent the transform moves alone.
        if (walker && walker->isActiveAndEnabled()) walker->Warp(to);
        self.SetPosition(to);
      }
    }
    if (walker && walker->isActiveAndEnabled()) walker->SetIsStopped(true);
    Face(self, player->position());
    if (a) {
      a->SetInteger("MeleeAttack", Random::Range(0, 5));
      a->SetBool("Run", false);
      a->SetBool("Melee", true);
    }
  } else {
    if (walker) {
      walker->SetIsStopped(false);
      walker->SetDestination(player->position());
    }
    if (a) {
      a->SetBool("Melee", false);
      a->SetBool("Run", true);
    }
  }
}

// ---- Routines -----------------------------------------------------------------------------

engine::Routine<> PersonReaction::ChaseLeg() { co_await engine::WaitForSeconds(1); }

engine::Routine<> PersonReaction::GetCloseToTarget() {
  // Raised before the wait, so that ShooterStep starts no second leg while this one runs.
  isChasing = true;
  if (engine::Animator* a = anim.get()) a->SetBool("Run", true);
  if (navigation::NavMeshAgent* walker = agent.get()) {
    walker->SetIsStopped(false);
    if (engine::Transform* player = Player()) walker->SetDestination(player->position());
  }
  co_await ChaseLeg();
  isChasing = false;
  // Far away is not enough: the frame number must also be a multiple of 5, so roughly one leg in
  // five ends the chase and the others are followed by a new one.
  if (variant_.chaseGivesUp && dist > kChaseGiveUpDistance && FrameIsMultipleOf(engine().time().frameCount, 5)) {
    SetLayer(kFrightenedLayer, 0);
    GiveUp();
  }
}

engine::Routine<> PersonReaction::Strafe() {
  // Keeps AfterShot from starting a second strafe, whose earlier twin would drop the layer while
  // it still played.
  isStrafing = true;
  SetLayer(kUpperBodyLayer, 1);
  if (engine::Animator* a = anim.get()) a->SetFloat("Strafe", Random::Range(0.f, 1.f));
  co_await engine::WaitForSeconds(Random::Range(1.f, 2.f));
  SetLayer(kUpperBodyLayer, 0);
  isStrafing = false;
}

engine::Routine<> PersonReaction::Reload() {
  if (engine::Animator* a = anim.get()) {
    a->SetBool("Run", false);
    a->SetBool("Reload", true);
  }
  SetLayer(kUpperBodyLayer, 1);
  if (engine::Animator* a = anim.get()) a->SetFloat("Strafe", Random::Range(0.f, 1.f));
  // ShotReady refuses while this is set, and the magazine is filled only after the wait. If he is
  // disabled halfway, BeginReaction clears the mark and ArmPistol fills the magazine next time.
  isReloading = true;
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->ReloadPistol();
  co_await engine::WaitForSeconds(2);
  if (engine::Animator* a = anim.get()) a->SetBool("Reload", false);
  SetLayer(kUpperBodyLayer, 0);
  isReloading = false;
  bulletsInMagzine = magzineCapicity;
}

engine::Routine<> PersonReaction::Cower() {
  isCowering = true;
  if (navigation::NavMeshAgent* walker = agent.get()) walker->SetIsStopped(true);
  // Whole seconds: 2, 3 or 4.
  co_await engine::WaitForSeconds(static_cast<float>(Random::Range(2, 5)));
  if (navigation::NavMeshAgent* walker = agent.get()) walker->SetIsStopped(false);
  if (engine::Animator* a = anim.get()) a->SetBool("Cower", false);
  isCowering = false;
}

engine::Routine<> PersonReaction::DelayDisable() {
  // Real time, so slow motion or a paused clock after the player's death does not stretch the
  // three seconds.
  co_await engine::WaitForSecondsRealtime(3);
  gameObject().SetActive(false);
}

engine::Routine<> PersonReaction::DisableAfterTime() {
  isDisabling = true;
  co_await engine::WaitForSeconds(10);
  SetLayer(kFrightenedLayer, 0);
  isDisabling = false;
  engine::Transform* player = Player();
  // The player must be more than 30 away for him to vanish; nearer, he goes on fleeing for another
  // ten seconds.
  if (player && Vector3::Distance(transform().position(), player->position()) > kFleeEscapeDistance) GiveUp();
}

// ---- The pedestrian -----------------------------------------------------------------------

HitBehvaior::HitBehvaior() : PersonReaction(kPedestrian) {}

// A pedestrian's chase leg lasts as long as chaseWait says, in place of the base's one second.
engine::Routine<> HitBehvaior::ChaseLeg() { co_await chaseWait; }

// Takes him out of the spawner's hands while he reacts: the walking component and the traffic AI
// stop, so neither steers him against the navigation agent. Without a spawner nothing is changed.
void HitBehvaior::LeaveTraffic() {
  KorvinController* hub = Hub();
  traffic::TrafficSpawner* spawner = hub ? hub->trafficSpawner.get() : nullptr;
  if (!spawner) return;
  if (auto* walk = gameObject().GetComponent<PedestrianController>()) walk->SetEnabled(false);
  auto* ai = gameObject().GetComponent<traffic::TrafficAI>();
  if (ai) {
    ai->UnReseverCustom();
    ai->SetEnabled(false);
  }
  const CarIndex* index = gameObject().GetComponent<CarIndex>();
  // The slot is emptied only if the AI agrees that it belongs to this spawner and to this index;
  // otherwise another walker's entry could be wiped.
  if (index && ai && ai->spawner() == spawner && ai->slot() == index->myIndex) spawner->trafficCars[index->myIndex] = nullptr;
}

void HitBehvaior::RejoinTraffic() {
  KorvinController* hub = Hub();
  traffic::TrafficSpawner* spawner = hub ? hub->trafficSpawner.get() : nullptr;
  if (!spawner) return;
  if (auto* walk = gameObject().GetComponent<PedestrianController>()) walk->SetEnabled(true);
  auto* ai = gameObject().GetComponent<traffic::TrafficAI>();
  if (ai) ai->SetEnabled(true);
  const CarIndex* index = gameObject().GetComponent<CarIndex>();
  // The same test as on leaving, so he goes back only into the slot that the AI still names as
  // his.
  if (index && ai && ai->spawner() == spawner && ai->slot() == index->myIndex) spawner->trafficCars[index->myIndex] = ai;
}

void HitBehvaior::OnEnable() {
  BeginReaction();
  LeaveTraffic();
  DrawType();
  switch (behaviorType) {
    case Type::Run: T = Random::Range(50, 300); break;
    case Type::Melee:
      for (const auto& fist : hitColliders) {
        if (engine::GameObject* object = fist.get()) object->SetActive(true);
      }
      break;
    case Type::Pistol: ArmPistol(); break;
  }
  // Enabled last, after LeaveTraffic has switched off the AI that moved him until now.
  if (navigation::NavMeshAgent* walker = agent.get()) walker->SetEnabled(true);
}

void HitBehvaior::OnDisable() {
  // The agent is switched off here before RejoinTraffic gives him back to the traffic AI, so the
  // two never drive him together.
  EndCommon();
  RejoinTraffic();
  // The fists are put away whatever his type was, since a later reaction may draw another one.
  for (const auto& fist : hitColliders) {
    if (engine::GameObject* object = fist.get()) object->SetActive(false);
  }
}

void HitBehvaior::Update() { Step(); }

// ---- The thrown-out driver ----------------------------------------------------------------

void CarDriverBehvaior::Describe(engine::ClassBuilder<CarDriverBehvaior>& c) {
  c.Method("ActiveBehavior", &CarDriverBehvaior::ActiveBehavior);
}

CarDriverBehvaior::CarDriverBehvaior() : PersonReaction(kThrownOutDriver) {}

void CarDriverBehvaior::OnEnable() {
  BeginReaction();
  // Holds Update back until ActiveBehavior has run, so he does nothing but climb out during the
  // first three seconds.
  isActive = false;
  // A driver run over before waits dead in the drivers' pool until a car seats him again: thrown
  // out of that one, he lives, and can be killed, anew.
  if (auto* health = gameObject().GetComponent<character::Health>()) health->ResetMe();
  if (engine::Animator* a = anim.get(); a && !a->enabled()) {
    a->SetEnabled(true);
    a->applyRootMotion = true;
  }
  if (MAudioManager* sounds = MAudioManager::Instance.get()) {
    isMale ? sounds->PlayMenHurtAudio() : sounds->PlayWomenHurtAudio();
  }
  // Without a parent he no longer moves along with the car he sat in.
  transform().SetParent(nullptr);
  if (engine::Animator* a = anim.get()) a->SetTrigger("Exit");
  DrawType();
  Invoke("ActiveBehavior", 3);
}

// Out of the scene before his three seconds were up (run over as he climbed out, say), he never
// arms himself in the pool nor walks his agent from the next car's seat. Out of it after them, he
// leaves the body he was given on the street: seated again in the next car, he has none, as
// before he was thrown out.
void CarDriverBehvaior::OnDisable() {
  CancelInvoke("ActiveBehavior");
  EndCommon();
  // If he never became active, no body was added and the capsule was not switched on here, so
  // there is nothing to take back.
  if (!isActive) return;
  isActive = false;
  if (auto* capsule = gameObject().GetComponent<physics::CapsuleCollider>()) capsule->SetEnabled(false);
  if (auto* body = gameObject().GetComponent<physics::Rigidbody>()) engine().Destroy(*body);
}

void CarDriverBehvaior::ActiveBehavior() {
  if (auto* capsule = gameObject().GetComponent<physics::CapsuleCollider>()) capsule->SetEnabled(true);
  // Kinematic: the navigation agent carries him, and cars and shots still meet his body.
  if (!gameObject().GetComponent<physics::Rigidbody>()) gameObject().AddComponent<physics::Rigidbody>().SetIsKinematic(true);
  if (behaviorType == Type::Pistol) ArmPistol();
  if (behaviorType == Type::Run) T = Random::Range(50, 300);
  if (navigation::NavMeshAgent* walker = agent.get()) walker->SetEnabled(true);
  // Set last, when capsule, body, weapon and agent are ready for the first Step.
  isActive = true;
}

void CarDriverBehvaior::Update() {
  if (isActive) Step();
}
