#include "city/CityTrafficSpawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "city/PedestrianController.h"
#include "city/TrafficCarBrake.h"
#include "core/hub/Hub.h"
#include "core/hub/Layers.h"
#include "core/hub/MAudioManager.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/Spline.h"
#include "platform/traffic/RoadGraph.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/traffic/SimpleCar.h"
#include "platform/traffic/TrafficAI.h"
#include "platform/view/ScreenView.h"
#include "scenes/Scenes.h"
#include "tests/support/CityFixture.h"
#include "vehicles/CarDriveSource.h"
#include "vehicles/CarIndex.h"
#include "vehicles/RMCDriveSource.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kStep = 0.02f;

class CityTrafficTest : public testsupport::CityFixture {
 protected:
  CityTrafficSpawner& Spawner(KorvinController& hub) {
    auto* spawner = dynamic_cast<CityTrafficSpawner*>(hub.trafficSpawner.get());
    EXPECT_NE(spawner, nullptr);
    return *spawner;
  }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) engine->RunFrame(kStep);
  }
  // Puts the player there at rest, his body with him.
  static void PutStill(engine::Transform& player, const Vector3& at) {
    player.SetPosition(at);
    if (auto* body = player.gameObject().GetComponent<physics::Rigidbody>()) {
      body->SetVelocity({});
      body->SetPosition(at);
    }
  }
  // Puts an agent there, turned so, at rest: its body with it.
  static void PutAtRest(engine::Transform& agent, const Vector3& at, const engine::Quaternion& pose) {
    agent.SetPositionAndRotation(at, pose);
    if (auto* body = agent.gameObject().GetComponent<physics::Rigidbody>()) {
      body->SetVelocity({});
      body->SetAngularVelocity({});
      body->SetPosition(at);
      body->SetRotation(pose);
    }
  }
  // Whether an agent standing there shows in the camera's picture, within 150 m.
  static bool InPicture(const engine::Camera* camera, const Vector3& at) {
    if (!camera) return false;
    const Vector3 screen = camera->WorldToScreenPoint(at + Vector3{0, 1, 0});
    return screen.z > 0 && screen.z < 150 && screen.x >= 0 && screen.x <= static_cast<float>(camera->pixelWidth()) &&
           screen.y >= 0 && screen.y <= static_cast<float>(camera->pixelHeight());
  }

  // Frame by frame, the agents that come out on the road: switched on, or moved more than 5 m in
  // a frame (put back elsewhere).
  class Appearances {
   public:
    template <class OnAppear>
    void Watch(const CityTrafficSpawner& spawner, OnAppear&& onAppear) {
      const int slots = spawner.agentCount();
      wasActive_.resize(static_cast<std::size_t>(slots), false);
      wasAt_.resize(static_cast<std::size_t>(slots));
      for (int slot = 0; slot < slots; ++slot) {
        const traffic::TrafficAI* ai = spawner.trafficCars[slot];
        const auto i = static_cast<std::size_t>(slot);
        const bool active = ai && ai->gameObject().activeInHierarchy();
        const Vector3 now = active ? ai->transform().position() : Vector3::zero();
        if (active && (!wasActive_[i] || Vector3::Distance(now, wasAt_[i]) > 5)) onAppear(now);
        wasActive_[i] = active;
        wasAt_[i] = now;
      }
    }

   private:
    std::vector<bool> wasActive_;
    std::vector<Vector3> wasAt_;
  };
};

TEST_F(CityTrafficTest, TheSettingDecidesTheAmountAndEveryAgentCarriesItsSlot) {
  struct Case {
    std::optional<int> stored;
    int expected;
  };
  // A saved amount past the settings slider's ends is held to them.
  for (const Case& c : {Case{9, 9}, Case{std::nullopt, 17}, Case{1'000'000, 25}, Case{-4, 0}}) {
    SCOPED_TRACE(c.expected);
    if (c.stored) {
      engine->prefs().SetInt("TrafficDenisty", *c.stored);
    } else {
      engine->prefs().DeleteKey("TrafficDenisty");
    }
    KorvinController& hub = LoadCity();
    CityTrafficSpawner& spawner = Spawner(hub);
    Seconds(20);
    EXPECT_EQ(spawner.amount, c.expected);
    // The walkers the spawner keeps beside the cars are counted apart.
    ASSERT_EQ(spawner.agentCount(), c.expected + spawner.pedestrianAmount);
    EXPECT_EQ(spawner.activeAgentCount() - spawner.activePedestrianCount(), c.expected);
    for (int slot = 0; slot < spawner.agentCount(); ++slot) {
      traffic::TrafficAI* ai = spawner.trafficCars[slot];
      ASSERT_NE(ai, nullptr);
      const CarIndex* index = ai->gameObject().GetComponent<CarIndex>();
      ASSERT_NE(index, nullptr);
      EXPECT_EQ(index->myIndex, slot);
    }
  }
}

TEST_F(CityTrafficTest, TheSpawnerFollowsThePlayerOnTheGroundEveryTenthFrame) {
  KorvinController& hub = LoadCity();
  CityTrafficSpawner& spawner = Spawner(hub);
  engine->RunFrame(kStep);
  const float height = spawner.transform().position().y;
  hub.player->SetPosition({70, 3, -25});
  int moved = -1;
  for (int frame = 0; frame < 10 && moved < 0; ++frame) {
    engine->RunFrame(kStep);
    const Vector3 at = spawner.transform().position();
    if (std::abs(at.x - hub.player->position().x) < 0.5f && std::abs(at.z - hub.player->position().z) < 0.5f) {
      moved = frame;
      EXPECT_EQ(at.y, height);
    }
  }
  EXPECT_GE(moved, 0);
  EXPECT_EQ(engine->time().frameCount % 10, 0u);
}

// A player standing in the road never sees a car or a walker appear beside him: the traffic puts
// its agents on the road, new or taken off and put back, well away from him.
TEST_F(CityTrafficTest, NoCarOrWalkerAppearsNearAPlayerStandingInTheRoad) {
  KorvinController& hub = LoadCity();
  CityTrafficSpawner& spawner = Spawner(hub);
  Seconds(1);
  const traffic::RoadGraph& graph = *spawner.network->graph();
  // He stands in the middle of the car lane nearest the middle of the roads.
  Vector3 stand;
  float nearest = 1e9f;
  for (int lane : graph.lanes()) {
    if (!(graph.path(lane).kinds & traffic::kinds::Car)) continue;
    const Vector3 middle = graph.PointAt(lane, graph.path(lane).length() / 2);
    const float distance = Vector3::Distance(middle, {40, 0, 0});
    if (distance < nearest) {
      nearest = distance;
      stand = middle;
    }
  }
  engine::Transform& player = *hub.player;
  auto put = [&] {
    player.SetPosition(stand);
    if (auto* body = player.gameObject().GetComponent<physics::Rigidbody>()) {
      body->SetVelocity({});
      body->SetPosition(stand);
    }
  };
  put();
  const int cars = spawner.amount;
  const int walkers = spawner.pedestrianAmount;
  Appearances appearances;
  float closest = 1e9f;
  int appeared = 0;
  // The traffic takes everybody off the road and puts them back, time and again.
  for (int round = 0; round < 8; ++round) {
    spawner.amount = 0;
    spawner.pedestrianAmount = 0;
    Seconds(0.1f);
    spawner.amount = cars;
    spawner.pedestrianAmount = walkers;
    for (int frame = 0; frame < 150; ++frame) {
      engine->RunFrame(kStep);
      put();
      appearances.Watch(spawner, [&](const Vector3& at) {
        ++appeared;
        closest = std::min(closest, Vector3::Distance(Vector3{at.x, 0, at.z}, Vector3{stand.x, 0, stand.z}));
      });
    }
  }
  EXPECT_GT(appeared, 8 * (cars + walkers) / 2);
  EXPECT_GE(closest, 12.f);
}

