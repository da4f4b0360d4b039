#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/hub/KorvinController.h"
#include "city/TargetEnemy.h"
#include "core/hud/MissionDialogs.h"
#include "jobs/EnemyHitBehvaior.h"
#include "jobs/EnemySight.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/jobs/GangsterFixture.h"

// Gangsters' eyes and their fight, in the city through real frames: a gangster stands in an open
// corner of the city and the player is put somewhere before him.
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class GangsterSightTest : public testsupport::GangsterFixture {
 protected:
  // Where the gangster stands: the open yard.
  const Vector3 kPost = kYard;

  // The city's gangster, given a mission target's patrol, which his sight switches off.
  // He looks as he comes: the player waits out of his sight until the stand-in is bound.
  GameObject& Gangster(const Vector3& at) {
    auto* body = hero->GetComponent<character::CharacterLocomotion>();
    const Vector3 stood = hero->transform().position();
    body->SetPosition(at + Vector3{0, 0, -150});
    GameObject* root = engine->Instantiate("Gangster", at, Quaternion::identity());
    EXPECT_NE(root, nullptr);
    patrol = &root->AddComponent<MTargetEnemeyAI>();
    patrol->standWatch = true;
    root->GetComponent<MEnemyFOV>()->mTargetAI = *patrol;
    root->GetComponent<EnemyHitBehvaior>()->mTargetAI = *patrol;
    root->GetComponent<EnemyHitBehvaior>()->spreadFactor = 0;
    body->SetPosition(stood);
    return *root;
  }
  // The player stands at a distance from the post, at an angle off the gangster's forward.
  void PlayerAt(float distance, float degrees) {
    const Vector3 offset = Quaternion::AngleAxis(degrees, Vector3::up()) * Vector3::forward() * distance;
    hero->GetComponent<character::CharacterLocomotion>()->SetPosition(kPost + offset);
  }

  MTargetEnemeyAI* patrol = nullptr;
};

TEST_F(GangsterSightTest, HeSeesThePlayerNearAtAnyAngleFartherOnlyInFrontAndNeverBeyondHundredMetres) {
  struct Case {
    float distance;
    float degrees;
    bool wall;
    bool seen;
  };
  const Case cases[] = {
      {15, 0, false, true},   {15, 100, false, true}, {15, 180, false, true}, {50, 0, false, true},
      {50, 45, false, true},  {50, 75, false, false}, {50, 180, false, false}, {100, 0, false, false},
      {120, 0, false, false}, {50, 0, true, false},   {15, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " m at " + std::to_string(c.degrees) + " degrees" +
                 (c.wall ? " behind a wall" : ""));
    PlayerAt(c.distance, c.degrees);
    GameObject* wall = nullptr;
    if (c.wall) {
      wall = &engine->activeScene()->CreateObject("Wall");
      wall->transform().SetPosition(kPost + Vector3{0, 2, 5});
      wall->AddComponent<physics::BoxCollider>().SetSize({10, 4, 0.5f});
    }
    GameObject& gangster = Gangster(kPost);
    Seconds(1.2f);
    auto* fight = gangster.GetComponent<EnemyHitBehvaior>();
    auto* sensor = gangster.GetComponent<MEnemyFOV>();
    EXPECT_EQ(fight->enabled(), c.seen);
    EXPECT_EQ(sensor->enabled(), !c.seen);
    EXPECT_EQ(patrol->enabled(), !c.seen);
    if (c.seen) {
      EXPECT_NEAR(sensor->Mydistance, c.distance, 3) << "he may have started after the player";
      EXPECT_TRUE(gangster.GetComponent<navigation::NavMeshAgent>()->enabled());
    }
    engine->Destroy(gangster);
    if (wall) engine->Destroy(*wall);
    engine->RunFrame(kStep);
  }
}

// A mission target feels the player only beside it, within 30 degrees of either side.
TEST_F(GangsterSightTest, ATargetFeelsThePlayerOnlyAtItsSide) {
  GameObject& target = engine->activeScene()->CreateObject("Target");
  target.transform().SetPosition(kPost);
  auto& enemy = target.AddComponent<MTargetEnemeyAI>();
  enemy.standWatch = true;
  auto& sense = target.AddComponent<TargetFOV>();
  sense.enemyAI = enemy;
  for (const auto& [degrees, felt] : {std::pair{90.f, true}, std::pair{-90.f, true}, std::pair{70.f, true},
                                      std::pair{0.f, false}, std::pair{50.f, false}, std::pair{180.f, false}}) {
    SCOPED_TRACE(degrees);
    PlayerAt(10, degrees);
    engine->RunFrame(kStep);
    EXPECT_EQ(sense.Feel(), felt);
  }
}

// Armed with a pistol or a rifle, he turns on the player and shoots; a failed mission takes him
// out of the city.
TEST_F(GangsterSightTest, SeeingThePlayerHeShootsHimUntilTheMissionFails) {
  auto* health = hero->GetComponent<character::Health>();
  ASSERT_NE(health, nullptr);
  for (PersonReaction::Type type : {PersonReaction::Type::Pistol, PersonReaction::Type::Rifle}) {
    SCOPED_TRACE(type == PersonReaction::Type::Pistol ? "pistol" : "rifle");
    PlayerAt(10, 0);
    GameObject& gangster = Gangster(kPost);
    auto* fight = gangster.GetComponent<EnemyHitBehvaior>();
    fight->behaviorType = type;
    const float before = health->HealthValue();
    const int shooters = hub->enemyShooter;
    Seconds(4);
    ASSERT_TRUE(fight->enabled());
    EXPECT_EQ(hub->enemyShooter, shooters + 1);
    EXPECT_LT(health->HealthValue(), before) << "his shots hit";
    EXPECT_LT(fight->bulletsInMagzine, fight->magzineCapicity);
    EXPECT_EQ(gangster.transform().Find("Pistol")->gameObject().activeSelf(), type == PersonReaction::Type::Pistol);
    MissionFailedDialog::OnMissionFailed.Raise();
    engine->RunFrame(kStep);
    EXPECT_EQ(engine->activeScene()->FindByPath("Gangster(Clone)"), nullptr);
    health->Heal(100);
  }
}

}  // namespace
