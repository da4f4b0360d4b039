#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/hub/PlayerHold.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/vcam/VirtualCamera.h"

// Lets the player drag a camera around a subject shown off (a menu's character, a car), and
// switch between set viewpoints with a blend.
class SimpleCamLookAround : public engine::Component {
  KORVIN_COMPONENT(SimpleCamLookAround, engine::Component)
  static void Describe(engine::ClassBuilder<SimpleCamLookAround>& c);

  struct CameraData {
    engine::Handle<engine::Transform> initialPositionTransform;  // the viewpoint
    float horizontalSpeed = 0;
    float verticalSpeed = 0;
    float minVerticalAngle = 0;
    float maxVerticalAngle = 0;
  };

  static constexpr const char* kMissingSetUp = "Assign cameras, lookAtTarget, and mainCam in the Inspector.";
  static constexpr float kInputPause = 0.1f;  // seconds after a switch before input counts

  std::vector<CameraData> cameras;
  engine::Handle<engine::Transform> lookAtTarget;
  engine::Handle<engine::Camera> mainCam;
  float blendDuration = 1;

  int currentCamIndex = 0;
  engine::Vector2 rotation;  // x pitch, y yaw, degrees
  engine::Vector2 lastInputPosition;
  bool isDragging = false;
  bool ignoreNextInput = false;
  bool userHasMoved = false;
  bool isBlending = false;
  float distanceFromTarget = 0;
  float blendTimer = 0;
  engine::Vector3 blendStartPos;
  engine::Vector3 blendEndPos;
  engine::Quaternion blendStartRot;
  engine::Quaternion blendEndRot;

  void Start() override;
  void Update() override;
  void SwitchToCamera(int index, bool instant);
  void SwitchToNextCamera();
  void AllowInput() { ignoreNextInput = false; }

 private:
  void ReadInput();
  void Turn(engine::Vector2 delta);
  void Settle();

  float inputPauseLeft_ = 0;  // seconds of game time until input counts again after a switch
};

// The same drag around a subject, moving virtual cameras: one per viewpoint, the chosen one shown.
class VirtualCamLookAround : public engine::Component {
  KORVIN_COMPONENT(VirtualCamLookAround, engine::Component)
  static void Describe(engine::ClassBuilder<VirtualCamLookAround>& c);

  struct CameraData {
    engine::Handle<vcam::VirtualCamera> virtualCam;
    float distanceFromTarget = 0;
    float horizontalSpeed = 0;
    float verticalSpeed = 0;
    float minVerticalAngle = 0;
    float maxVerticalAngle = 0;
    engine::Handle<engine::Transform> initialPositionTransform;
  };

  static constexpr const char* kMissingSetUp = "Assign at least one valid camera and target.";

  std::vector<CameraData> cameras;
  engine::Handle<engine::Transform> lookAtTarget;
  int currentCamIndex = 0;
  engine::Vector2 rotation;  // x pitch, y yaw, degrees
  engine::Vector2 lastInputPosition;
  bool isDragging = false;
  engine::Handle<engine::Transform> camTransform;  // the active virtual camera's

  void Start() override;
  void Update() override;
  void SwitchToCamera(int index);
  void SwitchToNextCamera();
};

// Looks at a mission target from a set place.
class MObjectiveCamera : public engine::Component {
  KORVIN_COMPONENT(MObjectiveCamera, engine::Component)

  engine::Handle<engine::Transform> target;
  engine::Handle<engine::Transform> camPosition;
  float upValue = 10;  // kept for the scene content; not read
  float time = 5;      // kept for the scene content; not read

  void SetTarget(engine::Transform* aimedAt, engine::Transform* standAt);
  void OnEnable() override;
  void Update() override;
};

// The full-screen map: its own camera over the player, the gameplay camera and controls hidden.
class LargeMap : public engine::Component {
  KORVIN_COMPONENT(LargeMap, engine::Component)
  static void Describe(engine::ClassBuilder<LargeMap>& c);

  engine::Handle<engine::GameObject> cam;  // the gameplay camera hidden while the map is open
  engine::Handle<engine::GameObject> largeCamera;
  engine::Handle<engine::GameObject> closeButton;
  engine::Handle<engine::GameObject> playerControls;  // the HUD controls

  void OpenLargeMap();
  void CloseLargeMap();
  void CloseLargeMapInMission();

 private:
  engine::GameObject* ActiveGameplayCamera() const;
};

// Takes the player's controls and camera away while its object (a cut-scene) is up.
class DisableEnableCamera : public engine::Component {
  KORVIN_COMPONENT(DisableEnableCamera, engine::Component)

  void OnEnable() override;
  void OnDisable() override;

 private:
  hub::PlayerHold playerHold_;
};

// How far each layer is drawn: 0 (the far plane) for every layer except the listed ones.
// Entries of a list longer than the other, or naming a layer outside 0 to 31, are refused with
// a log line; a layer listed twice takes the later distance.
using LayerCullTable = std::array<float, engine::Camera::kLayerCount>;
LayerCullTable BuildLayerCullTable(const std::vector<std::int32_t>& layers, const std::vector<float>& distances,
                                   float extra = 0);

// The gameplay cameras' view distances per layer; the drone sees each listed layer 50 m farther.
class CameraCullDistance : public engine::Component {
  KORVIN_COMPONENT(CameraCullDistance, engine::Component)

  static constexpr float kDroneExtra = 50;

  std::vector<std::int32_t> layer;  // layer numbers, 0 to 31
  std::vector<float> Disntace;      // their distances, in the same order

  void Start() override;
};

// The police station's camera's view distances per layer.
class PoliceStationCameraCullDistance : public engine::Component {
  KORVIN_COMPONENT(PoliceStationCameraCullDistance, engine::Component)

  std::vector<std::int32_t> layer;
  std::vector<float> Disntace;
  engine::Handle<engine::Camera> playerCamera;

  void Start() override;
};
