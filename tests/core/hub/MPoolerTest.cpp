/*
 * Sends vehicles back to the hub's pools and replaces them with wrecks, checking the parent, the
 * hub's counts and the active state for each kind. Pooler works in a fixed order: the vehicle is
 * hung under its pool and counted back, and then switched off. A probe component on the test
 * vehicles records what it sees during the switch-off, since the end state alone would not reveal
 * the order. The last test runs with no hub at all, where just the switch-off is left.
 */
#include "core/hub/MPooler.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/hub/KorvinController.h"
#include "platform/engine/Engine.h"
#include "tests/support/CityFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Transform;
using engine::Vector3;
using Kind = MPooler::PoolName;
using TransformSlot = engine::Handle<Transform> KorvinController::*;

using Counts = std::array<std::int32_t, 4>;  // cars, helicopters, boats, planes out in the city

// The order here is what the count numbers in the test tables refer to: 0 for cars, 1 for
// helicopters, 2 for boats and 3 for planes.
Counts CountsOf(const KorvinController& hub) {
  return {hub.spawnedPlayerCars, hub.spawnedHeliCount, hub.spawnedBoatCount, hub.spawnedPlaneCount};
}

// Writes down, as the vehicle is first switched off, where it hangs and what the hub counts.
class SwitchOffProbe final : public engine::Component {
  KORVIN_COMPONENT(SwitchOffProbe, engine::Component)

  void OnDisable() override {
    if (switchedOff || !KorvinController::manager) return;  // not again when the city unloads
    switchedOff = true;
    // This runs in the middle of the switch-off, so a parent or count changed after it would be
    // recorded with its old value.
    parentThen = transform().parent();
    countsThen = CountsOf(*KorvinController::manager);
  }

  bool switchedOff = false;
  Transform* parentThen = nullptr;
  Counts countsThen{};
};

class MPoolerTest : public testsupport::CityFixture {
 protected:
  // The reference is bound to the hub of this one load, so a test in this group must not load the
  // city again and go on using it.
  MPoolerTest() : hub(LoadCity()) {
    engine->RunFrame();
    // Starting all counts at 5 leaves room to go down and makes a change to the wrong count
    // visible.
    hub.spawnedPlayerCars = hub.spawnedHeliCount = hub.spawnedBoatCount = hub.spawnedPlaneCount = 5;
  }

  MPooler& Vehicle(Kind kind, const Vector3& at = {30, 0, 30}) {
    engine::GameObject& vehicle = engine->activeScene()->CreateObject("Vehicle");
    // The turn of 40 degrees gives the wreck test a rotation that differs from the default, so a
    // wreck placed without copying it would be caught.
    vehicle.transform().SetPositionAndRotation(at, engine::Quaternion::Euler(0, 40, 0));
    vehicle.AddComponent<SwitchOffProbe>();
    auto& pooler = vehicle.AddComponent<MPooler>();
    pooler.poolName = kind;
    return pooler;
  }
  static SwitchOffProbe& Probe(MPooler& pooler) { return *pooler.gameObject().GetComponent<SwitchOffProbe>(); }

  KorvinController& hub;
};

