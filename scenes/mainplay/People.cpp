#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "city/CombatHitCollider.h"
#include "city/PedestrianController.h"
#include "city/PeopleLooks.h"
#include "city/PersonReaction.h"
#include "core/hub/KorvinController.h"
#include "platform/character/Health.h"
#include "platform/character/LimbIK.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/traffic/TrafficSpawner.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/mainplay/PersonPieces.h"
#include "scenes/SceneKit.h"
#include "vehicles/TrafficBikerAnimation.h"
#include "vehicles/TrafficDrivers.h"

namespace scenes::mainplay {

namespace {

// ---- The people's data ----------------------------------------------------------------------

// Walkers the traffic keeps around the player beside its cars.
constexpr int kPedestrians = 40;

struct Skin {
  const char* name;
  Color clothes;  // the body, as the window shows it
  Color skin;
};
const Skin kMaleSkins[] = {{"MaleSkin0", {0.25f, 0.35f, 0.6f, 1}, {0.9f, 0.75f, 0.6f, 1}},
                           {"MaleSkin1", {0.55f, 0.2f, 0.15f, 1}, {0.6f, 0.42f, 0.3f, 1}},
                           {"MaleSkin2", {0.2f, 0.45f, 0.25f, 1}, {0.95f, 0.82f, 0.7f, 1}},
                           {"MaleSkin3", {0.35f, 0.3f, 0.28f, 1}, {0.4f, 0.28f, 0.2f, 1}}};
const Skin kFemaleSkins[] = {{"FemaleSkin0", {0.75f, 0.3f, 0.5f, 1}, {0.95f, 0.8f, 0.68f, 1}},
                             {"FemaleSkin1", {0.85f, 0.7f, 0.2f, 1}, {0.62f, 0.45f, 0.32f, 1}},
                             {"FemaleSkin2", {0.4f, 0.25f, 0.6f, 1}, {0.9f, 0.72f, 0.6f, 1}},
                             {"FemaleSkin3", {0.2f, 0.55f, 0.6f, 1}, {0.45f, 0.3f, 0.22f, 1}}};

struct PedestrianKind {
  const char* name;
  bool male;
  PersonReaction::Type reaction;
};
// Both genders with each of the three reactions.
const PedestrianKind kPedestrianKinds[] = {
    {"MalePedestrianRun", true, PersonReaction::Type::Run},
    {"FemalePedestrianRun", false, PersonReaction::Type::Run},
    {"MalePedestrianPistol", true, PersonReaction::Type::Pistol},
    {"FemalePedestrianPistol", false, PersonReaction::Type::Pistol},
    {"MalePedestrianMelee", true, PersonReaction::Type::Melee},
    {"FemalePedestrianMelee", false, PersonReaction::Type::Melee},
};

// How fast a frightened or fighting person moves on the navigation mesh.
constexpr float kReactionSpeed = 5;
// Aim of an armed pedestrian: a small wobble on each component of the muzzle's forward.
constexpr float kPedestrianSpread = 0.04f;
constexpr float kPedestrianHealth = 60;
const char* const kFootSteps[] = {"FootStep0", "FootStep1", "FootStep2"};

// ---- Stand-ins for the people's animation clips -------------------------------------------------

// Walks the pedestrian as its locomotion clips would move him: at the animator's "Speed",
// turning at its "AngularSpeed", and raises the walk's footstep events every stride. While his
// reaction runs, the navigation agent carries him and the body only follows.
class WalkClips final : public engine::Component {
  KORVIN_COMPONENT(WalkClips, engine::Component)

  float stride = 0.75f;

