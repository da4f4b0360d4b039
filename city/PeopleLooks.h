#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"

// The skins the city's people wear: one list per gender, filled by the scene.
class TextureManager : public engine::Component {
  KORVIN_COMPONENT(TextureManager, engine::Component)

  using TextureList = std::vector<std::shared_ptr<const engine::Texture>>;

  // The scene's instance, set when it is created.
  static engine::Handle<TextureManager> manager;

  TextureList maleCivilianTexture;
  TextureList femaleCivilianTexture;

  void Awake() override;

  // Puts texture id of the list as "_MainTex" on the renderer's own material, so that other
  // people keep theirs; the limbs under the renderer's object wear the same. An id outside the
  // list does nothing.
  void AssignCivilianTexture(engine::Renderer& renderer, std::int32_t id);
  void AssignFemalCivilianTexture(engine::Renderer& renderer, std::int32_t id);

  static void Assign(const TextureList& list, engine::Renderer& renderer, std::int32_t id);
};

// A pedestrian's look: a new skin of its gender each time it is enabled, and a corpse that wears
// the same skin.
class CivilianTexuters : public engine::Component {
  KORVIN_COMPONENT(CivilianTexuters, engine::Component)
  static void Describe(engine::ClassBuilder<CivilianTexuters>& c);

  engine::Handle<engine::Renderer> smr;  // the body
  std::int32_t id = 0;                   // the skin it wears
  engine::TemplateRef deadObj;           // its corpse
  bool isMale = false;

  void OnEnable() override;
  // The corpse where the pedestrian stands, in his skin; the scene's death wiring calls it.
  engine::GameObject* InitDeadObj();

 private:
  void InitDeadObjByName() { InitDeadObj(); }
};

// A corpse: it wears the skin it is told.
class DeadCivilianTexuters : public engine::Component {
  KORVIN_COMPONENT(DeadCivilianTexuters, engine::Component)

  engine::Handle<engine::Renderer> smr;

  void AssignTexture(std::int32_t id, bool isMale);
};

// A dead person's pose: one of three death poses by the animator's "Die" blend, or a ragdoll.
class DeadEnemyAnimator : public engine::Component {
  KORVIN_COMPONENT(DeadEnemyAnimator, engine::Component)
  static void Describe(engine::ClassBuilder<DeadEnemyAnimator>& c);

  engine::Handle<engine::Animator> anim;
  bool disableAnim = false;  // fall as a ragdoll instead of taking a pose

  void OnEnable() override;
  void EnableRagdoll();
};

// The dead player's body: marks him dead, stops what he was doing, plays the "wasted" sting and
// takes a death pose.
class DeadPlayerAnimator : public engine::Component {
  KORVIN_COMPONENT(DeadPlayerAnimator, engine::Component)

  engine::Handle<engine::Animator> anim;  // may be empty

  void OnEnable() override;
};

// Footsteps of a walking character, from its walk's animation events.
class MFootSteps : public engine::Component {
  KORVIN_COMPONENT(MFootSteps, engine::Component)
  static void Describe(engine::ClassBuilder<MFootSteps>& c);

  engine::Handle<engine::AudioSource> audioSource;
  std::vector<std::string> footSteps;

  void LeftFootStepEvent();
  void RightFootStepEvent();

 private:
  void Step();
};

// The death poses' "Die" value for a draw in [0, 3): 0, 0.5 or 1.
float DeathPose(int draw);
