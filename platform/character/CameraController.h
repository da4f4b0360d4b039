#pragma once

#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/PhysicsTypes.h"

namespace character {

class CharacterLocomotion;

// One way of looking at the character: where the camera sits from the anchor, how far it may
// pitch, and where the cast that keeps walls out of the view starts.
struct ViewType {
  std::string name = "ThirdPerson";
  engine::Vector3 lookOffset{0.5f, 0.3f, -3.f};  // from the anchor, in the camera's frame
  engine::Vector3 collisionAnchorOffset;         // from the anchor, in the world
  float minPitch = -60;
  float maxPitch = 75;
  float collisionRadius = 0.2f;
};

// The third-person camera, on the camera's object: it orbits the character's anchor by the
// player's look input, pitch clamped by the active view type, and is pulled in front of what
// stands between it and the anchor. Setting the character makes the camera the character's look
// source, so the movement input is read relative to the view.
class CameraController : public engine::Component {
  KORVIN_COMPONENT(CameraController, engine::Component)

  engine::Handle<engine::Transform> anchor;  // the character's root when empty
  engine::Vector3 anchorOffset{0, 1.6f, 0};   // from the anchor, in the anchor's frame
  std::vector<ViewType> viewTypes{ViewType{}};
  int activeViewTypeIndex = 0;
  bool collisionEnabled = true;
  physics::LayerMask collisionLayers = physics::kDefaultRaycastLayers;

  void SetCharacter(CharacterLocomotion* locomotion);
  CharacterLocomotion* character() const { return character_.get(); }
  // The active view type; the first one when the index is out of range, nullptr when there is
  // none at all.
  ViewType* activeViewType();

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  // Turns the camera at once; the pitch is clamped by the active view type.
  void SetAngles(float yaw, float pitch);

  // Without a character set by then, follows the first character the player controls.
  void Start() override;
  void LateUpdate() override;

  // The rotation step: turns the view by the look input (degrees); a game may change it.
  virtual void Rotate(float horizontal, float vertical);
  // The position step: places the camera from the anchor.
  virtual void Move();
  engine::Vector3 AnchorPosition() const;

 protected:
  // The rotation the view has for the current angles.
  virtual engine::Quaternion ViewRotation() const;

 private:
  engine::Handle<CharacterLocomotion> character_;
  float yaw_ = 0;
  float pitch_ = 0;
};

}  // namespace character
