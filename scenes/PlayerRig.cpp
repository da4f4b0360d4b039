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
#include "vehicles/DriveClips.h"

namespace scenes {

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
