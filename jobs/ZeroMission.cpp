/*
 * Runs a gun battle against one wave of planes. ZeroMissionOne spawns the planes and a goal
 * object, each plane flies to its own move point, and MissionGun casts rays that call TakeHit.
 * ZeroWaveGoal compares the number shot down with the size of the wave and reports the win. Planes
 * are switched off rather than destroyed when they fall or arrive, so the mission's handles can
 * still be asked how each one ended. Disabling the mission clears the wave and gives the player
 * back.
 */
#include "jobs/ZeroMission.h"

#include <algorithm>
#include <cmath>

#include "core/hub/KorvinController.h"
#include "jobs/MissionGuards.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {

constexpr std::int32_t kSpeedMin = 10;  // a plane's speed, a whole number drawn in [10, 19]
constexpr std::int32_t kSpeedMax = 19;
constexpr std::int32_t kHitPointMin = -10;
constexpr std::int32_t kHitPointMax = 9;

KorvinController* Hub() { return KorvinController::manager.get(); }

}  // namespace

// ---- ZeroMissionOne -----------------------------------------------------------------------

void ZeroMissionOne::Describe(engine::ClassBuilder<ZeroMissionOne>& c) {
  c.Method("ActivateFirstWave", &ZeroMissionOne::ActivateFirstWave);
  c.Method("SpawnEnemies", &ZeroMissionOne::SpawnEnemies);
}

ZeroMissionOne::ZeroMissionOne() {
  minutes = 3;
  seconds = 30;
  skipDelay = 3;
  // The flag is set but the police call keeps its state, and the player stays off: he is at the gun.
  hidesPoliceCall_ = false;
  givesPlayerBack_ = false;
}

void ZeroMissionOne::BeforeIntro() { SetActive(Gun, true); }

void ZeroMissionOne::AfterIntroBegan() { ActivateFirstWave(); }

void ZeroMissionOne::ActivateFirstWave() {
  SetActive(GunCamera, true);
  // Removes the planes and goal of an earlier start, so that the win is counted over the new wave
  // alone.
  ClearWave();
  // Exactly one wave of four, however many points the scene lists; a shorter list places fewer.
  const std::size_t count = std::min({kWaveSize, waveOneSpawnPoints.size(), waveOneMovePoints.size()});
  for (std::size_t i = 0; i < count; ++i) {
    const engine::Transform* from = waveOneSpawnPoints[i].get();
    // A missing point skips its plane, so the wave can be smaller than count; the goal goes by the
    // planes really made.
    if (!from || scarvelPlane.empty()) continue;
    engine::GameObject* made = engine().Instantiate(scarvelPlane.name, from->position(), from->rotation());
    if (!made) continue;
    ZeroOnePlane* plane = made->GetComponent<ZeroOnePlane>();
    if (!plane) continue;
    plane->movePoint = waveOneMovePoints[i];
    plane->target = targetPoint;
    // Activated after the target is set, since a plane's Update switches it off when it has none.
    made->SetActive(true);
    wave_.emplace_back(*plane);
  }
  if (!waveGoal.empty()) {
    const engine::Transform* at = targetPoint.get();
    engine::GameObject* goal = at ? engine().Instantiate(waveGoal.name, at->position(), at->rotation())
                                  : engine().Instantiate(waveGoal.name);
    if (goal) {
      // Without this link the goal's Update returns early and never wins.
      if (auto* watch = goal->GetComponent<ZeroWaveGoal>()) watch->mission = this;
      goal_ = *goal;
    }
  }
}

std::size_t ZeroMissionOne::planesShotDown() const {
  return static_cast<std::size_t>(std::count_if(wave_.begin(), wave_.end(), [](const engine::Handle<ZeroOnePlane>& plane) {
    return plane && plane->shotDown();
  }));
}

void ZeroMissionOne::ClearWave() {
  for (const engine::Handle<ZeroOnePlane>& plane : wave_) {
    // The handle is also set for planes that were shot down or have arrived; those are only
    // inactive and are destroyed here too.
    if (ZeroOnePlane* alive = plane.get()) engine().Destroy(alive->gameObject());
  }
  wave_.clear();
  if (engine::GameObject* goal = goal_.get()) engine().Destroy(*goal);
  goal_.Reset();
}

void ZeroMissionOne::OnDisable() {
  StoryBody::OnDisable();
  ClearWave();
  GivePlayerBack();
}

void ZeroMissionOne::GivePlayerBack() {
  SetActive(Gun, false);
  SetActive(GunCamera, false);
  if (ZeroDealer* dealer = ZeroDealer::Instance.get()) {
    // A mission over within the dealer's second must not switch the player off after it.
    dealer->CancelPlayerSwitch();
    SetActive(dealer->GunControls, false);
  }
  KorvinController* hub = Hub();
  if (!hub) return;
  if (engine::Transform* player = hub->player.get()) player->gameObject().SetActive(true);
  hub->DisableOrEnablePlayer(true);
}

// ---- ZeroOnePlane -------------------------------------------------------------------------

void ZeroOnePlane::SetValues(engine::Transform* mPoint, engine::Transform* t) {
  movePoint = mPoint;
  target = t;
}

void ZeroOnePlane::OnEnable() {
  speed = static_cast<float>(engine::Random::Range(kSpeedMin, kSpeedMax + 1));
  hitPoint = engine::Random::Range(kHitPointMin, kHitPointMax + 1);
}