// A player standing in the way of a walker on the pavement or of a bike in its lane, or his
// vehicle standing in the bike's lane: it stops short of him, rather than walking into him and
// shoving him along or running him, or his vehicle, down. (A car has its brake zone for him as
// well, and so has a bike.)
TEST_F(CityTrafficTest, AnAgentStopsShortOfAPlayerStandingInItsWay) {
  struct Case {
    const char* name;
    bool walker;     // a walker, or else the traffic's bike
    float ahead;     // where the player stands ahead of it on its path
    float clearing;  // what it keeps between its middle and his
    float near;      // how near it comes
    bool vehicle = false;  // his vehicle stands there along the lane, he beside the road
  };
  for (const Case& c : {Case{"walker", true, 8, 0.9f, 6}, Case{"bike", false, 30, 1.6f, 6},
                        Case{"bike, at his vehicle", false, 30, 3.4f, 9, true}}) {
    SCOPED_TRACE(c.name);
    KorvinController& hub = LoadCity();
    CityTrafficSpawner& spawner = Spawner(hub);
    const traffic::RoadGraph& graph = *spawner.network->graph();
    // One of them on the road with room enough ahead of it on its own path.
    const traffic::TrafficAI* agent = nullptr;
    Vector3 stand;
    for (int second = 0; second < 60 && !agent; ++second) {
      Seconds(1);
      for (int slot = 0; slot < spawner.agentCount() && !agent; ++slot) {
        const traffic::TrafficAI* ai = spawner.trafficCars[slot];
        if (!ai || !ai->gameObject().activeInHierarchy()) continue;
        const bool walker = ai->kind == traffic::kinds::Pedestrian;
        if (walker != c.walker || (!walker && ai->gameObject().name() != "TrafficBike(Clone)")) continue;
        const int path = ai->currentPath();
        if (path < 0) continue;
        const float along = graph.Project(path, ai->transform().position(), 0, -1, nullptr);
        if (along + c.ahead + 2 > graph.path(path).length()) continue;
        agent = ai;
        stand = graph.PointAt(path, along + c.ahead);
      }
    }
    ASSERT_NE(agent, nullptr);
    engine::Transform* player = hub.player.get();
    if (c.vehicle) {
      // A car's size, tagged and layered as the vehicle he drives is.
      GameObject& vehicle = engine->activeScene()->CreateObject("Vehicle");
      vehicle.SetTag("Player");
      vehicle.SetLayer(layers::kPlayerVehicle);
      const int path = agent->currentPath();
      const float along = graph.Project(path, stand, 0, -1, nullptr);
      vehicle.transform().SetPositionAndRotation(stand + Vector3{0, 0.8f, 0},
                                                 engine::Quaternion::LookRotation(graph.DirectionAt(path, along)));
      vehicle.AddComponent<physics::Rigidbody>().SetIsKinematic(true);
      vehicle.AddComponent<physics::BoxCollider>().SetSize({1.9f, 1.5f, 4.2f});
      player = &vehicle.transform();
    } else {
      player->SetPosition(stand);
      if (auto* body = player->gameObject().GetComponent<physics::Rigidbody>()) {
        body->SetVelocity({});
        body->SetPosition(stand);
      }
    }
    engine->RunFrame(kStep);
    const Vector3 start = player->position();
    const auto flat = [](const Vector3& v) { return Vector3{v.x, 0, v.z}; };
    float closest = 1e9f;
    for (int frame = 0; frame < static_cast<int>(10 / kStep); ++frame) {
      engine->RunFrame(kStep);
      if (!agent->gameObject().activeInHierarchy()) break;
      closest = std::min(closest, Vector3::Distance(flat(agent->transform().position()), flat(player->position())));
    }
    // It came up to the player, and the player stood where he was.
    EXPECT_LT(closest, c.near);
    EXPECT_GT(closest, c.clearing);
    EXPECT_LT(Vector3::Distance(flat(player->position()), flat(start)), 0.3f);
  }
}

// A player standing in the traffic's way, on a junction, a crossing, a lane or a pavement, holds
// up the cars and walkers that come to him for longer than the traffic waits for one stuck. None
// of them vanishes before his eyes, and once he steps off the road they go on.
TEST_F(CityTrafficTest, AgentsThePlayerHoldsUpWaitInHisViewAndGoOnOnceHeStepsAside) {
  enum class Where { Junction, Crossing, Lane, Pavement };
  struct Case {
    const char* name;
    Where where;
  };
  const auto flat = [](const Vector3& v) { return Vector3{v.x, 0, v.z}; };
  float longestHeldAnywhere = -1e9f;  // past the time the traffic waits for one stuck
  for (const Case& c : {Case{"junction", Where::Junction}, Case{"crossing", Where::Crossing},
                        Case{"lane", Where::Lane}, Case{"pavement", Where::Pavement}}) {
    SCOPED_TRACE(c.name);
    KorvinController& hub = LoadCity();
    CityTrafficSpawner& spawner = Spawner(hub);
    Seconds(1);
    const traffic::RoadGraph& graph = *spawner.network->graph();
    // The spot of its kind nearest a junction of the middle of the roads.
    const Vector3 junction{-40, 0, 0};
    Vector3 stand = junction;
    float nearest = 1e9f;
    for (int id = 0; c.where != Where::Junction && id < graph.pathCount(); ++id) {
      const traffic::Path& path = graph.path(id);
      const bool walked = path.kinds == traffic::kinds::Pedestrian;
      const bool wanted = c.where == Where::Crossing ? path.isConnector() && walked &&
                                                           Vector3::Distance(path.points.front(), path.points.back()) > 10
                          : c.where == Where::Lane ? !path.isConnector() && !walked
                                                   : !path.isConnector() && walked;
      if (!wanted) continue;
      const Vector3 middle = graph.PointAt(id, path.length() / 2);
      if (Vector3::Distance(middle, junction) < nearest) {
        nearest = Vector3::Distance(middle, junction);
        stand = middle;
      }
    }
    engine::Transform& player = *hub.player;
    auto put = [&](const Vector3& at) { PutStill(player, at); };
    const auto inView = [&](const Vector3& at) { return InPicture(hub.GetCurrentActiveCamera(), at); };
    put(stand);
    const int slots = spawner.agentCount();
    std::vector<bool> wasActive(static_cast<std::size_t>(slots), false);
    std::vector<Vector3> wasAt(static_cast<std::size_t>(slots));
    std::vector<float> standingFor(static_cast<std::size_t>(slots), 0);
    int vanishedInView = 0;
    float longestHeld = 0;  // the longest an agent stood near him
    for (int frame = 0; frame < static_cast<int>(240 / kStep); ++frame) {
      engine->RunFrame(kStep);
      put(stand);
      for (int slot = 0; slot < std::min(slots, spawner.agentCount()); ++slot) {
        const traffic::TrafficAI* ai = spawner.trafficCars[slot];
        const auto i = static_cast<std::size_t>(slot);
        const bool active = ai && ai->gameObject().activeInHierarchy();
        const Vector3 at = active ? ai->transform().position() : Vector3::zero();
        const bool gone = wasActive[i] && (!active || Vector3::Distance(at, wasAt[i]) > 5);
        // Before his eyes: in his view and near him. A jam of the traffic's own farther off is
        // cleared all the same.
        if (gone && inView(wasAt[i]) && Vector3::Distance(flat(wasAt[i]), flat(stand)) < 30) ++vanishedInView;
        const bool standing = active && !gone && Vector3::Distance(flat(at), flat(stand)) < 30 &&
                              ai->LocalVelocity().magnitude() < 0.3f;
        standingFor[i] = standing ? standingFor[i] + kStep : 0;
        longestHeld = std::max(longestHeld, standingFor[i]);
        wasActive[i] = active;
        wasAt[i] = at;
      }
    }
    longestHeldAnywhere = std::max(longestHeldAnywhere, longestHeld - spawner.stuckTimeout);
    EXPECT_EQ(vanishedInView, 0);
    // Off the road onto the middle of a block, he lets them go: none stands there for good.
    put({0, 0, 40});
    std::vector<Vector3> heldAt;
    for (int slot = 0; slot < slots; ++slot) {
      const traffic::TrafficAI* ai = spawner.trafficCars[slot];
      if (standingFor[static_cast<std::size_t>(slot)] > spawner.stuckTimeout) heldAt.push_back(ai->transform().position());
    }
    std::vector<float> moved(heldAt.size(), 0);
    for (int frame = 0; frame < static_cast<int>(60 / kStep); ++frame) {
      engine->RunFrame(kStep);
      int k = 0;
      for (int slot = 0; slot < slots; ++slot) {
        if (standingFor[static_cast<std::size_t>(slot)] <= spawner.stuckTimeout) continue;
        const traffic::TrafficAI* ai = spawner.trafficCars[slot];
        const float distance = ai ? Vector3::Distance(ai->transform().position(), heldAt[static_cast<std::size_t>(k)]) : 1e9f;
        moved[static_cast<std::size_t>(k)] = std::max(moved[static_cast<std::size_t>(k)], distance);
        ++k;
      }
    }
    for (const float distance : moved) EXPECT_GT(distance, 3.f);
  }
  // Somewhere he held somebody up for longer than the traffic waits for one stuck.
  EXPECT_GT(longestHeldAnywhere, 0.f);
}

