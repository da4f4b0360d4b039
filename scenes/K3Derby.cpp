/*
 * Builds the demolition derby scene in code and registers the wreck, rocket and rocket hit
 * templates that it uses by name. BuildK3Derby runs the builders in order of need: sounds and the
 * manager first, then pickups, the player, the AI cars, the HUD, the dialogs and the intro. Each
 * builder stores what it makes in the shared DerbyManager or returns it for later wiring. Much of
 * the scene starts hidden or disabled; StartDerby collects those pieces, and the intro's timeline
 * holds StartDerby, so play begins once the intro is over.
 */
#include "scenes/K3Derby.h"

#include <array>
#include <string>
#include <vector>

#include "core/hub/MAudioManager.h"
#include "core/hud/MinimapHooks.h"
#include "jobs/DerbyArena.h"
#include "jobs/DerbyDialogs.h"
#include "jobs/DerbyWeapons.h"
#include "jobs/GameAIDriver.h"
#include "platform/carphysics/CarCamera.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UiWidgets.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/CarKit.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "services/RewardedAdButton.h"
#include "vehicles/CarCameraConfig.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using menukit::DialogBox;
using menukit::TextButton;

// ---- The arena's data ----

constexpr float kHalfSize = 36;  // the walls stand this far out from the centre
// Walls are boxes centred at half this height, so they stand on the floor; the stacks on top are
// placed from it too.
constexpr float kWallHeight = 3;
// The minimap looks straight down from this high, over the floor and a strip beyond the walls.
constexpr float kMinimapHeight = 100;
// Works out at 41. The map camera's half height and the controller's world radius both use it, so
// markers and picture share one scale; giving the two different values would shift the markers off
// the places they stand for.
constexpr float kMinimapRadius = kHalfSize + 5;

// The capture point's spots, spread over the floor clear of the ramps.
const std::vector<Vector3> kCaptureSpots = {
    {0, 0, 18}, {18, 0, 0}, {0, 0, -18}, {-18, 0, 0}, {15, 0, 16}, {-15, 0, -16}, {-16, 0, 15}, {16, 0, -15},
};
// The spots of the health and the rocket pickups.
const std::vector<Vector3> kPickupSpots = {
    {9, 0, 9}, {-9, 0, -9}, {-9, 0, 9}, {9, 0, -9}, {0, 0, 28}, {0, 0, -28},
};
// The position is where the ramp's centre meets the floor, and the yaw chooses which way it
// climbs: 0 climbs north, 180 south. A block is 6 m wide, so one centred on 32.4 reaches 35.4,
// next to the wall's inner face at 35.5. A change to the width or to kHalfSize needs a new x here.
struct Ramp {
  const char* name;
  Vector3 position;
  float yaw;
};
// Along the east and west walls, flush with them, so that no lane opens between a ramp and a wall.
constexpr std::array<Ramp, 2> kRamps{{{"RampEast", {32.4f, 0, 6}, 0}, {"RampWest", {-32.4f, 0, -6}, 180}}};

// The player starts at the south end facing north, far enough from the wall that the camera 8 m
// behind him stands inside it; the AI cars round the middle face inward.
const Vector3 kPlayerStart{0, 0.1f, -26};
// Yaw is in degrees clockwise from north (+z). A car at (-26, 26) with yaw 135 faces south-east,
// towards the middle.
struct AiStart {
  Vector3 position;
  float yaw;
  Color colour;
};
// The length of this list sets how many AI cars there are: BuildAiCars makes one for each entry,
// and uses its colour for both the body and the minimap marker.
const std::vector<AiStart> kAiStarts = {
    {{-26, 0.1f, 26}, 135, {0.85f, 0.2f, 0.2f, 1}}, {{26, 0.1f, 26}, 225, {0.95f, 0.6f, 0.1f, 1}},
    {{26, 0.1f, -22}, 300, {0.2f, 0.7f, 0.3f, 1}},  {{-26, 0.1f, -22}, 60, {0.6f, 0.3f, 0.8f, 1}},
    {{0, 0.1f, 30}, 180, {0.9f, 0.85f, 0.2f, 1}},
};

// These names are shared by RegisterK3Derby, which registers the templates, and
// BuildPickupsAndPools, which gives them to the manager. Using the constants in both places keeps
// the two sides matched.
constexpr const char* kWreckTemplate = "DerbyWreck";
constexpr const char* kRocketTemplate = "DerbyRocket";
constexpr const char* kRocketHitTemplate = "DerbyRocketHit";
// RegisterClips and BuildSounds both read this array, so a crash sound added here is registered
// and put in the manager's list without another edit.
constexpr const char* kCrashClips[] = {"DerbyCrash1", "DerbyCrash2"};

// The height counts as well: Pickup lifts the trigger by half of it, so the zone runs from the
// floor to 2 m.
const Vector3 kPickupSize{2.5f, 2, 2.5f};
const Color kCheckPointColour{1, 0.85f, 0.1f, 1};

// Clips are referred to by plain strings elsewhere in the scene, so a name here must match the one
// given to the audio source or manager exactly. BuildK3Derby calls this first, before any source
// is given a clip.
void RegisterClips() {
  engine::AudioClips::Register("DerbyBeep", 0.3f);
  engine::AudioClips::Register("DerbySoccer", 0.4f);
  for (const char* clip : kCrashClips) engine::AudioClips::Register(clip, 0.6f);
  engine::AudioClips::Register("DerbyCheckPoint", 0.6f);
  engine::AudioClips::Register("DerbyCheckPointEnemy", 0.6f);
  engine::AudioClips::Register("DerbyHealthPickUp", 0.5f);
  engine::AudioClips::Register("DerbyRocketPickUp", 0.5f);
  engine::AudioClips::Register("DerbyRocketShot", 0.8f);
  engine::AudioClips::Register("DerbyReward", 1.2f);
  engine::AudioClips::Register("DerbyExplosion", 1.5f);
  engine::AudioClips::Register("CarEngine", 2);
}

// A silent source on its own child object, so one parent can carry several. Callers with one fixed
// sound, such as "Beep" and "Shot", set its clip afterwards.
engine::AudioSource& Speaker(Scene& scene, const char* name, Transform& parent) {
  auto& source = scene.CreateObject(name, &parent).AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  return source;
}

