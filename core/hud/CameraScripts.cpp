/*
 * Moves and switches the game's views, and sets how far their layers are drawn. Two components
 * orbit a target by dragging: both get the drag from DragInput, keep pitch and yaw in degrees in
 * rotation, and place the view with Orbit. The first blends one camera between viewpoints, the
 * second switches between virtual cameras. The others aim a camera at an objective, swap the
 * gameplay camera for the large map, take the player's controls away while enabled, and fill cull
 * distances through BuildLayerCullTable.
 */
#include "core/hud/CameraScripts.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/hub/KorvinController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PortableMath.h"

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// The mouse button that drags the view.
constexpr const char* kDragButton = "Mouse0";

Quaternion LookFrom(const Vector3& from, const Vector3& target) { return Quaternion::LookRotation(target - from); }

// Pitch and yaw of a rotation, pitch in (-180, 180].
Vector2 PitchAndYaw(const Quaternion& rotation) {
  const Vector3 angles = rotation.eulerAngles();
  // A pitch read as 350 becomes -10, so that it can be clamped between a camera entry's lowest and
  // highest angle.
  return {angles.x > 180 ? angles.x - 360 : angles.x, angles.y};
}

Vector3 Orbit(const Vector3& target, const Vector2& rotation, float distance) {
  // With no rotation and a distance of 5 the view stands at (0, 0, -5) from the target; a yaw of
  // 90 moves it to (-5, 0, 0).
  return target + Quaternion::Euler(rotation.x, rotation.y, 0) * Vector3{0, 0, -distance};
}

// The turn the player asks for this frame: a drag with the mouse button held, or one finger
// moving. Nothing when neither moves the view.
std::optional<Vector2> DragInput(const engine::Input& input, bool& isDragging, Vector2& lastInputPosition) {
  std::optional<Vector2> turn;
  const Vector2 pointer = input.mousePosition();
  if (input.GetKeyDown(kDragButton)) {
    isDragging = true;
    // The press sets the reference point, so its own frame gives a turn of zero instead of a jump
    // from where the last drag ended.
    lastInputPosition = pointer;
  }
  // Tested before the turn is taken, so the frame of the release adds no movement.
  if (input.GetKeyUp(kDragButton)) isDragging = false;
  if (isDragging) {
    turn = pointer - lastInputPosition;
    lastInputPosition = pointer;
  }
  if (input.touchCount() == 1) {
    const engine::Touch touch = input.GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
      // The first move is then measured from where the finger landed.
      lastInputPosition = touch.position;
    } else if (touch.phase == engine::TouchPhase::Moved) {
      turn = touch.position - lastInputPosition;
      lastInputPosition = touch.position;
    }
  }
  return turn;
}

}  // namespace

void SimpleCamLookAround::Describe(engine::ClassBuilder<SimpleCamLookAround>& c) {
  c.Method("AllowInput", &SimpleCamLookAround::AllowInput);
  c.Method("SwitchToNextCamera", &SimpleCamLookAround::SwitchToNextCamera);
}

void SimpleCamLookAround::Start() {
  if (cameras.empty() || !lookAtTarget || !mainCam) {
    engine::Log::Error(kMissingSetUp);
    SetEnabled(false);
    return;
  }
  SwitchToCamera(0, true);
}

// Moves to the viewpoint at once or starts a blend that Update carries out. All checks come before
// the first change, so a bad index or a missing object leaves the current view, its index and a
// running blend as they were.
void SimpleCamLookAround::SwitchToCamera(int index, bool instant) {
  if (index < 0 || static_cast<std::size_t>(index) >= cameras.size()) return;
  engine::Camera* camera = mainCam.get();
  engine::Transform* target = lookAtTarget.get();
  engine::Transform* viewpoint = cameras[static_cast<std::size_t>(index)].initialPositionTransform.get();
  if (!camera || !target || !viewpoint) return;
  currentCamIndex = index;
  engine::Transform& view = camera->transform();
  // A blend starts from where the view stands now, so switching again in the middle of one goes on
  // from there without a jump.
  blendStartPos = view.position();
  blendStartRot = view.rotation();
  blendEndPos = viewpoint->position();
  // Worked out once: a target that moves during the blend is not followed until the player drags.
  blendEndRot = LookFrom(blendEndPos, target->position());
  if (instant) {
    view.SetPosition(blendEndPos);
    view.SetRotation(blendEndRot);
    Settle();
  } else {
    blendTimer = 0;
    isBlending = true;
  }
  isDragging = false;
  // Turns are ignored until Update has counted the pause down and calls AllowInput. A drag under
  // way ends here too.
  ignoreNextInput = true;
  inputPauseLeft_ = kInputPause;
}