// A car that cannot drive on stands in the road. Near the player and in his view it waits there
// for as long as he watches; farther off it is put back elsewhere as any stuck car is, so a jam he
// merely looks at does not stand for good.
TEST_F(CityTrafficTest, AStuckCarWaitsBeforeThePlayersEyesAndIsPutBackFartherOff) {
  struct Case {
    float distance;  // from the player, who looks at it
    bool stays;
  };
  for (const Case& c : {Case{15, true}, Case{70, false}}) {
    SCOPED_TRACE(c.distance);
    KorvinController& hub = LoadCity();
    CityTrafficSpawner& spawner = Spawner(hub);
    Seconds(3);
    traffic::SimpleCar* stuck = nullptr;
    for (int slot = 0; slot < spawner.agentCount() && !stuck; ++slot) {
      traffic::TrafficAI* ai = spawner.trafficCars[slot];
      if (ai && ai->gameObject().activeInHierarchy()) stuck = ai->gameObject().GetComponent<traffic::SimpleCar>();
    }
    ASSERT_NE(stuck, nullptr);
    stuck->useSimplePhysics = false;  // it rolls to a stop and drives no more
    Seconds(3);
    const Vector3 at = stuck->transform().position();
    // The player stands that far from it, on the side his camera looks from, and stays.
    const engine::Camera* camera = hub.GetCurrentActiveCamera();
    ASSERT_NE(camera, nullptr);
    const Vector3 look = camera->transform().forward();
    const Vector3 stand = at - Vector3{look.x, 0, look.z}.normalized() * c.distance;
    engine::Transform& player = *hub.player;
    float moved = 0;
    for (int frame = 0; frame < static_cast<int>((spawner.stuckTimeout + 30) / kStep); ++frame) {
      player.SetPosition(stand);
      if (auto* body = player.gameObject().GetComponent<physics::Rigidbody>()) {
        body->SetVelocity({});
        body->SetPosition(stand);
      }
      engine->RunFrame(kStep);
      moved = std::max(moved, stuck->gameObject().activeInHierarchy() ? Vector3::Distance(stuck->transform().position(), at) : 1e9f);
    }
    const Vector3 seen = camera->WorldToScreenPoint(at);
    EXPECT_TRUE(seen.z > 0 && seen.x > 0 && seen.x < static_cast<float>(camera->pixelWidth())) << "he looks at it";
    EXPECT_EQ(moved < 1, c.stays) << moved;
  }
}

// The player crossing the city from one far corner to the other, time and again: the traffic he
// leaves behind is taken off and put back round him, and none of it pops up in his view.
TEST_F(CityTrafficTest, CarsAndWalkersPutBackRoundThePlayerNeverAppearInHisView) {
  KorvinController& hub = LoadCity();
  CityTrafficSpawner& spawner = Spawner(hub);
  Seconds(3);  // the first cars and walkers are out
  engine::Transform& player = *hub.player;
  const auto inView = [&](const Vector3& at) { return InPicture(hub.GetCurrentActiveCamera(), at); };
  const int cars = spawner.amount;
  const int walkers = spawner.pedestrianAmount;
  Appearances appearances;
  int appeared = 0;
  int appearedInView = 0;
  // Junctions at two far corners of the roads, and he faces a different way each time.
  const Vector3 corners[] = {{-120, 0, -160}, {200, 0, 160}};
  for (int crossing = 0; crossing < 8; ++crossing) {
    const Vector3 at = corners[crossing % 2];
    player.SetPositionAndRotation(at, engine::Quaternion::Euler(0, 45.f * static_cast<float>(crossing), 0));
    if (auto* body = player.gameObject().GetComponent<physics::Rigidbody>()) {
      body->SetVelocity({});
      body->SetPosition(at);
    }
    // Everybody off the road while the camera catches up with him, then back on round him.
    spawner.amount = 0;
    spawner.pedestrianAmount = 0;
    Seconds(1);
    spawner.amount = cars;
    spawner.pedestrianAmount = walkers;
    for (int frame = 0; frame < static_cast<int>(5 / kStep); ++frame) {
      engine->RunFrame(kStep);
      appearances.Watch(spawner, [&](const Vector3& at) {
        ++appeared;
        appearedInView += inView(at) ? 1 : 0;
      });
    }
  }
  EXPECT_GT(appeared, 4 * (cars + walkers));
  EXPECT_EQ(appearedInView, 0);
}

// A cut-scene shows the city through its own camera, drawn over the player's or with his put away
// (as the opening and the story intros do): the traffic put back round him then comes out of that
// camera's sight too, and none of it pops up in the picture the player watches.
TEST_F(CityTrafficTest, CarsAndWalkersPutBackDuringACutSceneNeverAppearInItsCamerasView) {
  struct Case {
    const char* name;
    bool playersCameraPutAway;  // else it stays on under the cut-scene's, turned to the sky
  };
  for (const Case& c : {Case{"the player's camera put away", true}, Case{"drawn over the player's camera", false}}) {
    SCOPED_TRACE(c.name);
    KorvinController& hub = LoadCity();
    CityTrafficSpawner& spawner = Spawner(hub);
    Seconds(3);  // the first cars and walkers are out
    engine::Transform& player = *hub.player;
    engine::Camera* players = hub.GetCurrentActiveCamera();
    ASSERT_NE(players, nullptr);
    // The mission intros' camera, held still over the streets ahead of the player.
    GameObject* cutScene = hub.objectCamera.get();
    ASSERT_NE(cutScene, nullptr);
    cutScene->GetComponent<spline::SplineMover>()->SetEnabled(false);
    engine::Camera& lens = *cutScene->GetComponent<engine::Camera>();
    const auto overlook = [&](const Vector3& at) {
      cutScene->transform().SetPosition(at + Vector3{0, 20, -30});
      cutScene->transform().SetRotation(engine::Quaternion::LookRotation(Vector3{0, -20, 70}));
    };
    if (c.playersCameraPutAway) hub.DisableOrEnablePlayer(false);
    cutScene->SetActive(true);
    const auto inView = [&](const Vector3& at) { return InPicture(&lens, at); };
    // Each frame, before the player's camera follows him again.
    const auto turnToTheSky = [&] {
      if (!c.playersCameraPutAway) {
        testsupport::LookFromAbove(*players, player.position(), player.position() + Vector3{0, 100, 1});
      }
    };
    const auto frame = [&] {
      turnToTheSky();
      engine->RunFrame(kStep);
    };
    const int cars = spawner.amount;
    const int walkers = spawner.pedestrianAmount;
    Appearances appearances;
    int appeared = 0;
    int appearedInView = 0;
    const Vector3 corners[] = {{-120, 0, -160}, {200, 0, 160}};
    for (int crossing = 0; crossing < 4; ++crossing) {
      const Vector3 at = corners[crossing % 2];
      PutStill(player, at);
      overlook(at);
      turnToTheSky();
      EXPECT_TRUE(spawner.Sees(at + Vector3{0, 0, 40})) << "the street the cut-scene shows";
      EXPECT_FALSE(spawner.Sees(at + Vector3{0, 0, -60})) << "behind its camera";
      // Everybody off the road, then back on round him.
      spawner.amount = 0;
      spawner.pedestrianAmount = 0;
      for (int i = 0; i < static_cast<int>(1 / kStep); ++i) frame();
      spawner.amount = cars;
      spawner.pedestrianAmount = walkers;
      for (int i = 0; i < static_cast<int>(5 / kStep); ++i) {
        frame();
        appearances.Watch(spawner, [&](const Vector3& at) {
          ++appeared;
          appearedInView += inView(at) ? 1 : 0;
        });
      }
    }
    EXPECT_GT(appeared, 2 * (cars + walkers));
    EXPECT_EQ(appearedInView, 0);
    // The cut-scene over, the player's camera alone decides again.
    const Vector3 street = player.position() + Vector3{0, 0, 40};
    cutScene->SetActive(false);
    if (c.playersCameraPutAway) {
      EXPECT_FALSE(spawner.Sees(street)) << "no camera shows it";
    } else {
      testsupport::LookFromAbove(*players, player.position(), street);
      EXPECT_TRUE(spawner.Sees(street)) << "his own camera looks at it";
    }
  }
}

