#pragma once

#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Ui.h"

// The menu's background slideshow: a random picture now, another every two seconds.
class BackScreen : public engine::Component {
  KORVIN_COMPONENT(BackScreen, engine::Component)

  std::vector<std::string> backImages;
  engine::Handle<engine::Renderer> rend;

  void Start() override;
  void ChangeImage();

 private:
  engine::Routine<> Slideshow();
};

// Drifts its object around a pivot: a new random point on a circle whenever it gets close.
class MenuCameraLerping : public engine::Component {
  KORVIN_COMPONENT(MenuCameraLerping, engine::Component)

  engine::Handle<engine::Transform> pivot;
  float radius = 5;
  float speed = 10;
  engine::Vector3 randomPoint = engine::Vector3::zero();

  void OnEnable() override;
  void Update() override;

 private:
  void PickPoint();
};

// Puts the shown character's hands on the gun it holds.
class MenuGunIK : public engine::Component {
  KORVIN_COMPONENT(MenuGunIK, engine::Component)

  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Transform> leftHandIK;
  engine::Handle<engine::Transform> rightHandIK;
  engine::Handle<engine::Transform> leftFootIK;
  engine::Handle<engine::Transform> rightFootIK;
  bool enableLeftHand = true;
  bool enableRightHand = false;

  // The animator's inverse-kinematics pass follows the late updates.
  void LateUpdate() override;
};

// The loading screen fades with its progress bar.
class LoadingUpdate : public engine::Component {
  KORVIN_COMPONENT(LoadingUpdate, engine::Component)

  engine::Handle<engine::Slider> progress;
  engine::Handle<engine::CanvasGroup> cg;

  void Update() override;
};
