#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Camera;
class Engine;
}  // namespace engine

// Virtual cameras: objects that each describe a shot. The live one (the highest priority among
// the enabled ones on active objects, the latest enabled on a tie) is the one a brain shows: its
// real camera takes the shot's pose every frame. Lens values stay on the real camera, which the
// game sets directly.
namespace vcam {

class VirtualCamera;

// Per run: the virtual cameras that are enabled, in the order they were enabled.
class CameraRegistry {
 public:
  // The live camera, or nullptr when none is enabled.
  VirtualCamera* live() const;
  std::vector<VirtualCamera*> enabled() const;

  static CameraRegistry& Of(engine::Engine& engine);

 private:
  friend class VirtualCamera;
  struct Entry {
    engine::Handle<VirtualCamera> camera;
    std::uint64_t stamp = 0;
  };
  void Enable(VirtualCamera& camera);
  void Disable(const VirtualCamera& camera);
  std::vector<Entry> entries_;
  std::uint64_t nextStamp_ = 1;
};

class VirtualCamera : public engine::Component {
  KORVIN_COMPONENT(VirtualCamera, engine::Component)

  int priority = 10;
  // The shot stands at the followed transform plus the offset; without one, at this object.
  engine::Handle<engine::Transform> follow;
  engine::Vector3 followOffset = engine::Vector3::zero();
  // The shot looks at this transform; without one it keeps this object's rotation.
  engine::Handle<engine::Transform> lookAt;

  engine::Vector3 ShotPosition() const;
  engine::Quaternion ShotRotation() const;
  bool IsLive() const;

  void OnEnable() override;
  void OnDisable() override;
};

// On a real camera: shows the live virtual camera after every frame's movement. When another
// shot goes live the view blends from where it stands to the new shot, easing in and out, over
// the blend time in scaled seconds (0 cuts), as it was when the blend began; a shot that goes live
// during a blend blends on from the pose reached so far.
class CameraBrain : public engine::Component {
  KORVIN_COMPONENT(CameraBrain, engine::Component)

  float defaultBlend = 0;  // seconds

  // The camera shown last; missing while no virtual camera is live.
  engine::Handle<VirtualCamera> activeCamera;

  bool isBlending() const { return blendLeft_ > 0; }

  void LateUpdate() override;

 private:
  engine::Vector3 blendFromPosition_;
  engine::Quaternion blendFromRotation_;
  float blendLeft_ = 0;  // seconds
  // The blend time the blend under way began with: a change of defaultBlend waits for the next.
  float blendTime_ = 0;
};

}  // namespace vcam
