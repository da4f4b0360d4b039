/*
 * Turns a figure into a playable character by adding its body, input and locomotion, health, drive
 * abilities and item handling to one root object, and then its guns. BuildPlayerRig creates the
 * inventory and the item set manager first; BuildGuns then looks both up on that root and
 * registers each gun with them by name. One audio source, made between those steps, serves the
 * punches and the guns alike.
 */
#include "scenes/PlayerRig.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/hub/FallRescue.h"
#include "core/hub/PlayerControls.h"
#include "core/hud/InventorySystem.h"
#include "platform/character/Ability.h"
#include "platform/character/CapsulePositioner.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/EventBus.h"
#include "platform/character/Health.h"
#include "platform/character/Items.h"
#include "platform/character/PlayerInput.h"
#include "platform/character/Weapons.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/SceneKit.h"
#include "vehicles/DriveAbilities.h"
#include "vehicles/DriveClips.h"

namespace scenes {

namespace {

using engine::Vector3;

struct Gun {
  const char* name;
  float damage;
  float fireRate;
  float range;
  int magazine;
  float reloadTime;
  // Used directly as the box's local scale, with z along the barrel, so it also decides how far
  // the gun reaches out of the hand.
  Vector3 size;
  engine::Color colour;
};
// The guns of the weapon selection, in its order after bare hands (item set 0): item set i holds
// gun i - 1, so the saved "SelectedWeapon" is the set to equip.
const Gun kGuns[] = {
    {"Pistol", 25, 3, 40, 12, 1.5f, {0.06f, 0.12f, 0.25f}, {0.2f, 0.2f, 0.22f, 1}},
    {"Rifle", 35, 8, 80, 30, 2.5f, {0.07f, 0.12f, 0.75f}, {0.35f, 0.38f, 0.2f, 1}},
    {"Shotgun", 70, 1.5f, 20, 6, 2.5f, {0.08f, 0.1f, 0.65f}, {0.45f, 0.28f, 0.15f, 1}},
    {"Sniper", 95, 0.8f, 250, 5, 3, {0.06f, 0.08f, 0.95f}, {0.12f, 0.22f, 0.14f, 1}},
};

// Must match the name in the table above, or no gun gets the scope behaviour.
constexpr const char* kSniperName = "Sniper";

// The guns in the character's right hand, hidden until equipped, each with its muzzle flash and
// tracer.
void BuildGuns(engine::GameObject& root, engine::AudioSource& sound) {
  engine::Scene& scene = root.scene();
  engine::GameObject& hand = kit::Place(scene, "RightHand", {0.3f, 1.2f, 0.3f}, &root.transform());
  // Both components are dereferenced unchecked, so they have to be on the root before this runs.
  auto& inventory = *root.GetComponent<character::Inventory>();
  auto& sets = *root.GetComponent<character::ItemSetManager>();
  for (const Gun& gun : kGuns) {
    // Moving the box forward by half its length puts its rear end at the hand: the rifle, 0.75
    // long, is centred at 0.375 and reaches from 0 to 0.75.
    engine::GameObject& held = kit::Shape(scene, gun.name, engine::Shape::Box, {0, 0, gun.size.z * 0.5f}, gun.size,
                                          gun.colour, &hand.transform());
    auto& item = held.AddComponent<character::Item>();
    // The same name goes into the item, the inventory and the item set below; it is what ties the
    // three together.
    item.itemName = gun.name;
    item.slotID = 0;
    auto& weapon = held.AddComponent<character::Weapon>();
    weapon.damage = gun.damage;
    weapon.fireRate = gun.fireRate;
    weapon.range = gun.range;
    weapon.magazine = gun.magazine;
    weapon.reloadTime = gun.reloadTime;
    weapon.audioSource = sound;
    weapon.shootClip = "PistolShoot";
    weapon.reloadClip = "PistolReload";
    weapon.hitClip = "BulletHit";
    engine::GameObject& muzzle = kit::Place(scene, "Muzzle", {0, 0, gun.size.z * 0.5f + 0.05f}, &held.transform());
    weapon.muzzle = muzzle.transform();
    // 300 particles a second for 0.05 s make a flash of about 15 particles.
    weapon.muzzleFlash = kit::OneShotBurst(muzzle, {.duration = 0.05f,
                                                    .emissionRate = 300,
                                                    .lifetime = 0.08f,
                                                    .speed = 3,
                                                    .size = 0.12f,
                                                    .color = {1, 0.8f, 0.3f, 1}});
    auto& tracer = muzzle.AddComponent<engine::LineRenderer>();
    tracer.SetWidth(0.05f);
    tracer.SetColors({1, 0.95f, 0.6f, 1}, {1, 0.8f, 0.3f, 0.4f});
    weapon.tracer = tracer;
    // The rifle's model hides while the view is zoomed in through its scope.
    if (std::string_view(gun.name) == kSniperName) {
      auto& rifle = held.AddComponent<MSniperRifle>();
      rifle.sniperRenderer = held.GetComponent<engine::Renderer>();
    }
    inventory.AddItem(gun.name);
    // Appended in table order behind the set already there, so Pistol becomes set 1, Rifle 2,
    // Shotgun 3 and Sniper 4. Reordering the table changes what a saved selection equips.
    sets.itemSets.push_back(character::ItemSet{{gun.name}, true});
    held.SetActive(false);
  }
}

}  // namespace

// Meant to run once per root: apart from the Animator, the components are added without a check
// for existing ones, and a second run would build the guns again.
void BuildPlayerRig(engine::GameObject& root) {
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(80);
  // Keeps collisions from tipping the upright capsule over.
  body.SetFreezeRotation(true);
  auto& capsule = root.AddComponent<physics::CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.8f);
  // Half of the 1.8 height, so the capsule's lower end sits at the root's origin and the character
  // stands on the point where it is placed.
  capsule.SetCenter({0, 0.9f, 0});
  // A figure that brings its own Animator keeps it.
  if (!root.GetComponent<engine::Animator>()) root.AddComponent<engine::Animator>();