// ---- The arena ----

void BuildArena(Scene& scene) {
  GameObject& arena = scene.CreateObject("Arena");
  // The plane's scale is counted in tens of metres: 72 / 10 + 1 = 8.2 gives 82 m, or 41 m each way
  // from the centre. That matches kMinimapRadius, so the drawn floor fills the map right up to its
  // edge.
  kit::Shape(scene, "Floor", engine::Shape::Plane, {0, 0, 0}, {2 * kHalfSize / 10 + 1, 1, 2 * kHalfSize / 10 + 1},
             {0.55f, 0.45f, 0.32f, 1}, &arena.transform());
  // Physics uses a separate box 1 m thick with its top at height 0. It is 92 m wide, larger than
  // the drawn floor, so there is still ground for some way beyond the walls.
  GameObject& ground = kit::Place(scene, "FloorCollider", {0, -0.5f, 0}, &arena.transform());
  ground.AddComponent<physics::BoxCollider>().SetSize({2 * kHalfSize + 20, 1, 2 * kHalfSize + 20});

  const Color wall{0.35f, 0.35f, 0.4f, 1};
  // Walls are 1 m thick and centred on 36, so their outer faces are at 36.5. A length of 73
  // reaches exactly that far both ways and closes the corners.
  const float length = 2 * kHalfSize + 1;
  for (GameObject* solid : {
           &kit::Shape(scene, "NorthWall", engine::Shape::Box, {0, kWallHeight / 2, kHalfSize}, {length, kWallHeight, 1}, wall,
                       &arena.transform()),
           &kit::Shape(scene, "SouthWall", engine::Shape::Box, {0, kWallHeight / 2, -kHalfSize}, {length, kWallHeight, 1}, wall,
                       &arena.transform()),
           &kit::Shape(scene, "EastWall", engine::Shape::Box, {kHalfSize, kWallHeight / 2, 0}, {1, kWallHeight, length}, wall,
                       &arena.transform()),
           &kit::Shape(scene, "WestWall", engine::Shape::Box, {-kHalfSize, kWallHeight / 2, 0}, {1, kWallHeight, length}, wall,
                       &arena.transform()),
       }) {
    solid->AddComponent<physics::BoxCollider>();
  }
  // Tyre stacks on the walls' tops, for colour.
  for (int i = -4; i <= 4; ++i) {
    // Runs from -32 to 32 in steps of 8, which makes nine stacks on the north wall and nine on the
    // south, red on even steps and white on odd ones. A box 0.6 m high centred 0.3 above the wall
    // rests on its top. They get no collider.
    const float along = static_cast<float>(i) * 8;
    for (const Vector3& at : {Vector3{along, kWallHeight + 0.3f, kHalfSize}, Vector3{along, kWallHeight + 0.3f, -kHalfSize}}) {
      kit::Shape(scene, "Flag", engine::Shape::Box, at, {1.2f, 0.6f, 1.2f},
                 i % 2 == 0 ? Color{0.9f, 0.1f, 0.1f, 1} : Color::white(), &arena.transform());
    }
  }
  // Ramps: a thick block tilted up along its length and sunk into the floor, so its top is the
  // ramp and nothing overhangs that a car could wedge itself under.
  for (const Ramp& ramp : kRamps) {
    // The holder carries the place and the yaw, and the block inside carries only the tilt.
    // Turning the holder by 180 thus reverses the ramp without touching the sums below.
    GameObject& holder = kit::Place(scene, ramp.name, ramp.position, &arena.transform());
    holder.transform().SetEulerAngles({0, ramp.yaw, 0});
    constexpr float kLength = 10;
    constexpr float kThickness = 4;
    constexpr float kPitch = 12;
    // Rise is the height from the middle of the ramp's top to either end, 5 * sin 12 = 1.04; drop
    // is how far the block's centre lies below its top, 2 * cos 12 = 1.96. Centring the block at
    // rise - drop, about -0.92, puts the lower edge of the top at floor level and the upper edge
    // at 2.08. The underside of the high end is then about 1.83 below the floor. A new length,
    // thickness or pitch keeps the lower edge on the floor, but a thin block could leave a gap
    // under the high end.
    const float rise = kLength / 2 * engine::mathf::Sin(kPitch * engine::mathf::Deg2Rad);
    const float drop = kThickness / 2 * engine::mathf::Cos(kPitch * engine::mathf::Deg2Rad);
    GameObject& block = kit::Shape(scene, "Block", engine::Shape::Box, {0, rise - drop, 0}, {6, kThickness, kLength},
                                   {0.8f, 0.75f, 0.2f, 1}, &holder.transform());
    // A negative pitch raises the end that faces along the holder's forward direction.
    block.transform().SetLocalEulerAngles({-kPitch, 0, 0});
    block.AddComponent<physics::BoxCollider>();
  }
  // Barrels and a ball to knock about.
  for (const Vector3& at : {Vector3{8, 0.6f, -20}, Vector3{-8, 0.6f, 20}, Vector3{30, 0.6f, -34}}) {
    // Barrels and ball are loose bodies, so they stay at the top level of the scene and not under
    // "Arena". At 60 and 20 they are light beside a car's 1200 and give way when hit.
    GameObject& barrel = kit::Shape(scene, "Barrel", engine::Shape::Cylinder, at, {1, 1.2f, 1}, {0.2f, 0.4f, 0.8f, 1});
    barrel.AddComponent<physics::BoxCollider>();
    barrel.AddComponent<physics::Rigidbody>().SetMass(60);
  }
  GameObject& ball = kit::Shape(scene, "Soccer", engine::Shape::Sphere, {-10, 0.8f, -5}, {1.6f, 1.6f, 1.6f}, Color::white());
  // The radius is in the ball's own units: scaled by 1.6, 0.5 becomes 0.8, which is also the
  // height of its centre, so the ball starts out resting on the floor.
  ball.AddComponent<physics::SphereCollider>().SetRadius(0.5f);
  ball.AddComponent<physics::Rigidbody>().SetMass(20);

  GameObject& sun = scene.CreateObject("Directional Light");
  sun.transform().SetEulerAngles({55, -35, 0});
  sun.AddComponent<engine::Light>().type = engine::LightType::Directional;
}

