#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/tween/Tween.h"

class AmbulanceDealer;

// The stretcher crew with its patient: switched on when the ambulance pulls up, it wheels the
// patient to the back door and is loaded under a fade; at the hospital it gets out under another
// fade and walks off.
class AmbulanceStretcher : public engine::Component {
  KORVIN_COMPONENT(AmbulanceStretcher, engine::Component)
  static void Describe(engine::ClassBuilder<AmbulanceStretcher>& c);

  // Closer than this to the back door the crew is loaded.
  static constexpr float kLoadDistance = 3;
  static constexpr float kFadeTime = 2;
  static constexpr float kLoadFadeBack = 4;   // the fade back begins this long after loading starts
  static constexpr float kDropFadeBack = 2.3f;
  static constexpr float kSwapDelay = 2;      // under the black: loaded, or out at the hospital
  static constexpr float kFadeHidden = 2.5f;  // the fade image goes
  static constexpr float kWalkOffTime = 5;    // out at the hospital until the patient pays

  engine::Handle<navigation::NavMeshAgent> agent;
  engine::Handle<engine::Animator> pusher_Anim;         // the crew, bool "Walk"
  engine::Handle<engine::Animator> amublance_BackDoor;  // bool "Open"
  engine::Handle<engine::Transform> target;
  engine::Handle<AmbulanceDealer> ambulanceDealer;
  engine::Handle<engine::Image> blendImage;  // the full-screen fade
  bool blendAnim = false;  // the loading fade has begun
  bool isEnter = false;    // loaded (or out again, walking off)
  bool isDrop = false;     // out at the hospital

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void GetOut();
  void BlendAnimation();
  void DisableStretcherObjs();
  void MoveToDropTarget();
  void Reached();
  void DeActivateBlendImage();

  // Stands the crew, switched off, at position facing lookAt, and shows it: a patient waits.
  void WaitAt(const engine::Vector3& position, const engine::Vector3& lookAt);
  // The job ended: no pending step runs, the fade this crew began is gone, the door is shut and
  // the crew is put away.
  void Cancel();

 private:
  void Fade(float backAfter);
  void SetDoor(bool open);
  void Walk(bool on);
  void Agent(bool on);

  tween::TweenHandle fadeIn_;
  tween::TweenHandle fadeOut_;
  bool fading_ = false;  // this crew's fade shows the image
};
