#pragma once

#include <array>
#include <span>

#include "platform/engine/Handle.h"

namespace engine {
class Transform;
}  // namespace engine

// The vehicles the player got out of that still stand where he left them, the one he left last
// at the end. It holds a few at most, in place, so keeping it allocates nothing: past that the
// one he left longest ago is dropped, as is one destroyed.
class LeftVehicleSet {
 public:
  static constexpr int kMost = 8;

  // Left again, a vehicle already held moves to the end.
  void Add(engine::Transform& vehicle);
  // Does nothing for a vehicle that is not held.
  void Forget(const engine::Transform& vehicle);
  // Those held, destroyed ones dropped first: every handle reads its vehicle.
  std::span<const engine::Handle<engine::Transform>> Standing();

 private:
  void RemoveAt(int index);

  std::array<engine::Handle<engine::Transform>, kMost> vehicles_;
  int count_ = 0;
};