  void Update() override {
    auto* walk = Own(walk_);
    auto* body = Own(body_);
    if (!animator_.get()) speedSlot_ = -1;  // another animator: its parameters sit elsewhere
    auto* animator = Own(animator_);
    if (!walk || !body || !animator) return;
    if (speedSlot_ < 0) {
      speedSlot_ = animator->FloatSlot("Speed");
      angularSpeedSlot_ = animator->FloatSlot("AngularSpeed");
    }
    const bool walking = walk->isActiveAndEnabled();
    if (body->isKinematic() == walking) body->SetIsKinematic(!walking);
    const float dt = engine().time().deltaTime;
    float speed = 0;
    if (walking) {
      speed = animator->GetFloatAt(speedSlot_);
      const float turn = animator->GetFloatAt(angularSpeedSlot_) * dt;
      engine::Transform& t = transform();
      t.SetRotation(engine::Quaternion::AngleAxis(turn, Vector3::up()) * t.rotation());
      const Vector3 velocity = t.forward() * speed;
      body->SetVelocity({velocity.x, body->velocity().y, velocity.z});
    } else if (auto* agent = Own(agent_); agent && agent->isActiveAndEnabled()) {
      speed = agent->velocity().magnitude();
    }
    walked_ += speed * dt;
    if (walked_ < stride) return;
    walked_ = 0;
    left_ = !left_;
    animator->FireEvent(left_ ? "LeftFootStepEvent" : "RightFootStepEvent");
  }

 private:
  // The body's component of that type, looked up again only once the one held is gone: every
  // walker reads four of them every frame.
  template <class T>
  T* Own(engine::Handle<T>& held) {
    if (T* component = held.get()) return component;
    T* component = gameObject().GetComponent<T>();
    if (component) held = engine::Handle<T>(component);
    return component;
  }

  engine::Handle<PedestrianController> walk_;
  engine::Handle<physics::Rigidbody> body_;
  engine::Handle<engine::Animator> animator_;
  engine::Handle<navigation::NavMeshAgent> agent_;
  // Where the animator keeps "Speed" and "AngularSpeed", read every frame.
  int speedSlot_ = -1;
  int angularSpeedSlot_ = -1;
  float walked_ = 0;
  bool left_ = false;
};

// Swings the fists of a fighting pedestrian as his punch clips would while "Melee" is set: out to
// arm's length and back, once a second.
class PunchClips final : public engine::Component {
  KORVIN_COMPONENT(PunchClips, engine::Component)

  std::vector<engine::Handle<Transform>> fists;
  float reach = 2.6f;

  void Update() override {
    auto* animator = gameObject().GetComponent<engine::Animator>();
    const bool punching = animator && animator->GetBool("Melee");
    phase_ = punching ? phase_ + engine().time().deltaTime : 0.f;
    if (phase_ >= 1) phase_ -= 1;
    for (std::size_t i = 0; i < fists.size(); ++i) {
      Transform* fist = fists[i].get();
      if (!fist) continue;
      // The fists take turns: each is out for a third of its half of the second.
      const float own = phase_ - 0.5f * static_cast<float>(i);
      const float out = own >= 0 && own < 0.5f ? engine::mathf::Sin(own * 2 * engine::mathf::Pi) : 0.f;
      const float side = i == 0 ? 0.25f : -0.25f;
      fist->SetLocalPosition({side, 1.3f, 0.3f + reach * std::max(out, 0.f)});
    }
  }

 private:
  float phase_ = 0;
};

// The scene's wiring of a person's health: a hurt makes a walker react, and every person cries
// out; a death costs the cop bar, and a walker leaves his corpse as he goes from the street.
class PersonWiring final : public engine::Component {
  KORVIN_COMPONENT(PersonWiring, engine::Component)

  void Awake() override {
    auto* health = gameObject().GetComponent<character::Health>();
    if (!health) return;
    health->onDamage.Add(this, &PersonWiring::OnDamage);
    health->onDeath.Add(this, &PersonWiring::OnDeath);
  }

 private:
  void OnDamage(float, Vector3, Vector3, GameObject*) {
    auto* health = gameObject().GetComponent<character::Health>();
    if (health && !health->alive()) return;
    if (auto* walk = gameObject().GetComponent<PedestrianController>()) walk->IAmHit();
    if (auto* reaction = gameObject().GetComponent<HitBehvaior>()) reaction->SetEnabled(true);
    if (auto* reaction = gameObject().GetComponent<PersonReaction>()) reaction->PlayHitAudioSource();
  }

