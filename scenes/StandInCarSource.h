#pragma once

#include <cstdint>
#include <vector>

#include "platform/carphysics/CarController.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"
#include "vehicles/DriveSources.h"

namespace scenes {

// The drive source of the city's test car until the city has its own car source: it keeps the
// car and the character from pushing each other, hands the car its driver's axes while he sits
// in it, and switches the hub between the on-foot and the car camera.
class StandInCarSource : public engine::Component, public IDriveSource {
  KORVIN_COMPONENT(StandInCarSource, engine::Component)

  engine::Handle<engine::Transform> m_DriverLocation;
  std::int32_t m_AnimatorID = 0;
  float m_EnteringDelay = 0;
  engine::Handle<carphysics::CarController> m_CarController;  // the one on the car when empty
  // Every collider under the car, when the car is created.
  std::vector<engine::Handle<physics::Collider>> m_IgnoreColliders;
  engine::Handle<engine::GameObject> m_Character;

  void Awake() override;

  engine::GameObject* GameObject() const override { return &gameObject(); }
  engine::Transform* Transform() const override { return &transform(); }
  engine::Transform* DriverLocation() const override { return m_DriverLocation.get(); }
  std::int32_t AnimatorID() const override { return m_AnimatorID; }
  float EnteringDelay() const override { return m_EnteringDelay; }
  void EnterVehicle(engine::GameObject& character) override;
  void EnteredVehicle(engine::GameObject& character) override;
  void ExitVehicle(engine::GameObject& character) override;
  void ExitedVehicle(engine::GameObject& character) override;
  void GoingForVehicle(engine::GameObject&) override {}

 private:
  void IgnoreCharacter(engine::GameObject& character, bool ignore);
  void SwitchCar(bool on);
};

// Makes a car enterable through the stand-in source: the seat is its child "DriverLocation",
// and every child of its "StartLocations" becomes a start location, in their order. A car made
// drivable already keeps its source.
StandInCarSource& MakeDrivable(engine::GameObject& car);

}  // namespace scenes