void SimpleCamLookAround::SwitchToNextCamera() {
  if (cameras.empty()) return;
  // Wraps round: with 3 cameras, index 2 is followed by 0.
  SwitchToCamera((currentCamIndex + 1) % static_cast<int>(cameras.size()), false);
}

// Takes the distance and angles from the view as it stands, so the first drag goes on from that
// pose. It uses mainCam and lookAtTarget without a check: a caller must have checked both and
// placed the view first.
void SimpleCamLookAround::Settle() {
  const engine::Transform& view = mainCam->transform();
  distanceFromTarget = Vector3::Distance(view.position(), lookAtTarget->position());
  rotation = PitchAndYaw(view.rotation());
  userHasMoved = false;
}

void SimpleCamLookAround::Update() {
  engine::Camera* camera = mainCam.get();
  engine::Transform* target = lookAtTarget.get();
  if (!camera || !target || cameras.empty()) return;
  // The test for a running pause makes this call AllowInput once for each pause, not in every
  // frame after it.
  if (inputPauseLeft_ > 0) {
    inputPauseLeft_ -= engine().time().deltaTime;
    if (inputPauseLeft_ <= 0) AllowInput();
  }
  ReadInput();
  engine::Transform& view = camera->transform();
  if (isBlending) {
    blendTimer += engine().time().deltaTime;
    // With a duration of 2 seconds, 0.5 seconds gives a progress of 0.25. A duration of 0 or less
    // would divide badly, so it counts as finished in its first frame.
    const float progress = blendDuration > 0 ? engine::mathf::Clamp(blendTimer / blendDuration, 0, 1) : 1;
    view.SetPosition(Vector3::Lerp(blendStartPos, blendEndPos, progress));
    view.SetRotation(Quaternion::Slerp(blendStartRot, blendEndRot, progress));
    if (progress >= 1) {
      isBlending = false;
      // Must follow the final placement, as the orbit starts from the pose read here.
      Settle();
    }
  } else if (userHasMoved) {
    // Until the player drags, the view keeps its viewpoint's pose; from then on it is placed again
    // each frame and so follows a moving target.
    view.SetPosition(Orbit(target->position(), rotation, distanceFromTarget));
    view.LookAt(target->position());
  }
}

void SimpleCamLookAround::ReadInput() {
  // DragInput isn't run meanwhile, so it misses a mouse press made now: a button held through the
  // blend drags nothing until it is pressed again.
  if (ignoreNextInput || isBlending) return;
  if (const std::optional<Vector2> turn = DragInput(engine().input(), isDragging, lastInputPosition)) Turn(*turn);
}

void SimpleCamLookAround::Turn(Vector2 delta) {
  const CameraData& entry = cameras[static_cast<std::size_t>(currentCamIndex)];
  const float dt = engine().time().deltaTime;
  userHasMoved = true;
  // Pixels times speed times frame time gives degrees: 10 pixels at speed 20 in a frame of 0.02
  // seconds turn the view by 4. Yaw has no limit, while pitch stays within the entry's two angles.
  rotation.y += delta.x * entry.horizontalSpeed * dt;
  rotation.x = engine::mathf::Clamp(rotation.x - delta.y * entry.verticalSpeed * dt, entry.minVerticalAngle,
                             entry.maxVerticalAngle);
}

void VirtualCamLookAround::Describe(engine::ClassBuilder<VirtualCamLookAround>& c) {
  c.Method("SwitchToNextCamera", &VirtualCamLookAround::SwitchToNextCamera);
}

void VirtualCamLookAround::Start() {
  // The first entry must have its camera, as the start switches to it; a later entry without one
  // is passed over in the loop below.
  if (cameras.empty() || !cameras.front().virtualCam || !lookAtTarget) {
    engine::Log::Error(kMissingSetUp);
    SetEnabled(false);
    return;
  }
  for (const CameraData& entry : cameras) {
    vcam::VirtualCamera* camera = entry.virtualCam.get();
    engine::Transform* start = entry.initialPositionTransform.get();
    if (camera && start) camera->transform().SetPositionAndRotation(start->position(), start->rotation());
  }
  SwitchToCamera(0);
}

