#pragma once

#include <cstdint>

#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody.h"

namespace physics {

namespace detail {
struct Access;
}

// Locks every motion between the body on its object and the connected body (or the world when
// there is none), as they stand when the joint takes hold. Destroying or disabling the joint lets
// go. It holds only while both bodies are simulated in the same world.
class FixedJoint final : public engine::Component {
  KORVIN_COMPONENT(FixedJoint, engine::Component)

  FixedJoint();

  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  // Takes hold anew at the current relative pose.
  void SetConnectedBody(Rigidbody* body);
  // Whether the two joined bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);

  // Whether the joint holds right now.
  bool isHolding() const;
  std::uint64_t physicsId() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct detail::Access;
  std::uint64_t id_;
  engine::Handle<Rigidbody> connectedBody_;
  bool enableCollision_ = false;
  bool registered_ = false;
};

}  // namespace physics
