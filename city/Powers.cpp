#include "city/Powers.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

void AreaSweep(const engine::Vector3& centre, float radius, physics::LayerMask layers) {
  std::vector<engine::Handle<engine::GameObject>> hit;
  for (physics::Collider* collider : physics::Physics::OverlapSphere(centre, radius, layers)) {
    hit.emplace_back(collider->gameObject());
  }
  // A death may switch off or destroy what the sweep found next, so each is looked up again.
  for (const engine::Handle<engine::GameObject>& object : hit) {
    if (engine::GameObject* target = object.get()) target->SendMessageUpwards("ImmediateDeath");
  }
}

namespace {

// One frame of straight flight. The ball's body, if any, is woken as it goes: a body left asleep
// is skipped by the contact search against what stands still, and would fly through a wall.
void FlyOn(engine::Component& power, float speed) {
  engine::Transform& at = power.transform();
  at.SetPosition(at.position() + at.forward() * (speed * power.engine().time().deltaTime));
  if (auto* body = power.gameObject().GetComponent<physics::Rigidbody>()) body->WakeUp();
}

}  // namespace

// ---- FireBallHandler ----

void FireBallHandler::Start() {
  // Started before the ball's first frame, so the burst comes DelayMove + 0.15 s after it was
  // made, with the tuning its maker gave it.
  StartRoutine(Fly());
  engine().Destroy(gameObject(), kLife);
}

engine::Routine<> FireBallHandler::Fly() {
  co_await engine::WaitForSeconds(DelayMove);
  Flag = true;
  co_await engine::WaitForSeconds(kBurstAfterStart);
  engine::Engine& game = engine();
  if (!Explosion.empty()) {
    if (engine::GameObject* burst = game.Instantiate(Explosion.name, transform().position(), engine::Quaternion::identity())) {
      burst->SetActive(true);
      game.Destroy(*burst, 2);
    }
  }
  AreaSweep(transform().position(), radius, ExplosionTriggerLayers);
}

void FireBallHandler::Update() {
  if (Flag) FlyOn(*this, zSpeed);
}

void FireBallHandler::OnCollisionEnter(const physics::Collision& collision) {
  if (!Flag) return;
  engine::GameObject* other = collision.gameObject();
  if (!other || !OnExplodeLayer(other->layer())) return;
  AreaSweep(other->transform().position(), radius, ExplosionTriggerLayers);
  Flag = false;
  engine().Destroy(gameObject());
}

// ---- SpiritBombHandler ----

void SpiritBombHandler::Start() {
  StartRoutine(Fly());
  engine().Destroy(gameObject(), kLife);
}

engine::Routine<> SpiritBombHandler::Fly() {
  co_await engine::WaitForSeconds(DelayMove);
  Flag = true;
  co_await engine::WaitForSeconds(0.1f);
}

void SpiritBombHandler::Update() {
  if (Flag) FlyOn(*this, zSpeed);
}

void SpiritBombHandler::OnTriggerEnter(physics::Collider& other) {
  if (!Flag || !OnExplodeLayer(other.gameObject().layer())) return;
  other.gameObject().SendMessageUpwards("ImmediateDeath");
}

void SpiritBombHandler::AreaSweepAroundMe() const { AreaSweep(transform().position(), radius, ExplosionTriggerLayers); }
