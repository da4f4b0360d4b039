#pragma once

#include <cstdint>

#include "platform/character/CameraController.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "vehicles/DriveSources.h"
#include "vehicles/Train.h"

// The drive source of the city train: the player drives it forward on the stick under his own
// camera, pulled back for the ride, and once he has walked far away the train runs its route
// again. To the hub he stays on foot meanwhile.
class TrainDriveSource : public engine::Component, public DriveSourceOf<ITrainDriveSource, TrainDriveSource> {
  KORVIN_COMPONENT(TrainDriveSource, engine::Component)

  using Object = engine::Handle<engine::GameObject>;

  // Beyond this a left train runs its route again.
  static constexpr float kResumeDistance = 200;
  // Seconds between two looks of the distance check.
  static constexpr float kCheckWait = 5;
  // The player camera's anchors during a ride and on foot.
  static constexpr engine::Vector3 kRideAnchor{0, 3, -8};
  static constexpr engine::Vector3 kRideCollisionAnchor{1, 2, 1};
  static constexpr engine::Vector3 kFootAnchor{0, 1.8f, 0};
  static constexpr engine::Vector3 kFootCollisionAnchor{0, 0.8f, 0};

  engine::Handle<engine::Transform> m_DriverLocation;
  std::int32_t m_AnimatorID = 0;
  bool m_UseCarCameraController = true;
  float m_EnteringDelay = 0;
  Object m_GameObject;
  engine::Handle<engine::Transform> m_Transform;
  Object m_Character;
  bool m_AutoFocus = true;
  // The train it drives.
  engine::Handle<K3Train> k3Train;
  // The player character's camera.
  engine::Handle<character::CameraController> playerCameraController;

  void Awake() override;

  void EnterVehicle(engine::GameObject& character) override;
  void EnteredVehicle(engine::GameObject& character) override;
  void ExitVehicle(engine::GameObject& character) override;
  void ExitedVehicle(engine::GameObject& character) override;

  // A distance check is waiting for its next look.
  bool distanceCheckRunning() const { return distanceCheck_ != 0; }

 private:
  void SetAnchors(const engine::Vector3& anchor, const engine::Vector3& collisionAnchor);
  void FollowOnMinimap(engine::Transform* target);
  engine::Routine<> DistanceCheck();

  engine::RoutineId distanceCheck_ = 0;
};
