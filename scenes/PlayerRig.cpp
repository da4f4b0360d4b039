#include "scenes/PlayerRig.h"

#include <algorithm>
#include <vector>

#include "core/hub/FallRescue.h"
#include "platform/character/Ability.h"
#include "platform/character/CapsulePositioner.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/EventBus.h"
#include "platform/character/Health.h"
#include "platform/character/Items.h"
#include "platform/character/PlayerInput.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/DriveAbilities.h"

namespace scenes {

namespace {

using engine::Quaternion;
using engine::Vector3;

// Stands in for the enter and exit clips of the drive abilities: each lasts clipLength, carries
// the character from where it stood to the seat (or from the seat to the first start location)
// and raises its animation event at the end, as a clip's event would.
class DriveClips final : public engine::Component {
  KORVIN_COMPONENT(DriveClips, engine::Component)

  float clipLength = 1;

  void Start() override {
    for (DriveAbility* ability : gameObject().GetComponents<DriveAbility>()) clips_.emplace_back().ability = *ability;
  }

  void Update() override {
    std::erase_if(clips_, [](const Clip& clip) { return !clip.ability; });
    for (Clip& clip : clips_) {
      if (DriveAbility* ability = clip.ability.get()) Play(*ability, clip);
    }
  }

 private:
  struct Clip {
    engine::Handle<DriveAbility> ability;
    DriveAbility::DriveState state = DriveAbility::DriveState::ExitComplete;
    float elapsed = 0;
    Vector3 fromPosition;  // in the vehicle's frame
    Quaternion fromRotation = Quaternion::identity();
  };

  void Play(DriveAbility& ability, Clip& clip) {
    const DriveVariant& variant = ability.variant();
    const bool playing = ability.IsActive() && !ability.m_TeleportEnterExit && variant.enteredEvent &&
                         (ability.m_DriveState == DriveAbility::DriveState::Enter ||
                          ability.m_DriveState == DriveAbility::DriveState::Exit);
    engine::Transform& self = transform();
    engine::Transform* vehicle = self.parent();
    if (!playing || !vehicle) {
      clip.state = DriveAbility::DriveState::ExitComplete;
      return;
    }
    if (clip.state != ability.m_DriveState) {
      clip.state = ability.m_DriveState;
      clip.elapsed = 0;
      clip.fromPosition = self.localPosition();
      clip.fromRotation = self.localRotation();
    }
    const bool entering = clip.state == DriveAbility::DriveState::Enter;
    const engine::Transform* goal = nullptr;
    if (entering) {
      goal = ability.Seat();
    } else if (const character::StartLocation* out = ability.PeekStartLocation()) {
      goal = &out->transform();
    }
    clip.elapsed += engine().time().deltaTime;
    const float t = clipLength > 0 ? std::min(1.f, clip.elapsed / clipLength) : 1.f;
    if (goal) {
      const Vector3 toPosition = vehicle->InverseTransformPoint(goal->position());
      const Quaternion toRotation = Quaternion::Inverse(vehicle->rotation()) * goal->rotation();
      self.SetLocalPosition(Vector3::Lerp(clip.fromPosition, toPosition, t));
      self.SetLocalRotation(Quaternion::Slerp(clip.fromRotation, toRotation, t));
    }
    if (t < 1) return;
    if (engine::Animator* animator = gameObject().GetComponent<engine::Animator>()) {
      animator->FireEvent(entering ? variant.enteredEvent : variant.exitedEvent);
    }
  }

  std::vector<Clip> clips_;
};

}  // namespace

void BuildPlayerRig(engine::GameObject& root) {
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(80);
  body.SetFreezeRotation(true);
  auto& capsule = root.AddComponent<physics::CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.8f);
  capsule.SetCenter({0, 0.9f, 0});
  if (!root.GetComponent<engine::Animator>()) root.AddComponent<engine::Animator>();

  root.AddComponent<character::EventBus>();
  root.AddComponent<DriveAnimatorEvents>();
  root.AddComponent<character::PlayerInput>();
  root.AddComponent<character::CharacterLocomotion>();
  root.AddComponent<character::CapsulePositioner>();

  root.AddComponent<character::AttributeManager>();
  root.AddComponent<character::CharacterHealth>();
  root.AddComponent<character::Respawner>();

  // The abilities, in their priority order. Boats and the tank raise no animation events, so
  // their abilities jump in and out.
  root.AddComponent<Drive>();
  root.AddComponent<BikeDrive>();
  root.AddComponent<BoatDrive>().m_TeleportEnterExit = true;
  root.AddComponent<TankDrive>().m_TeleportEnterExit = true;
  root.AddComponent<JetPackDrive>();
  root.AddComponent<PlaneDrive>();
  root.AddComponent<TrainDrive>();
  root.AddComponent<character::MoveTowards>();

  // Bare hands are item set 0; the weapons the player picked come as further sets.
  root.AddComponent<character::Inventory>();
  root.AddComponent<character::ItemSetManager>().itemSets.push_back(character::ItemSet{{""}, true});
  root.AddComponent<character::EquipUnequip>();
  root.AddComponent<character::Aim>();
  root.AddComponent<character::HeightChange>();

  root.AddComponent<DriveClips>();
  root.AddComponent<FallRescue>();
}

}  // namespace scenes
