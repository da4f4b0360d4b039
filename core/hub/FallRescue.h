#pragma once

#include <cstdint>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// The safety net under the world: once its object falls below lowestHeight it is put back at
// its spawn point, standing and at rest, so a player who drops through a gap is never left
// falling. Without a spawn point it goes back to where it stood at its start.
class FallRescue : public engine::Component {
  KORVIN_COMPONENT(FallRescue, engine::Component)

  static constexpr float kDefaultLowestHeight = -50;

  float lowestHeight = kDefaultLowestHeight;
  engine::Handle<engine::Transform> spawnPoint;

  void Start() override;
  void FixedUpdate() override;

  // How many times it has put its object back.
  std::int32_t rescues() const { return rescues_; }

 private:
  void PutBack();

  engine::Vector3 startPosition_;
  engine::Quaternion startRotation_ = engine::Quaternion::identity();
  std::int32_t rescues_ = 0;
};
