/*
 * Sits between the framework's input and camera and the game's own rules. The input component
 * filters two movement axes and passes the saved sensitivity on to the look; the camera component
 * takes the roll out after each turn. The rifle finds that camera, marks it while the rifle is
 * enabled and watches its field of view to switch the rifle's model off and on.
 */
#include "core/hub/PlayerControls.h"

#include <cmath>
#include <sstream>

#include "core/hub/SavedKeys.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

void CustomPlayerInput::Describe(engine::ClassBuilder<CustomPlayerInput>& c) {
  c.Method("ResetCameraSensitivity", &CustomPlayerInput::ResetCameraSensitivity);
  c.Method("SetLockCharacterMovement", &CustomPlayerInput::SetLockCharacterMovement);
}

bool CustomPlayerInput::Locked(std::string_view name) const {
  return LockCharacterMovement && (name == "Horizontal" || name == "Vertical");
}

// The lock is tested in both reads, so smoothed and raw movement stop together.
float CustomPlayerInput::GetAxis(std::string_view name) const { return Locked(name) ? 0 : Super::GetAxis(name); }

float CustomPlayerInput::GetAxisRaw(std::string_view name) const {
  return Locked(name) ? 0 : Super::GetAxisRaw(name);
}

namespace {

// A saved value that is no number (the store keeps "nan" and "inf" as written) would turn the
// view into NaN at the first look, in every later run too: it counts as none saved.
bool UsableSensitivity(const engine::PreferenceStore& prefs) {
  return prefs.HasKey(saved_keys::kCameraSensitivity) &&
         std::isfinite(prefs.GetFloat(saved_keys::kCameraSensitivity, saved_keys::kDefaultCameraSensitivity));
}

}  // namespace

void CustomPlayerInput::Awake() {
  engine::PreferenceStore& prefs = engine().prefs();
  // A stored value that can't be used is overwritten here, not just passed over, so later runs
  // start from a finite number.
  if (!UsableSensitivity(prefs)) {
    prefs.SetFloat(saved_keys::kCameraSensitivity, saved_keys::kDefaultCameraSensitivity);
  }
  ApplySavedSensitivity();
}

void CustomPlayerInput::ApplySavedSensitivity() {
  const engine::PreferenceStore& prefs = engine().prefs();
  // Checked again, because ResetCameraSensitivity also comes here, when the key may have been
  // rewritten since Awake.
  const float sensitivity = UsableSensitivity(prefs)
                                ? prefs.GetFloat(saved_keys::kCameraSensitivity, saved_keys::kDefaultCameraSensitivity)
                                : saved_keys::kDefaultCameraSensitivity;
  SetLookSensitivity({sensitivity, sensitivity});
}

void CustomPlayerInput::ResetCameraSensitivity() {
  ApplySavedSensitivity();
  std::ostringstream line;
  line << "Camera sensitivity reset to " << lookSensitivity.x;
  engine::Log::Info(line.str());
}

void KorvinCameraController::Rotate(float horizontal, float vertical) {
  const character::CharacterLocomotion* body = character();
  // A missing character doesn't stop the turn; one whose timeScale is 0 does.
  if ((body && body->timeScale == 0) || engine().time().fixedDeltaTime == 0) return;
  Super::Rotate(horizontal, vertical);
  engine::GameObject* holder = tempRotation.get();
  if (!holder) {
    holder = &gameObject().scene().CreateObject("tempRotation");
    tempRotation = *holder;
  }
  // The framework's turn is read back as angles and written without its roll: pitch 10, yaw 90,
  // roll 5 becomes 10, 90, 0.
  holder->transform().SetRotation(transform().rotation());
  const engine::Vector3 angles = holder->transform().eulerAngles();
  transform().SetEulerAngles({angles.x, angles.y, 0});
}

void HideCursor::OnEnable() {
  // Read when the component is enabled, so a later change of hideCursor shows at the next
  // enabling.
  if (engine::GameObject* mark = crossHair.get()) mark->SetActive(!hideCursor);
}

void MSniperRifle::FindCamera() {
  if (!cameraController) cameraController = engine().FindObjectOfType<KorvinCameraController>();
  if (!cam) {
    if (KorvinCameraController* controller = cameraController.get()) {
      cam = controller->gameObject().GetComponent<engine::Camera>();
    }
  }
}

void MSniperRifle::Awake() { FindCamera(); }

void MSniperRifle::OnEnable() {
  // Looked for before the flag is set, or a camera made after Awake would not be told.
  FindCamera();
  if (KorvinCameraController* controller = cameraController.get()) controller->isSniperActive = true;
}

void MSniperRifle::OnDisable() {
  if (KorvinCameraController* controller = cameraController.get()) controller->isSniperActive = false;
}

// The model is switched only when the view crosses the threshold, with isRenderOff remembering the
// side: going from 60 to 20 hides it once, rising to 25 leaves it hidden, and 26 shows it again.
void MSniperRifle::Update() {
  FindCamera();
  const engine::Camera* camera = cam.get();
  engine::Renderer* model = sniperRenderer.get();
  if (!camera || !model) return;
  // At exactly the threshold nothing changes.
  if (camera->fieldOfView < kZoomedFieldOfView && !isRenderOff) {
    model->SetEnabled(false);
    isRenderOff = true;
  } else if (camera->fieldOfView > kZoomedFieldOfView && isRenderOff) {
    model->SetEnabled(true);
    isRenderOff = false;
  }
}
