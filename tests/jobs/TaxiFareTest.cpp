/*
 * Follows one taxi fare from the accepted job to the payment, then checks separately how a waiting
 * fare calls to the player. The taxi is set down on the pickup and later on the drop instead of
 * being driven, and frames are run so that the trigger there can react. One trigger object serves
 * both stops, and its flags and colours tell which stage the fare is in. The ride's steps build on
 * each other, so their order and the seconds run between them matter.
 */
#include <gtest/gtest.h>

#include "core/hud/MessageDialog.h"
#include "jobs/TaxiCalling.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Random.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/jobs/TaxiCityFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Reads the state that shows a fare's stage: the colours of the trigger and its map marker, and
// whether the taxi's navigation obstacle is on.
class TaxiFareTest : public testsupport::TaxiCityFixture {
 protected:
  Color TriggerColour() const { return Trigger().render->sharedMaterial()->color; }
  Color MarkerColour() const { return Trigger().marker->iconColor; }
  bool ObstacleOn(const CarDriveSource& taxi) const {
    return taxi.gameObject().GetComponent<navigation::NavMeshObstacle>()->enabled();
  }
};

TEST_F(TaxiFareTest, AFareWalksInRidesToTheDropGetsOutWalksOffAndPaysByTheDistance) {
  // Stops here if the city lacks the job's objects, since the steps below dereference these
  // pointers.
  ASSERT_TRUE(dealer && jobTaxi && registry);
  GetIn(*jobTaxi);
  EXPECT_TRUE(MGameManager::Instance().Isin_taxi);
  EXPECT_TRUE(Shown("HUD/TaxiStartPanel"));
  EXPECT_FALSE(dealer->_mapMarker->activeSelf());
  EXPECT_EQ(dealer->currentTaxi.get(), &jobTaxi->transform());

  Press("HUD/TaxiStartPanel/AcceptButton");
  engine->RunFrame();
  EXPECT_FALSE(Shown("HUD/TaxiStartPanel"));
  EXPECT_TRUE(MGameManager::Instance().isInMission);
  // From the taxi's place by the dealer: the pickup just beyond 100 m up the road, the drop just
  // beyond 200 m along it.
  ASSERT_EQ(dealer->startClosestIndex, 0);
  // These two indices tie the rest of the test to the city's layout: Point(0) is used below as the
  // pickup and Point(1) as the drop.
  ASSERT_EQ(dealer->endClosestIndex, 1);
  // The pay is measured from where the taxi stands on accepting, not from the pickup. Metres are
  // cut to a whole number before halving, so 251.7 m gives 251 / 2 = 125, plus 50 makes 175.
  const float dropDistance = Vector3::Distance(jobTaxi->transform().position(), Point(1)->position());
  EXPECT_EQ(dealer->reward, static_cast<int>(dropDistance) / 2 + 50);
  EXPECT_TRUE(registry->LeaveJobButton->activeSelf());

  GameObject* fare = dealer->activePassenger.get();
  ASSERT_NE(fare, nullptr);
  // The raw pointer can't tell when the fare is destroyed; this handle turns false then, which the
  // end of the ride checks.
  const engine::Handle<GameObject> fareLives(fare);
  auto* walker = fare->GetComponent<Taxi_Passenger>();
  ASSERT_NE(walker, nullptr);
  EXPECT_FALSE(walker->enabled());
  EXPECT_NE(fare->GetComponent<TaxiCalling>(), nullptr);
  // Beside the pickup, on the pavement to its left, looking at it.
  engine::Transform& pickup = *Point(0);
  const Vector3 offset = fare->transform().position() - pickup.position();
  // A negative product with the point's right axis means left of it, here by more than 2.5 m.
  EXPECT_LT(Vector3::Dot(offset, pickup.right()), -2.5f);
  EXPECT_GT(Vector3::Dot(fare->transform().forward(), pickup.position() - fare->transform().position()), 0.f);
  TaxiParkingPoint& trigger = Trigger();
  EXPECT_TRUE(trigger.gameObject().activeSelf());
  EXPECT_FALSE(trigger.picked);
  EXPECT_EQ(TriggerColour(), TaxiParkingPoint::kWaiting);
  EXPECT_EQ(MarkerColour(), TaxiParkingPoint::kWaiting);
  EXPECT_LT(Vector3::Distance(trigger.transform().position(), pickup.position()), 0.01f);

  // The taxi pulls into the pickup: it is held while the fare walks to its door.
  DriveInto(*jobTaxi, pickup);
  ASSERT_TRUE(RunUntil(1, [&] { return trigger.picked; }));
  EXPECT_FALSE(TakesInput(*jobTaxi));
  EXPECT_TRUE(ObstacleOn(*jobTaxi));
  EXPECT_TRUE(walker->enabled());
  EXPECT_FALSE(fare->GetComponent<physics::CapsuleCollider>()->enabled());
  // The removed components are looked for a frame later, because a removal may take effect only at
  // the end of a frame.
  engine->RunFrame();
  EXPECT_EQ(fare->GetComponent<physics::Rigidbody>(), nullptr);
  EXPECT_EQ(fare->GetComponent<TaxiCalling>(), nullptr);

  // Twenty seconds is only an upper bound for the walk; on failure the fare's x shows how far it
  // got.
  ASSERT_TRUE(RunUntil(20, [&] { return walker->isEnter; })) << fare->transform().position().x;
  EXPECT_EQ(fare->transform().parent(), &jobTaxi->transform());  // it rides along
  EXPECT_FALSE(walker->enabled());
  engine::Animator* door = jobTaxi->gameObject().GetComponent<ITaxi>()->taxiDoorAnim.get();
  engine->RunFrame();
  EXPECT_EQ(door->GetCurrentState(), "DoorOpen");
  EXPECT_TRUE(dealer->doorOpenSource->isPlaying());
  // The trigger waits at the drop now, green, with the fare aboard.
  engine::Transform& dropPoint = *Point(1);
  EXPECT_TRUE(TakesInput(*jobTaxi));
  EXPECT_FALSE(ObstacleOn(*jobTaxi));
  EXPECT_LT(Vector3::Distance(trigger.transform().position(), dropPoint.position()), 0.01f);
  EXPECT_TRUE(trigger.picked);
  // Both flags set means a fare aboard; while one waits at the pickup, picked is still false.
  EXPECT_TRUE(trigger.drop);
  EXPECT_EQ(TriggerColour(), TaxiParkingPoint::kDrop);
  EXPECT_EQ(MarkerColour(), TaxiParkingPoint::kDrop);

  // Both values are saved before the drop, because completing the fare chooses the next drop and
  // overwrites the reward.
  const int coins = engine->prefs().GetInt("coins", 0);
  const int fareReward = dealer->reward;
  DriveInto(*jobTaxi, dropPoint);
  ASSERT_TRUE(RunUntil(1, [&] { return !trigger.gameObject().activeSelf(); }));
  EXPECT_FALSE(TakesInput(*jobTaxi));
  EXPECT_TRUE(ObstacleOn(*jobTaxi));
  EXPECT_FALSE(trigger.drop);
  engine::Transform& walkAway = *dealer->moveToAfterDrop;
  EXPECT_LT(Vector3::Dot(walkAway.position() - dropPoint.position(), dropPoint.right()), -2.5f);
  Run(1.5f);
  EXPECT_EQ(fare->transform().parent(), &jobTaxi->transform());  // still getting out
  // That makes 2.1 s since the trigger went off, so the fare leaves the taxi between 1.5 s and 2.1
  // s.
  Run(0.6f);
  EXPECT_EQ(fare->transform().parent(), nullptr);
  EXPECT_TRUE(walker->isDrop);
  EXPECT_TRUE(TakesInput(*jobTaxi));
  EXPECT_EQ(walker->audioSource->oneShotCount(), 1);  // thanks
  const float left = Vector3::Distance(fare->transform().position(), walkAway.position());
  Run(2);
  EXPECT_LT(Vector3::Distance(fare->transform().position(), walkAway.position()), left - 1);

  // The waits add up to 1.5 + 0.6 + 2 + 1 = 5.1 s, just past the moment of payment.
  Run(1);  // five seconds after the drop
  EXPECT_FALSE(fareLives);
  EXPECT_EQ(engine->prefs().GetInt("coins", 0), coins + fareReward);
  EXPECT_TRUE(dealer->rewardPanel->activeSelf());
  EXPECT_EQ(dealer->taxiRewardText->text, "$" + std::to_string(fareReward));
  EXPECT_FALSE(ObstacleOn(*jobTaxi));
  // The first drop was chosen with a limit of 200; the payment raises it by 100 before the next
  // drop is chosen.
  EXPECT_EQ(dealer->maxEndDistance, 300);
  // The next fare waits beyond 100 m of where the taxi stands, its drop beyond 300 m of it.
  GameObject* next = dealer->activePassenger.get();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next->name(), "");
  engine::Transform* nextPickup = Point(dealer->startClosestIndex);
  ASSERT_NE(nextPickup, nullptr);
  const Vector3 taxiAt = jobTaxi->transform().position();
  EXPECT_GT(Vector3::Distance(taxiAt, nextPickup->position()), 100.f);
  EXPECT_GT(Vector3::Distance(taxiAt, Point(dealer->endClosestIndex)->position()), 300.f);
  EXPECT_TRUE(trigger.gameObject().activeSelf());
  EXPECT_FALSE(trigger.picked);
  EXPECT_EQ(TriggerColour(), TaxiParkingPoint::kWaiting);
  EXPECT_EQ(MarkerColour(), TaxiParkingPoint::kWaiting);
  EXPECT_LT(Vector3::Distance(trigger.transform().position(), nextPickup->position()), 0.01f);
  Run(3);
  EXPECT_FALSE(dealer->rewardPanel->activeSelf());  // its animation hid it
}

}  // namespace

