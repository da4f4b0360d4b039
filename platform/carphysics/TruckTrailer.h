#pragma once

#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/ContactHandler.h"

namespace physics {
class FixedJoint;
class Rigidbody;
class WheelCollider;
}  // namespace physics

namespace carphysics {

class CarController;

// A trailer a truck tows: a body of its own on free-rolling wheels that, once attached, holds to
// the truck where it stands then, and goes wherever the truck drives. While it stands alone its
// wheels hold it with the parking brake.
class TruckTrailer : public engine::Component {
  KORVIN_COMPONENT(TruckTrailer, engine::Component)
  static void Describe(engine::ClassBuilder<TruckTrailer>& c);

  std::vector<engine::Handle<physics::WheelCollider>> wheels;  // braked while the trailer stands alone
  float parkingBrakeTorque = 5000;                             // newton-metres per wheel

  // The truck the trailer is attached to, when it is.
  CarController* attachedTruck() const { return truck_.get(); }
  bool isAttached() const;

  // Holds to the truck's body from the pose both stand in now. A truck without a body, or a
  // disabled trailer, attaches nothing.
  void AttachTrailer(CarController& truck);
  void DetachTrailer();

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void Brake(float torque);

  engine::Handle<CarController> truck_;
  engine::Handle<physics::FixedJoint> joint_;
};

// A trigger at the trailer's front: a truck's hitch (a collider with the hitch tag, on the truck
// or under it) entering it brings the trailer to the hitch, lets it move, and attaches it to the
// truck. The hitch is hidden then, so the truck takes no second trailer. A game adds to it by
// deriving and overriding OnTrailerAttached, which by default hides the attach point.
class TrailerAttachPoint : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(TrailerAttachPoint, engine::Component)

  engine::Handle<physics::Rigidbody> rigid;  // the trailer's body, kinematic until attached
  engine::Handle<TruckTrailer> rccTrailer;   // the trailer attached
  std::string hitchTag = "TrailerAttachPoint";

  void OnTriggerEnter(physics::Collider& other) override;

 protected:
  virtual void OnTrailerAttached(CarController& truck);
};

}  // namespace carphysics