// A trigger that shows itself as a flat marker.
GameObject& Pickup(Scene& scene, const char* name, const char* tag, const Vector3& at, const Vector3& size, const Color& colour,
                   engine::Shape shape) {
  GameObject& pickup = kit::Place(scene, name, at);
  pickup.SetTag(tag);
  // The root stays on the floor and the trigger is lifted by half its height. For the capture
  // point, 3 m high, the centre is at 1.5 and the zone covers 0 to 3. As the box is a trigger,
  // cars drive through it and are not stopped.
  auto& zone = pickup.AddComponent<physics::BoxCollider>();
  zone.SetCenter({0, size.y / 2, 0});
  zone.SetSize(size);
  zone.SetIsTrigger(true);
  // The marker covers 60 percent of the zone in each direction: the capture point's 10 m zone
  // shows one 6 m wide, so a car counts as inside a little before it touches the marker.
  kit::Shape(scene, "Marker", shape, {0, 0.6f, 0}, {size.x * 0.6f, 0.6f, size.z * 0.6f}, colour, &pickup.transform());
  return pickup;
}

// Handles come back in the order of the input list, under one holder that keeps the scene tree
// tidy. The pickups are first placed straight from the same lists, so they start exactly on a
// spot.
std::vector<engine::Handle<Transform>> Spots(Scene& scene, const char* group, const std::vector<Vector3>& at) {
  GameObject& holder = scene.CreateObject(group);
  std::vector<engine::Handle<Transform>> spots;
  for (std::size_t i = 0; i < at.size(); ++i) {
    spots.emplace_back(kit::Place(scene, "Spot" + std::to_string(i), at[i], &holder.transform()).transform());
  }
  return spots;
}

// ---- The cars ----

struct DerbyCarParts {
  // The scene owns both objects and these are plain pointers to them. BuildCar fills in both
  // before it returns.
  GameObject* root = nullptr;
  carphysics::CarController* controller = nullptr;
};

// A derby car's body: wheels of the car physics, parts a ram knocks off, tyre guards, smoke and
// its sounds. Every derby car is tagged "Player", so each one can hurt the others.
DerbyCarParts BuildCar(Scene& scene, const std::string& name, const Vector3& at, float yaw, const Color& colour,
                       DerbyCarBase& (*addCar)(GameObject&), DerbyAudioManager& sounds) {
  GameObject& root = kit::Place(scene, name, at);
  root.transform().SetEulerAngles({0, yaw, 0});
  root.SetTag("Player");
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(1200);
  // The single solid box of the whole car. Body and cabin are only drawn, and the loose parts
  // below have their colliders switched off.
  kit::ChassisBox(root);
  kit::Shape(scene, "Body", engine::Shape::Box, kit::kBodyCentre, kit::kBodySize, colour, &root.transform());
  kit::Shape(scene, "Cabin", engine::Shape::Box, {0, 1.7f, -0.3f}, {1.6f, 0.6f, 2}, Color{colour.r * 0.7f, colour.g * 0.7f, colour.b * 0.7f, 1}, &root.transform());
  const std::array<carphysics::CarWheel*, 4> wheels = kit::CarWheels(scene, root.transform(), 0.35f);
  auto& car = root.AddComponent<carphysics::CarController>();
  car.engineTorque = 500;
  car.maxSpeed = 75;

  // The function passed in picks the kind of car: AddPlayerCar adds a DerbyCar, AddAiCar an
  // AI_DerbyCar. From here on only the shared base is used, so both kinds get the same parts. It
  // runs after the wheels and the car controller are on the root.
  DerbyCarBase& derby = addCar(root);
  derby.carController = car;
  derby._derbyAudioManager = sounds;
  // The parts a hard ram knocks off ride on the body until then.
  struct Part {
    const char* name;
    Vector3 at;
    Vector3 size;
  };
  const Part parts[] = {{"FrontBumper", {0, 0.5f, 2.2f}, {1.9f, 0.3f, 0.2f}},
                        {"RearBumper", {0, 0.5f, -2.2f}, {1.9f, 0.3f, 0.2f}},
                        {"Spoiler", {0, 1.55f, -1.9f}, {1.6f, 0.1f, 0.4f}},
                        {"Hood", {0, 1.42f, 1.3f}, {1.5f, 0.05f, 1.2f}}};
  for (const Part& part : parts) {
    GameObject& piece = kit::Shape(scene, part.name, engine::Shape::Box, part.at, part.size, Color{0.15f, 0.15f, 0.15f, 1},
                                   &root.transform());
    auto& box = piece.AddComponent<physics::BoxCollider>();
    // With its collider off and its body kinematic a piece simply follows the car. An enabled
    // collider would press the bumpers against the chassis box, and a body that was not kinematic
    // would fall off by itself.
    box.SetEnabled(false);
    auto& pieceBody = piece.AddComponent<physics::Rigidbody>();
    pieceBody.SetMass(20);
    pieceBody.SetIsKinematic(true);
    derby.breakAbleObjects.emplace_back(piece);
  }
  for (carphysics::CarWheel* wheel : wheels) {
    // Guards and tyres are added in the same pass, so entry i of one list belongs to entry i of
    // the other.
    Transform& tyre = wheel->transform();
    // The wheel's position within "Wheels" is used as a position on the root, which is right
    // because that holder has no offset of its own. The front left wheel at (-0.8, 0.35, 1.4) gets
    // its guard at (-0.8, 0.8, 1.4).
    GameObject& guard = kit::Shape(scene, "TyreGuard", engine::Shape::Box, tyre.localPosition() + Vector3{0, 0.45f, 0},
                                   {0.35f, 0.1f, 0.9f}, Color{0.1f, 0.1f, 0.1f, 1}, &root.transform());
    derby.tyreGuards.emplace_back(guard.transform());
    derby.tyres.emplace_back(tyre);
  }
  GameObject& white = kit::Place(scene, "WhiteSmoke", {0, 1.2f, 1.6f}, &root.transform());
  auto& whiteSmoke = white.AddComponent<engine::ParticleSystem>();
  whiteSmoke.startColor = {0.9f, 0.9f, 0.9f, 0.6f};
  whiteSmoke.playOnAwake = false;
  // Both kinds of smoke rise from the same point over the hood and start hidden, so a new car
  // shows neither.
  white.SetActive(false);
  derby.whiteParticles = whiteSmoke;
  GameObject& dark = kit::Place(scene, "DarkSmoke", {0, 1.2f, 1.6f}, &root.transform());
  auto& darkSmoke = dark.AddComponent<engine::ParticleSystem>();
  darkSmoke.startColor = {0.15f, 0.15f, 0.15f, 0.8f};
  darkSmoke.playOnAwake = false;
  dark.SetActive(false);
  derby.darkParticles = darkSmoke;
  // BuildAiCars finds this object by the name "Audio" and uses the result without a check, so the
  // name must not change on its own.
  GameObject& audio = scene.CreateObject("Audio", &root.transform());
  Speaker(scene, "Horn", audio.transform());
  audio.SetActive(false);  // shown when the car first runs
  derby.audioObject = audio;
  return {&root, &car};
}