namespace {

// A waiting fare calls out when the player first comes within 50 m, and then on one second in
// five while he stays near (a draw of 2 from 0 to 4).
TEST_F(TaxiFareTest, AWaitingFareCallsOutToThePlayerNearbyFirstAlwaysThenOneTimeInFive) {
  // The offset is about 60.8 m long, outside the 50 m range.
  const Vector3 at = player->transform().position() + Vector3{60, 0, 10};
  GameObject* fare = engine->Instantiate("TaxiPassenger2", at, engine::Quaternion::identity());
  ASSERT_NE(fare, nullptr);
  auto* calling = fare->GetComponent<TaxiCalling>();
  ASSERT_NE(calling, nullptr);
  engine::AudioSource& voice = *calling->audioSource;
  // Several seconds of silence show that distance, not the wait for a check, keeps the fare quiet.
  Run(3);
  EXPECT_FALSE(calling->isPlayed);  // 60 m away
  EXPECT_FALSE(voice.isPlaying());

  player->transform().SetPosition(fare->transform().position() + Vector3{-45, 0, 0});
  ASSERT_TRUE(RunUntil(1.1f, [&] { return voice.isPlaying(); }));
  EXPECT_TRUE(calling->isPlayed);
  // The first call is already spent, so the draw now decides: 0 keeps the fare silent and 2 makes
  // it call.
  for (const auto draw : {0ull, 2ull}) {
    SCOPED_TRACE(draw);
    // Silences the earlier call, so that a playing voice can only mean a new one.
    voice.Stop();
    const engine::ScopedRandomSource scripted(std::make_unique<engine::SequenceRandomSource>(
        std::vector<std::uint64_t>{draw}));
    // Slightly more than a second, so that a once-a-second check falls within it.
    Run(1.05f);
    EXPECT_EQ(voice.isPlaying(), draw == 2);
  }
}

}  // namespace