  void OnDeath(Vector3, Vector3, GameObject*) {
    if (auto* reaction = gameObject().GetComponent<PersonReaction>()) reaction->PlayDieAudioSource();
    if (auto* look = gameObject().GetComponent<CivilianTexuters>()) look->InitDeadObj();
  }
};

// Climbs a thrown-out driver out of the car as his exit clip would: a step and a half to the side
// over most of a second, once his animator is told "Exit".
class ExitClip final : public engine::Component {
  KORVIN_COMPONENT(ExitClip, engine::Component)

  float length = 0.8f;
  float step = 1.8f;

  void Update() override {
    auto* animator = gameObject().GetComponent<engine::Animator>();
    if (animator && animator->ConsumeTrigger("Exit")) left_ = length;
    if (left_ <= 0) return;
    const float dt = std::min(left_, engine().time().deltaTime);
    left_ -= dt;
    transform().SetPosition(transform().position() - transform().right() * (step * dt / length));
  }

 private:
  float left_ = 0;
};

// Keeps a thrown-out person of the traffic in the pool of his kind once he is out of the game, so
// that the next car or bike seats him again. Taken away on the street (shot dead, or outliving the
// player), he used to stay there inactive for ever, and every vehicle after made a new person.
// A rider is also kept out of the car drivers' pool, where a run-over puts every thrown-out person:
// a car would seat him, or a bike and a car would both hold the one rider once his own run parks
// him. Still running off, he is put back on the street at once, and his run parks him in the
// riders' pool; dead, he goes there as the dead are taken away, so that no bike seats him before.
class ThrownOutPool final : public engine::Component {
  KORVIN_COMPONENT(ThrownOutPool, engine::Component)

  bool rider = false;

  void Update() override {
    if (!rider || !InDriversPool()) return;
    const auto* runner = gameObject().GetComponent<MBikeTrafficDriver>();
    if (runner && runner->enabled()) transform().SetParent(nullptr);
  }
  void OnDisable() override {
    if (!gameObject().IsAlive()) return;  // destroyed: he goes nowhere
    KorvinController* hub = KorvinController::manager.get();
    Transform* own = hub ? (rider ? hub->bikeTrafficDriverPool : hub->trafficDriverPool).get() : nullptr;
    if (!own) return;
    if (!transform().parent() || (rider && InDriversPool())) transform().SetParent(own);
  }

 private:
  bool InDriversPool() const {
    KorvinController* hub = KorvinController::manager.get();
    const Transform* drivers = hub ? hub->trafficDriverPool.get() : nullptr;
    return drivers && transform().parent() == drivers;
  }
};

// The health of a rider who only runs off: full again each time a bike seats him, and his death
// parks him at once, as the end of his run would, rather than leaving his run's park due later,
// when the next bike may have seated him from the pool.
class RunnerWiring final : public engine::Component {
  KORVIN_COMPONENT(RunnerWiring, engine::Component)

  void Awake() override {
    if (auto* health = gameObject().GetComponent<character::Health>()) health->onDeath.Add(this, &RunnerWiring::OnDeath);
  }
  void OnEnable() override {
    if (auto* health = gameObject().GetComponent<character::Health>()) health->ResetMe();
  }

 private:
  void OnDeath(Vector3, Vector3, GameObject*) {
    auto* runner = gameObject().GetComponent<MBikeTrafficDriver>();
    if (!runner || !runner->enabled()) return;
    // On the next step: the run-over that killed him still has him in hand.
    runner->CancelInvoke("DisableMe");
    runner->Invoke("DisableMe", 0);
  }
};

// A corpse lies a while, then is cleared away.
class CorpseLifetime final : public engine::Component {
  KORVIN_COMPONENT(CorpseLifetime, engine::Component)

  float seconds = 30;