// A first run opens on a cut-scene over the station yard, through its own camera, the player's put
// away: the first cars and walkers come out round him all the while, and none of them in that
// picture.
TEST_F(CityTrafficTest, TheFirstCarsAndWalkersNeverAppearInTheOpeningCutScenesView) {
  scenes::RegisterAll(*engine);  // the whole city, its opening among it
  KorvinController& hub = LoadCity();
  CityTrafficSpawner& spawner = Spawner(hub);
  engine->RunFrame(kStep);
  const engine::Handle<GameObject> opening = engine->Find("OpeningCamera");
  ASSERT_TRUE(opening);
  const engine::Camera& lens = *opening->GetComponent<engine::Camera>();
  ASSERT_EQ(view::ScreenCamera(*engine), &lens) << "the screen shows the opening";
  Appearances appearances;
  int appeared = 0;
  int appearedInView = 0;
  const auto showing = [&] { return opening && opening->activeInHierarchy(); };
  for (int frame = 0; frame < static_cast<int>(10 / kStep) && showing(); ++frame) {
    engine->RunFrame(kStep);
    appearances.Watch(spawner, [&](const Vector3& at) {
      ++appeared;
      appearedInView += InPicture(&lens, at) ? 1 : 0;
    });
  }
  EXPECT_FALSE(showing()) << "the opening ends";
  EXPECT_GT(appeared, spawner.amount);
  EXPECT_EQ(appearedInView, 0);
}

// A car or walker the game hands back to the traffic where it stands, before the player's eyes:
// in a junction's turn or on its crossing, at a lane's end, or on the grass of a block. On a path
// or near one it rejoins there and goes on; far from any it waits while he looks, and is put back
// elsewhere only once he looks away. It never vanishes in his view.
TEST_F(CityTrafficTest, AnAgentHandedBackInThePlayersViewRejoinsWhereItStandsOrWaits) {
  enum class Where { Junction, LaneEnd, Across, Grass };
  struct Case {
    const char* name;
    bool walker;
    Where where;
  };
  const Vector3 junction{-40, 0, 0};
  const auto flat = [](const Vector3& v) { return Vector3{v.x, 0, v.z}; };
  for (const Case& c : {Case{"car in a turn", false, Where::Junction}, Case{"car at a lane's end", false, Where::LaneEnd},
                        Case{"walker on a crossing", true, Where::Junction},
                        Case{"walker facing across the pavement", true, Where::Across},
                        Case{"walker on the grass", true, Where::Grass}}) {
    SCOPED_TRACE(c.name);
    KorvinController& hub = LoadCity();
    CityTrafficSpawner& spawner = Spawner(hub);
    const traffic::RoadGraph& graph = *spawner.network->graph();
    const traffic::KindMask kind = c.walker ? traffic::kinds::Pedestrian : traffic::kinds::Car;
    // Where it is handed back, and which way it faces there.
    Vector3 at{0, 0, 40};
    Vector3 facing = Vector3::forward();
    float nearest = c.where == Where::Grass ? 0.f : 1e9f;
    for (int id = 0; c.where != Where::Grass && id < graph.pathCount(); ++id) {
      const traffic::Path& path = graph.path(id);
      if (path.kinds != kind || path.isConnector() != (c.where == Where::Junction)) continue;
      if (c.where == Where::Junction && Vector3::Angle(graph.DirectionAt(id, 0), graph.EndDirection(id)) < 60 &&
          !c.walker) {
        continue;  // a turn
      }
      const float along = c.where == Where::LaneEnd ? path.length() - 0.3f
                          : c.where == Where::Across ? 10.f
                                                     : path.length() / 2;
      const Vector3 point = graph.PointAt(id, along);
      if (Vector3::Distance(point, junction) < nearest) {
        nearest = Vector3::Distance(point, junction);
        at = point;
        facing = graph.DirectionAt(id, along);
        // Turned from the pavement's way towards the road or the block.
        if (c.where == Where::Across) facing = engine::Quaternion::Euler(0, 80, 0) * facing;
      }
    }
    ASSERT_LT(nearest, 20.f);
    // The player on the grass of the block's corner, his camera on the spot.
    engine::Transform& player = *hub.player;
    const Vector3 stand = flat(at) + Vector3{at.x < junction.x ? -14.f : 14.f, 0, at.z < junction.z ? -14.f : 14.f};
    player.SetPosition(stand);
    if (auto* body = player.gameObject().GetComponent<physics::Rigidbody>()) {
      body->SetVelocity({});
      body->SetPosition(stand);
    }
    Seconds(3);
    engine::Camera* camera = hub.GetCurrentActiveCamera();
    ASSERT_NE(camera, nullptr);
    // Each frame, before the player's camera follows him again.
    bool lookAway = false;
    const auto frame = [&] {
      testsupport::LookFromAbove(*camera, player.position(), at, lookAway);
      engine->RunFrame(kStep);
    };
    // One of its kind out on the road, taken out of the traffic as the game takes them.
    traffic::TrafficAI* agent = nullptr;
    for (int slot = 0; slot < spawner.agentCount() && !agent; ++slot) {
      traffic::TrafficAI* ai = spawner.trafficCars[slot];
      if (ai && ai->gameObject().activeInHierarchy() && ai->kind == kind &&
          ai->gameObject().name() != "TrafficBike(Clone)") {
        agent = ai;
      }
    }
    ASSERT_NE(agent, nullptr);
    const int slot = agent->slot();
    spawner.trafficCars[slot] = nullptr;
    agent->UnReseverCustom();
    agent->SetEnabled(false);
    auto* walk = agent->gameObject().GetComponent<PedestrianController>();
    if (walk) walk->SetEnabled(false);
    const engine::Quaternion pose = engine::Quaternion::LookRotation(facing);
    PutAtRest(agent->transform(), at, pose);
    frame();
    testsupport::LookFromAbove(*camera, player.position(), at);
    ASSERT_TRUE(spawner.Sees(at));
    if (walk) walk->SetEnabled(true);
    agent->SetEnabled(true);
    spawner.trafficCars[slot] = agent;
    // It stays where it stands or goes on from there, never vanishing nor jumping.
    Vector3 was = agent->transform().position();
    float jump = 0;
    int rejoinedOn = -1;
    for (int i = 0; i < static_cast<int>(5 / kStep); ++i) {
      frame();
      const bool active = agent->gameObject().activeInHierarchy();
      jump = std::max(jump, active ? Vector3::Distance(agent->transform().position(), was) : 1e9f);
      if (active) was = agent->transform().position();
      if (rejoinedOn < 0) rejoinedOn = agent->currentPath();
    }
    EXPECT_LT(jump, 1.f);
    if (c.where != Where::Grass) {
      ASSERT_GE(rejoinedOn, 0) << "it rejoins where it stands";
      float gap = 1e9f;
      graph.Project(rejoinedOn, at, 0, -1, &gap);
      EXPECT_LT(gap, 1.f);
      continue;
    }
    EXPECT_EQ(rejoinedOn, -1);
    // Once he looks the other way it is put back on the road elsewhere.
    lookAway = true;
    for (int i = 0; i < static_cast<int>(1 / kStep); ++i) frame();
    ASSERT_FALSE(spawner.Sees(at));
    EXPECT_GE(agent->currentPath(), 0);
    EXPECT_GT(Vector3::Distance(agent->transform().position(), at), 10.f);
  }
}

