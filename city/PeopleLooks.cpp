/*
 * Dresses the city's people in random skins, carries a skin over to the corpse, and gives the dead
 * their pose and walkers their step sounds. The texture lists live in one shared TextureManager,
 * reached through a static handle that Awake sets; until then the looks stay unchanged. A
 * pedestrian draws an index when enabled and keeps it, and that index together with his gender is
 * what lets his corpse find the same texture later.
 */
#include "city/PeopleLooks.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

engine::Handle<TextureManager> TextureManager::manager;

float DeathPose(int draw) { return static_cast<float>(draw) * 0.5f; }

// ---- TextureManager -----------------------------------------------------------------------

void TextureManager::Awake() { manager = this; }

void TextureManager::Assign(const TextureList& list, engine::Renderer& renderer, std::int32_t id) {
  // The sign is tested before the cast, since a negative id would turn into a huge index. An empty
  // slot in the list counts like an id outside it.
  if (id < 0 || static_cast<std::size_t>(id) >= list.size() || !list[static_cast<std::size_t>(id)]) return;
  const std::shared_ptr<const engine::Texture>& texture = list[static_cast<std::size_t>(id)];
  std::shared_ptr<engine::Material> own = renderer.material();
  own->SetTexture("_MainTex", texture);
  // The window shows a skin by its colour.
  own->color = texture->top;
  own->texture = texture->name;
  // A walker put back on the street takes a new skin: the list of its limbs keeps its room.
  thread_local std::vector<engine::Renderer*> limbs;
  renderer.gameObject().GetComponentsInChildren(limbs, true);
  for (engine::Renderer* limb : limbs) {
    // The limbs share the one material made for the body, so changing it later shows on the whole
    // person and on nobody else.
    if (limb != &renderer) limb->SetSharedMaterial(own);
  }
}

void TextureManager::AssignCivilianTexture(engine::Renderer& renderer, std::int32_t id) {
  Assign(maleCivilianTexture, renderer, id);
}

void TextureManager::AssignFemalCivilianTexture(engine::Renderer& renderer, std::int32_t id) {
  Assign(femaleCivilianTexture, renderer, id);
}

// ---- CivilianTexuters ---------------------------------------------------------------------

void CivilianTexuters::Describe(engine::ClassBuilder<CivilianTexuters>& c) {
  c.Method("InitDeadObj", &CivilianTexuters::InitDeadObjByName);
}

void CivilianTexuters::OnEnable() {
  TextureManager* textures = TextureManager::manager.get();
  engine::Renderer* body = smr.get();
  if (!textures || !body) return;
  const TextureManager::TextureList& list = isMale ? textures->maleCivilianTexture : textures->femaleCivilianTexture;
  // An empty list leaves the look as it is.
  if (list.empty()) return;
  // The upper bound is not drawn: a list of 8 skins gives 0 to 7. The index is stored because
  // InitDeadObj needs it after the pedestrian has died.
  id = engine::Random::Range(0, static_cast<int>(list.size()));
  isMale ? textures->AssignCivilianTexture(*body, id) : textures->AssignFemalCivilianTexture(*body, id);
}

engine::GameObject* CivilianTexuters::InitDeadObj() {
  if (deadObj.empty() || !engine().HasTemplate(deadObj.name)) return nullptr;
  engine::GameObject* corpse = engine().Instantiate(deadObj.name, transform().position(), transform().rotation());
  if (!corpse) return nullptr;
  // The id means nothing without the gender, which picks the list it indexes, so both are handed
  // over. A corpse without the component keeps its template's look.
  if (auto* look = corpse->GetComponent<DeadCivilianTexuters>()) look->AssignTexture(id, isMale);
  return corpse;
}

// ---- DeadCivilianTexuters -----------------------------------------------------------------

void DeadCivilianTexuters::AssignTexture(std::int32_t id, bool isMale) {
  TextureManager* textures = TextureManager::manager.get();
  engine::Renderer* body = smr.get();
  if (!textures || !body) return;
  TextureManager::Assign(isMale ? textures->maleCivilianTexture : textures->femaleCivilianTexture, *body, id);
}

// ---- Death poses --------------------------------------------------------------------------

void DeadEnemyAnimator::Describe(engine::ClassBuilder<DeadEnemyAnimator>& c) {
  c.Method("EnableRagdoll", &DeadEnemyAnimator::EnableRagdoll);
}

void DeadEnemyAnimator::OnEnable() {
  if (disableAnim) {
    // The name must match the one registered in Describe. No pose is drawn on this path, as the
    // animator is about to be switched off.
    Invoke("EnableRagdoll", 0.1f);
    return;
  }
  if (engine::Animator* a = anim.get()) a->SetFloat("Die", DeathPose(engine::Random::Range(0, 3)));
}

void DeadEnemyAnimator::EnableRagdoll() {
  if (engine::Animator* a = anim.get()) a->SetEnabled(false);
}

void DeadPlayerAnimator::OnEnable() {
  KorvinController* hub = KorvinController::manager.get();
  if (hub) {
    hub->isPlayerAlive = false;
    if (engine::Transform* player = hub->player.get()) {
      if (auto* body = player->gameObject().GetComponent<character::CharacterLocomotion>()) body->StopAllAbilities(true);
    }
  }
  // The sting and the pose do not depend on the hub, so they still happen in a scene without one.
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayerWasted();
  if (engine::Animator* a = anim.get()) a->SetFloat("Die", DeathPose(engine::Random::Range(0, 3)));
}

// ---- Footsteps ----------------------------------------------------------------------------

void MFootSteps::Describe(engine::ClassBuilder<MFootSteps>& c) {
  c.Method("LeftFootStepEvent", &MFootSteps::LeftFootStepEvent);
  c.Method("RightFootStepEvent", &MFootSteps::RightFootStepEvent);
}

void MFootSteps::LeftFootStepEvent() { Step(); }
void MFootSteps::RightFootStepEvent() { Step(); }

void MFootSteps::Step() {
  engine::AudioSource* source = audioSource.get();
  // The empty check has to come before the draw: with no clips there is no valid index to pick.
  if (!source || footSteps.empty()) return;
  source->SetClip(footSteps[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(footSteps.size())))]);
  source->Play();
}
