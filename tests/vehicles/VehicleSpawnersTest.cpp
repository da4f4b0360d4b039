/*
 * Runs the four kinds of pooled vehicle spawner through the same test bodies, with one table row
 * per kind giving its spawner, its pool and counter in the hub, and its timing. For each row the
 * city is loaded again, seven markers are set near the player and ten switched-off vehicles wait
 * in a pool. Frames are then stepped until a pass falls due, and the hub's counter, the pool's
 * children and the vehicles' parents show what it did. The reservation lookup is tested apart, in
 * an empty scene.
 */
#include "vehicles/VehicleSpawners.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/hub/MPooler.h"
#include "platform/physics/Collider.h"
#include "tests/support/CityFixture.h"
#include "vehicles/SpawnReservation.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kMarkerLayer = 20;
constexpr float kStep = 0.02f;

// A drive source as the spawners see it.
class ReservingSource final : public engine::Component, public SpawnReservation {
  // The class name matters here, since ReservationOf is asked for this source by the string
  // "ReservingSource".
  KORVIN_COMPONENT(ReservingSource, engine::Component)
  void ReservePoint(engine::Transform* point) override { reserved = point; }
  void DeReservedPos() override { reserved.Reset(); }
  engine::Handle<engine::Transform> reserved;
};

struct Kind {
  const char* name;
  std::function<PooledVehicleSpawner&(GameObject&)> add;
  // Pointers to members let one test body reach a different hub field for each row, written
  // hub->*kind.count.
  engine::Handle<engine::Transform> KorvinController::*pool;
  std::int32_t KorvinController::*count;
  float pass;
  int perPass;
  MPooler::PoolName poolName;
};

const Kind kKinds[] = {
    {"heli", [](GameObject& o) -> PooledVehicleSpawner& { return o.AddComponent<MHeliSpawner>(); },
     &KorvinController::heliPool, &KorvinController::spawnedHeliCount, 4, 5, MPooler::PoolName::HeliPool},
    {"plane", [](GameObject& o) -> PooledVehicleSpawner& { return o.AddComponent<MPlaneSpawner>(); },
     &KorvinController::planePool, &KorvinController::spawnedPlaneCount, 4, 5, MPooler::PoolName::PlanePool},
    {"boat", [](GameObject& o) -> PooledVehicleSpawner& { return o.AddComponent<MBoatSpawner>(); },
     &KorvinController::boatPool, &KorvinController::spawnedBoatCount, 6, 3, MPooler::PoolName::BoatPool},
    {"jet-pack", [](GameObject& o) -> PooledVehicleSpawner& { return o.AddComponent<JetPackSpawner>(); },
     &KorvinController::jetPackCarPool, &KorvinController::spawnedJetPacks, 3, 5, MPooler::PoolName::PlayerCarPool},
};

class VehicleSpawnersTest : public testsupport::CityFixture {
 protected:
  // Loads a new city for each row, so pointers taken from the hub, the pool or the spawner before
  // this call must not be used after it.
  void Reload(const Kind& kind) {
    hub = &LoadCity();
    engine->RunFrame(kStep);
    // The city's own spawners are switched off so that they cannot move the counter, which the
    // tests compare with fixed numbers.
    for (auto* other : engine->FindObjectsOfType<PooledVehicleSpawner>()) other->gameObject().SetActive(false);
    hub->*kind.count = 0;
    vehicles.clear();
    pool = &engine->activeScene()->CreateObject("Pool");
    hub->*kind.pool = pool->transform();
    for (int i = 0; i < 7; ++i) {
      GameObject& marker = engine->activeScene()->CreateObject("Marker" + std::to_string(i));
      // The markers run from x 10 to x 34 at z 10, about 14 to 35 units from the player: inside
      // the radius of 60 set below, outside the 2 used later to send vehicles back.
      marker.transform().SetPosition(hub->player->position() + Vector3{10.f + 4.f * static_cast<float>(i), 0, 10});
      marker.SetLayer(kMarkerLayer);
      marker.AddComponent<physics::BoxCollider>().SetIsTrigger(true);
    }
    for (int i = 0; i < 10; ++i) {
      GameObject& vehicle = engine->activeScene()->CreateObject("Vehicle" + std::to_string(i));
      vehicle.transform().SetParent(&pool->transform());
      vehicle.AddComponent<MPooler>().poolName = kind.poolName;
      vehicle.AddComponent<ReservingSource>();
      vehicle.SetActive(false);
      vehicles.emplace_back(vehicle);
    }
    GameObject& object = engine->activeScene()->CreateObject("Spawner");
    spawner = &kind.add(object);
    spawner->radius = 60;
    // Despite the field's name, the mask is given the layer of the very markers that the tests
    // expect to be filled.
    spawner->ignoreMask = physics::LayerBit(kMarkerLayer);
  }
  void Seconds(float seconds) {
    // The added half rounds to the nearest frame; 3.9 / 0.02 may come out just under 195, and
    // plain truncation would then drop a frame.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) engine->RunFrame(kStep);
  }

