/*
 * Drives a train along a sampled spline, with m_Position as the distance from which all coaches
 * are placed. Near the player it moves on every frame, under his stick or by itself; far away, a
 * periodic check moves it in jumps instead. That check also decides which of the two applies,
 * through isClosedToPlayer. Coaches pass their contacts to the train, where a station stopper
 * starts the braking and sets the time of the restart. A separate camera component eases after its
 * target.
 */
#include "vehicles/Train.h"

#include <algorithm>

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"

using engine::Quaternion;
using engine::Vector3;
namespace mathf = engine::mathf;

namespace {

constexpr float kLeftPitch = 0.7f;
constexpr float kTopPitch = 1.3f;
// How far a far-away train jumps ahead at each check.
constexpr float kFarStep = 30;
// One draw in this many sounds the random horn.
constexpr int kHornDraws = 30;
// Any number from 0 to kHornDraws - 1 gives the same odds; one outside that range would silence
// the random horn.
constexpr int kHornNumber = 9;

}  // namespace

void K3Train::Describe(engine::ClassBuilder<K3Train>& c) {
  c.Method("MoveByPlayer", &K3Train::MoveByPlayer);
  c.Method("MoveAgain", &K3Train::MoveAgain);
  c.Method("PlayTrainHorn", &K3Train::PlayTrainHorn);
}

void K3Train::BuildTrack() {
  const spline::SplinePath* path = m_Path.get();
  if (!path) return;
  track_.Build(path->ControlPoints(), path->curved, path->closed, path->samplesPerSegment);
  trackClosed_ = path->closed;
}

// On a closed track of length 100, 130 wraps to 30; on an open one it stops at 100. Without a
// built track the answer is 0.
float K3Train::Normalised(float distance) const {
  const float length = track_.length();
  if (length <= 0) return 0;
  if (trackClosed_) return mathf::Repeat(distance, length);
  return mathf::Clamp(distance, 0, length);
}

void K3Train::PlaceBoggies() {
  if (track_.empty()) return;
  for (std::size_t i = 0; i < boggies.size(); ++i) {
    engine::Transform* bogie = boggies[i].get();
    if (!bogie) continue;
    // Coach 0 stands at m_Position and the others dist apart further along: at 95 with dist 10 on
    // a closed track of 100, coach 1 is at 5.
    const float along = Normalised(m_Position + dist * static_cast<float>(i));
    const Vector3 heading = track_.DirectionAt(along);
    // A zero heading gives no direction to face, so the coach keeps its rotation.
    const Quaternion facing = heading == Vector3::zero() ? bogie->rotation() : Quaternion::LookRotation(heading);
    bogie->SetPositionAndRotation(track_.PointAt(along), facing);
  }
}

void K3Train::Start() {
  // The track comes first: without it PlaceBoggies returns at once and the coaches stay where they
  // are.
  BuildTrack();
  PlaceBoggies();
  BeginCheck();
}

// Its routines stop with its object; the check starts afresh on the next restart.
void K3Train::OnDisable() { check_ = 0; }

void K3Train::Update() {
  // A negative time means no restart is pending. This stands before the distance test so that a
  // far-away train also leaves its station.
  if (restartAt_ >= 0 && engine().time().time >= restartAt_) {
    restartAt_ = -1;
    MoveAgain();
  }
  if (!isClosedToPlayer) return;
  const float dt = engine().time().deltaTime;
  if (isControllByPlayer) {
    // Held (a cut-scene plays), the stick reads as released: the train coasts to a stop.
    if (!playerInputHeld() && engine().input().GetAxis("Vertical") > 0) {
      // Speed changes by one unit per second either way, so reaching top speed from rest takes
      // kTopSpeed seconds.
      m_Speed = std::min(m_Speed + dt, kTopSpeed);
    } else {
      m_Speed = std::max(m_Speed - dt, 0.f);
    }
    distanceAP = m_Position + m_Speed * dt;
    if (engine::AudioSource* running = trainMovingAudio.get()) {
      // With a multiplier of 1, half of top speed gives 0.5, which is raised to the lower limit of
      // 0.7.
      running->pitch = mathf::Clamp(m_Speed / kTopSpeed * pitchMultiplier, kLeftPitch, kTopPitch);
    }
  } else {
    distanceAP = m_Position + m_Speed * dt;
    if (stopAtStation) m_Speed = std::max(m_Speed - dt, 0.f);
  }
  m_Position = Normalised(distanceAP);
  PlaceBoggies();
  for (const auto& handle : tyres) {
    if (engine::Transform* wheel = handle.get()) wheel->Rotate({0, 0, m_Speed});
  }
}

