/*
 * Tows a trailer through a FixedJoint that sits on the trailer's object and connects to the
 * truck's body. The attach point's trigger places the trailer at the hitch, enables it and calls
 * AttachTrailer, which stores the joint and truck handles together. FixedUpdate takes a joint
 * without a truck as the sign that the truck has gone.
 */
#include "platform/carphysics/TruckTrailer.h"

#include "platform/carphysics/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace carphysics {

void TruckTrailer::Describe(engine::ClassBuilder<TruckTrailer>& c) {
  c.Method("DetachTrailer", &TruckTrailer::DetachTrailer);
}

bool TruckTrailer::isAttached() const {
  const physics::FixedJoint* joint = joint_.get();
  return truck_ && joint && joint->isHolding();
}

void TruckTrailer::AttachTrailer(CarController& truck) {
  if (!isActiveAndEnabled()) return;
  auto* truckBody = truck.gameObject().GetComponent<physics::Rigidbody>();
  if (!truckBody) {
    engine::Log::Warning("TruckTrailer: " + truck.gameObject().name() + " has no body to tow with");
    return;
  }
  // Dropping the earlier hold first keeps this component to one joint. It comes after the body
  // check, so a truck that cannot tow leaves the present hold as it was.
  DetachTrailer();
  auto& joint = gameObject().AddComponent<physics::FixedJoint>();
  joint.SetConnectedBody(truckBody);
  joint_ = engine::Handle<physics::FixedJoint>(joint);
  truck_ = engine::Handle<CarController>(truck);
  Brake(0);
}

void TruckTrailer::DetachTrailer() {
  if (physics::FixedJoint* joint = joint_.get()) engine().Destroy(*joint);
  joint_ = {};
  truck_ = {};
}

void TruckTrailer::OnEnable() { Brake(truck_ ? 0 : parkingBrakeTorque); }

void TruckTrailer::OnDisable() { DetachTrailer(); }

void TruckTrailer::FixedUpdate() {
  // A truck gone (destroyed or pooled away) leaves its trailer standing where it is.
  if (joint_ && !truck_) {
    // This clears joint_ too, so the branch runs once for each truck lost.
    DetachTrailer();
    Brake(parkingBrakeTorque);
  }
}

void TruckTrailer::Brake(float torque) {
  for (auto& wheel : wheels) {
    if (physics::WheelCollider* collider = wheel.get()) collider->SetBrakeTorque(torque);
  }
}

void TrailerAttachPoint::OnTriggerEnter(physics::Collider& other) {
  if (!enabled() || !other.gameObject().CompareTag(hitchTag)) return;
  TruckTrailer* trailer = rccTrailer.get();
  auto* truck = other.gameObject().GetComponentInParent<CarController>();
  if (!trailer || !truck) return;
  // Brought to the hitch in line with the truck: the hold keeps whatever pose it starts from.
  if (physics::Rigidbody* body = rigid.get()) {
    body->SetPosition(other.transform().position());
    body->SetRotation(truck->transform().rotation());
    // The body is posed while still kinematic and only then freed to move with the truck.
    body->SetIsKinematic(false);
  } else {
    trailer->transform().SetPositionAndRotation(other.transform().position(), truck->transform().rotation());
  }
  // Enabling has to come before attaching, because AttachTrailer returns at once on a disabled
  // trailer. The parking brake OnEnable may set here is released again by the attach.
  trailer->SetEnabled(true);
  trailer->AttachTrailer(*truck);
  other.gameObject().SetActive(false);
  OnTrailerAttached(*truck);
}

void TrailerAttachPoint::OnTrailerAttached(CarController&) { gameObject().SetActive(false); }

}  // namespace carphysics
