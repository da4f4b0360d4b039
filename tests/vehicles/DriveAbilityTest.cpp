/*
 * Tests how a character gets into, drives and leaves vehicles of seven families, by logging what
 * each vehicle's source component is told. A test places a driver beside a vehicle and presses
 * Action; an animator event or a teleport seats the driver, and a second press starts the exit.
 * The resulting state, pose and call log are then compared with what is expected. A small table of
 * function pointers hides the component types, so one test body can run for each family. Tests
 * that loop destroy their driver and vehicle each round, because the next round reuses the same
 * spot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/character/CapsulePositioner.h"
#include "platform/character/Items.h"
#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"
#include "tests/vehicles/DriveTestKit.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using State = DriveAbility::DriveState;
using Calls = std::vector<std::string>;
using testsupport::DriveFixture;

// A vehicle of some family, seen through its recording source.
struct VehicleRef {
  // The other members point into the source component on this object, so none of them may be used
  // once the object is destroyed.
  engine::GameObject* root = nullptr;
  Calls* calls = nullptr;
  std::int32_t* animatorID = nullptr;
  engine::Handle<engine::Transform>* seat = nullptr;
};

// Holds plain function pointers, which the captureless lambdas below convert to. That keeps the
// record copyable, so it can serve as a loop element and as a test parameter.
struct Family {
  const char* name;
  DriveAbility* (*ability)(engine::GameObject& hero);
  VehicleRef (*make)(DriveFixture& fixture, const std::string& name, const Vector3& position,
                     const std::vector<DriveFixture::Marker>& markers, bool withSeat);
};

template <class A, class I>
Family FamilyOf(const char* name) {
  // Callers dereference the result unchecked, so a driver has to carry the ability of each family
  // in the table.
  return Family{name, [](engine::GameObject& hero) -> DriveAbility* { return hero.GetComponent<A>(); },
                [](DriveFixture& fixture, const std::string& vehicle, const Vector3& position,
                   const std::vector<DriveFixture::Marker>& markers, bool withSeat) {
                  // The addresses are taken from the component itself, so calls recorded later
                  // show up through the same VehicleRef.
                  auto& source = fixture.MakeVehicle<I>(vehicle, position, markers, withSeat);
                  return VehicleRef{&source.gameObject(), &source.calls, &source.animatorID, &source.seat};
                }};
}

const Family kDrive = FamilyOf<Drive, IDriveSource>("Drive");
const Family kBike = FamilyOf<BikeDrive, IBikeDriveSource>("BikeDrive");
const Family kBoat = FamilyOf<BoatDrive, IBoatDriveSource>("BoatDrive");
const Family kTank = FamilyOf<TankDrive, ITankDriveSource>("TankDrive");
const Family kJet = FamilyOf<JetPackDrive, IJetDriveSource>("JetPackDrive");
const Family kPlane = FamilyOf<PlaneDrive, IPlaneDriveSource>("PlaneDrive");
const Family kTrain = FamilyOf<TrainDrive, ITrainDriveSource>("TrainDrive");
// Holds copies, so it must stand below the constants it reads. An entry's address differs from
// that of kDrive and the others; comparing addresses works only between two references into this
// array.
const Family kAll[] = {kDrive, kBike, kBoat, kTank, kJet, kPlane, kTrain};

// Position and Euler angles, relative to the vehicle. At x = -1.6 a yaw of 90 turns forward from
// +z to +x, towards the vehicle; the other side mirrors it with -90.
const std::vector<DriveFixture::Marker> kTwoSides{{{-1.6f, 0, 0}, {0, 90, 0}}, {{1.6f, 0, 0}, {0, -90, 0}}};

// Shared helpers for driver, vehicle and events. The default arguments of Vehicle match
// DriverAtFirstLocation: with the vehicle at the origin, its first marker is exactly where that
// driver stands.
class DriveTest : public DriveFixture {
 protected:
  // The driver beside the vehicle's first start location, facing it, so no walk is needed.
  engine::GameObject& DriverAtFirstLocation() {
    engine::GameObject& hero = MakeDriver({-1.6f, 0, 0});
    hero.transform().SetEulerAngles({0, 90, 0});
    return hero;
  }
  VehicleRef Vehicle(const Family& family, const std::string& name = "Vehicle",
                     const Vector3& position = Vector3::zero(),
                     const std::vector<Marker>& markers = kTwoSides, bool withSeat = true) {
    return family.make(*this, name, position, markers, withSeat);
  }
  // Stands in for the event an animation clip would raise. The state can be read straight
  // afterwards, with no frame needed.
  void Fire(engine::GameObject& hero, const char* event) {
    hero.GetComponent<engine::Animator>()->FireEvent(event);
  }
  // Seated at once through a teleport entry.
  DriveAbility& Seated(const Family& family, engine::GameObject& hero) {
    // Leaves teleport mode on, so a later exit teleports too. The check inside is an EXPECT
    // because a function returning a reference cannot use ASSERT; after a failure the calling test
    // therefore carries on.
    DriveAbility& ability = *family.ability(hero);
    ability.m_TeleportEnterExit = true;
    Press("Action");
    EXPECT_EQ(State(ability), State::Drive) << family.name;
    return ability;
  }
  static float EndCap(engine::GameObject& hero) {
    return hero.GetComponent<character::CapsulePositioner>()->secondEndCapTargetOffset();
  }
};

// ---- One ride -------------------------------------------------------------------------------

struct RideCase {
  Family family;
  bool teleport;
  // The whole log from approach to exit, so a surplus call fails the case as surely as a missing
  // one.
  Calls expected;
};

// Adds the parameter through WithParamInterface because DriveTest already brings the gtest base
// class.
class DriveRideTest : public DriveTest, public ::testing::WithParamInterface<RideCase> {};

// Walk-free rides: press to get in, (animated: the entered event), press to get out, (animated:
// the exited event and one more frame). The uncached families read their locations, and tell the
// source, on the exit request too; in teleport mode the frame of the exit evaluates the start
// again. The cached boat and tank re-arm on every exit.
TEST_P(DriveRideTest, TheSourceHearsEachStepOfTheRideInOrder) {
  const RideCase& ride = GetParam();
  engine::GameObject& hero = DriverAtFirstLocation();
  VehicleRef vehicle = Vehicle(ride.family);
  DriveAbility& ability = *ride.family.ability(hero);
  ability.m_TeleportEnterExit = ride.teleport;

  Press("Action");
  // Active directly after the press, because the driver already stands on the marker and has
  // nowhere to walk.
  ASSERT_TRUE(ability.IsActive());
  // The event name comes from the variant, since the families do not all wait for the same one.
  if (!ride.teleport) Fire(hero, ability.variant().enteredEvent);
  ASSERT_EQ(State(ability), State::Drive);
  EXPECT_EQ(hero.transform().parent(), &vehicle.root->transform());
  Steps(1);
  Press("Action");
  // A teleport exit runs through within the press, so the Exit state can be observed only in the
  // animated ride.
  if (!ride.teleport) {
    EXPECT_EQ(State(ability), State::Exit);
    Fire(hero, ability.variant().exitedEvent);
    Steps(1);
  }
  EXPECT_FALSE(ability.IsActive());
  EXPECT_EQ(hero.transform().parent(), nullptr);
  EXPECT_EQ(*vehicle.calls, ride.expected);
}

// The last entry follows the exit, with the driver standing beside the vehicle again. Car rides
// give this log in both modes, boat and tank in teleport mode.
const Calls kCarRide{"GoingForVehicle", "EnterVehicle", "EnteredVehicle", "ExitVehicle", "ExitedVehicle",
                     "GoingForVehicle"};
// The second GoingForVehicle belongs to the exit request: the locations are read again before
// ExitVehicle is sent.
const Calls kUncachedAnimated{"GoingForVehicle", "EnterVehicle", "EnteredVehicle", "GoingForVehicle",
                              "ExitVehicle", "ExitedVehicle"};
// Three times GoingForVehicle: on entry, on the exit request, and once more after the exit.
const Calls kUncachedTeleport{"GoingForVehicle", "EnterVehicle",  "EnteredVehicle", "GoingForVehicle",
                              "ExitVehicle",     "ExitedVehicle", "GoingForVehicle"};

// Twelve rides. Boat and tank appear only with teleport, because without it they stay in Enter and
// have no complete ride to compare.
INSTANTIATE_TEST_SUITE_P(
    EveryFamily, DriveRideTest,
    ::testing::Values(RideCase{kDrive, false, kCarRide}, RideCase{kDrive, true, kCarRide},
                      RideCase{kBike, false, kUncachedAnimated}, RideCase{kBike, true, kUncachedTeleport},
                      RideCase{kBoat, true, kCarRide}, RideCase{kTank, true, kCarRide},
                      RideCase{kJet, false, kUncachedAnimated}, RideCase{kJet, true, kUncachedTeleport},
                      RideCase{kPlane, false, kUncachedAnimated}, RideCase{kPlane, true, kUncachedTeleport},
                      RideCase{kTrain, false, kUncachedAnimated}, RideCase{kTrain, true, kUncachedTeleport}),
    [](const ::testing::TestParamInfo<RideCase>& info) {
      // Gives names such as BikeDriveTeleport. gtest requires them to be unique and made of
      // letters, digits and underscores.
      return std::string(info.param.family.name) + (info.param.teleport ? "Teleport" : "Animated");
    });

// The integer sent is the vehicle's animatorID plus the state's number. With ID 7 that gives 7
// while entering, 8 driving, 9 leaving and 10 once the exit is complete, then 0 after the ability
// has stopped.
TEST_F(DriveTest, TheAnimatorGetsTheVehicleNumberPlusTheStateAndTheSteering) {
  engine::GameObject& hero = DriverAtFirstLocation();
  VehicleRef car = Vehicle(kDrive);
  *car.animatorID = 7;
  DriveAbility& drive = *kDrive.ability(hero);
  engine::Animator& animator = *hero.GetComponent<engine::Animator>();

  Press("Action");
  EXPECT_EQ(animator.GetInteger("AbilityIndex"), drive.variant().abilityIndex);
  EXPECT_EQ(animator.GetInteger("AbilityIntData"), 7);
  Fire(hero, "OnAnimatorEnteredVehicle");
  EXPECT_EQ(animator.GetInteger("AbilityIntData"), 8);
  // The steering value reaches the animator during a frame, hence the single step before it is
  // read.
  engine->input().SetAxis("Horizontal", -0.75f);
  Steps(1);
  EXPECT_FLOAT_EQ(animator.GetFloat("AbilityFloatData"), -0.75f);
  Press("Action");
  EXPECT_EQ(animator.GetInteger("AbilityIntData"), 9);
  Fire(hero, "OnAnimatorExitedVehicle");
  EXPECT_EQ(animator.GetInteger("AbilityIntData"), 10);
  Steps(1);
  EXPECT_EQ(animator.GetInteger("AbilityIndex"), 0);
  EXPECT_EQ(animator.GetInteger("AbilityIntData"), 0);
}

// ---- Families -------------------------------------------------------------------------------

TEST_F(DriveTest, EachAbilityTakesOnlyVehiclesOfItsOwnFamily) {
  for (const Family& family : kAll) {
    engine::GameObject& hero = DriverAtFirstLocation();
    VehicleRef vehicle = Vehicle(family, std::string("Vehicle") + family.name);
    // With teleport on for all seven, an ability that wrongly accepted the vehicle would have no
    // animation to wait for.
    for (const Family& other : kAll) other.ability(hero)->m_TeleportEnterExit = true;
    Press("Action");
    for (const Family& other : kAll) {
      // Comparing addresses is valid here because both loops run over kAll: exactly the ability of
      // the vehicle's own family may be active.
      EXPECT_EQ(other.ability(hero)->IsActive(), &other == &family)
          << family.name << " vehicle, " << other.name << " ability";
    }
    character::CharacterLocomotion& body = Locomotion(hero);
    // Ends the ride first, so that the driver is no longer a child of the vehicle when the two are
    // destroyed.
    body.StopAllAbilities();
    engine->Destroy(hero);
    engine->Destroy(*vehicle.root);
    Steps(1);
  }
}

TEST_F(DriveTest, AHelicopterSourceIsTakenByNoAbility) {
  engine::GameObject& hero = DriverAtFirstLocation();
  auto& heli = MakeVehicle<IHeliDriveSource>("Heli", Vector3::zero());
  for (const Family& family : kAll) family.ability(hero)->m_TeleportEnterExit = true;
  Press("Action");
  EXPECT_TRUE(Locomotion(hero).activeAbilities().empty());
  // An empty log means the source was not even told that somebody was approaching.
  EXPECT_TRUE(heli.calls.empty());
}

TEST_F(DriveTest, AVehicleWithItsSourceSwitchedOffCannotBeEntered) {
  engine::GameObject& hero = DriverAtFirstLocation();
  auto& car = MakeVehicle<IDriveSource>("Car", Vector3::zero());
  car.SetEnabled(false);
  Press("Action");
  EXPECT_FALSE(hero.GetComponent<Drive>()->IsActive());
  // Nothing but the switch changes between the two presses, so the refusal must come from the
  // disabled source and must not outlast it.
  car.SetEnabled(true);
  Press("Action");
  EXPECT_TRUE(hero.GetComponent<Drive>()->IsActive());
}

TEST_F(DriveTest, OnlyVehiclesCarryingTheIdentifierAreTakenWhenOneIsAsked) {
  engine::GameObject& hero = DriverAtFirstLocation();
  VehicleRef car = Vehicle(kDrive);
  Drive& drive = *hero.GetComponent<Drive>();
  drive.objectID = 14;
  auto& id = car.root->AddComponent<character::ObjectIdentifier>();  // a locked showroom car
  Press("Action");
  EXPECT_FALSE(drive.IsActive());
  // Changes the ID on the component already attached; the next press must look at it afresh.
  id.ID = 14;
  Press("Action");
  EXPECT_TRUE(drive.IsActive());
}

// ---- Start locations ------------------------------------------------------------------------

TEST_F(DriveTest, TheCarToldOncePerApproachTheOthersOnEveryEvaluation) {
  engine::GameObject& hero = DriverAtFirstLocation();
  VehicleRef car = Vehicle(kDrive, "Car", {0, 0, 0});
  // Far enough along z that the driver beside the car does not reach the bike, which keeps the two
  // logs apart.
  VehicleRef bike = Vehicle(kBike, "Bike", {0, 0, 30});
  Steps(5);
  // Five frames beside the car, yet one call: the car's locations are cached after the first
  // reading.
  EXPECT_EQ(*car.calls, Calls{"GoingForVehicle"});

  // Away from the car, then back: the cache was re-armed out of detection.
  hero.transform().SetPosition({-20, 0, 0});
  Steps(5);
  hero.transform().SetPosition({-1.6f, 0, 0});
  Steps(5);
  EXPECT_EQ(*car.calls, (Calls{"GoingForVehicle", "GoingForVehicle"}));

  // Beside the bike every frame tells it again.
  hero.transform().SetPosition({-1.6f, 0, 30});
  Steps(5);
  // Five frames give five calls. The count also shows that the bike heard nothing while the driver
  // was near the car.
  EXPECT_EQ(bike.calls->size(), 5u);
  for (const std::string& call : *bike.calls) EXPECT_EQ(call, "GoingForVehicle");
}

TEST_F(DriveTest, TheCharacterWalksToTheFirstLocationEvenWhenAnotherIsNearer) {
  // Both by the front of the car; the character stands much nearer the second.
  const std::vector<Marker> front{{{-1.6f, 0, 3}, {0, 90, 0}}, {{1.6f, 0, 3}, {0, -90, 0}}};
  // From here the second marker is about 0.63 away and the first about 2.61, so choosing by
  // distance would pick the wrong one.
  engine::GameObject& hero = MakeDriver({1, 0, 2.8f});
  VehicleRef car = Vehicle(kDrive, "Car", Vector3::zero(), front);
  Drive& drive = *hero.GetComponent<Drive>();
  const engine::Transform& first = *car.root->transform().Find("StartLocations/Start0");
  Press("Action");
  auto* walker = hero.GetComponent<character::MoveTowards>();
  ASSERT_NE(walker, nullptr);
  ASSERT_TRUE(walker->IsActive());
  EXPECT_EQ(walker->target(), first.gameObject().GetComponent<character::StartLocation>());
  // The walk belongs to MoveTowards; Drive becomes active only after the character has arrived.
  EXPECT_FALSE(drive.IsActive());
  Seconds(15);
  EXPECT_FALSE(walker->IsActive());
  ASSERT_TRUE(drive.IsActive());
  // Still Enter after all that time, because no entered event has been fired and teleport is off.
  EXPECT_EQ(State(drive), State::Enter);
  EXPECT_LT(Vector3::Distance(hero.transform().position(), first.position()), 0.3f);
  // One GoingForVehicle in spite of the many frames of walking, as the car's cache holds during
  // the approach.
  EXPECT_EQ(*car.calls, (Calls{"GoingForVehicle", "EnterVehicle"}));
}

TEST_F(DriveTest, WithoutStartLocationsAVehicleCanBeNeitherEnteredNorLeft) {
  for (const Family& family : kAll) {
    engine::GameObject& hero = DriverAtFirstLocation();
    // An empty marker list leaves nothing to start from, so even teleport mode must refuse the
    // entry.
    VehicleRef bare = Vehicle(family, "Bare", Vector3::zero(), {});
    DriveAbility& ability = *family.ability(hero);
    ability.m_TeleportEnterExit = true;
    Press("Action");
    EXPECT_FALSE(ability.IsActive()) << family.name;
    engine->Destroy(*bare.root);
    Steps(1);

    // Seated, then the markers go: the exit request is refused and the ride goes on.
    VehicleRef vehicle = Vehicle(family, "Vehicle");
    // Teleport is still on from above, so this press leads straight to Drive.
    Press("Action");
    ASSERT_EQ(State(ability), State::Drive) << family.name;
    engine->Destroy(vehicle.root->transform().Find("StartLocations")->gameObject());
    Steps(1);
    // Families without a cache may report their approach again while the exit is being checked.
    // Only calls from here on are examined, and anything other than GoingForVehicle would mean
    // that an exit had begun.
    const std::size_t before = vehicle.calls->size();
    Press("Action");
    EXPECT_EQ(State(ability), State::Drive) << family.name;
    for (std::size_t i = before; i < vehicle.calls->size(); ++i) EXPECT_EQ((*vehicle.calls)[i], "GoingForVehicle");
    Locomotion(hero).StopAllAbilities();
    engine->Destroy(hero);
    engine->Destroy(*vehicle.root);
    Steps(1);
  }
}

// Mended: the cache remembers which vehicle it was read from.
TEST_F(DriveTest, GoingStraightFromOneBoatToAnotherGetsOutAtTheSecondBoatsLocation) {
  engine::GameObject& hero = DriverAtFirstLocation();
  VehicleRef first = Vehicle(kBoat, "BoatA", {0, 0, 0});
  // Twelve units from the first boat, so that an exit at the wrong boat's marker shows clearly in
  // the position.
  VehicleRef second = Vehicle(kBoat, "BoatB", {0, 0, 12});
  DriveAbility& boat = *kBoat.ability(hero);
  boat.m_TeleportEnterExit = true;
  Press("Action");
  Press("Action");
  ASSERT_FALSE(boat.IsActive());
  Steps(1);  // still beside the first boat: its locations are read again

  // No frame runs between the move and the press, so the locations remembered at this moment are
  // those of the first boat.
  hero.transform().SetPosition({-1.6f, 0, 12});
  Press("Action");
  ASSERT_TRUE(boat.IsActive());
  EXPECT_EQ(second.calls->front(), "GoingForVehicle");
  Press("Action");
  // Expected at (-1.6, 0, 12). Locations kept from the first boat would put the character at
  // (-1.6, 0, 0) instead.
  const Vector3 out = second.root->transform().Find("StartLocations/Start0")->position();
  EXPECT_TRUE(engine::Approximately(hero.transform().position(), out, 1e-4f));
  (void)first;
}

// ---- Leaving --------------------------------------------------------------------------------

TEST_F(DriveTest, ATeleportExitFacesAlongTheFirstLocationFlattenedAgainstGravity) {
  for (const Family& family : {kBike, kBoat, kTank, kJet, kPlane, kTrain, kDrive}) {
    engine::GameObject& hero = DriverAtFirstLocation();
    // The first marker is pitched, yawed and rolled and also lifted off the ground, so that
    // copying its rotation unchanged would be noticed.
    const std::vector<Marker> tilted{{{-1.6f, 0.2f, 0.5f}, {25, 70, 10}}, {{1.6f, 0, 0}, {0, -90, 0}}};
    VehicleRef vehicle = Vehicle(family, "Vehicle", Vector3::zero(), tilted);
    Seated(family, hero);
    Press("Action");
    const engine::Transform& marker = *vehicle.root->transform().Find("StartLocations/Start0");
    // Dropping the vertical part of forward leaves just the heading: angles of (25, 70, 10) become
    // an upright character with a yaw of 70. The position, by contrast, is taken over with its
    // height.
    const Vector3 flat = Vector3::ProjectOnPlane(marker.forward(), Vector3::up());
    EXPECT_TRUE(engine::Approximately(hero.transform().position(), marker.position(), 1e-4f)) << family.name;
    EXPECT_TRUE(engine::Approximately(hero.transform().rotation(), Quaternion::LookRotation(flat, Vector3::up()), 0.01f))
        << family.name;
    EXPECT_FALSE(family.ability(hero)->IsActive()) << family.name;
    engine->Destroy(hero);
    engine->Destroy(*vehicle.root);
    Steps(1);
  }
}

TEST_F(DriveTest, ATeleportEntrySitsOnTheSeatOrElseOnTheVehicle) {
  for (bool withSeat : {true, false}) {
    VehicleRef car = Vehicle(kDrive, "Car", {3, 0.2f, 4}, kTwoSides, withSeat);
    // The car is turned before the marker's position is read below, since turning it swings the
    // marker to another place.
    car.root->transform().SetEulerAngles({0, 30, 0});
    engine::GameObject& hero = MakeDriver(car.root->transform().Find("StartLocations/Start0")->position());
    Seated(kDrive, hero);
    // The first star follows the pointer kept in VehicleRef, the second the engine handle to the
    // seat's transform.
    const engine::Transform& pose = withSeat ? **car.seat : car.root->transform();
    EXPECT_TRUE(engine::Approximately(hero.transform().position(), pose.position(), 1e-4f)) << withSeat;
    EXPECT_TRUE(engine::Approximately(hero.transform().rotation(), pose.rotation(), 0.01f)) << withSeat;
    Locomotion(hero).StopAllAbilities();
    engine->Destroy(hero);
    engine->Destroy(*car.root);
    Steps(1);
  }
}

TEST_F(DriveTest, AnAnimatedExitFinishesOnlyOnceTheCharacterStandsUpright) {
  engine::GameObject& hero = DriverAtFirstLocation();
  Vehicle(kDrive);
  DriveAbility& drive = *kDrive.ability(hero);
  Press("Action");
  Fire(hero, "OnAnimatorEnteredVehicle");
  Press("Action");
  Fire(hero, "OnAnimatorExitedVehicle");
  ASSERT_EQ(State(drive), State::ExitComplete);

  // The threshold itself passes, anything below it fails.
  const Quaternion upright = hero.transform().rotation();
  // The limit 0.99999 corresponds to about 0.256 degrees: the cosine of 0.25 degrees is roughly
  // 0.9999905 and passes, that of 0.26 roughly 0.9999897 and fails.
  for (float degrees : {0.1f, 0.25f, 0.26f, 0.5f, 2.f}) {
    hero.transform().SetRotation(Quaternion::AngleAxis(degrees, Vector3::right()) * upright);
    const float dot = Vector3::Dot(hero.transform().up(), Locomotion(hero).gravityUp());
    drive.m_Epsilon = 0.99999f;
    EXPECT_EQ(drive.CanStopAbility(), dot >= 0.99999f) << degrees;
    // Setting the limit to the measured value itself proves that equality is enough to stop.
    drive.m_Epsilon = dot;
    EXPECT_TRUE(drive.CanStopAbility()) << degrees;
    // The next float above the measured value is the smallest step that must already be refused.
    drive.m_Epsilon = std::nextafter(dot, 2.f);
    EXPECT_FALSE(drive.CanStopAbility()) << degrees;
  }
  // The loop ended with a limit just above the last dot product, so it has to be set again before
  // the real stop is tried.
  drive.m_Epsilon = 0.99999f;

  // Tilted, the frame's stop fails; the locomotion rights the character and the next one passes.
  hero.transform().SetRotation(Quaternion::AngleAxis(2, Vector3::right()) * upright);
  // At 2 degrees the dot product is about 0.9994, below the limit, so the ability outlives this
  // frame.
  Steps(1);
  EXPECT_TRUE(drive.IsActive());
  Steps(1);
  EXPECT_FALSE(drive.IsActive());
}

TEST_F(DriveTest, AStopRequestWhileGettingInOrOutDoesNothing) {
  engine::GameObject& hero = DriverAtFirstLocation();
  VehicleRef car = Vehicle(kDrive);
  DriveAbility& drive = *kDrive.ability(hero);
  Press("Action");
  // Asks to stop while the entry is still running; the log at the end shows that no ExitVehicle
  // came from it.
  Press("Action");
  EXPECT_EQ(State(drive), State::Enter);
  Fire(hero, "OnAnimatorEnteredVehicle");
  Press("Action");
  ASSERT_EQ(State(drive), State::Exit);
  Press("Action");
  EXPECT_EQ(State(drive), State::Exit);
  // One entry for each step, so neither of the surplus presses reached the source.
  EXPECT_EQ(*car.calls, (Calls{"GoingForVehicle", "EnterVehicle", "EnteredVehicle", "ExitVehicle"}));
}

TEST_F(DriveTest, BoatAndTankWithoutTeleportNeverReachTheDrive) {
  for (const Family& family : {kBoat, kTank}) {
    engine::GameObject& hero = DriverAtFirstLocation();
    VehicleRef vehicle = Vehicle(family);
    DriveAbility& ability = *family.ability(hero);
    Press("Action");
    ASSERT_TRUE(ability.IsActive()) << family.name;
    // Tries the entered events of the other families as well, to show that boat and tank react to
    // none of them.
    for (const char* event : {"OnAnimatorEnteredVehicle", "OnAnimatorEnteredBike", "OnAnimatorEnteredJetPack",
                              "OnAnimatorEnteredTrainPack"}) {
      Fire(hero, event);
    }
    Press("Action");
    Seconds(1);
    EXPECT_EQ(State(ability), State::Enter) << family.name;
    EXPECT_EQ(*vehicle.calls, (Calls{"GoingForVehicle", "EnterVehicle"})) << family.name;
    // Needed before the destruction because the ability is still active in Enter.
    Locomotion(hero).StopAllAbilities();
    engine->Destroy(hero);
    engine->Destroy(*vehicle.root);
    Steps(1);
  }
}

// Mended: events for an ability that does not wait for them change nothing.
TEST_F(DriveTest, EnteredAndExitedEventsReachOnlyTheAbilityWaitingForThem) {
  engine::GameObject& hero = DriverAtFirstLocation();
  VehicleRef bike = Vehicle(kBike, "Bike");
  // Placed out of reach, so the plane's ability sees the same events on the same driver but does
  // not run.
  VehicleRef plane = Vehicle(kPlane, "Plane", {0, 0, 30});
  DriveAbility& riding = *kBike.ability(hero);
  DriveAbility& flying = *kPlane.ability(hero);

  Fire(hero, "OnAnimatorEnteredBike");  // nobody runs
  Fire(hero, "OnAnimatorExitedBike");
  EXPECT_TRUE(bike.calls->empty());
  // An ability that has not been started also reads as Enter, so the state alone does not tell
  // whether it runs; IsActive does.
  EXPECT_EQ(State(flying), State::Enter);

  Press("Action");
  ASSERT_TRUE(riding.IsActive());
  Fire(hero, "OnAnimatorExitedBike");  // not yet leaving
  EXPECT_EQ(State(riding), State::Enter);
  Fire(hero, "OnAnimatorEnteredBike");  // the plane shares the names but does not run
  Fire(hero, "OnAnimatorEnteredBike");  // already seated
  EXPECT_EQ(State(riding), State::Drive);
  // The entered event was fired twice during the ride, but only the one that ended Enter may reach
  // the source.
  EXPECT_EQ(std::count(bike.calls->begin(), bike.calls->end(), "EnteredVehicle"), 1);
  EXPECT_TRUE(plane.calls->empty());
  EXPECT_FALSE(flying.IsActive());
}

// ---- Forced stops ---------------------------------------------------------------------------

TEST_F(DriveTest, AForcedStopWhileSeatedGetsOutOnceAndPutsEverythingBack) {
  for (const Family& family : kAll) {
    engine::GameObject& hero = DriverAtFirstLocation();
    VehicleRef vehicle = Vehicle(family);
    DriveAbility& ability = *family.ability(hero);
    ability.m_DisableMeshRenderers = true;
    // The renderers have to hang below the driver before it is seated, as hiding takes place
    // during the entry.
    engine::GameObject& look = Object("Look", {}, &hero.transform());
    auto& skin = look.AddComponent<engine::Renderer>();
    auto& hidden = look.AddComponent<engine::Renderer>();
    hidden.SetEnabled(false);  // hidden before: stays hidden
    // Both capsule values are measured before the ride, so the checks after the stop do not depend
    // on the driver's dimensions.
    const float capBefore = EndCap(hero);
    const float heightBefore = hero.GetComponent<physics::CapsuleCollider>()->height();

    Seated(family, hero);
    EXPECT_FALSE(skin.enabled()) << family.name;
    // Seated, families with movesCapsuleEndCap have the offset lowered by 1, so 0 becomes -1; for
    // the others it must not move.
    EXPECT_EQ(EndCap(hero), capBefore - (ability.variant().movesCapsuleEndCap ? 1.f : 0.f)) << family.name;
    Locomotion(hero).StopAllAbilities();

    EXPECT_FALSE(ability.IsActive()) << family.name;
    const Calls& calls = *vehicle.calls;
    // Counts single calls instead of comparing whole logs, because the number of GoingForVehicle
    // entries differs between cached and uncached families.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ExitVehicle"), 1) << family.name;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ExitedVehicle"), 1) << family.name;
    EXPECT_LT(std::find(calls.begin(), calls.end(), "ExitVehicle"), std::find(calls.begin(), calls.end(), "ExitedVehicle"))
        << family.name;
    EXPECT_EQ(EndCap(hero), capBefore) << family.name;
    EXPECT_FLOAT_EQ(hero.GetComponent<physics::CapsuleCollider>()->height(), heightBefore) << family.name;
    EXPECT_TRUE(skin.enabled()) << family.name;
    // Restoring means returning each renderer to its earlier state; simply enabling them all would
    // fail here.
    EXPECT_FALSE(hidden.enabled()) << family.name;
    EXPECT_EQ(hero.transform().parent(), nullptr) << family.name;
    // The vehicle must be released both as parent and as moving platform, or the character could
    // still be carried along by it.
    EXPECT_EQ(Locomotion(hero).movingPlatform(), nullptr) << family.name;
    engine->Destroy(hero);
    engine->Destroy(*vehicle.root);
    Steps(1);
  }
}

TEST_F(DriveTest, AForcedStopDuringTheExitTellsTheSourceAgainThatTheExitBegins) {
  engine::GameObject& hero = DriverAtFirstLocation();
  VehicleRef car = Vehicle(kDrive);
  Press("Action");
  Fire(hero, "OnAnimatorEnteredVehicle");
  Press("Action");
  Locomotion(hero).StopAllAbilities();
  // ExitVehicle appears twice, from the request and from the forced stop, while ExitedVehicle
  // comes once. A source therefore has to cope with hearing the start of an exit again.
  EXPECT_EQ(*car.calls, (Calls{"GoingForVehicle", "EnterVehicle", "EnteredVehicle", "ExitVehicle", "ExitVehicle",
                               "ExitedVehicle", "GoingForVehicle"}));
}

// Mended: a stop before the character sat leaves the capsule as it was.
TEST_F(DriveTest, AForcedStopWhileGettingInLeavesTheCapsuleAsItWas) {
  engine::GameObject& hero = DriverAtFirstLocation();
  VehicleRef car = Vehicle(kDrive);
  DriveAbility& drive = *kDrive.ability(hero);
  const float heightBefore = hero.GetComponent<physics::CapsuleCollider>()->height();
  Press("Action");
  ASSERT_EQ(State(drive), State::Enter);
  Locomotion(hero).StopAllAbilities();
  // The end cap is lowered only on sitting down. Raising it by 1 on this early stop would leave
  // the offset at 1 instead of 0.
  EXPECT_EQ(EndCap(hero), 0.f);
  EXPECT_FLOAT_EQ(hero.GetComponent<physics::CapsuleCollider>()->height(), heightBefore);
  // The source hears the two exit calls although EnteredVehicle was not sent, so it cannot count
  // on the calls coming in complete pairs.
  EXPECT_EQ(*car.calls, (Calls{"GoingForVehicle", "EnterVehicle", "ExitVehicle", "ExitedVehicle", "GoingForVehicle"}));
  EXPECT_EQ(Locomotion(hero).updateLocation, character::UpdateLocation::Update);
}

// ---- While driving --------------------------------------------------------------------------

TEST_F(DriveTest, TheSeatedCharacterTurnsToTheSeatExceptOnBikesAndPlanes) {
  for (const Family& family : kAll) {
    engine::GameObject& hero = DriverAtFirstLocation();
    VehicleRef vehicle = Vehicle(family);
    Seated(family, hero);
    const Quaternion seat = (*vehicle.seat)->rotation();
    // Turns the driver 60 degrees away from the seat about the vertical, far beyond either
    // tolerance used below.
    const Quaternion away = Quaternion::AngleAxis(60, Vector3::up()) * seat;
    hero.transform().SetRotation(away);
    Seconds(3);
    const float left = Quaternion::Angle(hero.transform().rotation(), seat);
    // The variant's flag selects the expected result: less than 1 degree left for families that
    // turn, the full 60 for the rest.
    if (family.ability(hero)->variant().turnsToSeat) {
      EXPECT_LT(left, 1.f) << family.name;
    } else {
      EXPECT_NEAR(left, 60.f, 0.01f) << family.name;
    }
    Locomotion(hero).StopAllAbilities();
    engine->Destroy(hero);
    engine->Destroy(*vehicle.root);
    Steps(1);
  }
}

TEST_F(DriveTest, ItemAbilitiesAndCrouchingWaitTillTheRideIsOverBarAimingWhenAllowed) {
  // The extra abilities are added in the callback given to MakeDriver, so this driver alone
  // carries them and the other tests keep the plain one.
  engine::GameObject& hero = MakeDriver({-1.6f, 0, 0}, [](engine::GameObject& h) {
    h.AddComponent<character::Inventory>();
    h.AddComponent<character::ItemSetManager>().itemSets.push_back(character::ItemSet{{""}, true});
    h.AddComponent<character::EquipUnequip>();
    h.AddComponent<character::Aim>();
    h.AddComponent<character::HeightChange>();
  });
  hero.transform().SetEulerAngles({0, 90, 0});
  Vehicle(kDrive);
  DriveAbility& drive = Seated(kDrive, hero);
  auto& equip = *hero.GetComponent<character::EquipUnequip>();
  auto& aim = *hero.GetComponent<character::Aim>();
  // The return value tells whether equipping started; while the character is seated it must be
  // refused.
  EXPECT_FALSE(equip.EquipItemSet(0));
  Press("Crouch");
  EXPECT_FALSE(hero.GetComponent<character::HeightChange>()->IsActive());
  engine->input().SetKey("Fire2", true);
  Steps(1);
  EXPECT_FALSE(aim.IsActive());
  // The button is let go for one frame, so that the press after m_CanAim is set counts as a new
  // one.
  engine->input().SetKey("Fire2", false);
  Steps(1);
  drive.m_CanAim = true;
  engine->input().SetKey("Fire2", true);
  Steps(1);
  EXPECT_TRUE(aim.IsActive());
  // Asked again with aiming allowed: the permission covers Aim alone and does not open the way for
  // equipping.
  EXPECT_FALSE(equip.EquipItemSet(0));
}

TEST_F(DriveTest, DebugLinesOfTheBoatTankBikeAndPlaneTeleports) {
  struct Case {
    Family family;
    const char* line;
    // True if the line may appear only with the exit, false if the entry already writes it.
    bool onExit;
  };
  for (const Case& c : {Case{kBoat, "WillTryStopAbility", true}, Case{kTank, "WillTryStopAbility", true},
                        Case{kBike, "Exit Bike", true}, Case{kPlane, "Teleporting", false}}) {
    engine::GameObject& hero = DriverAtFirstLocation();
    VehicleRef vehicle = Vehicle(c.family);
    // Created inside the loop and before the entry, so each round starts with an empty capture and
    // still catches what the entry logs.
    engine::LogCapture log;
    Seated(c.family, hero);
    // The plane's line must be there already, while the other three must not have been written
    // yet.
    EXPECT_EQ(log.Contains(c.line), !c.onExit) << c.family.name;
    Press("Action");
    // For the plane this is met by the line from the entry, since the capture keeps what it has
    // seen.
    EXPECT_TRUE(log.Contains(c.line)) << c.family.name;
    engine->Destroy(hero);
    engine->Destroy(*vehicle.root);
    Steps(1);
  }
}

}  // namespace