void K3Train::BeginCheck() {
  // One check per train: a second one would double the horn's draws and the jumps ahead, so a
  // check that still runs goes on in its own rhythm.
  if (check_ != 0) return;
  check_ = StartRoutine(PeriodicCheck());
}

engine::Routine<> K3Train::PeriodicCheck() {
  for (;;) {
    // The wait comes first, so isClosedToPlayer keeps its earlier value for one period after the
    // check starts.
    co_await engine::WaitForSeconds(kCheckPeriod);
    engine::AudioSource* horn = trainHorn.get();
    if (!hornPlayed && engine::Random::Range(0, kHornDraws) == kHornNumber && !(horn && horn->isPlaying())) {
      hornPlayed = true;
      PlayTrainHorn();
    }
    KorvinController* hub = KorvinController::manager.get();
    const engine::Transform* player = hub ? hub->player.get() : nullptr;
    // Measured from the first coach, since PlaceBoggies moves the coaches; the train's own
    // transform serves only when there is none.
    const Vector3 at = boggies.empty() || !boggies[0] ? transform().position() : boggies[0]->position();
    if (player && Vector3::Distance(at, player->position()) < kNearPlayer) {
      isClosedToPlayer = true;
    } else {
      // On a closed track of 100, a standing train at 90 goes to 120, which wraps to 20.
      distanceAP = m_Position + kFarStep + m_Speed * engine().time().deltaTime;
      m_Position = Normalised(distanceAP);
      PlaceBoggies();
      isClosedToPlayer = false;
    }
  }
}

void K3Train::MoveByPlayer() {
  // A pending restart is dropped, as MoveAgain would throw the player's train to top speed. The
  // check is stopped below because it could jump the train ahead or clear isClosedToPlayer,
  // without which Update does not move it.
  restartAt_ = -1;
  isControllByPlayer = true;
  if (engine::AudioSource* running = trainMovingAudio.get()) running->Play();
  if (check_ != 0) StopRoutine(check_);
  check_ = 0;
}

void K3Train::MoveAgain() {
  stopAtStation = false;
  // Full speed at once, with no ramp, unlike the player's own driving.
  m_Speed = kTopSpeed;
  if (engine::AudioSource* running = trainMovingAudio.get()) {
    running->pitch = 1;
    running->Play();
  }
  BeginCheck();
}

void K3Train::PlayTrainHorn() {
  if (engine::AudioSource* horn = trainHorn.get()) horn->Play();
}

void K3Train::OnTriggerEnter(physics::Collider& other) {
  if (other.gameObject().tag() != "TrainStopper" || isControllByPlayer) return;
  PlayTrainHorn();
  if (engine::AudioSource* running = trainMovingAudio.get()) running->Stop();
  stopAtStation = true;
  // Counted from the contact, not from standstill, so braking time is part of the wait. Another
  // contact before then sets the time anew.
  restartAt_ = engine().time().time + kStationWait;
}

void K3Train::OnCollisionEnter(const physics::Collision& collision) {
  const engine::Transform* other = collision.transform();
  if (!other) return;
  const std::string& tag = other->gameObject().tag();
  if (tag != "TrafficCar" && tag != "Player") return;
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayerCrashAudio();
}

void TrainBogieContacts::Start() {
  // Listed now, once its object is complete: a coach meets its first stopper long after the city
  // settled, and that contact should allocate nothing.
  (void)gameObject().ComponentsWith<physics::ContactHandler>();
}

void TrainBogieContacts::OnTriggerEnter(physics::Collider& other) {
  K3Train* owner = train.get();
  // Were every coach to pass stoppers on, each would sound the horn and put the restart off again.
  if (owner && meetsStations) owner->OnTriggerEnter(other);
}

void TrainBogieContacts::OnCollisionEnter(const physics::Collision& collision) {
  if (K3Train* owner = train.get()) owner->OnCollisionEnter(collision);
}

void TrainCamera::LateUpdate() {
  const engine::Transform* followed = player.get();
  if (!followed) return;
  const Vector3 goal = followed->position() + offset;
  // Goes a fixed share of the remaining way on each call: 0.25 covers a quarter. Turning comes
  // after the move, so the camera looks from its new position.
  transform().SetPosition(Vector3::Lerp(transform().position(), goal, mathf::Clamp01(smoothSpeed)));
  transform().LookAt(followed->position());
}