  void Start() override { engine().Destroy(gameObject(), seconds); }
};

// The player's death: his death pose lies where he fell while the death dialog is open, and goes
// once a revive has him on his feet again. His health trait is told it is the player's, so that
// his death opens the dialog.
class PlayerDeathWiring final : public engine::Component {
  KORVIN_COMPONENT(PlayerDeathWiring, engine::Component)

  engine::Handle<GameObject> deathPose;

  void Update() override {
    KorvinController* hub = KorvinController::manager.get();
    Transform* player = hub ? hub->player.get() : nullptr;
    GameObject* pose = deathPose.get();
    if (pose && pose->activeSelf() && hub && hub->isPlayerAlive) pose->SetActive(false);
    auto* health = player ? player->gameObject().GetComponent<character::Health>() : nullptr;
    if (health == watched_.get()) return;
    watched_ = health;
    if (!health) return;
    health->playerCharacter = player;
    health->onDeath.Add(this, &PlayerDeathWiring::OnDeath);
  }

 private:
  void OnDeath(Vector3, Vector3, GameObject*) {
    GameObject* pose = deathPose.get();
    KorvinController* hub = KorvinController::manager.get();
    Transform* player = hub ? hub->player.get() : nullptr;
    if (!pose || !player) return;
    pose->transform().SetPositionAndRotation(player->position(), player->rotation());
    pose->SetActive(false);
    pose->SetActive(true);
  }

  engine::Handle<character::Health> watched_;
};

// The weapon picked in the menu is in the player's hands once the hub has placed him.
class StartingWeapon final : public engine::Component {
  KORVIN_COMPONENT(StartingWeapon, engine::Component)

