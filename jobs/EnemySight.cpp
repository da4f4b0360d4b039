#include "jobs/EnemySight.h"

#include <cmath>
#include <initializer_list>

#include "core/hub/KorvinController.h"
#include "jobs/EnemyHitBehvaior.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using engine::Vector3;

namespace {

// Eyes look at the player's chest, not his feet.
constexpr float kChestHeight = 1;

engine::Transform* Player() {
  KorvinController* hub = KorvinController::manager.get();
  return hub ? hub->player.get() : nullptr;
}

bool HitTagged(const physics::RaycastHit& hit, std::initializer_list<const char*> tags) {
  const physics::Collider* collider = hit.collider.get();
  const engine::Transform* body = hit.transform();
  for (const char* tag : tags) {
    if (collider && collider->gameObject().CompareTag(tag)) return true;
    if (body && body->gameObject().CompareTag(tag)) return true;
  }
  return false;
}

}  // namespace

// ---- The gangster's eyes ------------------------------------------------------------------

// The cycle outlives the sensor's own switching off; enabling it again while the cycle still
// runs must not start a second one. The object's deactivation ends it, and a later enabling
// starts a fresh one.
void MEnemyFOV::OnEnable() {
  if (cycle_ != 0 && engine().routines().IsRunning(cycle_)) return;
  cycle_ = StartRoutine(SightCycle());
}

engine::Routine<> MEnemyFOV::SightCycle() {
  // It keeps looking after it switched itself off: seeing the player again changes nothing.
  while (true) {
    Look();
    co_await wait;
  }
}

bool MEnemyFOV::Look() {
  const engine::Transform* eye = rayPoint.get();
  const engine::Transform* player = Player();
  if (!eye || !player) return false;
  dir = (player->position() + Vector3::up() * kChestHeight - eye->position()).normalized();
  if (dir == Vector3::zero()) return false;
  angle = Vector3::Angle(transform().forward(), dir);
  if (!physics::Physics::Raycast(eye->position(), dir, hit, kSightRange, ignoreMask)) return false;
  if (!HitTagged(hit, {"Player", "CarPlayer", "PolicePlayer"})) return false;
  Mydistance = Vector3::Distance(transform().position(), player->position());
  if (!(Mydistance < kSightRange && (angle < kViewAngle || Mydistance < kAnyAngleRange))) return false;
  if (EnemyHitBehvaior* fight = enemyAI.get()) fight->SetEnabled(true);
  SetEnabled(false);
  if (MTargetEnemeyAI* patrol = mTargetAI.get()) patrol->SetEnabled(false);
  return true;
}

// ---- The target's side sense --------------------------------------------------------------

void TargetFOV::OnEnable() {
  if (cycle_ != 0 && engine().routines().IsRunning(cycle_)) return;
  cycle_ = StartRoutine(SideCycle());
}

engine::Routine<> TargetFOV::SideCycle() {
  while (!Feel()) co_await engine::WaitForSeconds(1);
}

bool TargetFOV::Feel() {
  const engine::Transform* player = Player();
  if (!player) return false;
  const Vector3 from = transform().position();
  const Vector3 d = player->position() + Vector3::up() * kChestHeight - from;
  if (d == Vector3::zero()) return false;
  const float a = Vector3::Angle(transform().forward(), d);
  physics::RaycastHit hit;
  if (!physics::Physics::Raycast(from, d.normalized(), hit, kRange, ignoreMask)) return false;
  if (!HitTagged(hit, {"Player"}) || !(std::fabs(90 - a) < kSideTolerance)) return false;
  if (MTargetEnemeyAI* target = enemyAI.get()) target->OnHit();
  return true;
}