// Has the signature that BuildCar expects. BuildPlayer gets the full DerbyCar back afterwards with
// GetComponent.
DerbyCarBase& AddPlayerCar(GameObject& root) {
  auto& car = root.AddComponent<DerbyCar>();
  car.SetEnabled(false);  // the intro's end enables it
  return car;
}

// Stays off until the derby starts; BuildAiCars puts the component in StartDerby's list of car
// scripts for that.
DerbyCarBase& AddAiCar(GameObject& root) {
  auto& car = root.AddComponent<AI_DerbyCar>();
  car.SetEnabled(false);
  return car;
}

// Comes back disabled, so that a target does not appear on the map early. The caller either
// enables it, as for the player, or hands it to StartDerby.
minimap::MinimapMarker& Marker(GameObject& target, const Color& colour, float size) {
  auto& marker = target.AddComponent<minimap::MinimapMarker>();
  marker.icon = "MinimapDot";
  marker.iconColor = colour;
  marker.iconSize = size;
  marker.SetEnabled(false);
  return marker;
}

// ---- The templates ----

void BuildWreck(GameObject& root) {
  // The wreck's three lists run in parallel: entry 0 is the hull, entries 1 to 4 are the tyres. A
  // new part needs an entry in objects, rigids and realPosition at the same index, or the parts
  // after it no longer line up.
  Scene& scene = root.scene();
  auto& wreck = root.AddComponent<DerbyDestructiveCar>();
  GameObject& hull = kit::Shape(scene, "Hull", engine::Shape::Box, kit::kBodyCentre, kit::kBodySize,
                                {0.12f, 0.1f, 0.1f, 1}, &root.transform());
  hull.AddComponent<physics::BoxCollider>();
  auto& hullBody = hull.AddComponent<physics::Rigidbody>();
  hullBody.SetMass(900);
  wreck.objects.emplace_back(hull.transform());
  wreck.rigids.emplace_back(hullBody);
  // Empty objects, one for each part and kept apart from the moving pieces, so physics does not
  // carry them along when the wreck flies apart.
  GameObject& layouts = scene.CreateObject("Layout", &root.transform());
  wreck.realPosition.emplace_back(scene.CreateObject("HullAt", &layouts.transform()).transform());
  // Height and z match the axle height and the corners that CarWheels uses, so the loose tyres
  // start in line with those of the car they replace.
  const Vector3 tyres[] = {{-1, 0.35f, 1.4f}, {1, 0.35f, 1.4f}, {-1, 0.35f, -1.4f}, {1, 0.35f, -1.4f}};
  for (std::size_t i = 0; i < std::size(tyres); ++i) {
    GameObject& tyre = kit::Shape(scene, "Tyre" + std::to_string(i), engine::Shape::Cylinder, tyres[i], {0.7f, 0.3f, 0.7f},
                                  {0.05f, 0.05f, 0.05f, 1}, &root.transform());
    tyre.transform().SetLocalEulerAngles({0, tyres[i].x < 0 ? -90.f : 90.f, 90});
    tyre.AddComponent<physics::SphereCollider>().SetRadius(0.35f);
    auto& tyreBody = tyre.AddComponent<physics::Rigidbody>();
    tyreBody.SetMass(25);
    wreck.objects.emplace_back(tyre.transform());
    wreck.rigids.emplace_back(tyreBody);
    wreck.realPosition.emplace_back(scene.CreateObject("TyreAt", &layouts.transform()).transform());
  }
  GameObject& fire = kit::Place(scene, "Fire", {0, 1.6f, 0}, &root.transform());
  auto& flames = fire.AddComponent<engine::ParticleSystem>();
  flames.startColor = {1, 0.45f, 0.1f, 1};
}

// Only the drawn shell is tipped by 90 degrees, so the capsule lies lengthways while the root's
// own forward axis remains the direction of flight.
void BuildRocket(GameObject& root) {
  Scene& scene = root.scene();
  kit::Shape(scene, "Shell", engine::Shape::Capsule, {0, 0, 0}, {0.25f, 0.6f, 0.25f}, {0.9f, 0.2f, 0.1f, 1}, &root.transform())
      .transform()
      .SetLocalEulerAngles({90, 0, 0});
  root.AddComponent<physics::SphereCollider>().SetRadius(0.2f);
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.SetMass(5);
  // Without gravity the rocket keeps its height and flies level from the fire point.
  body.SetUseGravity(false);
  // A speed of 60 at, say, 50 physics steps a second means 1.2 m a step, more than a wall's
  // thickness of 1 m. Checking only the end of each step could let the rocket skip through a wall
  // or a car.
  body.SetCollisionDetectionMode(physics::CollisionDetectionMode::Continuous);
  auto& rocket = root.AddComponent<DerbyProjectileMoveScript>();
  rocket.rigidbody = body;
  rocket.speed = 60;
}

// At 60 particles a second that live 0.6 s each, about 36 are in the air at once.
void BuildRocketHit(GameObject& root) {
  auto& burst = root.AddComponent<engine::ParticleSystem>();
  burst.startColor = {1, 0.5f, 0.1f, 1};
  burst.emissionRate = 60;
  burst.startLifetime = 0.6f;
  root.AddComponent<DerbyHitVFXDeActivate>();
}

