#pragma once

#include <string>

#include "platform/carphysics/TruckTrailer.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/physics/ContactHandler.h"

// The oil tanker at the port: the player walks to the oil truck, hooks the trailer to its hitch
// and drives both to the parking point, where the end cut-scene wins the mission. Each piece acts
// only while the dock mission it belongs to runs, so a leftover of an ended run never wins a
// later one.

// On the oil-tanker mission's object: every run gets the mission's scene content afresh, gone at
// every end, so a retry finds the truck parked and the trailer unhooked again.
class OilTankerContent : public engine::Component {
  KORVIN_COMPONENT(OilTankerContent, engine::Component)

  std::string contentTemplate = "OilTankerScene";  // the truck, trailer, points and cut-scene
  engine::Handle<engine::Transform> place;         // where the content's truck stands
  engine::Handle<engine::GameObject> spawned;      // this run's content

  void OnEnable() override;
  // The run ended: the player leaves the truck before it goes with the run.
  void OnDisable() override;
};

// Where the player gets to the truck: reaching it readies the trailer for the hook-up.
class ConnectTruckToTrailer : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(ConnectTruckToTrailer, engine::Component)

  engine::Handle<carphysics::TruckTrailer> rccTrailer;  // enabled when the player gets here
  std::string messsage = "Message Here";                // shown for 3 s when this point shows
  engine::Handle<engine::GameObject> nextStep;          // shown once the player got here: the attach point

  void OnEnable() override;
  void OnTriggerEnter(physics::Collider& other) override;
};

// The trailer's attach point as the game uses it: marked on the screen, and once hooked it sends
// the player on to the truck parking point.
class OilTrailerAttachPoint : public carphysics::TrailerAttachPoint {
  KORVIN_COMPONENT(OilTrailerAttachPoint, carphysics::TrailerAttachPoint)

  static constexpr const char* kAttachMessage = "Attach Truck to Trailer";
  static constexpr const char* kParkingMessage = "Go To Parking Point at Port";

  bool showIndicator = true;                     // marks this point, then the parking point
  engine::Handle<engine::Transform> parkingPoint;  // where the hooked truck goes next

  void OnEnable() override;

 protected:
  void OnTrailerAttached(carphysics::CarController& truck) override;
};

// The end of the drive: the player's oil truck entering it starts the end cut-scene; anything
// else is told what to bring.
class TruckParkingPoint : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(TruckParkingPoint, engine::Component)

  static constexpr const char* kWrongVehicle = "Bring Truck Wiht Oil Trailer";

  engine::Handle<engine::GameObject> endCutScene;  // shown when the truck arrives

  void OnTriggerEnter(physics::Collider& other) override;
};

// Marks the oil truck's collider object.
class OilTruck : public engine::Component {
  KORVIN_COMPONENT(OilTruck, engine::Component)
};

// The cut-scene at the parking point; Finaliaze at its end wins the mission and clears the
// mission's scene content (the cut-scene's parent).
class OilTankerEndCutScene : public engine::Component {
  KORVIN_COMPONENT(OilTankerEndCutScene, engine::Component)
  static void Describe(engine::ClassBuilder<OilTankerEndCutScene>& c);

  float length = 4;  // seconds the cut-scene plays before its end

  void OnEnable() override;
  void Finaliaze();

 private:
  engine::Routine<> Play();
  bool finished_ = false;
};

// Whether the dock mission holding this piece runs now: the pieces above act only then.
bool InRunningDockMission(const engine::Component& piece);
