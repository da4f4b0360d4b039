#pragma once

#include "platform/engine/Object.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine
namespace physics {
struct Collision;
}

// People a vehicle runs into, by their tag: street people, traffic drivers and gangsters take a
// killing hit and cry out; a traffic driver is put under the hub's driver pool. Only a car counts
// the people of the street (the hub's count of people run over); a motorbike kills uncounted.
namespace run_over {

enum class Counting { Counted, Uncounted };

// The hit's reaction when the object is a person; false, doing nothing, for any other tag.
bool Person(engine::GameObject& object, Counting counting);

// The whole collision handler of a motorbike, for its controller to call on every collision
// while it is enabled: nothing for the bike's own colliders (those under bike); else the low
// crash sound (when there is one) and the uncounted run-over of a person.
void OnMotorbikeCollision(const engine::Transform& bike, const physics::Collision& collision,
                          engine::AudioSource* lowCrash);

}  // namespace run_over