// ---- The HUD and the dialogs ----

struct Hud {
  // Only what has to be wired after the HUD is built: BuildK3Derby completes the launcher and
  // passes the canvas and the minimap to StartDerby.
  GameObject* canvas = nullptr;
  GameObject* miniMap = nullptr;
  DerbyFireRocket* launcher = nullptr;
};

// The reward arrives by method name: when the ad is completed, "OnRewardedAdDone" is called on the
// component passed in. A dialog that uses this button therefore needs a method of exactly that
// name.
void AdButton(Scene& scene, Transform& panel, const char* caption, const Vector2& anchor, const Vector2& offset,
              engine::Component& reward) {
  engine::Button& watch = TextButton(scene, "WatchAdButton", panel, caption, anchor, offset);
  auto& ad = watch.gameObject().AddComponent<RewardedAdButton>();
  ad.watchAdButton = watch;
  ad.onRewardedAdCompleted.AddPersistentListener(engine::Handle<engine::Component>(&reward), "OnRewardedAdDone");
}

// A dialog box that stops the arena until it is answered: the HUD's fire buttons beside it wait.
GameObject& DerbyDialog(Scene& scene, const char* name, Transform& ui, const Vector2& size) {
  GameObject& panel = DialogBox(scene, name, ui, size);
  panel.AddComponent<engine::ModalPanel>();
  return panel;
}

// Each dialog's two buttons are pinned to its bottom corners, so they keep apart on any width.
void BuildDialogs(Scene& scene, DerbyManager& manager, DerbyCar& player) {
  // Each panel is built while active, hidden as the last step, and then handed to the manager.
  // Button actions are given as strings such as "Restart" and "CloseDialog", so renaming a method
  // on a dialog means changing its string here too.
  GameObject& canvas = kit::Canvas(scene, "DerbyDialogs", 10);
  Transform& ui = canvas.transform();

  GameObject& failedPanel = DerbyDialog(scene, "MissionFailedDialog", ui, {640, 340});
  auto& failed = failedPanel.AddComponent<DerbyMissionFailed>();
  kit::Label(scene, "Title", failedPanel.transform(), "WRECKED", {0.5f, 1}, {0, -50}, 48);
  TextButton(scene, "RestartButton", failedPanel.transform(), "RESTART", {0, 0}, {40, 40}, &failed, "Restart");
  TextButton(scene, "CloseButton", failedPanel.transform(), "CITY", {1, 0}, {-40, 40}, &failed, "CloseDialog");
  failedPanel.SetActive(false);
  manager.failedDialog = failedPanel;

  GameObject& wonPanel = DerbyDialog(scene, "MissionCompleteDialog", ui, {700, 420});
  auto& won = wonPanel.AddComponent<DerbyMissionComplete>();
  kit::Label(scene, "Title", wonPanel.transform(), "DERBY WON", {0.5f, 1}, {0, -50}, 48);
  won.rewardText = kit::Label(scene, "RewardText", wonPanel.transform(), "", {0.5f, 0.5f}, {0, 60}, 32);
  won.earning = kit::Label(scene, "EarningText", wonPanel.transform(), "", {0.5f, 0.5f}, {0, 15}, 28);
  AdButton(scene, wonPanel.transform(), "DOUBLE IT (AD)", {0.5f, 0.5f}, {0, -50}, won);
  TextButton(scene, "RestartButton", wonPanel.transform(), "AGAIN", {0, 0}, {40, 40}, &won, "Restart");
  TextButton(scene, "CloseButton", wonPanel.transform(), "CITY", {1, 0}, {-40, 40}, &won, "CloseDialog");
  wonPanel.SetActive(false);
  manager.missionCompleteDialog = wonPanel;

  GameObject& timePanel = DerbyDialog(scene, "OutOfTimeDialog", ui, {640, 340});
  auto& outOfTime = timePanel.AddComponent<DerbyOutOfTime>();
  // This dialog holds the failed dialog, which is why that one has to be built earlier in this
  // function.
  outOfTime.missionFailedDialog = failedPanel;
  kit::Label(scene, "Title", timePanel.transform(), "OUT OF TIME", {0.5f, 1}, {0, -50}, 48);
  AdButton(scene, timePanel.transform(), "EXTRA TIME (AD)", {0, 0}, {40, 40}, outOfTime);
  TextButton(scene, "NoButton", timePanel.transform(), "NO", {1, 0}, {-40, 40}, &outOfTime, "NoButton");
  timePanel.SetActive(false);
  manager.outOfTimeDialog = timePanel;

  GameObject& refillPanel = DerbyDialog(scene, "RefillHealthDialog", ui, {640, 320});
  auto& refill = refillPanel.AddComponent<DerbyRefillHealth>();
  // The repair concerns the player's car, so the dialogs can be built only once that car exists.
  refill.derbyCar = player;
  kit::Label(scene, "Title", refillPanel.transform(), "CAR ALMOST WRECKED", {0.5f, 1}, {0, -50}, 40);
  AdButton(scene, refillPanel.transform(), "REPAIR (AD)", {0, 0}, {40, 40}, refill);
  TextButton(scene, "NoButton", refillPanel.transform(), "NO", {1, 0}, {-40, 40}, &refill, "NoButton");
  refillPanel.SetActive(false);
  manager.healtDialog = refillPanel;
}

