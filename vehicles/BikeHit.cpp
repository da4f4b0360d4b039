#include "vehicles/BikeHit.h"

#include "platform/bikephysics/BikeControl.h"
#include "vehicles/RMCDriveSource.h"
#include "vehicles/VehicleHooks.h"

void BikeHit::Describe(engine::ClassBuilder<BikeHit>& c) { c.Method("HitByFire", &BikeHit::HitByFire); }

void BikeHit::OnEnable() { isHit = false; }

void BikeHit::Loosen(physics::Rigidbody& body) {
  body.SetIsKinematic(false);
  body.SetConstraints(physics::RigidbodyConstraints::None);
  // The bike's own upright hold is its constraint about the forward axis.
  if (auto* bike = gameObject().GetComponent<bikephysics::BikeControl>()) bike->uprightHold = false;
}

void BikeHit::IAmHit(const engine::Vector3& direction) {
  if (physics::Rigidbody* body = rigid.get()) {
    Loosen(*body);
    body->AddForce(direction * kHitForce);
  }
  KnockOver();
}

void BikeHit::HitByFire() {
  if (isHit) return;
  if (physics::Rigidbody* body = rigid.get()) {
    Loosen(*body);
    body->AddForceAtPosition(engine::Vector3::left() * kHitForce, {0, 20, 0});
  }
  KnockOver();
}

void BikeHit::KnockOver() {
  if (isHit) return;
  if (isTrafficBike) {
    if (auto* source = gameObject().GetComponent<RMCDriveSource>()) {
      if (engine::GameObject* rider = source->tDriver.get()) {
        source->tDriver.Reset();
        vehicle_hooks::AnnounceThrownOut(*rider);
      }
      source->DisableBikeAIComponent();
      // Out of the traffic, it would lie in the street for good and keep a traffic agent out.
      source->ReturnWhenLeftLying();
    }
  }
  if (physics::Collider* tyre = backTyreCollider.get()) tyre->SetEnabled(true);
  if (physics::Collider* tyre = frontTyreCollider.get()) tyre->SetEnabled(true);
  isHit = true;
}
