/*
 * Turns a table of enemy squads into missions that the officers' dealer can offer.
 * BuildOfficersMissions first registers the enemy templates, then makes one inactive mission
 * object per squad and appends it to the dealer's list. BuildSquad copies the squad's numbers and
 * text into the mission and lays out its spawn points, patrol routes and camera path. No enemy is
 * created here: a mission holds just template names, and BuildTarget runs when the engine builds
 * from one of them.
 */
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "city/TargetEnemy.h"
#include "city/WaypointGroup.h"
#include "jobs/OKMission.h"
#include "jobs/StoryMission.h"
#include "platform/character/Health.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/Spline.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/mainplay/PersonPieces.h"

namespace scenes::mainplay {

namespace {

// ---- The officers missions' data ------------------------------------------------------------

constexpr const char* kMissionsName = "OfficersMissions";
// These names tie the data to the builders: a squad's target names one as its kind, and
// RegisterTargets registers a builder under it. A new kind of enemy needs both.
constexpr const char* kTargetTemplate = "OfficersTarget";
constexpr const char* kWatchmanTemplate = "OfficersWatchman";
constexpr float kTargetHealth = 50;  // two pistol shots
const Color kTargetClothes{0.55f, 0.1f, 0.1f, 1};
const Color kWatchmanClothes{0.35f, 0.1f, 0.35f, 1};
const Color kSkin{0.85f, 0.7f, 0.55f, 1};

// One enemy of a squad: its template, where it is placed and the route it patrols (none: it
// stays where it is placed), open or closed.
struct Target {
  const char* kind;
  Vector3 at;
  float heading;
  // Each route in the table starts at the target's own place, so he is already on his patrol when
  // he appears; keep the two equal when moving him.
  std::vector<Vector3> route;
};

struct Squad {
  const char* name;
  Vector3 playerAt;
  float playerHeading;
  // Kept apart from the number of targets, so a squad can hold more enemies than the mission asks
  // for.
  std::int32_t toKill;
  std::int32_t reward;
  std::int32_t minutes;
  std::int32_t seconds;
  std::vector<Target> targets;
  std::vector<std::string> lines;
};

// The squads hold the empty lot east of the mafia house, inside the traffic's grid and off its
// sidewalks.
const std::vector<Squad>& Squads() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. Headings are degrees of yaw, with 0 looking along +z: in the first squad the player at
  // z 46 has heading 0, and the men at z 54, 58 and 62 have heading 180, so they face him.
  static const std::vector<Squad> squads = {
      // Lined up ahead of the player: two stand, the third walks up and down behind them.
      {"OfficersMission0", {99, 0, 46}, 0, 3, 1500, 3, 30,
       {{kTargetTemplate, {99, 0, 54}, 180, {}},
        {kTargetTemplate, {99, 0, 58}, 180, {}},
        {kTargetTemplate, {99, 0, 62}, 180, {{99, 0, 62}, {99, 0, 69}}}},
       {"Officers: a crew is dealing from the empty lot behind the big house.", "Take them down before they scatter."}},
      // Four walking up, down and across the lot.
      {"OfficersMission1", {89, 0, 46}, 45, 4, 2000, 3, 30,
       {{kTargetTemplate, {92, 0, 52}, 0, {{92, 0, 52}, {92, 0, 68}}},
        {kTargetTemplate, {108, 0, 50}, 0, {{108, 0, 50}, {108, 0, 68}, {96, 0, 68}}},
        {kTargetTemplate, {100, 0, 66}, 90, {{100, 0, 66}, {108, 0, 60}, {100, 0, 54}}},
        {kTargetTemplate, {95, 0, 60}, 270, {{95, 0, 60}, {105, 0, 60}}}},
       {"Officers: the crew is back, and armed this time.", "Eliminate four of them."}},
      // Five, a lookout among them; four are enough.
      {"OfficersMission2", {109, 0, 46}, 315, 4, 2500, 2, 30,
       {{kWatchmanTemplate, {104, 0, 52}, 180, {}},
        {kTargetTemplate, {90, 0, 50}, 0, {{90, 0, 50}, {90, 0, 68}}},
        {kTargetTemplate, {108, 0, 64}, 270, {{108, 0, 64}, {92, 0, 64}}},
        {kTargetTemplate, {96, 0, 69}, 90, {{96, 0, 69}, {106, 0, 69}}},
        {kTargetTemplate, {100, 0, 56}, 0, {{100, 0, 56}, {100, 0, 67}}}},
       {"Officers: their boss has come to see the lot himself.", "Eliminate four of the crew before the clock runs out."}},
  };
  return squads;
}

// The fly-over of the squads' lot: a loop above it.
constexpr Vector3 kFlyOver[] = {{75, 26, 35}, {125, 30, 35}, {125, 26, 85}, {75, 30, 85}};

// ---- The enemies -----------------------------------------------------------------------------

// A target of primitives, walking the navigation mesh; his death counts toward the mission.
void BuildTarget(GameObject& root, const Color& clothes, bool standWatch) {
  Scene& scene = root.scene();
  Transform& self = root.transform();
  root.SetTag("Enemy");
  // The root is at his feet: the body's centre at 0.9 is half the agent's height of 1.8 set below.
  // Change the two together.
  kit::Shape(scene, "Body", engine::Shape::Capsule, {0, 0.9f, 0}, {0.5f, 0.9f, 0.4f}, clothes, &self);
  kit::Shape(scene, "Head", engine::Shape::Sphere, {0, 1.7f, 0}, {0.26f, 0.28f, 0.26f}, kSkin, &self);
  auto& rigid = root.AddComponent<physics::Rigidbody>();
  rigid.SetIsKinematic(true);  // his agent carries him
  AddPersonCapsule(root);
  auto& animator = root.AddComponent<engine::Animator>();
  auto& agent = root.AddComponent<navigation::NavMeshAgent>();
  agent.radius = 0.35f;
  agent.height = 1.8f;
  auto& health = AddPersonHealth(root, kTargetHealth);
  health.deactivateOnDeath = true;
  health.DestroyOnDead = true;
  auto& enemy = root.AddComponent<MTargetEnemeyAI>();
  // The AI gets handles to this same object's agent and animator, which is why both are added
  // before it.
  enemy.agent = agent;
  enemy.anim = animator;
  enemy.standWatch = standWatch;
  enemy.walkSpeed = 1.5f;
}

void RegisterTargets(engine::Engine& engine) {
  // The lambdas capture nothing, since the names and colours are constants at namespace level, so
  // the engine can call them long after this function has returned.
  engine.RegisterTemplate(kTargetTemplate, [](GameObject& root) { BuildTarget(root, kTargetClothes, false); });
  engine.RegisterTemplate(kWatchmanTemplate, [](GameObject& root) { BuildTarget(root, kWatchmanClothes, true); });
}

// ---- The missions --------------------------------------------------------------------------

Transform& PlaceAt(Scene& scene, const std::string& name, const Vector3& at, float heading, Transform& parent) {
  GameObject& object = kit::Place(scene, name, at, &parent);
  object.transform().SetEulerAngles({0, heading, 0});
  return object.transform();
}

// Each mission gets its own copy of the path under its own object. The points are not passed to
// the SplinePath; they are just children of its object, named in the order of kFlyOver. Being
// closed, the path runs from the last corner back to the first.
spline::SplinePath& BuildFlyOver(Scene& scene, Transform& parent) {
  GameObject& path = scene.CreateObject("FlyOver", &parent);
  for (std::size_t i = 0; i < std::size(kFlyOver); ++i) {
    kit::Place(scene, "Point" + std::to_string(i), kFlyOver[i], &path.transform());
  }
  auto& flyOver = path.AddComponent<spline::SplinePath>();
  flyOver.closed = true;
  return flyOver;
}

void BuildSquad(Scene& scene, const Squad& squad, OKMission& body) {
  Transform& mission = body.transform();
  body.missionStatment = squad.lines;
  body.isGangsterSquad = true;
  body.gansterToKill = squad.toKill;
  body.reward = squad.reward;
  body.minutes = squad.minutes;
  body.seconds = squad.seconds;
  body.playerSpawnPosition = PlaceAt(scene, "PlayerSpawn", squad.playerAt, squad.playerHeading, mission);
  body.cameraPath = BuildFlyOver(scene, mission);
  GameObject& spawns = scene.CreateObject("SpawnPoints", &mission);
  GameObject& routes = scene.CreateObject("Routes", &mission);
  // Each pass adds exactly one entry to enemies, spawnPoints and wayPoints, so index i means the
  // same target in all three lists. Any new branch in this loop has to keep them equal in length.
  for (std::size_t i = 0; i < squad.targets.size(); ++i) {
    const Target& target = squad.targets[i];
    body.enemies.push_back({target.kind});
    body.spawnPoints.emplace_back(
        PlaceAt(scene, "Spawn" + std::to_string(i), target.at, target.heading, spawns.transform()));
    if (target.route.empty()) {
      // An empty handle holds the place of a target without a route. In the first squad the list
      // becomes empty, empty, Route2; without the two empty entries, the third man's route would
      // sit at index 0, beside the first man's spawn point.
      body.wayPoints.emplace_back();
      continue;
    }
    GameObject& route = scene.CreateObject("Route" + std::to_string(i), &routes.transform());
    for (std::size_t p = 0; p < target.route.size(); ++p) {
      kit::Place(scene, "Waypoint" + std::to_string(p), target.route[p], &route.transform());
    }
    body.wayPoints.emplace_back(route.AddComponent<WaypointGroup>());
  }
}

}  // namespace

void BuildOfficersMissions(CityBuild& city) {
  Scene& scene = city.scene;
  // Comes before the dealer is looked up, so the templates are registered even when no dealer is
  // found and no missions are built.
  RegisterTargets(scene.engine());
  GameObject* dealerObject = scene.FindByPath("MissionDealers/MOfficersDealer");
  auto* dealer = dealerObject ? dealerObject->GetComponent<MOfficersDealer>() : nullptr;
  if (!dealer) return;
  GameObject& holder = scene.CreateObject(kMissionsName);
  for (const Squad& squad : Squads()) {
    GameObject& mission = scene.CreateObject(squad.name, &holder.transform());
    BuildSquad(scene, squad, mission.AddComponent<OKMission>());
    mission.SetActive(false);
    // Missions join the dealer's list in table order, so reordering Squads() reorders them there
    // too.
    dealer->missions.emplace_back(mission);
  }
}

}  // namespace scenes::mainplay