// The minimap in the top right corner, on its own top-down camera; hidden until the derby starts.
GameObject& BuildMinimap(Scene& scene, Transform& ui, Transform& playerCar) {
  InstallMinimapHooks(scene.engine());
  GameObject& panel = kit::AnchoredRect(scene, "MiniMap", &ui, {1, 1}, {-24, -24}, {220, 220});
  auto& frame = panel.AddComponent<engine::Image>();
  frame.SetSprite("MinimapFrame");
  frame.raycastTarget = false;
  // The camera hangs 100 m above the centre and looks straight down. Its far plane of 300 leaves
  // the floor well inside the view, and because it is orthographic the height has no effect on the
  // scale.
  GameObject& view = kit::Place(scene, "MinimapCamera", {0, kMinimapHeight, 0});
  view.transform().SetEulerAngles({90, 0, 0});
  auto& camera = view.AddComponent<engine::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = kMinimapRadius;
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = {0.12f, 0.12f, 0.14f, 1};  // beyond the walls
  camera.depth = 1;
  camera.farClipPlane = 300;
  // Camera and RawImage share this one texture, which is how the rendered view gets onto the
  // panel. It is square like the panel and twice its 220 units, so the picture is not stretched
  // and stays sharp when the canvas is scaled up.
  camera.targetTexture = std::make_shared<engine::RenderTexture>(engine::RenderTexture{"DerbyMinimapPicture", 440, 440});
  auto& picture = panel.AddComponent<engine::RawImage>();
  picture.texture = camera.targetTexture;
  picture.raycastTarget = false;
  auto& controller = panel.AddComponent<minimap::MinimapController>();
  controller.target = playerCar;
  controller.mapCamera = view.transform();
  controller.mapPanel = *panel.GetComponent<engine::RectTransform>();
  // The same height and radius that the camera was given above; change them through the constants,
  // so that both sides follow.
  controller.cameraHeight = kMinimapHeight;
  controller.worldRadius = kMinimapRadius;
  // North stays at the top, and the camera's 41 m radius takes in the walls, whose outer faces are
  // at 36.5.
  controller.rotateWithTarget = false;
  panel.SetActive(false);
  return panel;
}

// Fills in the manager's texts, the player's health bar and the launcher as it goes, so the
// manager and the player's car must already exist.
Hud BuildHud(Scene& scene, DerbyManager& manager, DerbyCar& player, Transform& playerCar) {
  GameObject& canvas = kit::Canvas(scene, "DerbyCanvas");
  Transform& ui = canvas.transform();
  engine::Text& time = kit::Label(scene, "TimeText", ui, "01:15", {0.5f, 1}, {0, -24}, 44);
  manager.timeText = time;
  kit::Label(scene, "CaptureCaption", ui, "CAPTURES", {0, 1}, {24, -24}, 24);
  // The goal of 10 is plain text here and again in the intro's "Goal" line, so a different goal
  // means editing both.
  engine::Text& captures = kit::Label(scene, "CaptureText", ui, "0/10", {0, 1}, {24, -56}, 40);
  captures.color = Color::yellow();
  manager.captureText = captures;

  GameObject& bar = menukit::Panel(scene, "HealthBar", ui, {0, 1}, {24, -118}, {260, 22});
  menukit::Picture(bar, "HealthBarBack", {0, 0, 0, 0.5f});
  GameObject& fillObject = menukit::FullScreen(scene, "Fill", bar.transform());
  engine::Image& fill = menukit::Picture(fillObject, "HealthBarFill", {0.2f, 0.85f, 0.25f, 0.95f});
  // An amount of 1 draws the bar at full width, for a car that starts unharmed.
  fill.SetFillAmount(1);
  player.healthBar = fill;

  kit::Label(scene, "RocketCaption", ui, "ROCKETS", {1, 0}, {-24, 200}, 24);
  // The launcher is the right fire button itself: empty, it goes with the left one.
  engine::Button& fire = TextButton(scene, "FireButton", ui, "FIRE", {1, 0}, {-24, 90});
  auto& launcher = fire.gameObject().AddComponent<DerbyFireRocket>();
  menukit::Wire(fire, launcher, "Fire");
  launcher.rightCountText = kit::Label(scene, "RightCountText", fire.transform(), "3", {0.5f, 1}, {0, 32}, 28);
  // Both fire buttons call Fire on the same launcher, so they draw on one stock of rockets. Each
  // shows the count in its own label, since a player may look at either side.
  engine::Button& leftFire = TextButton(scene, "LeftFireButton", ui, "FIRE", {0, 0}, {24, 90}, &launcher, "Fire");
  launcher.leftFireButton = leftFire.gameObject();
  launcher.leftCountText = kit::Label(scene, "LeftCountText", leftFire.transform(), "3", {0.5f, 1}, {0, 32}, 28);

  // The minimap sits on this canvas but is also hidden on its own, so both the canvas and the
  // panel must be switched on before it can be seen. StartDerby is given both for that reason.
  GameObject& miniMap = BuildMinimap(scene, ui, playerCar);

  canvas.SetActive(false);  // the intro's end shows it
  return {&canvas, &miniMap, &launcher};
}

// The arena's own sounds, and the sound manager the reward and the explosions play on.
DerbyAudioManager& BuildSounds(Scene& scene) {
  // Beeps, general sounds and crashes have separate sources, so one kind need not cut off another.
  // Only the beep source gets its clip here; the other clips are handed over as names.
  GameObject& soundObject = scene.CreateObject("DerbyAudioManager");
  auto& sounds = soundObject.AddComponent<DerbyAudioManager>();
  sounds.beepAudioSource = Speaker(scene, "Beep", soundObject.transform());
  sounds.beepAudioSource->SetClip("DerbyBeep");
  sounds.generalAudioSource = Speaker(scene, "General", soundObject.transform());
  sounds.crashAudioSource = Speaker(scene, "Crash", soundObject.transform());
  sounds.soccerHitClip = "DerbySoccer";
  sounds.crashHitClips.assign(std::begin(kCrashClips), std::end(kCrashClips));
  sounds.derbyCheckPoint = "DerbyCheckPoint";
  sounds.derbyCheckPointEnemy = "DerbyCheckPointEnemy";
  sounds.healtPickUpClip = "DerbyHealthPickUp";
  sounds.rocketPickUpClip = "DerbyRocketPickUp";
  // A separate object with its own source, so rewards and explosions do not compete with the
  // derby's own sounds.
  GameObject& soundManager = scene.CreateObject("MAudioManager");
  auto& effects = soundManager.AddComponent<MAudioManager>();
  effects.audioSource = Speaker(scene, "Effects", soundManager.transform());
  effects.rewardClip = "DerbyReward";
  effects.explosionClips = {"DerbyExplosion"};
  return sounds;
}

