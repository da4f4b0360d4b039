/*
 * Hands each driven step's result to whatever moves the agent, and answers where it is on the road
 * from its spawner's record. The agent keeps no route itself, so without a record it counts as off
 * the road. Disabling it releases what it holds but keeps its slot; destroying it gives up the
 * slot too.
 */
#include "platform/traffic/TrafficAI.h"

#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficSpawner.h"

namespace traffic {

engine::StaticEvent<TrafficAI&> TrafficAI::OnUnReserveAll;

void TrafficAI::Describe(engine::ClassBuilder<TrafficAI>& c) {
  c.Method("UnReseverCustom", &TrafficAI::UnReseverCustom);
  c.Method("UnReserveAll", &TrafficAI::UnReserveAll);
}

void TrafficAI::UnReseverCustom() { UnReserveAll(); }

void TrafficAI::UnReserveAll() {
  if (TrafficSpawner* owner = spawner_.get()) {
    if (auto* record = owner->RecordOf(*this)) {
      // ReleaseAll raises OnUnReserveAll itself; going on to the raise below would tell listeners
      // twice.
      owner->ReleaseAll(*record);
      return;
    }
  }
  OnUnReserveAll.RaiseIfAny(*this);
}

bool TrafficAI::initialised() const {
  const TrafficSpawner* owner = spawner_.get();
  const auto* record = owner ? owner->RecordOf(*this) : nullptr;
  return record && record->placed;
}

int TrafficAI::currentPath() const {
  const TrafficSpawner* owner = spawner_.get();
  const auto* record = owner ? owner->RecordOf(*this) : nullptr;
  return record && record->placed ? record->route.paths[0] : -1;
}

engine::Vector3 TrafficAI::LocalVelocity() const {
  if (UpdateCarSpeed) return UpdateCarSpeed();
  if (const auto* body = gameObject().GetComponent<physics::Rigidbody>()) {
    // Turned from world axes into the agent's own, since the spawner reads z as its forward speed.
    return transform().InverseTransformDirection(body->velocity());
  }
  return engine::Vector3::zero();
}

void TrafficAI::Driven(float steer, float brakeInput, float throttleInput, bool upSideDown) {
  // Stored before the callback runs, so a handler reading the agent sees this step's values.
  steering_ = steer;
  brake_ = brakeInput;
  throttle_ = throttleInput;
  upSideDown_ = upSideDown;
  ++drivenSteps_;
  if (OnUpdateAI) OnUpdateAI(steer, brakeInput, throttleInput, upSideDown);
}

// An agent off the road or out of the game holds nothing: whoever waits behind it at a junction
// would wait for ever.
void TrafficAI::OnDisable() { UnReserveAll(); }

void TrafficAI::OnDestroy() {
  if (TrafficSpawner* owner = spawner_.get()) owner->Forget(*this);
}

}  // namespace traffic