  void Update() override {
    KorvinController* hub = KorvinController::manager.get();
    if (!hub || !hub->player) return;
    hub->EquipMenuWeapon();
    SetEnabled(false);
  }
};

// ---- Figures -------------------------------------------------------------------------------

// A part of a figure under its body, given in the figure's own metres: the body's scale is
// divided out so that each part keeps its size.
GameObject& Part(Scene& scene, const char* name, engine::Shape shape, Transform& body, const Vector3& at,
                 const Vector3& size, const Color& colour) {
  const Vector3 scale = body.localScale();
  const Vector3 centre = body.localPosition();
  GameObject& part = kit::Shape(scene, name, shape, {0, 0, 0}, size, colour, &body);
  part.transform().SetLocalPosition({(at.x - centre.x) / scale.x, (at.y - centre.y) / scale.y, (at.z - centre.z) / scale.z});
  part.transform().SetLocalScale({size.x / scale.x, size.y / scale.y, size.z / scale.z});
  return part;
}

// A person of primitives standing on the ground: a body with a head, arms and legs under it, all
// wearing the body's material. Lying, it is turned on its back.
engine::Renderer& BuildPerson(GameObject& root, const Color& clothes, const Color& skin, bool female) {
  Scene& scene = root.scene();
  GameObject& body = kit::Shape(scene, "Body", engine::Shape::Capsule, {0, 1.15f, 0}, {0.45f, 0.35f, 0.3f}, clothes,
                                &root.transform());
  Transform& torso = body.transform();
  Part(scene, "Head", engine::Shape::Sphere, torso, {0, 1.68f, 0}, {0.26f, 0.28f, 0.26f}, skin);
  Part(scene, "LeftArm", engine::Shape::Capsule, torso, {-0.3f, 1.15f, 0}, {0.12f, 0.32f, 0.12f}, clothes);
  Part(scene, "RightArm", engine::Shape::Capsule, torso, {0.3f, 1.15f, 0}, {0.12f, 0.32f, 0.12f}, clothes);
  Part(scene, "LeftLeg", engine::Shape::Capsule, torso, {-0.12f, 0.42f, 0}, {0.15f, 0.42f, 0.15f}, clothes);
  Part(scene, "RightLeg", engine::Shape::Capsule, torso, {0.12f, 0.42f, 0}, {0.15f, 0.42f, 0.15f}, clothes);
  if (female) Part(scene, "Skirt", engine::Shape::Cylinder, torso, {0, 0.78f, 0}, {0.42f, 0.14f, 0.36f}, clothes);
  return *body.GetComponent<engine::Renderer>();
}

void AddPersonAnimator(GameObject& root) {
  auto& animator = root.AddComponent<engine::Animator>();
  animator.AddLayer("UpperBody");
  animator.AddLayer("Frightened");
  animator.AddLayer("Melee");
}

// What a reacting person needs: his navigation agent (off while he walks in the traffic or sits
// in a car), his eyes, a muzzle with its tracer and a gun that shows while he is armed.
void RigReaction(GameObject& root, PersonReaction& reaction, bool male) {
  Scene& scene = root.scene();
  auto& agent = root.AddComponent<navigation::NavMeshAgent>();
  agent.speed = kReactionSpeed;
  agent.radius = 0.35f;
  agent.height = 1.8f;
  agent.SetEnabled(false);
  GameObject& eye = kit::Place(scene, "Eye", {0, 1.65f, 0.2f}, &root.transform());
  GameObject& muzzle = kit::Place(scene, "ShootPoint", {0.3f, 1.3f, 0.45f}, &root.transform());
  GameObject& gun = kit::Shape(scene, "Pistol", engine::Shape::Box, {0.3f, 1.25f, 0.3f}, {0.06f, 0.12f, 0.25f},
                               {0.15f, 0.15f, 0.17f, 1}, &root.transform());
  gun.SetActive(false);
  auto& trail = AddShotTrail(muzzle);
  reaction.eyePosition = eye.transform();
  reaction.shootPoint = muzzle.transform();
  reaction.agent = agent;
  reaction.anim = root.GetComponent<engine::Animator>();
  reaction.pistolObj = gun;
  reaction.bulletTrail = trail;
  reaction.isMale = male;
  reaction.spreadFactor = kPedestrianSpread;
}

void BuildPedestrian(GameObject& root, const PedestrianKind& kind) {
  Scene& scene = root.scene();
  root.SetTag(kind.male ? "Pedestrain" : "FemalePedestrain");
  const Skin& look = kind.male ? kMaleSkins[0] : kFemaleSkins[0];
  engine::Renderer& body = BuildPerson(root, look.clothes, look.skin, !kind.male);

  auto& rigid = root.AddComponent<physics::Rigidbody>();
  rigid.SetMass(70);
  rigid.SetFreezeRotation(true);
  AddPersonCapsule(root);
  AddPersonAnimator(root);

  auto& ai = root.AddComponent<traffic::TrafficAI>();
  ai.kind = traffic::kinds::Pedestrian;
  ai.length = 0.5f;
  ai.width = 0.5f;
  ai.maxSpeed = 2.5f;
  ai.maxSteerAngle = 45;
  ai.minGap = 0.8f;
  ai.requestDistance = 2;
  root.AddComponent<PedestrianController>();
  root.AddComponent<WalkClips>();
  AddPersonHealth(root, kPedestrianHealth).deactivateOnDeath = true;

  auto& reaction = root.AddComponent<HitBehvaior>();
  reaction.behaviorType = kind.reaction;
  RigReaction(root, reaction, kind.male);
  if (kind.reaction == PersonReaction::Type::Melee) {
    auto& punches = root.AddComponent<PunchClips>();
    for (const char* side : {"LeftFist", "RightFist"}) {
      GameObject& fist = kit::Place(scene, side, {0, 1.3f, 0.3f}, &root.transform());
      auto& sphere = fist.AddComponent<physics::SphereCollider>();
      sphere.SetRadius(0.35f);
      sphere.SetIsTrigger(true);
      fist.AddComponent<CombatHitCollider>();
      fist.SetActive(false);
      reaction.hitColliders.emplace_back(fist);
      punches.fists.emplace_back(fist.transform());
    }
  }
  reaction.SetEnabled(false);

  auto& skins = root.AddComponent<CivilianTexuters>();
  skins.smr = body;
  skins.isMale = kind.male;
  skins.deadObj = {kind.male ? "MaleCorpse" : "FemaleCorpse"};
  auto& voice = root.AddComponent<engine::AudioSource>();
  auto& steps = root.AddComponent<MFootSteps>();
  steps.audioSource = voice;
  steps.footSteps.assign(std::begin(kFootSteps), std::end(kFootSteps));
  root.AddComponent<PersonWiring>();
}

// A driver of the traffic: hidden at the wheel until the player takes his car, then out of it
// and, three seconds later, running or fighting with a pistol, drawn anew each time.
void BuildThrownOutDriver(GameObject& root, bool male) {
  root.SetTag("TDriverMale");
  const Skin& look = male ? kMaleSkins[1] : kFemaleSkins[1];
  BuildPerson(root, look.clothes, look.skin, !male);
  auto& capsule = AddPersonCapsule(root);
  capsule.SetEnabled(false);  // seated, he has no body of his own
  AddPersonAnimator(root);
  AddPersonHealth(root, kPedestrianHealth).deactivateOnDeath = true;
  auto& reaction = root.AddComponent<CarDriverBehvaior>();
  reaction.randomBehavior = true;
  RigReaction(root, reaction, male);
  reaction.SetEnabled(false);
  root.AddComponent<ExitClip>();
  root.AddComponent<engine::AudioSource>();
  root.AddComponent<PersonWiring>();
  root.AddComponent<ThrownOutPool>();
}

// A rider of the traffic's bikes: the traffic driver's person, who sits pinned to his bike's
// grips and pegs until the player takes it, then is thrown off and runs or fights.
void BuildThrownOutBiker(GameObject& root, bool male) {
  BuildThrownOutDriver(root, male);
  root.AddComponent<character::HumanoidIK>();
  root.AddComponent<TrafficBikerAnimation>().SetEnabled(false);
  root.GetComponent<ThrownOutPool>()->rider = true;
}

// A rider of the traffic's bikes who only runs off once thrown off, and waits in the riders' pool
// ten seconds later.
void BuildRunningBiker(GameObject& root) {
  root.SetTag("TDriverMale");
  BuildPerson(root, kMaleSkins[2].clothes, kMaleSkins[2].skin, false);
  auto& capsule = AddPersonCapsule(root);
  capsule.SetEnabled(false);
  AddPersonAnimator(root);
  auto& agent = root.AddComponent<navigation::NavMeshAgent>();
  agent.radius = 0.35f;
  agent.SetEnabled(false);
  auto& runner = root.AddComponent<MBikeTrafficDriver>();
  runner.agent = agent;
  runner.SetEnabled(false);
  AddPersonHealth(root, kPedestrianHealth).deactivateOnDeath = true;
  root.AddComponent<RunnerWiring>();
  root.AddComponent<ExitClip>();
  root.AddComponent<character::HumanoidIK>();
  root.AddComponent<TrafficBikerAnimation>().SetEnabled(false);
  root.AddComponent<ThrownOutPool>().rider = true;
}

// A corpse of a gender: lying on its back in one of the three death poses.
void BuildCorpse(GameObject& root, bool male) {
  const Skin& look = male ? kMaleSkins[0] : kFemaleSkins[0];
  GameObject& lying = kit::Place(root.scene(), "Lying", {0, 0.2f, 0}, &root.transform());
  lying.transform().SetLocalEulerAngles({-90, 0, 0});
  engine::Renderer& body = BuildPerson(lying, look.clothes, look.skin, !male);
  root.AddComponent<DeadCivilianTexuters>().smr = body;
  AddPersonAnimator(root);
  root.AddComponent<DeadEnemyAnimator>().anim = root.GetComponent<engine::Animator>();
  root.AddComponent<CorpseLifetime>();
}

std::shared_ptr<const engine::Texture> SkinTexture(const Skin& skin) {
  auto texture = std::make_shared<engine::Texture>();
  texture->name = skin.name;
  texture->bottom = skin.skin;
  texture->top = skin.clothes;
  return texture;
}

// The player's death pose, shown where he fell, and the wiring that shows it and hands him his
// starting weapon.
void BuildPlayerDeathPose(Scene& scene) {
  GameObject& fallen = scene.CreateObject("PlayerDeathPose");
  fallen.SetActive(false);  // before its death component, whose enabling marks the player dead
  GameObject& lying = kit::Place(scene, "Lying", {0, 0.2f, 0}, &fallen.transform());
  lying.transform().SetLocalEulerAngles({-90, 0, 0});
  BuildPerson(lying, {0.15f, 0.3f, 0.8f, 1}, {0.95f, 0.8f, 0.65f, 1}, false);
  auto& pose = fallen.AddComponent<engine::Animator>();
  fallen.AddComponent<DeadPlayerAnimator>().anim = pose;
  GameObject& wiring = scene.CreateObject("PlayerWiring");
  wiring.AddComponent<PlayerDeathWiring>().deathPose = fallen;
  wiring.AddComponent<StartingWeapon>();
}

}  // namespace

void BuildPeople(CityBuild& city) {
  Scene& scene = city.scene;
  KorvinController& hub = city.hub;
  engine::Engine& engine = scene.engine();

  GameObject& textures = scene.CreateObject("TextureManager");
  auto& skins = textures.AddComponent<TextureManager>();
  for (const Skin& skin : kMaleSkins) skins.maleCivilianTexture.push_back(SkinTexture(skin));
  for (const Skin& skin : kFemaleSkins) skins.femaleCivilianTexture.push_back(SkinTexture(skin));

  std::vector<engine::TemplateRef> walkers;
  for (const PedestrianKind& kind : kPedestrianKinds) {
    engine.RegisterTemplate(kind.name, [kind](GameObject& root) { BuildPedestrian(root, kind); });
    walkers.push_back({kind.name});
  }
  engine.RegisterTemplate("MaleTrafficDriver", [](GameObject& root) { BuildThrownOutDriver(root, true); });
  engine.RegisterTemplate("FemaleTrafficDriver", [](GameObject& root) { BuildThrownOutDriver(root, false); });
  hub.drivers = {{"MaleTrafficDriver"}, {"FemaleTrafficDriver"}};
  engine.RegisterTemplate("MaleTrafficBiker", [](GameObject& root) { BuildThrownOutBiker(root, true); });
  engine.RegisterTemplate("FemaleTrafficBiker", [](GameObject& root) { BuildThrownOutBiker(root, false); });
  engine.RegisterTemplate("RunningTrafficBiker", BuildRunningBiker);
  hub.bikeDrivers = {{"MaleTrafficBiker"}, {"FemaleTrafficBiker"}, {"RunningTrafficBiker"}};
  engine.RegisterTemplate("MaleCorpse", [](GameObject& root) { BuildCorpse(root, true); });
  engine.RegisterTemplate("FemaleCorpse", [](GameObject& root) { BuildCorpse(root, false); });
  for (const char* step : kFootSteps) engine::AudioClips::Register(step, 0.3f);

  if (traffic::TrafficSpawner* spawner = hub.trafficSpawner.get()) {
    spawner->pedestrianAmount = kPedestrians;
    spawner->pedestrianTemplates = walkers;
  }

  // The flash of a fist that lands on the player.
  GameObject& flash = scene.CreateObject("MeleeHitEffect");
  hub.hitEffect = kit::OneShotBurst(flash, {.duration = 0.1f,
                                           .emissionRate = 150,
                                           .lifetime = 0.3f,
                                           .speed = 2,
                                           .size = 0.15f,
                                           .color = {1, 0.3f, 0.2f, 1}});

  BuildPlayerDeathPose(scene);
}

}  // namespace scenes::mainplay
