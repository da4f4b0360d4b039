#pragma once

#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Rigidbody.h"

// The wreck of a destroyed car, motorbike or helicopter. The hub places it at the vehicle's pose
// and shows it; it leaves its holder, blows apart with random forces and plays the explosion, and
// 7 s later puts every part back and returns, inactive, to its holder. The three kinds differ only
// in the way their parts fly and in the holder.
class VehicleWreck : public engine::Component {
  KORVIN_COMPONENT(VehicleWreck, engine::Component)

  using TransformRef = engine::Handle<engine::Transform>;

  // Seconds from the blast until the wreck is whole again and back in its holder.
  static constexpr float kReturnWait = 7;

  // The wreck's parts; the first is its main body.
  std::vector<TransformRef> objects;
  // Their bodies, in the same order.
  std::vector<engine::Handle<physics::Rigidbody>> rigids;
  // One marker per part, which keeps the part's resting pose.
  std::vector<TransformRef> realPosition;
  // The main body's blast is this times 2 to 9; each further part's is 1 to 2 times tyreforce.
  float basicForce = 2000;
  float tyreforce = 300;
  // The last blast's force on the main body.
  float force = 0;

  void Awake() override;
  void OnEnable() override;

  // Blowing apart now, not yet back in its holder.
  bool blownApart() const { return returning_ != 0; }

 protected:
  // The way a further part is blown: its own forward axis, or world up.
  virtual engine::Vector3 PartBlastDirection(const engine::Transform& part) const = 0;
  // Where the wreck waits until it is needed again; null leaves it at the scene's root.
  virtual engine::Transform* Holder() const = 0;

 private:
  void Blast();
  engine::Routine<> BlowApartAndReturn();
  engine::RoutineId returning_ = 0;
};

// A car's wreck: its parts fly along their own forward axes; it waits under the hub's car wreck
// holder, or, in a scene without the hub, under the holder the scene names here (the derby's).
class DestructiveCar : public VehicleWreck {
  KORVIN_COMPONENT(DestructiveCar, VehicleWreck)

  // The holder car wrecks go back to where there is no hub; set by the scene that has one.
  static engine::Handle<engine::Transform> holderWithoutHub;

 protected:
  engine::Vector3 PartBlastDirection(const engine::Transform& part) const override;
  engine::Transform* Holder() const override;
};

// A motorbike's wreck: its parts fly up; it waits under the hub's bike wreck holder.
class DestructiveBike : public VehicleWreck {
  KORVIN_COMPONENT(DestructiveBike, VehicleWreck)

 protected:
  engine::Vector3 PartBlastDirection(const engine::Transform& part) const override;
  engine::Transform* Holder() const override;
};

// A helicopter's wreck: its parts fly up; it waits under the hub's helicopter wreck holder.
class DestructiveHeli : public VehicleWreck {
  KORVIN_COMPONENT(DestructiveHeli, VehicleWreck)

 protected:
  engine::Vector3 PartBlastDirection(const engine::Transform& part) const override;
  engine::Transform* Holder() const override;
};

// Puts the wreck of its kind where the vehicle stands when the vehicle's health dies, and takes a
// vehicle nobody drives out of the street (its spawner or pool brings it back whole). A vehicle
// the player drives stays where it is under him.
class WreckOnDeath : public engine::Component {
  KORVIN_COMPONENT(WreckOnDeath, engine::Component)

  enum class Kind { Car, Bike, Heli };
  Kind kind = Kind::Car;

  void Awake() override;

 private:
  void OnDeath(engine::Vector3 position, engine::Vector3 force, engine::GameObject* attacker);
};