// The capture point (returned) with its beacon, the health and rocket pickups on their first
// spots, and the pools of the wrecks, rockets and rocket hits.
GameObject& BuildPickupsAndPools(Scene& scene, DerbyManager& manager) {
  // Starts on the first spot, (0, 0, 18), well ahead of the player, who starts at z = -26 facing
  // north.
  GameObject& checkPoint =
      Pickup(scene, "CheckPoint", "CheckPoint", kCaptureSpots[0], {10, 3, 10}, kCheckPointColour, engine::Shape::Cylinder);
  manager.checkPoint = checkPoint.transform();
  // A glowing pillar, seen from across the arena.
  GameObject& beacon = kit::Shape(scene, "Beacon", engine::Shape::Cylinder, {0, 4, 0}, {0.8f, 8, 0.8f},
                                  {1, 0.9f, 0.2f, 1}, &checkPoint.transform());
  // The beacon is a child of the capture point, so it goes along whenever the point is moved to
  // another spot.
  kit::Glow(beacon);
  GameObject& health =
      Pickup(scene, "HealthPickup", "HealthPickup", kPickupSpots[0], kPickupSize, {0.2f, 0.9f, 0.3f, 1}, engine::Shape::Box);
  manager.healtPickUp = health.transform();
  // Starts on the second spot, across the middle from the health pickup on the first, so the two
  // never begin on top of each other.
  GameObject& rockets =
      Pickup(scene, "RocketPickup", "RocketPickup", kPickupSpots[1], kPickupSize, {0.9f, 0.25f, 0.15f, 1}, engine::Shape::Sphere);
  manager.rocketPickUp = rockets.transform();
  // The manager gets template names and not finished objects, so copies can be made while the
  // derby runs. The empty holders give the wrecks, rockets and hits each their own parent.
  manager.destrutiveCar = {kWreckTemplate};
  manager.destructiveCarHolder = scene.CreateObject("WreckHolder").transform();
  manager.rocketPrefabe = {kRocketTemplate};
  manager.redRocketObjectPool = scene.CreateObject("RocketPool").transform();
  manager.redRocketHitPrefab = {kRocketHitTemplate};
  manager.hitPrefabObjectPool = scene.CreateObject("RocketHitPool").transform();
  return checkPoint;
}

// Holds the camera's object and not its component, because StartDerby shows the whole object, the
// listener included.
struct PlayerParts {
  GameObject* root = nullptr;
  GameObject* camera = nullptr;  // hidden until the intro's end
};

// The player's car with its launcher's model, and its follow camera.
PlayerParts BuildPlayer(Scene& scene, DerbyManager& manager, DerbyAudioManager& sounds) {
  const DerbyCarParts playerParts =
      BuildCar(scene, "PlayerDerbyCar", kPlayerStart, 0, {0.15f, 0.35f, 0.9f, 1}, AddPlayerCar, sounds);
  GameObject& playerRoot = *playerParts.root;
  auto& player = *playerRoot.GetComponent<DerbyCar>();
  // BuildPlayer runs before BuildAiCars, so the player is entry 0 of vehicles and the AI cars
  // follow in the order of kAiStarts.
  manager.vehicles.emplace_back(playerRoot.transform());
  kit::Shape(scene, "RocketLauncher", engine::Shape::Box, {0, 2.1f, -0.3f}, {0.5f, 0.3f, 1.4f}, {0.3f, 0.3f, 0.3f, 1},
             &playerRoot.transform());

  // Starts at z = -26 - 7 = -33, inside the south wall's inner face at -35.5, so the first view is
  // not from within the wall.
  GameObject& carCameraObject = kit::Place(scene, "DerbyCarCamera", kPlayerStart + Vector3{0, 3, -7});
  auto& carView = carCameraObject.AddComponent<engine::Camera>();
  carView.fieldOfView = 65;
  // The intro camera has a listener too. Both objects are built hidden, so neither is listening
  // until its own part of the scene is shown.
  carCameraObject.AddComponent<engine::AudioListener>();
  auto& follow = carCameraObject.AddComponent<carphysics::CarCamera>();
  follow.SetTarget(playerParts.controller);
  // Further back and higher than kCarFraming's 6.5 and 2.2, which shows more of the arena around
  // the car.
  CarCameraConfig& framing = kit::AddFraming(playerRoot, {.distance = 8, .height = 3, .yOffset = 0.8f});
  framing.cam = follow;
  player.cameraConfig = framing;
  carCameraObject.SetActive(false);  // the intro's end shows it
  return {&playerRoot, &carCameraObject};
}

// The AI cars with their health bars, drivers and markers, all handed to the derby's start.
StartDerby& BuildAiCars(Scene& scene, DerbyManager& manager, DerbyAudioManager& sounds) {
  GameObject& startObject = scene.CreateObject("StartDerby");
  auto& start = startObject.AddComponent<StartDerby>();
  // Disabled straight away, because its fields are filled over the rest of the build and some of
  // them only at the very end of BuildK3Derby.
  start.SetEnabled(false);
  for (std::size_t i = 0; i < kAiStarts.size(); ++i) {
    const AiStart& at = kAiStarts[i];
    const DerbyCarParts parts =
        BuildCar(scene, "AIDerbyCar" + std::to_string(i + 1), at.position, at.yaw, at.colour, AddAiCar, sounds);
    GameObject& root = *parts.root;
    // Set only for the AI cars, the ones that get a GameAIDriver; the player's car is left as it
    // was.
    parts.controller->externalController = true;
    auto& car = *root.GetComponent<AI_DerbyCar>();
    // The bar above the car: its holder is scaled with the health, the box inside keeps its size.
    GameObject& bar = kit::Place(scene, "HealthBar", {0, 2.6f, 0}, &root.transform());
    // The box is centred on its holder, so the bar shrinks towards its middle: at half scale the
    // 1.6 m box shows as 0.8 m.
    kit::Shape(scene, "Fill", engine::Shape::Box, {0, 0, 0}, {1.6f, 0.15f, 0.15f}, {0.9f, 0.15f, 0.1f, 1}, &bar.transform());
    car.healthBar = bar.transform();
    auto& driver = root.AddComponent<GameAIDriver>();
    driver.useNavMesh = false;  // the arena is open floor: straight at the target
    driver.rams = true;
    driver.limitSpeed = true;
    // Well under the 75 that BuildCar allows, so the player's car, which has no such limit, can
    // outrun the others.
    driver.maxSpeed = 40;
    driver.audioObject = root.transform().Find("Audio")->gameObject();
    driver.SetEnabled(false);
    car.carAIController = driver;
    manager.vehicles.emplace_back(root.transform());
    // The three lists get one entry each per car in the same pass, so an index names the same
    // car's script, driver and marker.
    start.derbyCarScripts.emplace_back(car);
    start.rccAIController.emplace_back(driver);
    start.marker.emplace_back(Marker(root, at.colour, 16));
  }
  return start;
}

