/*
 * Forwards the free functions of namespace hub to the live KorvinController, or for Toast to the
 * MessageDialog, so callers need neither class. Both are looked up through their static handles on
 * each call and nothing is cached, so a hub that is destroyed or replaced is noticed at the next
 * call. Where the lookup gives null, questions return false, null or an empty span, and commands
 * return without effect.
 */
#include "core/hub/Hub.h"

#include "core/hub/KorvinController.h"
#include "core/hud/MessageDialog.h"
#include "core/hud/PathGuider.h"

namespace {

KorvinController* Controller() { return KorvinController::manager.get(); }

}  // namespace

namespace hub {

CameraChanged cameraChanged;

bool Exists() { return Controller() != nullptr; }

engine::Transform* Player() {
  KorvinController* controller = Controller();
  return controller ? controller->player.get() : nullptr;
}

engine::Camera* ActiveCamera() {
  KorvinController* controller = Controller();
  return controller ? controller->GetCurrentActiveCamera() : nullptr;
}

std::span<const engine::Handle<engine::Transform>> LeftVehicles() {
  KorvinController* controller = Controller();
  if (!controller) return {};
  return controller->leftVehicles.Standing();
}

void SetLeftVehicle(engine::Transform& vehicle) {
  if (KorvinController* controller = Controller()) controller->leftVehicles.Add(vehicle);
}

void ForgetLeftVehicle(const engine::Transform& vehicle) {
  if (KorvinController* controller = Controller()) controller->leftVehicles.Forget(vehicle);
}

void PointIndicator(engine::Transform* target) {
  // The null test belongs here because UpdateScreenIndicator would hand a null target on to the
  // indicator; GuideTo needs none, as ActivatePathAssist drops null itself.
  if (KorvinController* controller = Controller(); controller && target) controller->UpdateScreenIndicator(target);
}

void ClearIndicators() {
  if (KorvinController* controller = Controller()) controller->DestroyIndicators();
}

void GuideTo(engine::Transform* target) {
  if (KorvinController* controller = Controller()) controller->ActivatePathAssist(target);
}

void StopGuide() {
  KorvinController* controller = Controller();
  if (PathGuider* guider = controller ? controller->pathGuider.get() : nullptr) guider->StopDrawingPath();
}

void Pay(std::int32_t coins) {
  if (KorvinController* controller = Controller()) controller->UpdateScore(coins);
}

void Toast(const std::string& text, float seconds) {
  if (MessageDialog* toast = MessageDialog::Instance.get()) toast->ShowGeneralMessage(text, seconds);
}

}  // namespace hub
