#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/jobs/TaxiCityFixture.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vector3;

class TaxiChoiceTest : public testsupport::TaxiCityFixture {
 protected:
  // The dealer chooses among these points, measured from a taxi standing at the origin.
  void UsePoints(const std::vector<Vector3>& at) {
    dealer->passengerSpawnPoints.clear();
    for (const Vector3& p : at) {
      GameObject& object = engine->activeScene()->CreateObject("ChoicePoint");
      object.transform().SetPosition(p);
      dealer->passengerSpawnPoints.emplace_back(object.transform());
    }
    GameObject& taxi = engine->activeScene()->CreateObject("ChoiceTaxi");
    dealer->currentTaxi = taxi.transform();
  }
};

TEST_F(TaxiChoiceTest, PickupsAndDropsAreTheNearestPointsStrictlyBeyondTheLimitAndADropPaysByItsDistance) {
  // Distances from the taxi: 100, 150, 150, 251.7, 40.
  UsePoints({{100, 0, 0}, {0, 0, 150}, {-150, 0, 0}, {0, 0, -251.7f}, {40, 0, 0}});
  struct Case {
    const char* name;
    bool drop;
    float limit;
    int ignore;  // the pickup, for a drop
    int before;
    int rewardBefore;
    int expected;
    int reward;
  };
  const Case cases[] = {
      {"a point exactly at the limit is not eligible; of two at the same distance the earlier wins", false, 100,
       -1, -1, 50, 1, 50},
      {"the nearest beyond a higher limit", false, 150, -1, 1, 50, 3, 50},
      {"no pickup beyond the limit keeps the previous one", false, 300, -1, 2, 50, 2, 50},
      {"a drop 251.7 m away pays 125 + 50", true, 200, 1, -1, 50, 3, 175},
      {"the pickup is never the drop", true, 100, 1, -1, 50, 2, 125},
      {"no drop beyond the limit keeps the previous drop and its pay", true, 300, 0, 2, 125, 2, 125},
      {"no drop beyond the limit at the first choice: the farthest point but the pickup", true, 300, 3, -1, 50, 1,
       125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dealer->reward = c.rewardBefore;
    if (c.drop) {
      dealer->endClosestIndex = c.before;
      dealer->FindEndClosestIndex(c.limit, c.ignore);
      EXPECT_EQ(dealer->endClosestIndex, c.expected);
    } else {
      dealer->startClosestIndex = c.before;
      dealer->FindStartClosestIndex(c.limit);
      EXPECT_EQ(dealer->startClosestIndex, c.expected);
    }
    EXPECT_EQ(dealer->reward, c.reward);
  }
}

TEST_F(TaxiChoiceTest, AJobStartedWithNoPickupInReachPlacesNoFareAndReadsNoPoint) {
  UsePoints({{30, 0, 0}, {0, 0, 60}});
  dealer->currentTaxi.Reset();
  GetIn(*jobTaxi);  // the job's own taxi, at the dealer; both points lie within 100 m of it
  dealer->passengerSpawnPoints[0]->SetPosition(jobTaxi->transform().position() + Vector3{30, 0, 0});
  dealer->passengerSpawnPoints[1]->SetPosition(jobTaxi->transform().position() + Vector3{0, 0, 60});
  Press("HUD/TaxiStartPanel/AcceptButton");
  Run(1);
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  EXPECT_EQ(dealer->startClosestIndex, -1);
  EXPECT_FALSE(dealer->activePassenger);
  EXPECT_FALSE(Trigger().gameObject().activeSelf());
  // The drop comes from the first-choice rule: the farthest point.
  EXPECT_EQ(dealer->endClosestIndex, 1);
  // Without a fare, pulling up anywhere holds nothing.
  dealer->OnParked();
  EXPECT_TRUE(TakesInput(*jobTaxi));
  dealer->SetPassengerEnterPoint();
  dealer->GetTargetPoint();
  EXPECT_FALSE(dealer->activePassenger);

  // No points and no fares at all.
  dealer->passengerSpawnPoints.clear();
  dealer->taxiPassenger.clear();
  dealer->startClosestIndex = 5;
  dealer->endClosestIndex = 7;
  dealer->SetPassengerEnterPoint();
  dealer->DriveAgain();
  dealer->GetTargetPoint();
  dealer->MissionComplete();
  EXPECT_FALSE(dealer->activePassenger);
  EXPECT_EQ(dealer->startClosestIndex, 5);
  EXPECT_EQ(dealer->endClosestIndex, 7);
}

// The drop limit grows by 100 with every fare paid and starts again at 100 after a leave. Each
// fare is paid where the taxi stands at its drop, as a driven fare would be.
TEST_F(TaxiChoiceTest, TheDropLimitIs200Then300Then400AndAfterALeave100Then200) {
  StartInJobTaxi();
  ASSERT_TRUE(MGameManager::Instance().isInMission);
  struct Step {
    const char* name;
    float limit;   // in force when the drop was chosen
    int drop;      // the chosen point, or -1 for any beyond the limit
  };
  std::vector<float> limits{dealer->maxEndDistance};
  auto ChosenFrom = [&](const Vector3& taxiAt, const Step& step) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(limits.back(), step.limit);
    if (step.drop >= 0) {
      EXPECT_EQ(dealer->endClosestIndex, step.drop);
    }
    engine::Transform* drop = Point(dealer->endClosestIndex);
    ASSERT_NE(drop, nullptr);
    EXPECT_NE(dealer->endClosestIndex, dealer->startClosestIndex);
    const float distance = Vector3::Distance(taxiAt, drop->position());
    EXPECT_GT(distance, step.limit);
    EXPECT_EQ(dealer->reward, static_cast<int>(distance) / 2 + 50);
  };
  auto PaidAtTheDrop = [&] {
    DriveInto(*jobTaxi, *Point(dealer->endClosestIndex));
    engine->RunFrame();
    const Vector3 at = jobTaxi->transform().position();
    dealer->MissionComplete();
    limits.push_back(dealer->maxEndDistance);
    return at;
  };
  Vector3 at = jobTaxi->transform().position();
  ChosenFrom(at, {"the first fare after the scene starts", 200, 1});
  at = PaidAtTheDrop();
  ChosenFrom(at, {"the second", 300, 9});
  at = PaidAtTheDrop();
  ChosenFrom(at, {"the third, from the far corner", 400, 12});

  Press("HUD/LeaveJobButton");
  engine->RunFrame();
  EXPECT_FALSE(MGameManager::Instance().isInMission);
  EXPECT_EQ(dealer->maxEndDistance, 100);
  GetOut(*jobTaxi);
  GetIn(*jobTaxi);
  limits.push_back(dealer->maxEndDistance);
  Press("HUD/TaxiStartPanel/AcceptButton");
  engine->RunFrame();
  at = jobTaxi->transform().position();
  ChosenFrom(at, {"the first fare after a leave", 100, -1});
  at = PaidAtTheDrop();
  ChosenFrom(at, {"the one after it", 200, -1});
}

}  // namespace
