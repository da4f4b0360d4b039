#include <gtest/gtest.h>

#include <string>

#include "city/Powers.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "core/hub/KorvinController.h"
#include "tests/support/CityFixture.h"
#include "tests/support/EngineFixture.h"

// The two powers in a bare scene high above nothing: when each reacts, and what it kills.
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kTargetLayer = 9;
constexpr float kStep = 1.f / 30;

class PowersTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override { scene_ = &LoadScene([](engine::Scene&) {}); }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) engine->RunFrame(kStep);
  }
  // Something on the target layer at a place, with a health trait or without one.
  GameObject& Target(const std::string& name, const Vector3& at, bool withHealth) {
    GameObject& target = scene_->CreateObject(name);
    target.SetLayer(kTargetLayer);
    target.transform().SetPosition(at);
    target.AddComponent<physics::BoxCollider>();
    if (withHealth) {
      target.AddComponent<character::AttributeManager>();
      target.AddComponent<character::Health>();
    }
    return target;
  }
  static bool Dead(const GameObject& target) { return !target.GetComponent<character::Health>()->alive(); }

  template <class Power>
  Power& Cast(const Vector3& at, float speed, bool trigger) {
    GameObject& ball = scene_->CreateObject("Power");
    ball.transform().SetPosition(at);  // facing +z
    auto& collider = ball.AddComponent<physics::SphereCollider>();
    collider.SetRadius(0.3f);
    collider.SetIsTrigger(trigger);
    auto& body = ball.AddComponent<physics::Rigidbody>();
    body.SetUseGravity(false);
    body.SetIsKinematic(trigger);
    body.SetConstraints(physics::RigidbodyConstraints::FreezeAll);  // it moves by its own flight only
    auto& power = ball.AddComponent<Power>();
    power.zSpeed = speed;
    power.radius = 3;
    power.Explodelayer = physics::LayerBit(kTargetLayer);
    power.ExplosionTriggerLayers = physics::LayerBit(kTargetLayer);
    return power;
  }

  engine::Scene* scene_ = nullptr;
};

TEST_F(PowersTest, AFireBallBurstsOnePointOneFiveSecondsAfterItIsMadeAndSparesWhatHasNoHealth) {
  GameObject& near = Target("Near", {0, 50, 2}, true);
  GameObject& far = Target("Far", {0, 50, 8}, true);
  GameObject& crate = Target("Crate", {2, 50, 0}, false);
  auto& ball = Cast<FireBallHandler>({0, 50, 0}, 1, false);
  const engine::Handle<GameObject> made = ball.gameObject();
  Seconds(1.1f);
  EXPECT_FALSE(Dead(near));
  Seconds(0.1f);
  EXPECT_TRUE(Dead(near));
  EXPECT_FALSE(Dead(far));
  EXPECT_TRUE(crate.activeSelf());
  EXPECT_TRUE(made) << "it flies on after the burst";
  Seconds(0.85f);
  EXPECT_FALSE(made) << "gone 2 s after it was made";
}

TEST_F(PowersTest, AFireBallHittingATargetAfterItsDelayBurstsThereAtOnceButIgnoresEarlierContacts) {
  // A target the ball touches while it waits: nothing happens.
  GameObject& early = Target("Early", {0, 50, 0.4f}, true);
  auto& ball = Cast<FireBallHandler>({0, 50, 0}, 20, false);
  ball.DelayMove = 0.5f;
  ball.radius = 1.5f;
  const engine::Handle<GameObject> made = ball.gameObject();
  Seconds(0.3f);
  EXPECT_FALSE(Dead(early));
  EXPECT_TRUE(made);
  engine->Destroy(early);
  // Once it flies it meets the wall 1 m ahead before its own burst: the sweep is round the wall,
  // so the one behind the wall dies and the one by the start lives.
  GameObject& wall = Target("Wall", {0, 50, 1}, false);
  wall.GetComponent<physics::BoxCollider>()->SetSize({4, 4, 0.5f});
  GameObject& byWall = Target("ByWall", {0, 50, 2.2f}, true);
  GameObject& byStart = Target("ByStart", {3, 50, -1}, true);
  Seconds(0.35f);
  EXPECT_FALSE(made);
  EXPECT_TRUE(Dead(byWall));
  EXPECT_FALSE(Dead(byStart));
}

TEST_F(PowersTest, ASpiritBombKillsWhatItTouchesOnceItFliesAndFliesOn) {
  GameObject& first = Target("First", {0, 50, 2}, true);
  GameObject& second = Target("Second", {0, 50, 4}, true);
  GameObject& beside = Target("Beside", {2.5f, 50, 2}, true);
  auto& bomb = Cast<SpiritBombHandler>({0, 50, 0}, 4, true);
  const engine::Handle<GameObject> made = bomb.gameObject();
  Seconds(0.95f);
  EXPECT_FALSE(Dead(first)) << "still waiting";
  Seconds(0.55f);
  EXPECT_TRUE(Dead(first));
  EXPECT_FALSE(Dead(second));
  Seconds(0.5f);
  EXPECT_TRUE(Dead(second));
  EXPECT_FALSE(Dead(beside)) << "only what it touches";
  EXPECT_TRUE(made);
  Seconds(1.1f);
  EXPECT_FALSE(made);
}

}  // namespace

namespace {

// The park's powers' range in a slim city: stepping on a pad casts its power at the dummies.
class PowersRangeTest : public testsupport::CityFixture {};

TEST_F(PowersRangeTest, SteppingOnTheFireBallPadKillsTheTwoDummiesBesideWhereItBursts) {
  KorvinController& hub = LoadCityWith({"Powers", "Vehicles"});
  for (int i = 0; i < 6; ++i) engine->RunFrame(kStep);
  ASSERT_NE(hub.player.get(), nullptr);
  auto dead = [this](const char* name) {
    return !engine->activeScene()->FindByPath(std::string("PowerDummies/") + name)->GetComponent<character::Health>()->alive();
  };
  hub.player->SetPosition(engine->activeScene()->FindByPath("FireBallPad")->transform().position());
  for (int i = 0; i < 30; ++i) engine->RunFrame(kStep);
  EXPECT_FALSE(dead("Dummy0"));
  for (int i = 0; i < 15; ++i) engine->RunFrame(kStep);
  EXPECT_TRUE(dead("Dummy0"));
  EXPECT_TRUE(dead("Dummy1"));
  EXPECT_FALSE(dead("Dummy2"));
}

}  // namespace