void VirtualCamLookAround::SwitchToCamera(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= cameras.size()) {
    engine::Log::Warning("Camera index out of range.");
    return;
  }
  // All go off before the chosen one goes on, so no two cameras of the list are active together.
  for (const CameraData& entry : cameras) {
    if (vcam::VirtualCamera* camera = entry.virtualCam.get()) camera->gameObject().SetActive(false);
  }
  const CameraData& chosen = cameras[static_cast<std::size_t>(index)];
  vcam::VirtualCamera* camera = chosen.virtualCam.get();
  engine::Transform* target = lookAtTarget.get();
  if (!camera || !target) return;
  engine::Transform& view = camera->transform();
  // Update drives whichever transform is kept here.
  camTransform = view;
  // Each switch returns the camera to its starting pose, so the angles it was dragged to earlier
  // are not kept.
  if (engine::Transform* start = chosen.initialPositionTransform.get()) {
    view.SetPositionAndRotation(start->position(), start->rotation());
  }
  camera->gameObject().SetActive(true);
  currentCamIndex = index;
  // The camera stands at target + rotation applied to (0, 0, -distance), so it looks along
  // -offset: the angles are those of -offset, and the first frame keeps it where its entry put it.
  const Vector3 offset = view.position() - target->position();
  const float length = offset.magnitude();
  // A camera exactly at the target has no direction to take angles from, and the division below
  // would be by zero; the earlier angles stay.
  if (length <= 0) return;
  rotation.y = engine::mathf::Atan2(-offset.x, -offset.z) * engine::mathf::Rad2Deg;
  // An offset of (0, 3, -4) has length 5, which gives yaw 0 and a pitch of about 36.9. The clamp
  // keeps a ratio that rounding pushed past 1 from making the arcsine NaN.
  rotation.x = engine::mathf::Asin(engine::mathf::Clamp(offset.y / length, -1, 1)) * engine::mathf::Rad2Deg;
}

void VirtualCamLookAround::SwitchToNextCamera() {
  if (cameras.empty()) return;
  SwitchToCamera((currentCamIndex + 1) % static_cast<int>(cameras.size()));
}

void VirtualCamLookAround::Update() {
  engine::Transform* view = camTransform.get();
  engine::Transform* target = lookAtTarget.get();
  if (!view || !target || cameras.empty()) return;
  const CameraData& entry = cameras[static_cast<std::size_t>(currentCamIndex)];
  if (const std::optional<Vector2> turn = DragInput(engine().input(), isDragging, lastInputPosition)) {
    const float dt = engine().time().deltaTime;
    rotation.y += turn->x * entry.horizontalSpeed * dt;
    rotation.x = engine::mathf::Clamp(rotation.x - turn->y * entry.verticalSpeed * dt, entry.minVerticalAngle,
                                      entry.maxVerticalAngle);
  }
  // Done each frame, with or without a drag, so the view follows a moving target at the distance
  // its entry sets.
  view->SetPosition(Orbit(target->position(), rotation, entry.distanceFromTarget));
  view->LookAt(target->position());
}

// The place to stand is read in OnEnable, so it must be set before the camera is enabled; a new
// target is picked up at the next Update, even while it runs.
void MObjectiveCamera::SetTarget(engine::Transform* aimedAt, engine::Transform* standAt) {
  target = aimedAt;
  camPosition = standAt;
}

void MObjectiveCamera::OnEnable() {
  if (engine::Transform* place = camPosition.get()) transform().SetPosition(place->position());
}

void MObjectiveCamera::Update() {
  if (engine::Transform* aim = target.get()) transform().LookAt(aim->position());
}

void LargeMap::Describe(engine::ClassBuilder<LargeMap>& c) {
  c.Method("OpenLargeMap", &LargeMap::OpenLargeMap);
  c.Method("CloseLargeMap", &LargeMap::CloseLargeMap);
  c.Method("CloseLargeMapInMission", &LargeMap::CloseLargeMapInMission);
}