// A car the game hands back to the traffic standing across a lane, before the player's eyes: no
// path runs its way there, so it waits where it stands while he looks. The cars of that lane come
// up to it and wait behind it; none runs into it or shoves it along.
TEST_F(CityTrafficTest, ACarWaitingToRejoinWhereNoPathRunsItsWayIsNeitherRammedNorShoved) {
  struct Case {
    const char* name;
    float turned;  // its heading off the lane's, in degrees
  };
  const auto flat = [](const Vector3& v) { return Vector3{v.x, 0, v.z}; };
  for (const Case& c : {Case{"right across", 90}, Case{"slanting across", 70}}) {
    SCOPED_TRACE(c.name);
    KorvinController& hub = LoadCity();
    CityTrafficSpawner& spawner = Spawner(hub);
    const traffic::RoadGraph& graph = *spawner.network->graph();
    engine::Transform& player = *hub.player;
    const Vector3 stand{0, 0, 40};
    auto put = [&](const Vector3& at) { PutStill(player, at); };
    // A car of the traffic on a lane near him, with room ahead of it: the car is handed back
    // 25 m ahead of it.
    const traffic::TrafficAI* coming = nullptr;
    int lane = -1;
    float along = 0;
    for (int second = 0; second < 60 && lane < 0; ++second) {
      put(stand);
      Seconds(1);
      for (int slot = 0; slot < spawner.agentCount() && lane < 0; ++slot) {
        const traffic::TrafficAI* ai = spawner.trafficCars[slot];
        if (!ai || !ai->gameObject().activeInHierarchy() || ai->gameObject().name() != "TrafficCar(Clone)") continue;
        const int path = ai->currentPath();
        if (path < 0 || graph.path(path).isConnector()) continue;
        const float at = graph.Project(path, ai->transform().position(), 0, -1, nullptr) + 25;
        if (at + 5 > graph.path(path).length() || Vector3::Distance(flat(graph.PointAt(path, at)), stand) > 40) continue;
        coming = ai;
        lane = path;
        along = at;
      }
    }
    ASSERT_GE(lane, 0);
    // Another car of the traffic, taken out of it as the game takes one.
    traffic::TrafficAI* agent = nullptr;
    for (int slot = 0; slot < spawner.agentCount() && !agent; ++slot) {
      traffic::TrafficAI* ai = spawner.trafficCars[slot];
      if (ai && ai != coming && ai->gameObject().activeInHierarchy() && ai->gameObject().name() == "TrafficCar(Clone)") {
        agent = ai;
      }
    }
    ASSERT_NE(agent, nullptr);
    auto* simple = agent->gameObject().GetComponent<traffic::SimpleCar>();
    ASSERT_NE(simple, nullptr);
    const int slot = agent->slot();
    spawner.trafficCars[slot] = nullptr;
    agent->UnReseverCustom();
    agent->SetEnabled(false);
    simple->SetEnabled(false);
    const Vector3 at = graph.PointAt(lane, along);
    const engine::Quaternion pose =
        engine::Quaternion::LookRotation(graph.DirectionAt(lane, along)) * engine::Quaternion::Euler(0, c.turned, 0);
    PutAtRest(agent->transform(), at, pose);
    // His camera on it, each frame before it follows him again.
    engine::Camera* camera = hub.GetCurrentActiveCamera();
    ASSERT_NE(camera, nullptr);
    const auto frame = [&] {
      put(stand);
      testsupport::LookFromAbove(*camera, player.position(), at);
      engine->RunFrame(kStep);
    };
    frame();
    testsupport::LookFromAbove(*camera, player.position(), at);
    ASSERT_TRUE(spawner.Sees(at));
    // Handed back standing still, its brake on.
    simple->SetInput(0, 1, 0);
    simple->SetEnabled(true);
    agent->SetEnabled(true);
    spawner.trafficCars[slot] = agent;
    float moved = 0;
    float closest = 1e9f;
    int hits = 0;
    bool waited = true;
    for (int i = 0; i < static_cast<int>(40 / kStep); ++i) {
      frame();
      waited = waited && agent->gameObject().activeInHierarchy() && agent->currentPath() < 0;
      moved = std::max(moved, Vector3::Distance(flat(agent->transform().position()), flat(at)));
      for (int other = 0; other < spawner.agentCount(); ++other) {
        const traffic::TrafficAI* ai = spawner.trafficCars[other];
        if (!ai || ai == agent || !ai->gameObject().activeInHierarchy() || ai->kind != traffic::kinds::Car) continue;
        closest = std::min(closest, Vector3::Distance(flat(ai->transform().position()), flat(agent->transform().position())));
        // Its ground touches the waiting car's: each body's reach along the waiting car's axes.
        const engine::Transform& waiting = agent->transform();
        const Vector3 local = waiting.InverseTransformPoint(ai->transform().position());
        const Vector3 ahead = waiting.InverseTransformDirection(ai->transform().forward());
        const Vector3 side = waiting.InverseTransformDirection(ai->transform().right());
        const float halfLength = ai->length / 2, halfWidth = ai->width / 2;
        const float reachZ = agent->length / 2 + std::abs(ahead.z) * halfLength + std::abs(side.z) * halfWidth;
        const float reachX = agent->width / 2 + std::abs(ahead.x) * halfLength + std::abs(side.x) * halfWidth;
        if (std::abs(local.z) < reachZ && std::abs(local.x) < reachX && std::abs(local.y) < 2) ++hits;
      }
    }
    EXPECT_TRUE(waited) << "it waited where it stood";
    EXPECT_LT(closest, 10.f) << "they came up to it";
    EXPECT_EQ(hits, 0);
    EXPECT_LT(moved, 0.3f);
  }
}

// A car the game hands back to the traffic where no path runs near, before the player's eyes,
// waits there while he looks. Whatever its pedals were when it was taken from the road (it sped
// along, or turned as it sped up), it waits on its brakes until the traffic drives it again:
// none creeps off across the grass.
TEST_F(CityTrafficTest, ACarHandedBackWaitsOnItsBrakesWhateverItsPedalsWereWhenTaken) {
  struct Case {
    const char* name;
    float steering, brake, throttle;  // as the traffic last drove it
  };
  for (const Case& c : {Case{"at full throttle", 0, 0, 1}, Case{"turning as it sped up", 1, 0, 0.6f}}) {
    SCOPED_TRACE(c.name);
    KorvinController& hub = LoadCity();
    CityTrafficSpawner& spawner = Spawner(hub);
    // On the grass of a block, the player on its corner with his camera on the spot.
    const Vector3 at{0, 0, 40};
    engine::Transform& player = *hub.player;
    const Vector3 stand{14, 0, 54};
    PutStill(player, stand);
    Seconds(3);
    engine::Camera* camera = hub.GetCurrentActiveCamera();
    ASSERT_NE(camera, nullptr);
    const auto frame = [&] {
      PutStill(player, stand);
      testsupport::LookFromAbove(*camera, player.position(), at);
      engine->RunFrame(kStep);
    };
    // A car of the traffic, taken out of it as the game takes one.
    traffic::TrafficAI* agent = nullptr;
    for (int slot = 0; slot < spawner.agentCount() && !agent; ++slot) {
      traffic::TrafficAI* ai = spawner.trafficCars[slot];
      if (ai && ai->gameObject().activeInHierarchy() && ai->gameObject().name() == "TrafficCar(Clone)") agent = ai;
    }
    ASSERT_NE(agent, nullptr);
    auto* simple = agent->gameObject().GetComponent<traffic::SimpleCar>();
    ASSERT_NE(simple, nullptr);
    const int slot = agent->slot();
    spawner.trafficCars[slot] = nullptr;
    agent->UnReseverCustom();
    agent->SetEnabled(false);
    simple->SetInput(c.steering, c.brake, c.throttle);
    simple->SetEnabled(false);
    const engine::Quaternion pose = engine::Quaternion::LookRotation(Vector3::forward());
    PutAtRest(agent->transform(), at, pose);
    frame();
    testsupport::LookFromAbove(*camera, player.position(), at);
    ASSERT_TRUE(spawner.Sees(at));
    simple->SetEnabled(true);
    agent->SetEnabled(true);
    spawner.trafficCars[slot] = agent;
    float moved = 0;
    bool waited = true;
    for (int i = 0; i < static_cast<int>(5 / kStep); ++i) {
      frame();
      waited = waited && agent->gameObject().activeInHierarchy() && agent->currentPath() < 0;
      const Vector3 now = agent->transform().position();
      moved = std::max(moved, Vector3::Distance(Vector3{now.x, 0, now.z}, Vector3{at.x, 0, at.z}));
    }
    EXPECT_TRUE(waited) << "it waited where it stood";
    EXPECT_LT(moved, 0.1f);
  }
}

