#pragma once

#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

// The port crane's controls, read every frame while the crane job runs: the crane rolls along
// its rail, its upper body turns, the rope with the magnet goes up and down and the arm lengthens
// and shortens. The touch controls and the keyboard write the axes and keys it reads.
class CraneController : public engine::Component {
  KORVIN_COMPONENT(CraneController, engine::Component)
  static void Describe(engine::ClassBuilder<CraneController>& c);

  // What the crane reads.
  static constexpr const char* kRailAxis = "movecranehorizontal";
  static constexpr const char* kTurnAxis = "movecraneVertical";
  static constexpr const char* kRopeUpKey = "N";
  static constexpr const char* kRopeDownKey = "M";
  static constexpr const char* kArmOutKey = "J";
  static constexpr const char* kArmInKey = "K";
  // The rail's ends, as the crane's world z.
  static constexpr float kRailNorthEnd = -154;
  static constexpr float kRailSouthEnd = -274;
  // The rope holder's travel, as its local x, and the arm's length, as the slider's local x scale.
  static constexpr float kRopeTop = -0.025f;
  static constexpr float kRopeBottom = -0.5f;
  static constexpr float kArmLongest = 6500;
  static constexpr float kArmShortest = -5613;

  float horizontalMoveing = 0;  // the last read of the rail axis
  float verticalMoveing = 0;    // the last read of the turning axis
  engine::Handle<engine::Transform> upperBody;   // the part that turns
  engine::Handle<engine::Transform> holderRope;  // the rope holder with the magnet
  float speed = 2;          // rail speed, units per second
  float rotateSpeed = 2;    // degrees per second
  float ropeSpeed = 2;      // units per second
  float armScaleSpeed = 10;  // scale units per frame
  engine::Handle<engine::Transform> Slider;       // its x scale sets the arm's length
  engine::Handle<engine::Transform> armPosition;  // the end of the arm
  engine::Handle<engine::Transform> arm;          // follows armPosition
  engine::Handle<engine::AudioSource> audioSource;  // the moving sound

  void Update() override;

  // The drop button: the hub's crane dealer lets go of the container.
  void DropContainer();
  void PlayMovingAudio();

 private:
  void MoveRail(float h);
  void Turn(float v);
  void MoveRope();
  // Whether J or K was held this frame.
  bool MoveArm();
  void FollowArm();
};
