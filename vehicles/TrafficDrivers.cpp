/*
 * Runs the life of a thrown-out driver: leave the vehicle, run to a point on the walkable mesh,
 * then return to the hub's pool. Enabling the component detaches him and triggers the exit
 * animation; a routine then switches on his collisions, gives him a rigidbody and sends his agent
 * off. The car driver's routine waits for a call to ActivateMe, while the bike rider's OnEnable
 * starts it itself. Both end in DisableMe, which undoes the run's setup and hands over to the
 * shared parking step.
 */
#include "vehicles/TrafficDrivers.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/Navigation.h"
#include "vehicles/PartSwitch.h"

namespace {

constexpr float kParkAfter = 10;

// Parks the person: collisions and running off, its body gone, back in the pool inactive.
void Park(engine::Component& self, engine::Handle<physics::Rigidbody>& rigid, engine::Animator* animator,
          const engine::Handle<engine::Transform>& pool) {
  if (physics::Rigidbody* body = rigid.get()) self.engine().Destroy(*body);
  // Cleared at once, so that the next AddBody makes a new body instead of handing back the
  // destroyed one.
  rigid.Reset();
  if (animator) animator->SetTrigger("Driver");
  engine::GameObject& person = self.gameObject();
  person.SetActive(false);
  // The component goes off too, so that a pooled person shown in a seat again does not begin his
  // exit until it is enabled.
  self.SetEnabled(false);
  if (engine::Transform* idle = pool.get()) person.transform().SetParent(idle);
}

// Gives back the body already held, so a repeated run adds no second one. Frozen rotation keeps
// physics from tipping the person over.
physics::Rigidbody& AddBody(engine::GameObject& person, engine::Handle<physics::Rigidbody>& rigid) {
  if (physics::Rigidbody* body = rigid.get()) return *body;
  auto& body = person.AddComponent<physics::Rigidbody>();
  body.SetFreezeRotation(true);
  rigid = body;
  return body;
}

}  // namespace

// From (10, 0, 0) with right (1, 0, 0) and radius 50, the search is centred on (-40, 0, 0).
engine::Vector3 RunOffPoint(const engine::Vector3& from, const engine::Vector3& right, float radius) {
  const std::optional<navigation::NavMeshHit> hit = navigation::SamplePosition(from - right * radius, radius);
  return hit ? hit->position : engine::Vector3::zero();
}

void MTrafficDriver::Describe(engine::ClassBuilder<MTrafficDriver>& c) {
  // Registered under the names used to call them: Invoke("DisableMe") depends on this string, so a
  // rename must change both.
  c.Method("ActivateMe", &MTrafficDriver::ActivateMe);
  c.Method("DisableMe", &MTrafficDriver::DisableMe);
}

void MTrafficDriver::OnEnable() {
  transform().SetParent(nullptr);
  if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetTrigger("Exit");
}

void MTrafficDriver::ActivateMe() {
  // A second call drops the run still waiting and starts its delays afresh.
  if (run_ != 0) StopRoutine(run_);
  run_ = StartRoutine(Run());
}

engine::Routine<> MTrafficDriver::Run() {
  // Counted from ActivateMe, he cries out after 1 second, runs after 3 and is parked after 13.
  co_await engine::WaitForSeconds(1);
  if (MAudioManager* sounds = MAudioManager::Instance.get()) {
    if (isMaleGender) {
      sounds->PlayMenDieAudio();
    } else {
      sounds->PlayWomenDieAudio();
    }
  }
  for (const auto& collider : colliders) Enable(collider.get(), true);
  Enable(agent.get(), true);
  co_await engine::WaitForSeconds(2);
  if (!rigid) Enable(gameObject().GetComponent<physics::CapsuleCollider>(), true);
  AddBody(gameObject(), rigid);
  dest = RandomNavmeshLocation(50);
  if (navigation::NavMeshAgent* runner = agent.get()) {
    runner->speed = 1;
    runner->SetDestination(dest);
  }
  Invoke("DisableMe", kParkAfter);
  // Marks the run as ended, so DisableMe has no finished routine to stop.
  run_ = 0;
}

void MTrafficDriver::DisableMe() {
  // Parked early (run over, say), the park still pending must not take him from a seat later.
  CancelInvoke("DisableMe");
  // Parked during one of the waits, he must not have the run go on and switch his colliders and
  // agent back on.
  if (run_ != 0) StopRoutine(run_);
  run_ = 0;
  for (const auto& collider : colliders) Enable(collider.get(), false);
  Enable(agent.get(), false);
  Enable(gameObject().GetComponent<physics::CapsuleCollider>(), false);
  KorvinController* hub = KorvinController::manager.get();
  Park(*this, rigid, gameObject().GetComponent<engine::Animator>(),
       hub ? hub->trafficDriverPool : engine::Handle<engine::Transform>{});
}

// The result is not random: the same position and facing give the same point while the mesh is
// unchanged.
engine::Vector3 MTrafficDriver::RandomNavmeshLocation(float radius) const {
  return RunOffPoint(transform().position(), transform().right(), radius);
}

void MBikeTrafficDriver::Describe(engine::ClassBuilder<MBikeTrafficDriver>& c) {
  c.Method("ActivateMe", &MBikeTrafficDriver::ActivateMe);
  c.Method("DisableMe", &MBikeTrafficDriver::DisableMe);
}

void MBikeTrafficDriver::Awake() {
  if (!anim) anim = gameObject().GetComponent<engine::Animator>();
}

void MBikeTrafficDriver::OnEnable() {
  Enable(anim.get(), true);
  // The landing spot is a child of the bike, found from the seat up.
  for (engine::Transform* up = transform().parent(); up; up = up->parent()) {
    if (engine::Transform* landing = up->Find("AbilityStartLocation")) {
      transform().SetPosition(landing->position());
      break;
    }
  }
  // Detached only after the climb, which needs the parents. The destination is then measured from
  // the landing spot, or from the seat when no ancestor has one.
  transform().SetParent(nullptr);
  dest = RandomNavmeshLocation(350);
  if (engine::Animator* animator = anim.get()) animator->SetTrigger("Exit");
  ActivateMe();
}

void MBikeTrafficDriver::ActivateMe() {
  if (run_ != 0) StopRoutine(run_);
  run_ = StartRoutine(Run());
}

engine::Routine<> MBikeTrafficDriver::Run() {
  co_await engine::WaitForSeconds(0);
  Enable(gameObject().GetComponent<physics::CapsuleCollider>(), true);
  AddBody(gameObject(), rigid);
  if (navigation::NavMeshAgent* runner = agent.get()) {
    runner->SetEnabled(true);
    runner->speed = 5;
    runner->SetDestination(dest);
  }
  // The park is counted from here, once he has his body and destination.
  Invoke("DisableMe", kParkAfter);
  run_ = 0;
}

void MBikeTrafficDriver::DisableMe() {
  Enable(agent.get(), false);
  Enable(gameObject().GetComponent<physics::CapsuleCollider>(), false);
  KorvinController* hub = KorvinController::manager.get();
  Park(*this, rigid, anim.get(), hub ? hub->bikeTrafficDriverPool : engine::Handle<engine::Transform>{});
}

engine::Vector3 MBikeTrafficDriver::RandomNavmeshLocation(float radius) const {
  return RunOffPoint(transform().position(), transform().right(), radius);
}