// The player watching a street as the traffic's amount rises (from the settings, say): the new cars
// and walkers come out of his sight, and none pops up in his view.
TEST_F(CityTrafficTest, CarsAndWalkersAddedAsTheAmountRisesNeverAppearInHisView) {
  KorvinController& hub = LoadCity();
  CityTrafficSpawner& spawner = Spawner(hub);
  engine::Transform& player = *hub.player;
  // At a junction in the middle of the roads, looking down a road.
  const Vector3 stand{-40, 0, 0};
  player.SetPositionAndRotation(stand, engine::Quaternion::Euler(0, 90, 0));
  if (auto* body = player.gameObject().GetComponent<physics::Rigidbody>()) {
    body->SetVelocity({});
    body->SetPosition(stand);
  }
  Seconds(5);
  const auto inView = [&](const Vector3& at) { return InPicture(hub.GetCurrentActiveCamera(), at); };
  const int before = spawner.agentCount();
  std::vector<bool> wasActive(static_cast<std::size_t>(before), true);
  int appeared = 0;
  int appearedInView = 0;
  // Up by half again, twice.
  for (int rise = 0; rise < 2; ++rise) {
    spawner.amount += spawner.amount / 2;
    spawner.pedestrianAmount += spawner.pedestrianAmount / 2;
    for (int frame = 0; frame < static_cast<int>(10 / kStep); ++frame) {
      engine->RunFrame(kStep);
      const int slots = spawner.agentCount();
      wasActive.resize(static_cast<std::size_t>(slots), false);
      // Only the new ones: the old ones drive and walk on in his view.
      for (int slot = before; slot < slots; ++slot) {
        const traffic::TrafficAI* ai = spawner.trafficCars[slot];
        const auto i = static_cast<std::size_t>(slot);
        const bool active = ai && ai->gameObject().activeInHierarchy();
        if (active && !wasActive[i]) {
          ++appeared;
          appearedInView += inView(ai->transform().position()) ? 1 : 0;
        }
        wasActive[i] = active;
      }
    }
  }
  EXPECT_GT(appeared, 10);
  EXPECT_EQ(appearedInView, 0);
}

// A traffic car with its brake zone in front, on open ground away from the city's roads.
class BrakeZoneTest : public CityTrafficTest {
 protected:
  BrakeZoneTest() : hub(LoadCity()) {
    Spawner(hub).amount = 0;
    engine->RunFrame(kStep);
    car = engine->Instantiate("TrafficCar", {-150, 0, -150}, engine::Quaternion::identity());
    simple = car->GetComponent<traffic::SimpleCar>();
    zone = car->transform().Find("BrakeSensor")->gameObject().GetComponent<TrafficCarBrake>();
    walker = &engine->activeScene()->CreateObject("Walker");
    walker->transform().SetPosition({-170, 1, -170});
    walker->AddComponent<physics::Rigidbody>().SetIsKinematic(true);
    walker->AddComponent<physics::CapsuleCollider>();
    Seconds(0.2f);
  }

  KorvinController& hub;
  GameObject* car = nullptr;
  GameObject* walker = nullptr;
  traffic::SimpleCar* simple = nullptr;
  TrafficCarBrake* zone = nullptr;
};

TEST_F(BrakeZoneTest, APlayerInTheZoneHoldsTheCarWithTheHornAndLeavingLetsItGo) {
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->tsSimpleCar.get(), simple);
  walker->SetTag("Player");
  walker->transform().SetPosition(car->transform().TransformPoint({0, 1, 4.5f}));
  Seconds(0.1f);
  EXPECT_TRUE(simple->addBrake);
  ASSERT_TRUE(MAudioManager::Instance);
  EXPECT_TRUE(MAudioManager::Instance->hornAudioSource->isPlaying());
  walker->transform().SetPosition({-170, 1, -170});
  Seconds(0.1f);
  EXPECT_FALSE(simple->addBrake);
}

TEST_F(BrakeZoneTest, OnlyThePlayerHoldsTheCarAndSwitchingTheCarOnAgainLetsItGo) {
  walker->SetTag("Pedestrain");
  walker->transform().SetPosition(car->transform().TransformPoint({0, 1, 4.5f}));
  Seconds(0.1f);
  EXPECT_FALSE(simple->addBrake);
  walker->SetTag("Player");
  walker->transform().SetPosition({-170, 1, -170});
  Seconds(0.1f);
  walker->transform().SetPosition(car->transform().TransformPoint({0, 1, 4.5f}));
  Seconds(0.1f);
  ASSERT_TRUE(simple->addBrake);
  car->SetActive(false);
  car->SetActive(true);
  EXPECT_FALSE(simple->addBrake);
}

// The player who holds the car may leave the zone as the body of a rider: he went for a jet-pack or
// a tank standing in it, and the approach tagged him so. He still lets the car go.
TEST_F(BrakeZoneTest, ThePlayerWhoHeldTheCarLetsItGoAlsoLeavingAsARidersBody) {
  walker->SetTag("Player");
  walker->transform().SetPosition(car->transform().TransformPoint({0, 1, 4.5f}));
  Seconds(0.1f);
  ASSERT_TRUE(simple->addBrake);
  walker->SetTag("CarPlayer");
  walker->transform().SetPosition({-170, 1, -170});
  Seconds(0.1f);
  EXPECT_FALSE(simple->addBrake);
}

// A player standing ahead of a car that comes at any of the traffic's speeds: held, the car
// brakes, and it comes to a stop short of him.
TEST_F(BrakeZoneTest, ACarComingAtTrafficSpeedStopsShortOfAPlayerStandingAhead) {
  walker->SetTag("Player");
  auto* body = car->GetComponent<physics::Rigidbody>();
  ASSERT_NE(body, nullptr);
  // Westwards, onto the open ground beyond the roads.
  const Vector3 home = car->transform().position();
  const engine::Quaternion west = engine::Quaternion::Euler(0, -90, 0);
  for (const float speed : {6.f, 10.f, 14.f}) {
    SCOPED_TRACE(speed);
    car->transform().SetPositionAndRotation(home, west);
    body->SetPosition(home);
    body->SetRotation(west);
    body->SetAngularVelocity({});
    walker->transform().SetPosition(car->transform().TransformPoint({0, 1, 35}));
    body->SetVelocity(car->transform().forward() * speed);
    float nearest = 1e9f;
    bool held = false;
    for (int frame = 0; frame < static_cast<int>(8 / kStep); ++frame) {
      engine->RunFrame(kStep);
      nearest = std::min(nearest, car->transform().InverseTransformPoint(walker->transform().position()).z);
      held = held || simple->addBrake;
    }
    EXPECT_TRUE(held);
    EXPECT_LT(body->velocity().magnitude(), 0.2f);
    // The car's front is 2.1 m ahead of its middle, the player's body half a metre round him.
    EXPECT_GT(nearest, 3.5f);
    walker->transform().SetPosition({-170, 1, -170});
    Seconds(0.1f);
  }
}

