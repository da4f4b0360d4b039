/*
 * Turns held keys and axes into crane movement by shifting, turning and scaling transforms
 * directly, frame by frame. Update handles the rail, the upper body, the rope and then the arm,
 * and all of them share one moving sound. It works only while the component is enabled, which
 * CraneDealer sees to when its job starts and ends. Dropping the container is handed on to that
 * dealer.
 */
#include "jobs/CraneController.h"

#include "core/hub/KorvinController.h"
#include "jobs/CraneDealer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

void CraneController::Describe(engine::ClassBuilder<CraneController>& c) {
  c.Method("DropContainer", &CraneController::DropContainer);
  c.Method("PlayMovingAudio", &CraneController::PlayMovingAudio);
}

void CraneController::Update() {
  const engine::Input& input = engine().input();
  horizontalMoveing = input.GetAxis(kRailAxis);
  MoveRail(horizontalMoveing);
  verticalMoveing = input.GetAxis(kTurnAxis);
  Turn(verticalMoveing);
  MoveRope();
  // MoveArm asks for the sound itself, so a held arm key ends the frame here. With the arm at its
  // limit, rail and turning movement then start no sound.
  if (MoveArm()) return;
  if (horizontalMoveing != 0 || verticalMoveing != 0) PlayMovingAudio();
}

void CraneController::MoveRail(float h) {
  engine::Transform& crane = transform();
  const float step = speed * engine().time().deltaTime;
  // The step goes along x but the limit is read from world z, so this relies on +x raising z. The
  // limit is tested before the step, so the crane can pass it by less than one step: at speed 2
  // and 0.02 s, from -154.01 to -153.97.
  if (h < 0 && crane.position().z < kRailNorthEnd) {
    crane.Translate({step, 0, 0});
  } else if (h > 0 && crane.position().z > kRailSouthEnd) {
    crane.Translate({-step, 0, 0});
  }
}

void CraneController::Turn(float v) {
  engine::Transform* body = upperBody.get();
  if (!body) return;
  const float step = rotateSpeed * engine().time().deltaTime;
  if (v < 0) {
    body->Rotate({0, step, 0});
  } else if (v > 0) {
    body->Rotate({0, -step, 0});
  }
}

void CraneController::MoveRope() {
  engine::Transform* rope = holderRope.get();
  if (!rope) return;
  const engine::Input& input = engine().input();
  const float step = ropeSpeed * engine().time().deltaTime;
  const float x = rope->localPosition().x;
  // N wins when both are held.
  if (input.GetKey(kRopeUpKey)) {
    // The stops rely on a step of -x bringing the local x up towards kRopeTop, and a step of +x
    // taking it down towards kRopeBottom.
    if (x < kRopeTop) {
      rope->Translate({-step, 0, 0});
      PlayMovingAudio();
    }
  } else if (input.GetKey(kRopeDownKey)) {
    if (x > kRopeBottom) {
      rope->Translate({step, 0, 0});
      PlayMovingAudio();
    }
  }
}

bool CraneController::MoveArm() {
  const engine::Input& input = engine().input();
  engine::Transform* slider = Slider.get();
  if (input.GetKey(kArmOutKey)) {
    // True even when nothing moves, because the result tells whether a key was held. J is tested
    // first and wins over K.
    if (!slider || slider->localScale().x >= kArmLongest) return true;
    PlayMovingAudio();
    engine::Vector3 scale = slider->localScale();
    // Added per frame, without deltaTime: at 10 a frame the full way from -5613 to 6500 takes 1212
    // frames and ends at 6507.
    scale.x += armScaleSpeed;
    slider->SetLocalScale(scale);
    FollowArm();
    return true;
  }
  if (input.GetKey(kArmInKey)) {
    if (!slider || slider->localScale().x <= kArmShortest) return true;
    PlayMovingAudio();
    engine::Vector3 scale = slider->localScale();
    scale.x -= armScaleSpeed;
    slider->SetLocalScale(scale);
    FollowArm();
    return true;
  }
  return false;
}

// Has to be called after the slider's new scale is set, so that the end point is read where the
// change has put it.
void CraneController::FollowArm() {
  engine::Transform* end = armPosition.get();
  if (engine::Transform* moved = arm.get(); moved && end) moved->SetPosition(end->position());
}

void CraneController::DropContainer() {
  KorvinController* hub = KorvinController::manager.get();
  if (CraneDealer* dealer = hub ? hub->_craneDealer.As<CraneDealer>().get() : nullptr) dealer->DropContainer();
}

void CraneController::PlayMovingAudio() {
  engine::AudioSource* sound = audioSource.get();
  // This is called on every frame of movement; without the isPlaying test the sound would start
  // over each time.
  if (sound && !sound->isPlaying()) sound->Play();
}