// The intro (returned): a camera that sweeps over the arena towards the capture point under the
// derby's title, then the derby starts; and the black cover shown before it.
GameObject& BuildIntro(Scene& scene, StartDerby& start, GameObject& checkPoint) {
  // The black cover starts visible and the intro hidden, so the player does not see the scene
  // before the first shot is ready.
  GameObject& preIntro = kit::Canvas(scene, "PreIntro", 20);
  menukit::Picture(menukit::FullScreen(scene, "Black", preIntro.transform()), "", Color::black());
  GameObject& intro = scene.CreateObject("IntroCutScene");
  // Placed at the same point as the timeline's "from" below, so the camera does not jump when the
  // sweep begins; change the two together.
  GameObject& introCamera = kit::Place(scene, "IntroCamera", {-40, 30, -60}, &intro.transform());
  introCamera.AddComponent<engine::Camera>().fieldOfView = 60;
  introCamera.AddComponent<engine::AudioListener>();
  GameObject& title = kit::Canvas(scene, "IntroTitle", 5);
  // Parented to the intro so that the title appears and disappears with it.
  title.transform().SetParent(&intro.transform());
  kit::Label(scene, "Title", title.transform(), "DEMOLITION DERBY", {0.5f, 0.5f}, {0, 80}, 56);
  kit::Label(scene, "Goal", title.transform(), "DRIVE THROUGH THE POINT 10 TIMES", {0.5f, 0.5f}, {0, 20}, 28);
  // The sweep lasts 3 seconds and passes south of the arena, above the walls, with the camera
  // turned to the capture point throughout.
  auto& timeline = intro.AddComponent<DerbyIntroTimeline>();
  timeline.seconds = 3;
  timeline.startDerby = start;
  timeline.flyCamera = introCamera.transform();
  timeline.from = {-40, 30, -60};
  timeline.to = {30, 18, -50};
  timeline.lookAt = checkPoint.transform();
  intro.SetActive(false);
  // The switch needs an object of its own: a component on the hidden intro would not run and so
  // could not show it.
  GameObject& introSwitch = scene.CreateObject("EnableIntro");
  auto& enableIntro = introSwitch.AddComponent<EnableIntro>();
  enableIntro.intro = intro;
  enableIntro.preIntro = preIntro;
  return intro;
}

// The order matters. The manager must exist before the builders that fill it, the player before
// the HUD and the dialogs, and the AI cars before the intro, whose timeline needs the StartDerby
// that BuildAiCars returns.
void BuildK3Derby(Scene& scene) {
  RegisterClips();
  BuildArena(scene);
  DerbyAudioManager& sounds = BuildSounds(scene);

  GameObject& managerObject = scene.CreateObject("DerbyManager");
  auto& manager = managerObject.AddComponent<DerbyManager>();
  manager.dam = sounds;
  manager.pointSpawnPoint = Spots(scene, "CapturePointSpots", kCaptureSpots);
  manager.healthSpawnPoint = Spots(scene, "PickupSpots", kPickupSpots);
  GameObject& checkPoint = BuildPickupsAndPools(scene, manager);

  const PlayerParts playerParts = BuildPlayer(scene, manager, sounds);
  GameObject& playerRoot = *playerParts.root;
  auto& player = *playerRoot.GetComponent<DerbyCar>();
  StartDerby& start = BuildAiCars(scene, manager, sounds);
  // The player's marker is on at once; the AI cars' and the capture point's are switched on by
  // the derby's start. The minimap itself stays hidden until then either way.
  Marker(playerRoot, {0.2f, 0.6f, 1, 1}, 20).SetEnabled(true);

  const Hud hud = BuildHud(scene, manager, player, playerRoot.transform());
  // The fire point is 2.7 m ahead of the car's centre and the front bumper ends at 2.3, so a
  // rocket with a collider radius of 0.2 starts clear of the car that fires it.
  DerbyFireRocket& launcher = *hud.launcher;
  // In front of the bumper at the height of a car's body.
  launcher.firePoint = kit::Place(scene, "FirePoint", {0, 0.8f, 2.7f}, &playerRoot.transform()).transform();
  launcher.shootingAudioSource = Speaker(scene, "Shot", playerRoot.transform());
  launcher.shootingAudioSource->SetClip("DerbyRocketShot");
  manager.dFR = launcher;
  BuildDialogs(scene, manager, player);
  GameObject& intro = BuildIntro(scene, start, checkPoint);

  // StartDerby was created along with the AI cars, before the HUD and the intro existed, so the
  // rest of its references can be filled in only now. They must all be set before the intro ends
  // and the derby begins.
  start.derbyCar = player;
  start.canvas = *hud.canvas;
  start.introCutScene = intro;
  start.rccCamera = *playerParts.camera;
  start.miniMap = *hud.miniMap;
  start.checkPointMarker = Marker(checkPoint, kCheckPointColour, 22);
}

}  // namespace

// Nothing is built here: the engine keeps the functions and runs them when the scene is loaded or
// a template is instantiated. Call it before loading "K3Derby", because the manager refers to the
// three templates by name.
void RegisterK3Derby(engine::Engine& engine) {
  engine.RegisterScene("K3Derby", BuildK3Derby);
  engine.RegisterTemplate(kWreckTemplate, BuildWreck);
  engine.RegisterTemplate(kRocketTemplate, BuildRocket);
  engine.RegisterTemplate(kRocketHitTemplate, BuildRocketHit);
}

}  // namespace scenes