void ZeroOnePlane::Update() {
  if (!target) {
    gameObject().SetActive(false);
    return;
  }
  step = speed * engine().time().deltaTime;
  const engine::Transform* destination = movePoint.get();
  if (!destination) return;
  engine::Transform& self = transform();
  const engine::Vector3 to = destination->position();
  const engine::Vector3 heading = to - self.position();
  // On top of the destination there is no direction to look in, so the last rotation is kept.
  if (heading.magnitude() > 1e-3f) self.SetRotation(engine::Quaternion::LookRotation(heading));
  // MoveTowards stops at the destination instead of overshooting. At speed 15 and a frame of 0.02
  // seconds the step is 0.3 units.
  self.SetPosition(engine::Vector3::MoveTowards(self.position(), to, step));
  if (engine::Vector3::Distance(self.position(), to) < kArrivedDistance) gameObject().SetActive(false);
}

void ZeroOnePlane::TakeHit() {
  if (shotDown_) return;
  // The first two hits count 1 and 2 and return; the third brings the plane down.
  if (++hitsTaken_ < kHitsToDown) return;
  shotDown_ = true;
  gameObject().SetActive(false);
}

// ---- MissionGun ---------------------------------------------------------------------------

void MissionGun::OnEnable() {
  const engine::Transform* turned = barrel.get();
  const engine::Vector3 angles = turned ? turned->localEulerAngles() : engine::Vector3{};
  // Euler angles come back in [0, 360): pitch up is negative about x.
  yaw_ = angles.y;
  // Takes over the barrel's present pose so it doesn't jump: an x angle of 350 becomes a
  // difference of -10 and so a pitch of 10 upwards.
  pitch_ = -engine::mathf::DeltaAngle(0, angles.x);
  nextShot_ = 0;
  SetActive(muzzleFlash, false);
}

void MissionGun::Update() {
  engine::Transform* turned = barrel.get();
  if (!turned) return;
  const engine::Input& input = engine().input();
  const float dt = engine().time().deltaTime;
  yaw_ += input.GetAxis("Mouse X") * turnSpeed * dt;
  pitch_ = std::clamp(pitch_ + input.GetAxis("Mouse Y") * turnSpeed * dt, minPitch, maxPitch);
  turned->SetLocalEulerAngles({-pitch_, yaw_, 0});

  // Cleared every frame before the trigger is tested, so a flash lasts until the next Update.
  SetActive(muzzleFlash, false);
  if (!input.GetButton("Fire1")) return;
  const double now = engine().time().time;
  if (now < nextShot_) return;
  // Counted from this shot's time, so a long frame costs shots and is not followed by a burst.
  nextShot_ = now + fireRate;
  Fire(*turned);
}

// Picks the nearest plane in the cone, not the one closest to the aim: a plane 100 units away and
// 15 degrees off beats one 200 away and 2 degrees off. Starting from range leaves out planes at
// that distance or beyond.
ZeroOnePlane* MissionGun::AssistTarget(const engine::Transform& muzzle) const {
  ZeroOnePlane* best = nullptr;
  float bestDistance = range;
  const engine::Vector3 from = muzzle.position();
  for (ZeroOnePlane* plane : engine().FindObjectsOfType<ZeroOnePlane>()) {
    if (plane->shotDown() || !plane->isActiveAndEnabled()) continue;
    const engine::Vector3 to = plane->transform().position() - from;
    const float distance = to.magnitude();
    if (distance >= bestDistance || engine::Vector3::Angle(muzzle.forward(), to) > assistCone) continue;
    best = plane;
    bestDistance = distance;
  }
  return best;
}

void MissionGun::Fire(engine::Transform& muzzle) {
  ++shots_;
  SetActive(muzzleFlash, true);
  engine::Vector3 direction = muzzle.forward();
  // Only the ray is bent towards the plane; the barrel keeps its direction. Something standing in
  // between still takes the shot, which then counts in shots_ but not in hits_.
  if (ZeroOnePlane* aimed = AssistTarget(muzzle)) direction = aimed->transform().position() - muzzle.position();
  physics::RaycastHit hit;
  if (!physics::Physics::Raycast(muzzle.position(), direction.normalized(), hit, range, hitMask)) return;
  physics::Collider* struck = hit.collider.get();
  // The collider may sit on a child object of the plane, so the search goes up through the
  // parents.
  ZeroOnePlane* plane = struck ? struck->gameObject().GetComponentInParent<ZeroOnePlane>() : nullptr;
  if (!plane) return;
  ++hits_;
  plane->TakeHit();
}

// ---- ZeroWaveGoal -------------------------------------------------------------------------

void ZeroWaveGoal::Update() {
  const ZeroMissionOne* body = mission.get();
  // An empty wave has to be ruled out here: zero shot down out of zero would pass the next test
  // and win at once.
  if (done_ || !body || body->wave().empty()) return;
  // A plane that reached its move point was not shot down. Three downed and one arrived gives 3
  // against 4, and the goal stays unmet.
  if (body->planesShotDown() < body->wave().size()) return;
  done_ = true;
  if (auto* goal = gameObject().GetComponent<MMissionCompleteEvent>()) goal->MissionDone();
}