engine::GameObject* LargeMap::ActiveGameplayCamera() const {
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return nullptr;
  // A boat counts as on foot here: its camera is the on-foot one.
  if (hub->isPlayerInCar) {
    engine::Camera* car = hub->Camera_Car.get();
    // The car's camera hangs under a rig, and it is the rig that is switched, not the camera's own
    // object.
    engine::Transform* rig = car ? car->transform().parent() : nullptr;
    return rig ? &rig->gameObject() : nullptr;
  }
  if (hub->isPlayerOnBike) return hub->Camera_Bike ? &hub->Camera_Bike->gameObject() : nullptr;
  if (hub->isPlayerFlying) return hub->drone_Camera ? &hub->drone_Camera->gameObject() : nullptr;
  if (hub->isPlayerFlyingInPlane) return hub->planeCamera ? &hub->planeCamera->gameObject() : nullptr;
  return hub->Camera_Player ? &hub->Camera_Player->gameObject() : nullptr;
}

void LargeMap::OpenLargeMap() {
  // Remembered so that closing switches on the very camera that was switched off here, even if the
  // player's mode has changed by then.
  cam = ActiveGameplayCamera();
  if (engine::GameObject* map = largeCamera.get()) {
    if (engine::Transform* player = hub::Player()) {
      const Vector3 at = player->position();
      // Centres the map on the player but keeps its camera's own height. Done before the map is
      // switched on, so it doesn't first show the old place.
      map->transform().SetPosition({at.x, map->transform().position().y, at.z});
    }
  }
  engine::SetActive(cam, false);
  engine::SetActive(playerControls, false);
  engine::SetActive(largeCamera, true);
  engine::SetActive(closeButton, true);
}

void LargeMap::CloseLargeMap() {
  CloseLargeMapInMission();
  engine::SetActive(playerControls, true);
}

// Brings back the view but leaves playerControls as they are; CloseLargeMap adds the controls to
// this.
void LargeMap::CloseLargeMapInMission() {
  engine::SetActive(cam, true);
  engine::SetActive(largeCamera, false);
  engine::SetActive(closeButton, false);
}

// The cut-scene takes his controls away: his keys too, or held ones walk or drive him under it.
void DisableEnableCamera::OnEnable() {
  if (KorvinController* hub = KorvinController::manager.get()) hub->DisableOrEnablePlayer(false);
  playerHold_.Hold();
}

void DisableEnableCamera::OnDisable() {
  if (KorvinController* hub = KorvinController::manager.get()) hub->DisableOrEnablePlayer(true);
  // Gives back this component's own hold. The holds are counted, so the input stays off while
  // another holder still has one.
  playerHold_.Release();
}

// Builds a table indexed by layer from two parallel lists; a layer not listed keeps 0, without the
// extra. Layers {8, 9} with distances {100} and an extra of 50 give 150 at layer 8 and a warning
// for entry 1. If a layer is listed twice, the later distance wins.
LayerCullTable BuildLayerCullTable(const std::vector<std::int32_t>& layers, const std::vector<float>& distances,
                                   float extra) {
  LayerCullTable table{};
  // Runs to the end of the longer list, so that each entry without a partner is reported instead
  // of silently dropped.
  const std::size_t count = std::max(layers.size(), distances.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (i >= layers.size() || i >= distances.size()) {
      engine::Log::Warning("Cull distances: entry " + std::to_string(i) + " has no " +
                           (i >= layers.size() ? "layer" : "distance") + "; ignored");
      continue;
    }
    const std::int32_t layer = layers[i];
    // Must come before the table is written, as the layer is used as its index.
    if (layer < 0 || layer >= engine::Camera::kLayerCount) {
      engine::Log::Warning("Cull distances: layer " + std::to_string(layer) + " is not between 0 and 31; ignored");
      continue;
    }
    table[static_cast<std::size_t>(layer)] = distances[i] + extra;
  }
  return table;
}

void CameraCullDistance::Start() {
  KorvinController* hub = KorvinController::manager.get();
  if (!hub) return;
  const LayerCullTable table = BuildLayerCullTable(layer, Disntace);
  for (const auto& handle : {hub->Camera_Player, hub->Camera_Car, hub->Camera_Bike}) {
    if (engine::Camera* camera = handle.get()) camera->layerCullDistances = table;
  }
  if (engine::Camera* drone = hub->drone_Camera.get()) {
    // The drone gets a table of its own, with kDroneExtra added to each listed distance.
    drone->layerCullDistances = BuildLayerCullTable(layer, Disntace, kDroneExtra);
  }
}

void PoliceStationCameraCullDistance::Start() {
  // Needs no hub: the station's camera is set on the component itself.
  if (engine::Camera* camera = playerCamera.get()) camera->layerCullDistances = BuildLayerCullTable(layer, Disntace);
}
