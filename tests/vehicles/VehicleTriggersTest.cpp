/*
 * Moves kinematic bodies in and out of still trigger volumes to check two components that react to
 * the tag of what they touch. A boat's water detector must show its splash only inside a volume
 * tagged as water, and a jet pack must log only a visitor tagged as the player. Positions are set
 * by hand, and physics steps are run after each move before the result is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/PhysicsFixture.h"
#include "vehicles/MJetPack.h"
#include "vehicles/WaterDetector.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class VehicleTriggersTest : public testsupport::PhysicsFixture {
 protected:
  // A static trigger volume with a tag.
  GameObject& Volume(const std::string& name, const std::string& tag, const Vector3& at) {
    // The object is made inside the callback given to Build, so this pointer carries it out to the
    // return.
    GameObject* made = nullptr;
    Build([&] {
      made = &Object(name, at);
      made->SetTag(tag);
      auto& box = made->AddComponent<physics::BoxCollider>();
      // The box reaches 2 units either side of its centre, so movers waiting 10 units off start
      // well clear of it.
      box.SetSize({4, 2, 4});
      box.SetIsTrigger(true);
    });
    return *made;
  }
  // A kinematic body with a trigger of its own, moved by hand.
  GameObject& Mover(const std::string& name, const std::string& tag, const Vector3& at) {
    GameObject* made = nullptr;
    Build([&] {
      made = &Object(name, at);
      made->SetTag(tag);
      auto& box = made->AddComponent<physics::BoxCollider>();
      box.SetIsTrigger(true);
      // Being kinematic, the body stays where the test puts it instead of falling under gravity.
      made->AddComponent<physics::Rigidbody>().SetIsKinematic(true);
    });
    return *made;
  }
};

TEST_F(VehicleTriggersTest, TheBoatsSplashShowsInWaterOnlyAndHidesWhenTheDetectorIsOff) {
  Volume("Sea", "Water", {0, 0, 0});
  Volume("Harbour", "Untagged", {20, 0, 0});
  GameObject& boat = Mover("Boat", "Player", {-10, 0, 0});
  GameObject* splash = nullptr;
  Build([&] { splash = &Object("Splash", {0, 0, 0}, &boat.transform()); });
  splash->SetActive(false);
  auto& detector = boat.AddComponent<WaterDetector>();
  detector.particle = splash;

  boat.transform().SetPosition({20, 0, 0});
  Steps(2);
  EXPECT_FALSE(splash->activeSelf());  // not water
  boat.transform().SetPosition({0, 0, 0});
  Steps(2);
  EXPECT_TRUE(splash->activeSelf());
  boat.transform().SetPosition({-10, 0, 0});
  Steps(2);
  EXPECT_FALSE(splash->activeSelf());

  boat.transform().SetPosition({0, 0, 0});
  Steps(2);
  ASSERT_TRUE(splash->activeSelf());
  // No step runs before the next check, so switching the detector off must hide the splash by
  // itself, with the boat still in the water.
  detector.SetEnabled(false);
  EXPECT_FALSE(splash->activeSelf());
}

TEST_F(VehicleTriggersTest, TheJetPackLogsThePlayerWhoWalksIntoIt) {
  GameObject& jetPack = Volume("JetPack", "Untagged", {0, 0, 0});
  jetPack.AddComponent<MJetPack>();
  GameObject& walker = Mover("Pedestrian", "Pedestrain", {-10, 0, 0});
  GameObject& player = Mover("BoyPlayer(Clone)", "Player", {10, 0, 0});

  engine::LogCapture log;
  walker.transform().SetPosition({0, 0, 0});
  Steps(2);
  EXPECT_TRUE(log.lines().empty());
  player.transform().SetPosition({0, 0, 0});
  Steps(2);
  // The whole log is compared, so a second line for the same entry, or one for the pedestrian
  // still standing inside, would fail the test.
  EXPECT_EQ(log.lines(), (std::vector<engine::LogLine>{{engine::LogLevel::Info, "Player   BoyPlayer(Clone)"}}));
}

}  // namespace
