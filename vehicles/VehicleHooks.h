#pragma once

#include "platform/engine/Object.h"

// The moment the player gets into or out of a vehicle, for whoever rides along on it: a job's
// vehicle, a mission's, the police's, a driver to throw out. Such a component implements this
// beside its own base, in its own folder; the drive sources announce the moment to every hook on
// the vehicle's object and know none of them.
class VehicleHook {
 public:
  virtual ~VehicleHook() = default;
  virtual void OnPlayerEntered(engine::GameObject& character) { (void)character; }
  virtual void OnPlayerLeft(engine::GameObject& character) { (void)character; }
};

// A vehicle that goes back to a home pose once the player has left it far behind (a job's own
// vehicle): the pose its hook puts it at. The drive source sends it only once that spot is clear.
class HomePoseHook {
 public:
  virtual ~HomePoseHook() = default;
  // Null while the vehicle has no home pose.
  virtual const engine::Transform* HomePose() const = 0;
};

// A person a vehicle carries who reacts once the player takes the vehicle from him (a traffic
// driver jumps out and flees or fights). The drive source tells each such component on the
// driver it lets out; the reaction itself lives above vehicles.
class SeatedPersonHook {
 public:
  virtual ~SeatedPersonHook() = default;
  virtual void OnThrownOut() = 0;
};

namespace vehicle_hooks {

// Every live hook on vehicle, in the order its components were added.
inline void AnnounceEntered(engine::GameObject& vehicle, engine::GameObject& character) {
  for (VehicleHook* hook : vehicle.GetComponents<VehicleHook>()) hook->OnPlayerEntered(character);
}
inline void AnnounceLeft(engine::GameObject& vehicle, engine::GameObject& character) {
  for (VehicleHook* hook : vehicle.GetComponents<VehicleHook>()) hook->OnPlayerLeft(character);
}

// Every live seated-person hook on the driver.
inline void AnnounceThrownOut(engine::GameObject& driver) {
  for (SeatedPersonHook* hook : driver.GetComponents<SeatedPersonHook>()) hook->OnThrownOut();
}

}  // namespace vehicle_hooks