  KorvinController* hub = nullptr;
  GameObject* pool = nullptr;
  PooledVehicleSpawner* spawner = nullptr;
  std::vector<engine::Handle<GameObject>> vehicles;
};

TEST_F(VehicleSpawnersTest, EachKindFillsItsMarkersAtOnceUpToACountOfFour) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Reload(kind);
    Seconds(kind.pass - 0.1f);
    EXPECT_EQ(hub->*kind.count, 0);
    Seconds(0.2f);
    EXPECT_EQ(spawner->passes(), 1);
    // With 5 a pass the count stops at 4 although t reads 5; the boats, with 3 a pass, reach 4
    // only on a later pass.
    EXPECT_EQ(hub->*kind.count, std::min(kind.perPass, 4));
    EXPECT_EQ(spawner->t, kind.perPass);
    Seconds(kind.pass * 3);
    EXPECT_EQ(hub->*kind.count, 4);  // 3 still passes the test
    EXPECT_EQ(pool->transform().childCount(), 6);
  }
}

TEST_F(VehicleSpawnersTest, FarVehiclesGoBackAndAJetPackLandsInTheCarPoolStillCounted) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Reload(kind);
    Seconds(kind.pass + 0.1f);
    ASSERT_GT(hub->*kind.count, 0);
    const std::int32_t out = hub->*kind.count;
    spawner->radius = 2;
    Seconds(2.1f);
    const bool jetPack = std::string(kind.name) == "jet-pack";
    // Jet packs carry the car pool's name, so they return there and their own counter stays as it
    // was.
    EXPECT_EQ(hub->*kind.count, jetPack ? out : 0);
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
      GameObject* vehicle = vehicles[i].get();
      ASSERT_NE(vehicle, nullptr);
      EXPECT_FALSE(vehicle->activeSelf());
      // Vehicles leave the pool in the order they were made, so the first ones, as many as were
      // counted, are those that were out.
      const bool wasOut = static_cast<std::int32_t>(i) < out;
      EXPECT_EQ(vehicle->transform().parent(), jetPack && wasOut ? hub->playerCarPool.get() : &pool->transform());
    }
  }
}

// A name the vehicle does not carry is passed over, and null comes back when none of them fits.
TEST(ReservationOf, TakesTheFirstNamedSourceTheVehicleCarries) {
  testsupport::TempFolder folder;
  engine::Engine engine(engine::EngineOptions{folder.path()});
  engine.RegisterScene("Test", [](engine::Scene&) {});
  engine::Scene* scene = engine.LoadSceneNow("Test");
  GameObject& vehicle = scene->CreateObject("Vehicle");
  auto& source = vehicle.AddComponent<ReservingSource>();
  EXPECT_EQ(ReservationOf(vehicle, {"CarDriveSource", "ReservingSource"}), &source);
  EXPECT_EQ(ReservationOf(vehicle, {"CarDriveSource"}), nullptr);
}

}  // namespace
