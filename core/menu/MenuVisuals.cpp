/*
 * Moves the menu's scenery: background pictures, a drifting camera, hands placed on a gun and a
 * fading loading screen. The components are independent, and each does its work from its own
 * engine callbacks.
 */
#include "core/menu/MenuVisuals.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

void BackScreen::Start() {
  ChangeImage();
  StartRoutine(Slideshow());
}

void BackScreen::ChangeImage() {
  engine::Renderer* renderer = rend.get();
  if (!renderer || backImages.empty()) return;
  const int pick = engine::Random::Range(0, static_cast<int>(backImages.size()));
  // The last pick is not remembered, so the same picture can come up twice in a row.
  renderer->material()->texture = backImages[static_cast<std::size_t>(pick)];
}

engine::Routine<> BackScreen::Slideshow() {
  for (;;) {
    // Waits first, because Start has already shown a picture.
    co_await engine::WaitForSeconds(2);
    ChangeImage();
  }
}

void MenuCameraLerping::OnEnable() { PickPoint(); }

void MenuCameraLerping::PickPoint() {
  const engine::Transform* centre = pivot.get();
  if (!centre) return;
  const engine::Vector3 direction{engine::Random::Range(-1.f, 1.f), 0, engine::Random::Range(-1.f, 1.f)};
  // The direction is flat, so the point lies at the pivot's height. A draw of (0.3, 0, 0.4)
  // normalizes to (0.6, 0, 0.8), and radius 5 puts the point (3, 0, 4) from the pivot.
  randomPoint = centre->position() + direction.normalized() * radius;
}

void MenuCameraLerping::Update() {
  if (!pivot) return;
  engine::Transform& self = transform();
  if (engine::Vector3::Distance(self.position(), randomPoint) < 0.1f) PickPoint();
  // At speed 10 a frame of 0.02 s covers 0.2 of the remaining way. The clamp stops a long frame
  // from overshooting the point.
  const float step = engine::mathf::Clamp01(engine().time().deltaTime * speed);
  self.SetPosition(engine::Vector3::Lerp(self.position(), randomPoint, step));
}

namespace {

void HoldHand(engine::Animator& animator, engine::AvatarIKGoal goal, const engine::Transform& target) {
  // Full weight lets the target replace the animated hand pose entirely.
  animator.SetIKPositionWeight(goal, 1);
  animator.SetIKRotationWeight(goal, 1);
  animator.SetIKPosition(goal, target.position());
  animator.SetIKRotation(goal, target.rotation());
}

}  // namespace

void MenuGunIK::LateUpdate() {
  engine::Animator* body = animator.get();
  if (!body) return;
  if (const engine::Transform* right = rightHandIK.get(); enableRightHand && right) {
    HoldHand(*body, engine::AvatarIKGoal::RightHand, *right);
  }
  if (const engine::Transform* left = leftHandIK.get(); enableLeftHand && left) {
    HoldHand(*body, engine::AvatarIKGoal::LeftHand, *left);
  }
}

void LoadingUpdate::Update() {
  engine::CanvasGroup* group = cg.get();
  const engine::Slider* bar = progress.get();
  if (group && bar) group->SetAlpha(bar->value());
}