  root.AddComponent<character::EventBus>();
  root.AddComponent<DriveAnimatorEvents>();
  root.AddComponent<CustomPlayerInput>();
  root.AddComponent<character::CharacterLocomotion>();
  root.AddComponent<character::CapsulePositioner>();

  root.AddComponent<character::AttributeManager>();
  root.AddComponent<character::CharacterHealth>();
  root.AddComponent<character::Respawner>();

  // The abilities, in their priority order. Boats and the tank raise no animation events, so
  // their abilities jump in and out.
  root.AddComponent<Drive>().m_DisableMeshRenderers = true;  // the car seats the driver twin
  root.AddComponent<BikeDrive>();
  root.AddComponent<BoatDrive>().m_TeleportEnterExit = true;
  root.AddComponent<TankDrive>().m_TeleportEnterExit = true;
  root.AddComponent<JetPackDrive>();
  root.AddComponent<PlaneDrive>();
  root.AddComponent<TrainDrive>();
  root.AddComponent<character::MoveTowards>();

  // Bare hands are item set 0; the weapons the player picked come as further sets.
  root.AddComponent<character::Inventory>();
  // This set has to go in before BuildGuns appends its own, or the gun indices shift.
  root.AddComponent<character::ItemSetManager>().itemSets.push_back(character::ItemSet{{""}, true});
  root.AddComponent<WeaponLockEquip>();
  root.AddComponent<character::Aim>();
  root.AddComponent<character::HeightChange>();
  auto& use = root.AddComponent<character::Use>();
  auto& sound = root.AddComponent<engine::AudioSource>();
  use.punchAudioSource = sound;
  use.punchClip = "Punch";
  // Comes after the inventory, the item set manager and the audio source, since it needs all
  // three.
  BuildGuns(root, sound);

  root.AddComponent<DriveClips>();
  root.AddComponent<FallRescue>();
}

}  // namespace scenes