// The zone holds the car only for a player on the path it takes, from its front to where it
// would stand braking from its speed, the path bending with its wheels.
TEST_F(BrakeZoneTest, ThePathAheadReachesItsStoppingDistanceAndBendsWithItsWheels) {
  struct Case {
    const char* name;
    float speed;
    float steering;
    Vector3 player;  // in the car's frame
    bool holds;
    bool driving = false;  // in a vehicle 3.4 m wide and 7 m long, else on foot
  };
  // The bend at half steering is 8.2 m round; 5 m along it the path lies 1.5 m to the right.
  const Case cases[] = {
      {"standing, just ahead", 0, 0, {0, 1, 4.5f}, true},
      {"standing, 12 m ahead", 0, 0, {0, 1, 12}, false},
      {"at 14 m/s, 18 m ahead", 14, 0, {0, 1, 18}, true},
      {"at 14 m/s, beside its lane", 14, 0, {2.5f, 1, 10}, false},
      {"turning, on its bend", 6, 0.5f, {1.5f, 1, 4.7f}, true},
      {"turning, straight ahead off its bend", 6, 0.5f, {-0.5f, 1, 7}, false},
      {"turning left, on its bend", 6, -0.5f, {-1.5f, 1, 4.7f}, true},
      {"standing, a vehicle reaching into its lane", 0, 0, {3.2f, 1, 6}, true, true},
      {"standing, a vehicle beside its lane", 0, 0, {5.5f, 1, 6}, false, true},
  };
  walker->SetTag("Player");
  GameObject& vehicle = engine->activeScene()->CreateObject("Vehicle");
  vehicle.SetTag("Player");
  vehicle.transform().SetPosition({-190, 1, -190});
  vehicle.AddComponent<physics::Rigidbody>().SetIsKinematic(true);
  vehicle.AddComponent<physics::BoxCollider>().SetSize({3.4f, 2, 7});
  auto* body = car->GetComponent<physics::Rigidbody>();
  ASSERT_NE(body, nullptr);
  const Vector3 home = car->transform().position();
  const engine::Quaternion west = engine::Quaternion::Euler(0, -90, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    car->transform().SetPositionAndRotation(home, west);
    body->SetPosition(home);
    body->SetRotation(west);
    body->SetAngularVelocity({});
    body->SetVelocity(car->transform().forward() * c.speed);
    simple->SetInput(c.steering, 0, 0);
    GameObject& player = c.driving ? vehicle : *walker;
    player.transform().SetPositionAndRotation(car->transform().TransformPoint(c.player), west);
    Seconds(0.06f);
    EXPECT_EQ(simple->addBrake, c.holds);
    player.transform().SetPosition({-170, 1, -170});
    Seconds(0.1f);
  }
}

// A player beside the traffic's paths: on the grass at a junction's corner, or on the far pavement
// of a T-junction at the grid's edge, in line with a lane that runs into it. A car may slow for
// him but never holds for good; the one in its turn nor the ones on their way into the junction.
TEST_F(CityTrafficTest, APlayerOffTheCarsPathsHoldsNoCarForGood) {
  struct Case {
    const char* name;
    Vector3 junction;  // where the path ends that he stands in line with, or else where he stands
    bool inLine;
  };
  for (const Case& c : {Case{"corner grass", {-30, 0, 12}, false}, Case{"T-junction, far pavement", {40, 0, 160}, true}}) {
    SCOPED_TRACE(c.name);
    KorvinController& hub = LoadCity();
    CityTrafficSpawner& spawner = Spawner(hub);
    Seconds(1);
    const traffic::RoadGraph& graph = *spawner.network->graph();
    Vector3 stand = c.junction;
    if (c.inLine) {
      // The lane running north into the junction: he stands on the pavement across the road it
      // meets, in line with it.
      float nearest = 1e9f;
      for (int id = 0; id < graph.pathCount(); ++id) {
        const traffic::Path& path = graph.path(id);
        if (path.isConnector() || path.kinds == traffic::kinds::Pedestrian) continue;
        if (graph.EndDirection(id).z < 0.9f) continue;
        const float distance = Vector3::Distance(path.points.back(), c.junction);
        if (distance < nearest) {
          nearest = distance;
          stand = {path.points.back().x, 0, c.junction.z + 7.5f};
        }
      }
      ASSERT_LT(nearest, 20.f);
    }
    engine::Transform& player = *hub.player;
    auto put = [&](const Vector3& at) { PutStill(player, at); };
    put(stand);
    std::vector<float> heldFor(static_cast<std::size_t>(spawner.agentCount()), 0);
    float longest = 0;
    for (int frame = 0; frame < static_cast<int>(150 / kStep); ++frame) {
      engine->RunFrame(kStep);
      put(stand);
      for (int slot = 0; slot < std::min(spawner.agentCount(), static_cast<int>(heldFor.size())); ++slot) {
        const traffic::TrafficAI* ai = spawner.trafficCars[slot];
        const auto* car = ai ? ai->gameObject().GetComponent<traffic::SimpleCar>() : nullptr;
        const bool held = car && ai->gameObject().activeInHierarchy() && car->addBrake;
        float& time = heldFor[static_cast<std::size_t>(slot)];
        time = held ? time + kStep : 0;
        longest = std::max(longest, time);
      }
    }
    EXPECT_LT(longest, 10.f);
  }
}

// A player standing in a lane, on a straight or in a junction's turn: the cars come up to him and
// none runs into him.
TEST_F(CityTrafficTest, APlayerStandingInALaneOrATurnIsNeverHit) {
  struct Case {
    const char* name;
    bool turn;
  };
  const auto flat = [](const Vector3& v) { return Vector3{v.x, 0, v.z}; };
  for (const Case& c : {Case{"straight", false}, Case{"turn", true}}) {
    SCOPED_TRACE(c.name);
    KorvinController& hub = LoadCity();
    CityTrafficSpawner& spawner = Spawner(hub);
    Seconds(1);
    const traffic::RoadGraph& graph = *spawner.network->graph();
    // In a turn: the middle of the turning connector nearest a junction in the middle of the roads.
    // On a straight: 25 m ahead of a car on its lane.
    const Vector3 junction{-40, 0, 0};
    Vector3 stand = junction;
    float nearest = 1e9f;
    for (int second = 0; second < 60 && !c.turn && nearest > 0; ++second) {
      Seconds(1);
      for (int slot = 0; slot < spawner.agentCount() && nearest > 0; ++slot) {
        const traffic::TrafficAI* ai = spawner.trafficCars[slot];
        if (!ai || !ai->gameObject().activeInHierarchy() || ai->gameObject().name() != "TrafficCar(Clone)") continue;
        const int path = ai->currentPath();
        if (path < 0 || graph.path(path).isConnector()) continue;
        const float along = graph.Project(path, ai->transform().position(), 0, -1, nullptr);
        if (along + 30 > graph.path(path).length()) continue;
        nearest = 0;
        stand = graph.PointAt(path, along + 25);
      }
    }
    for (int id = 0; c.turn && id < graph.pathCount(); ++id) {
      const traffic::Path& path = graph.path(id);
      if (path.kinds == traffic::kinds::Pedestrian || !path.isConnector()) continue;
      const float turned = Vector3::Angle(graph.DirectionAt(id, 0), graph.EndDirection(id));
      if (c.turn && turned < 60) continue;
      const Vector3 middle = graph.PointAt(id, path.length() / 2);
      if (Vector3::Distance(middle, junction) < nearest) {
        nearest = Vector3::Distance(middle, junction);
        stand = middle;
      }
    }
    ASSERT_LT(nearest, 60.f);
    engine::Transform& player = *hub.player;
    player.SetPosition(stand);
    if (auto* body = player.gameObject().GetComponent<physics::Rigidbody>()) {
      body->SetVelocity({});
      body->SetPosition(stand);
    }
    engine->RunFrame(kStep);
    const Vector3 start = player.position();
    int hits = 0;
    float closest = 1e9f;
    for (int frame = 0; frame < static_cast<int>(120 / kStep); ++frame) {
      engine->RunFrame(kStep);
      for (int slot = 0; slot < spawner.agentCount(); ++slot) {
        const traffic::TrafficAI* ai = spawner.trafficCars[slot];
        if (!ai || !ai->gameObject().activeInHierarchy() || ai->kind != traffic::kinds::Car) continue;
        const auto* car = ai->gameObject().GetComponent<traffic::SimpleCar>();
        if (!car) continue;
        if (ai->gameObject().name() == "TrafficCar(Clone)") {
          closest = std::min(closest, Vector3::Distance(flat(ai->transform().position()), flat(player.position())));
        }
        // His body, half a metre round him, against the car's, 1.9 m wide and 4.2 m long.
        const Vector3 local = ai->transform().InverseTransformPoint(player.position());
        if (std::abs(local.x) < 0.95f + 0.5f && std::abs(local.z) < 2.1f + 0.5f && std::abs(local.y) < 2) ++hits;
      }
    }
    EXPECT_LT(closest, 12.f);  // cars came up to him
    EXPECT_EQ(hits, 0);
    EXPECT_LT(Vector3::Distance(flat(player.position()), flat(start)), 0.3f);
  }
}

