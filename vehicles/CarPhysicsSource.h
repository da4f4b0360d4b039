#pragma once

#include <cstdint>
#include <vector>

#include "platform/carphysics/CarCamera.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/SpawnReservation.h"

class CarCameraConfig;

// What the boat's and the tank's drive sources share with each other and with the car's: a
// vehicle on the car physics and the car camera that knows no traffic and no drivers. It parks
// frozen, reserves its spawn marker, switches its wheels, engine, controller and camera as the
// player gets in and out, keeps the player's colliders and its own apart, and opens its door.
class CarPhysicsSource : public engine::Component, public SpawnReservation {
  KORVIN_COMPONENT(CarPhysicsSource, engine::Component)
  static void Describe(engine::ClassBuilder<CarPhysicsSource>& c);

  using Object = engine::Handle<engine::GameObject>;
  using TransformRef = engine::Handle<engine::Transform>;

  TransformRef m_DriverLocation;
  std::int32_t m_AnimatorID = 0;
  bool m_UseCarCameraController = true;
  float m_EnteringDelay = 0;
  Object m_GameObject;
  TransformRef m_Transform;
  // Every collider under the vehicle.
  std::vector<engine::Handle<physics::Collider>> m_IgnoreColliders;
  engine::Handle<engine::Animator> m_Animator;
  engine::Handle<carphysics::CarController> m_CarController;
  engine::Handle<carphysics::CarCamera> m_Camera;
  Object m_Character;
  bool m_AutoFocus = true;
  bool m_OpenedDoor = false;
  static const std::int32_t s_OpenCloseDoorParameter;
  TransformRef reservedPos;
  engine::Handle<physics::Rigidbody> rigid;
  engine::Handle<CarCameraConfig> rcc_Config;
  float midWait = 1;

  // Beyond this a left vehicle goes back (the tank once the player does not see it), and the speed
  // above which leaving it screeches.
  static constexpr float kReturnDistance = 50;
  static constexpr float kFrictionSpeed = 15;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void ReservePoint(engine::Transform* point) override;
  void DeReservedPos() override;
  void DisableCarController();
  void OpenCloseDoor();

 protected:
  // Every wheel collider and wheel behaviour of the controller.
  void SwitchWheels(bool on);
  // The door event of the character's animator, and the collisions between him and the vehicle.
  void Board(engine::GameObject& character, bool aboard);
  // The player's panels, the engine, the controller and the car camera. On also calls
  // SeatDriverTwin before the engine starts; off plays the friction sound when left fast.
  void SwitchOn(bool on);
  virtual void SeatDriverTwin() {}
  // Whether the hub's player stands further than the return distance from the vehicle.
  bool PlayerFarAway() const;
};
