/*
 * Loads small scenes into the engine and checks that each loaded scene keeps a physics world of
 * its own while the Physics queries look into all of them. The fixture registers a floor and a
 * falling crate as separate scenes; the tests load them side by side, run frames, then read
 * positions, ray hits and the system's counts. Changes of parent or transform are judged only
 * after a step, because the step's sync is what takes them in.
 */
#include "platform/physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector3;
using physics::Physics;
using physics::PhysicsSystem;

class PhysicsSystemTest : public testsupport::EngineFixture {
 protected:
  PhysicsSystemTest() {
    engine->RegisterScene("Floor", [](Scene& scene) {
      GameObject& ground = scene.CreateObject("Ground");
      // The box is 1 m thick and centred at -0.5, so its top lies at y = 0.
      ground.transform().SetPosition({0, -0.5f, 0});
      ground.AddComponent<physics::BoxCollider>().SetSize({50, 1, 50});
    });
    engine->RegisterScene("Crates", [](Scene& scene) {
      GameObject& crate = scene.CreateObject("Crate");
      crate.transform().SetPosition({0, 2, 0});
      crate.AddComponent<physics::BoxCollider>();
      crate.AddComponent<physics::Rigidbody>();
    });
  }
  void Steps(int count) {
    // Each frame covers 0.02 s, so Steps(100) is 2 s of game time.
    for (int i = 0; i < count; ++i) engine->RunFrame(0.02f);
  }
  PhysicsSystem& system() { return PhysicsSystem::Of(*engine); }
};

TEST_F(PhysicsSystemTest, EachLoadedSceneHasAWorldOfItsOwnAndQueriesSeeThemAll) {
  engine->LoadSceneNow("Floor");
  engine->LoadSceneAdditive("Crates");
  Steps(1);
  EXPECT_EQ(system().worldCount(), 2);
  GameObject* crate = engine->Find("Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down()));
  physics::RaycastHit hit;
  // After one step the crate is still close to y = 2, so the ray meets it before the floor's top
  // at 0, although the two are in different worlds.
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
  Steps(100);
  // Free fall covers about 19.6 m in 2 s, so a crate that meets nothing is far below -5 by now.
  EXPECT_LT(crate->transform().position().y, -5.f);  // the other scene's floor is not in its world

  engine->UnloadScene("Crates");
  Steps(2);
  EXPECT_EQ(system().worldCount(), 1);
  EXPECT_EQ(system().bodyCount(), 0);
  EXPECT_EQ(system().colliderCount(), 1);
}

TEST_F(PhysicsSystemTest, AnObjectMovedToAnotherSceneMovesToItsWorld) {
  engine->LoadSceneNow("Crates");
  engine->LoadSceneAdditive("Floor");
  Steps(1);
  GameObject* crate = engine->Find("Crate");
  ASSERT_NE(crate, nullptr);
  GameObject* ground = engine->Find("Ground");
  // Put under the floor's root, the crate joins the floor's scene and lands on it.
  crate->transform().SetParent(&ground->transform());
  Steps(100);
  // The floor's top is at 0 and the crate is 1 m high, so at rest its centre is at 0.5.
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(system().worldCount(), 1);  // the crates' scene has nothing left in its world
}

// The step's sync re-homes a collider that changed scenes; the colliders after it in the walk
// still have their moves taken in.
TEST_F(PhysicsSystemTest, ACollidersMoveIsTakenInAfterAnEarlierOneChangedScenes) {
  engine->RegisterScene("Posts", [](Scene& scene) {
    const char* names[] = {"First", "Second", "Third"};
    for (int i = 0; i < 3; ++i) {
      GameObject& post = scene.CreateObject(names[i]);
      post.transform().SetPosition({5.f * static_cast<float>(i), 0, 0});
      post.AddComponent<physics::BoxCollider>();
    }
  });
  engine->LoadSceneNow("Posts");
  engine->LoadSceneAdditive("Floor");
  Steps(1);
  GameObject* ground = engine->Find("Ground");
  GameObject* second = engine->Find("Second");
  GameObject* third = engine->Find("Third");
  ASSERT_TRUE(ground && second && third);

  // Second leaves for the floor's scene while Third, created after it, moves from x = 10 to -5
  // within the same step.
  second->transform().SetParent(&ground->transform());
  third->transform().SetPosition({-5, 0, 0});
  Steps(1);
  physics::RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Third");
  // Third has left x = 10, and the 50 m floor reaches x = 25, so the ground answers there.
  ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
  // Second kept its place at x = 5 through the change of parent; its top at 0.5 stands above the
  // floor's at 0.
  ASSERT_TRUE(Physics::Raycast({5, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Second");
  EXPECT_EQ(system().worldCount(), 2);
}

// A part of a body turned in place, its centre kept, is taken in at the next step, and so is its
// turn back: each turn is measured against the part's last pose in the body, not its first.
TEST_F(PhysicsSystemTest, APartTurnedInItsBodyAndBackIsTakenInEachTime) {
  engine->RegisterScene("Plank", [](Scene& scene) {
    GameObject& plank = scene.CreateObject("Plank");
    plank.transform().SetPosition({0, 1, 0});
    plank.AddComponent<physics::Rigidbody>().SetIsKinematic(true);
    GameObject& board = scene.CreateObject("Board", &plank.transform());
    // Unturned, the board reaches 2 m along x but only 0.2 m along z, so of the two rays at 1.5 m
    // one hits and the other misses; a quarter turn swaps them.
    board.AddComponent<physics::BoxCollider>().SetSize({4, 0.2f, 0.4f});
  });
  engine->LoadSceneNow("Plank");
  Steps(1);
  GameObject* board = engine->Find("Board");
  ASSERT_TRUE(board);
  const auto hitsAt = [](float x, float z) { return Physics::Raycast({x, 10, z}, Vector3::down(), 20.f); };
  struct Turn {
    float degrees;
    bool alongX;
  };
  for (const Turn turn : {Turn{90, false}, Turn{0, true}, Turn{90, false}}) {
    SCOPED_TRACE(turn.degrees);
    board->transform().SetLocalRotation(engine::Quaternion::AngleAxis(turn.degrees, Vector3::up()));
    Steps(1);
    EXPECT_EQ(hitsAt(1.5f, 0), turn.alongX);
    EXPECT_EQ(hitsAt(0, 1.5f), !turn.alongX);
  }
}

TEST_F(PhysicsSystemTest, LoadingTheSceneAgainStartsFromAFreshWorld) {
  engine->LoadSceneNow("Floor");
  engine->LoadSceneAdditive("Crates");
  Steps(30);
  for (int round = 0; round < 3; ++round) {
    engine->LoadScene("Floor");
    // The counts are read after a frame has run. Anything left over from an earlier load would
    // raise them from round to round.
    Steps(1);
    EXPECT_EQ(system().worldCount(), 1);
    EXPECT_EQ(system().bodyCount(), 0);
    EXPECT_EQ(system().colliderCount(), 1);
  }
}

}  // namespace
