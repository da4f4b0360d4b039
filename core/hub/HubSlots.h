#pragma once

#include <cstdint>

#include "platform/engine/Object.h"

namespace spline {
class SplinePath;
}

// Bases of the components, built in the folders above core, that the hub keeps in its fields.
// The hub holds them by these handles, so core names nothing of what is built on it; each
// component derives from its base, and code that needs the whole class casts the handle.

// The controls of a vehicle kind built above core (the hover flight's, the plane's, the train's),
// whose keys the player hold takes while a cut-scene plays: held, they read no key, drop what they
// last asked for and keep the vehicle going as with no input.
class HeldControls : public engine::Component {
  KORVIN_COMPONENT(HeldControls, engine::Component)

  virtual void SetPlayerInputHeld(bool held) { playerInputHeld_ = held; }
  bool playerInputHeld() const { return playerInputHeld_; }

 private:
  bool playerInputHeld_ = false;
};

// A vehicle kind's follow camera (the hover flight's, the plane's).
class FollowCamera : public engine::Component {
  KORVIN_COMPONENT(FollowCamera, engine::Component)

  // Back to the world origin with no rotation, as a revive in the air asks.
  virtual void ResetTransform() {}
  // The controls of the vehicle it follows, or null.
  virtual HeldControls* FollowedControls() const { return nullptr; }
};

// The prop dropper of a vehicle, which the drive sources hand to the hub on entry.
class PropDropper : public engine::Component {
  KORVIN_COMPONENT(PropDropper, engine::Component)

  // Drops a copy of the prop distance units in front of the dropper.
  virtual void SpawnPropInFront(float /*distance*/) {}
};

// The car showroom, which the pooler asks to put a returned showroom car back on its stand.
class CarShowroom : public engine::Component {
  KORVIN_COMPONENT(CarShowroom, engine::Component)

  // Showroom car `index` is back in its pool: it stands on its stand again a while later.
  virtual void ReActivateCar(std::int32_t /*index*/) {}
};

// A job's dealer, as the hub lists it.
class HubJobDealer : public engine::Component {
  KORVIN_COMPONENT(HubJobDealer, engine::Component)
};

// A story mission whose fly-over the hub plays before it starts.
class FlyOverMission : public engine::Component {
  KORVIN_COMPONENT(FlyOverMission, engine::Component)

  // The camera path of the fly-over, or null for none.
  virtual spline::SplinePath* CameraPath() const { return nullptr; }
};

// The character customiser's save manager, through which the city's player loader takes the
// saved look.
class CharacterLookStore : public engine::Component {
  KORVIN_COMPONENT(CharacterLookStore, engine::Component)
};
