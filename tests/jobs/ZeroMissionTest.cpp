#include "jobs/ZeroMission.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hud/MissionDialogs.h"
#include "core/hud/PauseDialogs.h"
#include "tests/jobs/StoryFixture.h"

namespace {

class ZeroMissionTest : public testsupport::StoryFixture {
 protected:
  ZeroMissionTest() { LoadStoryCity(true, {"ZeroMissions"}); }

  ZeroDealer& dealer() const { return *ZeroDealer::Instance; }
  ZeroMissionOne& body() const { return *Find("ZeroMissions/ZeroMissionOne")->GetComponent<ZeroMissionOne>(); }
  engine::GameObject& player() const { return hub->player->gameObject(); }
  std::vector<ZeroOnePlane*> Planes() const { return engine->FindObjectsOfType<ZeroOnePlane>(true); }
  // The walk-in's fade, then the dealer's second before the body is put away.
  void Man() {
    StartMission(dealer());
    engine->RunFor(1.1);
  }
};

TEST_F(ZeroMissionTest, ExactlyFourPlanesFlyAtTheTargetEvenWhenTheArraysHoldMore) {
  engine::Transform& extras = Find("ZeroMissions/ZeroMissionOne")->transform();
  for (int i = 0; i < 3; ++i) {
    body().waveOneSpawnPoints.emplace_back(scene().CreateObject("ExtraSpawn", &extras).transform());
    body().waveOneMovePoints.emplace_back(scene().CreateObject("ExtraMove", &extras).transform());
  }
  Man();
  ASSERT_EQ(Planes().size(), 4u);
  ASSERT_EQ(body().wave().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const ZeroOnePlane& plane = *body().wave()[i];
    EXPECT_EQ(plane.movePoint.get(), body().waveOneMovePoints[i].get()) << i;
    EXPECT_EQ(plane.target.get(), body().targetPoint.get()) << i;
    EXPECT_GE(plane.speed, 10.f);
    EXPECT_LE(plane.speed, 19.f);
    EXPECT_GE(plane.hitPoint, -10);
    EXPECT_LE(plane.hitPoint, 9);
    EXPECT_TRUE(plane.gameObject().activeInHierarchy());
  }
  EXPECT_FALSE(player().activeSelf());
  EXPECT_TRUE(body().Gun->activeInHierarchy());
  EXPECT_TRUE(body().GunCamera->activeInHierarchy());
  EXPECT_TRUE(dealer().GunControls->activeInHierarchy());
}

TEST_F(ZeroMissionTest, APlaneIsGoneOnceItsTargetIsGoneOrItHasArrived) {
  Man();
  ZeroOnePlane& lost = *body().wave()[0];
  ZeroOnePlane& arriving = *body().wave()[1];
  const float before = lost.transform().position().z;
  engine->RunFrame();
  EXPECT_GT(lost.transform().position().z, before);  // on its way north to the gun
  EXPECT_NEAR(lost.step, lost.speed * engine->time().deltaTime, 1e-4f);

  // Its target removed, the plane hides itself on its next frame, where it is.
  lost.target.Reset();
  const engine::Vector3 at = lost.transform().position();
  engine->RunFrame();
  EXPECT_FALSE(lost.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(lost.transform().position().z, at.z);

  // One frame's step short of its move point it lands on it and is gone; it never passes it.
  const engine::Vector3 end = arriving.movePoint->position();
  arriving.transform().SetPosition(end + engine::Vector3{0, 0, -arriving.speed * 0.01f});
  engine->RunFrame();
  EXPECT_FALSE(arriving.gameObject().activeSelf());
  EXPECT_LE(engine::Vector3::Distance(arriving.transform().position(), end), 5.f);
  EXPECT_TRUE(body().wave()[2]->gameObject().activeSelf());
  EXPECT_EQ(body().planesShotDown(), 0u);
}

TEST_F(ZeroMissionTest, TheGunTurnsWithTheLookWithinItsPitchAndThreeHitsBringAPlaneDown) {
  Man();
  MissionGun& gun = *body().Gun->GetComponent<MissionGun>();
  EXPECT_NEAR(gun.pitch(), 8.f, 1e-3f);
  engine->input().SetAxis("Mouse Y", 1);
  engine->input().SetAxis("Mouse X", 1);
  engine->RunFor(3);
  engine->input().SetAxis("Mouse Y", 0);
  engine->input().SetAxis("Mouse X", 0);
  EXPECT_FLOAT_EQ(gun.pitch(), gun.maxPitch);
  EXPECT_GT(gun.yaw(), 90.f);

  ZeroOnePlane& plane = *body().wave()[0];
  for (int hit = 1; hit < ZeroOnePlane::kHitsToDown; ++hit) plane.TakeHit();
  EXPECT_TRUE(plane.gameObject().activeSelf());
  plane.TakeHit();
  EXPECT_TRUE(plane.shotDown());
  EXPECT_FALSE(plane.gameObject().activeSelf());
  EXPECT_EQ(body().planesShotDown(), 1u);
  EXPECT_EQ(Pref("ZeroDealerMission"), -1);  // three still in the air
}

// However the mission ends, the hero comes back on his feet with his controls and the gun,
// its camera and its controls are put away, so the game goes on.
TEST_F(ZeroMissionTest, EveryEndGivesThePlayerBackAndPutsTheGunAway) {
  struct End {
    const char* name;
    engine::StaticEvent<>* event;
    double after;  // seconds after the mission showed
  };
  const End ends[] = {
      {"passed", &MMissionPassed::MissionPassedEvent, 1.1},
      {"out of time", &MOutOfTimeDialog::OnMissionFailed, 1.1},
      {"given up", &MDeadDialog::OnMissionFailed, 1.1},
      {"restarted", &MPauseDialog::OnMissionRestart, 1.1},
      {"failed", &MissionFailedDialog::OnMissionFailed, 1.1},
      {"given up within the dealer's second", &MDeadDialog::OnMissionFailed, 0.2},
  };
  for (const End& end : ends) {
    SCOPED_TRACE(end.name);
    StartMission(dealer());
    engine->RunFor(end.after);
    ASSERT_TRUE(body().gameObject().activeSelf());
    end.event->Raise();
    engine->RunFor(1.5);  // past the dealer's second in every case
    EXPECT_FALSE(body().gameObject().activeSelf());
    EXPECT_TRUE(player().activeSelf());
    EXPECT_TRUE(hub->playerControls->activeSelf());
    EXPECT_TRUE(hub->playerCamera->activeSelf());
    EXPECT_FALSE(body().Gun->activeSelf());
    EXPECT_FALSE(body().GunCamera->activeSelf());
    EXPECT_FALSE(dealer().GunControls->activeSelf());
    EXPECT_TRUE(Planes().empty());
    EXPECT_EQ(engine->FindObjectOfType<ZeroWaveGoal>(true), nullptr);
  }
}

}  // namespace