// A car or a bike the player got out of and left standing where the traffic goes: along a lane or
// across it, or on a pavement, and maybe another car he took and left after it. The cars and
// walkers come up to it and wait, or go by, and none runs into it or shoves it along.
TEST_F(CityTrafficTest, AVehicleThePlayerLeftStandingIsNeitherRammedNorShovedByTheTraffic) {
  struct Case {
    const char* name;
    bool bike;      // one of his bikes, or else one of his cars
    bool pavement;  // on the walkers' line, or else in a lane of the cars
    float turned;   // its heading off the path's, in degrees
    bool another = false;  // he drives another car of his after it and leaves that one beside him
  };
  const auto flat = [](const Vector3& v) { return Vector3{v.x, 0, v.z}; };
  for (const Case& c : {Case{"car along a lane", false, false, 0}, Case{"car across a lane", false, false, 90},
                        Case{"car on a pavement", false, true, 0}, Case{"bike along a lane", true, false, 0},
                        Case{"car along a lane, another left after it", false, false, 0, true},
                        Case{"car on a pavement, another left after it", false, true, 0, true}}) {
    SCOPED_TRACE(c.name);
    KorvinController& hub = LoadCityWithBareFigure();
    CityTrafficSpawner& spawner = Spawner(hub);
    // The bare figure leaves the city's camera where it started, looking over the block from afar,
    // where no car or walker may appear; turned to the sky, it lets the traffic come round him.
    engine::Camera* camera = hub.GetCurrentActiveCamera();
    ASSERT_NE(camera, nullptr);
    camera->transform().SetRotation(engine::Quaternion::Euler(-90, 0, 0));
    Seconds(1);
    const traffic::RoadGraph& graph = *spawner.network->graph();
    // The player stands in the middle of a block; the vehicle goes on the path of a car or walker
    // near him, ahead of it, so that it comes up to the vehicle.
    const Vector3 stand{0, 0, 40};
    const float ahead = c.pavement ? 10.f : 25.f;
    engine::Transform& player = *hub.player;
    auto put = [&](const Vector3& at) { PutStill(player, at); };
    int lane = -1;
    float along = 0;
    for (int second = 0; second < 60 && lane < 0; ++second) {
      put(stand);
      Seconds(1);
      for (int slot = 0; slot < spawner.agentCount() && lane < 0; ++slot) {
        const traffic::TrafficAI* ai = spawner.trafficCars[slot];
        if (!ai || !ai->gameObject().activeInHierarchy()) continue;
        const bool walker = ai->kind == traffic::kinds::Pedestrian;
        if (walker != c.pavement || (!walker && ai->gameObject().name() != "TrafficCar(Clone)")) continue;
        const int path = ai->currentPath();
        if (path < 0 || graph.path(path).isConnector()) continue;
        const float at = graph.Project(path, ai->transform().position(), 0, -1, nullptr) + ahead;
        if (at + 5 > graph.path(path).length() || Vector3::Distance(flat(graph.PointAt(path, at)), stand) > 40) continue;
        lane = path;
        along = at;
      }
    }
    ASSERT_GE(lane, 0);
    put(stand);
    // A car or bike of his pool, driven there and left.
    engine::Transform* pooled = nullptr;
    for (int i = 0; i < hub.playerCarPool->childCount() && !pooled; ++i) {
      engine::GameObject& vehicle = hub.playerCarPool->GetChild(i)->gameObject();
      if (c.bike ? vehicle.GetComponent<RMCDriveSource>() != nullptr : vehicle.GetComponent<CarDriveSource>() != nullptr) {
        pooled = &vehicle.transform();
      }
    }
    ASSERT_NE(pooled, nullptr);
    engine::Transform& car = *pooled;
    car.SetParent(nullptr);
    car.SetPositionAndRotation(graph.PointAt(lane, along),
                               engine::Quaternion::LookRotation(graph.DirectionAt(lane, along)) *
                                   engine::Quaternion::Euler(0, c.turned, 0));
    car.gameObject().SetActive(true);
    const auto ride = [&](auto& source) {
      GameObject& body = player.gameObject();
      source.EnterVehicle(body);
      engine->RunFrame(kStep);
      source.EnteredVehicle(body);
      engine->RunFrame(kStep);
      source.ExitVehicle(body);
      engine->RunFrame(kStep);
      source.ExitedVehicle(body);
    };
    if (c.bike) {
      ride(*car.gameObject().GetComponent<RMCDriveSource>());
    } else {
      ride(*car.gameObject().GetComponent<CarDriveSource>());
    }
    if (c.another) {
      // Left on the grass of the block beside him, out of the traffic's way.
      engine::Transform* other = nullptr;
      for (int i = 0; i < hub.playerCarPool->childCount() && !other; ++i) {
        engine::GameObject& vehicle = hub.playerCarPool->GetChild(i)->gameObject();
        if (vehicle.GetComponent<CarDriveSource>()) other = &vehicle.transform();
      }
      ASSERT_NE(other, nullptr);
      other->SetParent(nullptr);
      other->SetPositionAndRotation(stand + Vector3{4, 0, 0}, engine::Quaternion::identity());
      other->gameObject().SetActive(true);
      ride(*other->gameObject().GetComponent<CarDriveSource>());
      ASSERT_EQ(hub::LeftVehicles().size(), 2u);
      EXPECT_EQ(hub::LeftVehicles().back().get(), other);
    }
    put(stand);
    const Vector3 left = car.position();
    float moved = 0;
    float closest = 1e9f;  // the nearest a car or walker of the path came
    int hits = 0;
    for (int frame = 0; frame < static_cast<int>(90 / kStep); ++frame) {
      engine->RunFrame(kStep);
      put(stand);
      moved = std::max(moved, Vector3::Distance(flat(car.position()), flat(left)));
      for (int slot = 0; slot < spawner.agentCount(); ++slot) {
        const traffic::TrafficAI* ai = spawner.trafficCars[slot];
        if (!ai || !ai->gameObject().activeInHierarchy()) continue;
        if ((ai->kind == traffic::kinds::Pedestrian) != c.pavement) continue;
        closest = std::min(closest, Vector3::Distance(flat(ai->transform().position()), flat(car.position())));
        // Its ground touches the left vehicle's (a car 1.9 m wide and 4.2 m long, a bike 0.8 m
        // by 2.1 m): each body's reach along the vehicle's two axes, its own turned into them.
        const Vector3 local = car.InverseTransformPoint(ai->transform().position());
        const Vector3 ahead = car.InverseTransformDirection(ai->transform().forward());
        const Vector3 side = car.InverseTransformDirection(ai->transform().right());
        const float halfLength = ai->length / 2, halfWidth = ai->width / 2;
        const float reachZ = (c.bike ? 1.05f : 2.1f) + std::abs(ahead.z) * halfLength + std::abs(side.z) * halfWidth;
        const float reachX = (c.bike ? 0.4f : 0.95f) + std::abs(ahead.x) * halfLength + std::abs(side.x) * halfWidth;
        if (std::abs(local.z) < reachZ && std::abs(local.x) < reachX && std::abs(local.y) < 2) ++hits;
      }
    }
    EXPECT_LT(closest, c.pavement ? 4.f : 10.f) << "they came up to it";
    EXPECT_EQ(hits, 0);
    EXPECT_LT(moved, 0.3f);
  }
}

}  // namespace
