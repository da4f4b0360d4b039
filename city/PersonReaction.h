#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Routine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "vehicles/VehicleHooks.h"

// What a person of the city does once provoked: runs from the player (and now and then cowers),
// or fights him, chasing and shooting with a pistol, or closing in and punching. The component
// stays disabled while the person behaves normally; enabling it starts the reaction, and the
// reaction ends itself by taking the person out of the scene once he escaped, gave up a chase,
// or shortly after the player died. The pedestrian's and the thrown-out driver's reactions are
// one design; their differences are the Variant below.
class PersonReaction : public engine::Component {
  KORVIN_COMPONENT(PersonReaction, engine::Component)
  static void Describe(engine::ClassBuilder<PersonReaction>& c);

 public:
  // A gangster's third kind is the rifle, in the place a pedestrian's fists have.
  enum class Type : std::int32_t { Run = 0, Pistol = 1, Melee = 2, Rifle = 2 };

  struct Variant {
    int typeDraws;             // a random type is drawn in [0, typeDraws)
    int cowerDraws;            // a cower starts when a draw in [0, cowerDraws) gives cowerHit
    int cowerHit;
    bool destroyOnGiveUp;      // escaping or giving up destroys the person instead of hiding him
    bool hurtAnimation;        // a hurt also plays one of the animator's hit reactions
    bool policeCarTakesShots;  // a driven police car ("PolicePlayer") is shot at too
    bool chaseGivesUp;         // a chase leg far from the player may end the reaction
    bool deathCostsCopBar;     // a civilian's death: the good cop loses a little
  };

  // The person's reaction, and whether it is drawn anew each time the component is enabled.
  Type behaviorType = Type::Run;
  bool randomBehavior = false;
  engine::Handle<engine::Transform> eyePosition;  // where the line of sight starts
  engine::Handle<engine::Transform> shootPoint;   // the muzzle, turned to the player before each shot
  engine::Handle<navigation::NavMeshAgent> agent;  // moves the person while the reaction runs
  engine::Handle<engine::Animator> anim;
  float attackDistance = 20;          // metres within which a shooter stops and fires
  std::int32_t magzineCapicity = 10;  // rounds per magazine
  float shootDelay = 1;               // seconds of counted time between two shots
  float spreadFactor = 100;           // bound of the random offset on each component of the aim
  engine::Handle<engine::GameObject> pistolObj;  // the gun, shown while armed
  bool isChasing = false;
  bool isStrafing = false;
  bool isReloading = false;
  engine::Vector3 direction;  // of the last shot
  engine::Handle<engine::ParticleSystem> bulletTrail;
  bool isMale = true;  // the male or the female voice
  float dist = 0;      // the last measured distance to the player
  float tempDelay = 0;
  std::int32_t bulletsInMagzine = 0;
  // The shot gate: only frames whose number is a multiple of N may shoot, and N is redrawn from
  // the hub's count of armed people, so many shooters spread their shots over different frames.
  std::int32_t N = 1;
  float runAwayMultiplayer = 2;  // how far a fleeing person aims past himself
  std::int32_t T = 150;          // frames between two cower draws, roughly
  bool isCowering = false;
  bool isDisabling = false;

  // The hurt voice (and, for a pedestrian, a hurt animation); the scene calls it on damage.
  void PlayHitAudioSource();
  // The dying voice; a civilian's death also costs the good cop a little.
  void PlayDieAudioSource();

  bool CanSeeTarget() const;
  void Shoot();
  void FireBullet();
  void RunAway();
  void MeleeAttack();

  // The share of the cop bar a civilian's death costs.
  static constexpr float kCivilianDeathCost = 0.025f;
  // A shot that meets the player hurts him this much.
  static constexpr float kShotDamage = 10;

  const Variant& variant() const { return variant_; }

 protected:
  explicit PersonReaction(const Variant& variant) : variant_(variant) {}

  // The steps every copy shares.
  void DrawType();
  void ArmPistol();
  void BeginReaction();
  void EndCommon();
  void Step();
  // The chase-or-shoot step of an armed person.
  void ShooterStep();
  // The gates of a shot (the dead-player countdown, the frame gate, the reload and the delay):
  // true when a shot goes off on this frame.
  bool ShotReady();
  // What follows every shot: a strafe now and then, and a reload once the magazine is empty.
  void AfterShot();
  // One shot of whatever the person holds.
  virtual void ShootTurn() { Shoot(); }
  // Whether the tracer follows each bullet fired.
  virtual bool TracerFollowsShot() const { return true; }
  // Out of the scene after an escape or a given-up chase.
  void GiveUp();
  virtual engine::Routine<> ChaseLeg();

  engine::Routine<> GetCloseToTarget();
  engine::Routine<> Strafe();
  engine::Routine<> Reload();
  engine::Routine<> Cower();
  engine::Routine<> DelayDisable();
  engine::Routine<> DisableAfterTime();

 private:
  void SetLayer(int layer, float weight);
  const Variant& variant_;
  bool deadCountdown_ = false;
};

// A pedestrian's reaction. While it runs he is out of the traffic: his walk and his traffic AI
// are off and his slot in the traffic spawner is empty; he rejoins when it ends.
class HitBehvaior : public PersonReaction {
  KORVIN_COMPONENT(HitBehvaior, PersonReaction)

  HitBehvaior();

  engine::WaitForSeconds chaseWait{1};  // one wait for every chase leg
  std::vector<engine::Handle<engine::GameObject>> hitColliders;  // the fists of a fighter

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  engine::Routine<> ChaseLeg() override;

 private:
  void LeaveTraffic();
  void RejoinTraffic();
};

// A driver the player threw out of his car: he climbs out, and three seconds later runs or
// fights as a pedestrian does (never with fists).
class CarDriverBehvaior : public PersonReaction, public SeatedPersonHook {
  KORVIN_COMPONENT(CarDriverBehvaior, PersonReaction)
  static void Describe(engine::ClassBuilder<CarDriverBehvaior>& c);

  CarDriverBehvaior();

  bool isActive = false;  // out of the car and reacting

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void ActiveBehavior();
  void OnThrownOut() override { SetEnabled(true); }
};
