/*
 * Keeps the handles packed at the front of a fixed array in the order they were added, so slot 0
 * is the oldest.
 */
#include "core/hub/LeftVehicleSet.h"

#include "platform/engine/Object.h"

void LeftVehicleSet::Add(engine::Transform& vehicle) {
  Forget(vehicle);
  if (count_ == kMost) RemoveAt(0);
  vehicles_[static_cast<std::size_t>(count_++)] = vehicle;
}

void LeftVehicleSet::Forget(const engine::Transform& vehicle) {
  for (int i = 0; i < count_; ++i) {
    if (vehicles_[static_cast<std::size_t>(i)].get() == &vehicle) {
      RemoveAt(i);
      return;
    }
  }
}

std::span<const engine::Handle<engine::Transform>> LeftVehicleSet::Standing() {
  // Runs from the end because RemoveAt moves later handles down a slot; counting up would skip the
  // one that moved into the gap.
  for (int i = count_ - 1; i >= 0; --i) {
    if (!vehicles_[static_cast<std::size_t>(i)]) RemoveAt(i);
  }
  return {vehicles_.data(), static_cast<std::size_t>(count_)};
}

void LeftVehicleSet::RemoveAt(int index) {
  for (int i = index; i + 1 < count_; ++i) {
    vehicles_[static_cast<std::size_t>(i)] = vehicles_[static_cast<std::size_t>(i + 1)];
  }
  vehicles_[static_cast<std::size_t>(--count_)].Reset();
}
