/*
 * Picks the virtual camera to show and moves the real one to its shot. Virtual cameras enter and
 * leave the registry through OnEnable and OnDisable; each LateUpdate the brain asks the registry
 * for the live one, reads its shot pose afresh and either takes it or blends towards it.
 */
#include "platform/vcam/VirtualCamera.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace vcam {

CameraRegistry& CameraRegistry::Of(engine::Engine& engine) { return engine.Service<CameraRegistry>(); }

// Removing first keeps one entry per camera and moves a re-enabled one to the end, where it wins
// ties.
void CameraRegistry::Enable(VirtualCamera& camera) {
  Disable(camera);
  entries_.push_back(Entry{engine::Handle<VirtualCamera>(camera), nextStamp_++});
}

// Also sweeps out entries whose camera no longer exists.
void CameraRegistry::Disable(const VirtualCamera& camera) {
  std::erase_if(entries_, [&](const Entry& entry) {
    const VirtualCamera* target = entry.camera.get();
    return !target || target == &camera;
  });
}

std::vector<VirtualCamera*> CameraRegistry::enabled() const {
  std::vector<VirtualCamera*> found;
  for (const Entry& entry : entries_) {
    if (VirtualCamera* camera = entry.camera.get(); camera && camera->isActiveAndEnabled()) found.push_back(camera);
  }
  return found;
}

VirtualCamera* CameraRegistry::live() const {
  VirtualCamera* best = nullptr;
  // Entries are in enable order, so on equal priority the later one wins.
  for (VirtualCamera* camera : enabled()) {
    if (!best || camera->priority >= best->priority) best = camera;
  }
  return best;
}

engine::Vector3 VirtualCamera::ShotPosition() const {
  if (const engine::Transform* target = follow.get()) return target->position() + followOffset;
  return transform().position();
}

engine::Quaternion VirtualCamera::ShotRotation() const {
  const engine::Transform* target = lookAt.get();
  if (!target) return transform().rotation();
  // Measured from the shot's position, offset included, not from this object's own.
  const engine::Vector3 direction = target->position() - ShotPosition();
  // Standing on the target gives no direction to look in.
  if (direction.sqrMagnitude() < 1e-10f) return transform().rotation();
  return engine::Quaternion::LookRotation(direction);
}

bool VirtualCamera::IsLive() const { return CameraRegistry::Of(engine()).live() == this; }

void VirtualCamera::OnEnable() { CameraRegistry::Of(engine()).Enable(*this); }

void VirtualCamera::OnDisable() { CameraRegistry::Of(engine()).Disable(*this); }

void CameraBrain::LateUpdate() {
  VirtualCamera* live = CameraRegistry::Of(engine()).live();
  // Resolves to null if the camera shown last was destroyed, so the next shot is then a cut.
  VirtualCamera* shown = activeCamera.get();
  activeCamera = live;
  if (!live) {
    blendLeft_ = 0;
    return;
  }
  engine::Transform& view = transform();
  // Only a change from one shot to another blends; the first shot is a cut.
  if (shown && shown != live && defaultBlend > 0) {
    blendFromPosition_ = view.position();
    blendFromRotation_ = view.rotation();
    blendLeft_ = defaultBlend;
    blendTime_ = defaultBlend;
  }
  if (blendLeft_ > 0) {
    blendLeft_ = std::max(blendLeft_ - engine().time().deltaTime, 0.f);
    // With a blend time of 2 and 1.5 left, t is 0.25 and eased 0.0625 * 2.5 = 0.156. The end pose
    // is read each frame, so the blend follows a moving shot.
    const float t = 1 - blendLeft_ / blendTime_;
    const float eased = t * t * (3 - 2 * t);
    view.SetPositionAndRotation(engine::Vector3::Lerp(blendFromPosition_, live->ShotPosition(), eased),
                                engine::Quaternion::Slerp(blendFromRotation_, live->ShotRotation(), eased));
    return;
  }
  view.SetPositionAndRotation(live->ShotPosition(), live->ShotRotation());
}

}  // namespace vcam
