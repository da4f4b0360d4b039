#include "core/hub/PlayerHold.h"

#include <gtest/gtest.h>

#include <string>

#include "core/hub/KorvinController.h"
#include "core/hud/CameraScripts.h"
#include "platform/engine/Engine.h"
#include "tests/jobs/JobRideSteps.h"
#include "tests/support/CityFixture.h"
#include "vehicles/CarDriveSource.h"

namespace {

using engine::Vector3;

// Two holders whose holds overlap: a cut-scene switch and a mission's own hold. The player stays
// held until the later of the two lets go, on foot or in his car, whichever lets go first.
struct OverlapRow {
  const char* name;
  bool inCar;
  bool switchEndsFirst;
};

class PlayerHoldOverlapTest : public testsupport::CityFixture, public ::testing::WithParamInterface<OverlapRow> {
 protected:
  // What a held key moves: the player, or the car he drives.
  engine::Transform& Moved() { return GetParam().inCar ? testCar->transform() : *hub->player; }
  float MovedOver(float seconds) {
    const Vector3 from = Moved().position();
    engine->RunFor(seconds);
    return Vector3::Distance(Moved().position(), from);
  }

  KorvinController* hub = nullptr;
  engine::GameObject* testCar = nullptr;
};

TEST_P(PlayerHoldOverlapTest, ThePlayerIsFreeOnlyOnceBothHoldersLetGo) {
  const OverlapRow& row = GetParam();
  hub = &LoadCity();
  engine->RunFor(1);  // settled on his feet
  if (row.inCar) {
    testCar = engine->Find("TestCar");
    ASSERT_NE(testCar, nullptr);
    testsupport::RideIn(*engine, *testCar->GetComponent<CarDriveSource>(), hub->player->gameObject());
    ASSERT_TRUE(hub->isPlayerInCar);
    engine->RunFor(1);
  }
  engine->input().SetAxis("Vertical", 1);
  ASSERT_GT(MovedOver(1), 0.3f) << "before any hold";

  hub::PlayerHold mission;
  mission.Hold();
  mission.Hold();  // taken once however often asked
  engine::GameObject& cutScene = engine->activeScene()->CreateObject("CutScene");
  cutScene.AddComponent<DisableEnableCamera>();
  engine->RunFor(1.5);  // a car brakes off what speed it had
  EXPECT_LT(MovedOver(1), 0.3f) << "under both holds";

  if (row.switchEndsFirst) {
    cutScene.SetActive(false);
  } else {
    mission.Release();
    mission.Release();  // given back once however often asked
  }
  EXPECT_TRUE(hub::PlayerInputHeld());
  EXPECT_LT(MovedOver(1.5), 0.3f) << "under the later hold";

  if (row.switchEndsFirst) {
    mission.Release();
  } else {
    cutScene.SetActive(false);
  }
  EXPECT_FALSE(hub::PlayerInputHeld());
  EXPECT_GT(MovedOver(1.5), 1.f) << "once both let go";
}

INSTANTIATE_TEST_SUITE_P(Holders, PlayerHoldOverlapTest,
                         ::testing::Values(OverlapRow{"OnFootSwitchEndsFirst", false, true},
                                           OverlapRow{"OnFootMissionEndsFirst", false, false},
                                           OverlapRow{"InCarSwitchEndsFirst", true, true},
                                           OverlapRow{"InCarMissionEndsFirst", true, false}),
                         [](const ::testing::TestParamInfo<OverlapRow>& info) { return std::string(info.param.name); });

}  // namespace