TEST_F(MPoolerTest, EachKindGoesBackUnderItsPoolCountedBackBeforeItIsSwitchedOff) {
  struct Case {
    Kind kind;
    TransformSlot pool;  // null: the vehicle stays where it is
    int count;           // the count in Counts that goes down, or -1
    bool switchedOff;
  };
  const Case cases[] = {
      {Kind::PlayerCarPool, &KorvinController::playerCarPool, 0, true},
      {Kind::HeliPool, &KorvinController::heliPool, 1, true},
      {Kind::BoatPool, &KorvinController::boatPool, 2, true},
      {Kind::PlanePool, &KorvinController::planePool, 3, true},
      {Kind::LuxuryCarPool, &KorvinController::luxuryCarPool, -1, true},
      {Kind::PoliceCarPool, nullptr, -1, false},
      {Kind::PoliceDriverPool, nullptr, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    MPooler& pooler = Vehicle(c.kind);
    Counts expected = CountsOf(hub);
    // At most one count changes. Showroom cars have a pool but no count, and the police kinds have
    // neither, so -1 leaves all four as they were.
    if (c.count >= 0) expected[static_cast<std::size_t>(c.count)] -= 1;
    // The method is found by its name as text, so renaming it in the class would compile and fail
    // only here at run time.
    ASSERT_TRUE(pooler.CallMethod("Pooler"));  // the way a vehicle's scene wiring calls it
    SwitchOffProbe& probe = Probe(pooler);
    EXPECT_EQ(pooler.gameObject().activeSelf(), !c.switchedOff);
    EXPECT_EQ(probe.switchedOff, c.switchedOff);
    Transform* expectedParent = c.pool ? (hub.*c.pool).get() : nullptr;
    // Without this, a pool missing from the scene would be null and would match a vehicle that was
    // never given a parent.
    ASSERT_TRUE(!c.pool || expectedParent);
    EXPECT_EQ(pooler.transform().parent(), expectedParent);
    EXPECT_EQ(CountsOf(hub), expected);
    if (c.switchedOff) {
      // By the time it is switched off it already hangs under its pool and is counted back.
      EXPECT_EQ(probe.parentThen, expectedParent);
      EXPECT_EQ(probe.countsThen, expected);
    }
  }
}

TEST_F(MPoolerTest, ReturningTwiceCountsTwiceAndAKindWithoutAPoolIsStillCountedAndSwitchedOff) {
  MPooler& car = Vehicle(Kind::PlayerCarPool);
  car.Pooler();
  car.Pooler();
  // Nothing remembers that the car is already back, so each call takes one off: 5 becomes 3.
  // Callers have to make sure that a vehicle is returned once.
  EXPECT_EQ(hub.spawnedPlayerCars, 3);
  EXPECT_EQ(car.transform().parent(), hub.playerCarPool.get());

  hub.spawnedPlaneCount = 0;
  // With the pool gone the vehicle has nowhere to hang and keeps no parent, but the count still
  // drops and it is still switched off.
  hub.planePool = nullptr;
  MPooler& plane = Vehicle(Kind::PlanePool);
  plane.Pooler();
  EXPECT_EQ(hub.spawnedPlaneCount, -1);  // never held at zero
  EXPECT_EQ(plane.transform().parent(), nullptr);
  EXPECT_FALSE(plane.gameObject().activeSelf());
}

TEST_F(MPoolerTest, AShowroomCarInACityWithoutAShowroomGoesBackAndIsSwitchedOffAtOnce) {
  MPooler& car = Vehicle(Kind::LuxuryCarPool);
  car.index = 3;
  car.Pooler();
  EXPECT_FALSE(car.gameObject().activeSelf());
  EXPECT_EQ(car.transform().parent(), hub.luxuryCarPool.get());
  // A further frame shows that nothing switches the car on again later.
  engine->RunFrame();
  EXPECT_FALSE(car.gameObject().activeSelf());
}

TEST_F(MPoolerTest, AWreckOfTheVehiclesKindTakesItsPlace) {
  struct Case {
    Kind kind;
    // The test looks only at whether this is null, which decides if a wreck is expected; the wreck
    // itself is found by name.
    TransformSlot holder;  // null: no wreck
    std::string wreck;
  };
  const Case cases[] = {
      {Kind::PlayerCarPool, &KorvinController::destructiveCarHolder, "DestructiveCar(Clone)"},
      {Kind::LuxuryCarPool, &KorvinController::destructiveCarHolder, "DestructiveCar(Clone)"},
      {Kind::HeliPool, &KorvinController::destructiveHeliHolder, "DestructiveHeli(Clone)"},
      {Kind::BoatPool, nullptr, ""},
      {Kind::PlanePool, nullptr, ""},
      {Kind::PoliceCarPool, nullptr, ""},
      {Kind::PoliceDriverPool, nullptr, ""},
  };
  const Vector3 at{12, 0, 70};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    MPooler& vehicle = Vehicle(c.kind, at);
    // The vehicle is already part of this number, so an equal count afterwards means that no
    // object was added for a kind without a wreck.
    const std::size_t wrecksBefore = engine->activeScene()->objects().size();
    ASSERT_TRUE(vehicle.CallMethod("DestrutivePooler"));
    // Leaving a wreck does not put the vehicle away; that takes a separate call to Pooler.
    EXPECT_TRUE(vehicle.gameObject().activeSelf());
    if (!c.holder) {
      EXPECT_EQ(engine->activeScene()->objects().size(), wrecksBefore);
      continue;
    }
    engine::GameObject* wreck = engine->Find(c.wreck);
    ASSERT_NE(wreck, nullptr);
    EXPECT_TRUE(engine::Approximately(wreck->transform().position(), at, 1e-4f));
    EXPECT_TRUE(engine::Approximately(wreck->transform().rotation(), vehicle.transform().rotation(), 1e-2f));
    // Player and showroom cars leave wrecks of the same name, so the old one must be gone before
    // the next case or the search could find it instead.
    engine->Destroy(*wreck);
    engine->RunFrame();
  }
}

class MPoolerWithoutHubTest : public testsupport::EngineFixture {};

TEST_F(MPoolerWithoutHubTest, WithoutAHubAPooledVehicleIsOnlySwitchedOff) {
  MPooler* pooler = nullptr;
  LoadScene([&](engine::Scene& scene) { pooler = &scene.CreateObject("Car").AddComponent<MPooler>(); });
  ASSERT_EQ(KorvinController::manager.get(), nullptr);
  // A helicopter would leave a wreck if there were a hub, so the single object counted at the end
  // shows that none is made without one.
  pooler->poolName = Kind::HeliPool;
  pooler->Pooler();
  EXPECT_FALSE(pooler->gameObject().activeSelf());
  pooler->DestrutivePooler();
  EXPECT_EQ(engine->activeScene()->objects().size(), 1u);
}

}  // namespace
