#include <gtest/gtest.h>

#include <string>

#include "core/hub/MGameManager.h"
#include "jobs/CraneController.h"
#include "jobs/CraneDealer.h"
#include "jobs/ForkLifter.h"
#include "jobs/ForklifterDriverDealer.h"
#include "jobs/PortContainer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Input.h"
#include "tests/support/CityFixture.h"

namespace {

// The crane and the forklift of the city, worked by hand through the keys and axes they read, in
// a city of only what they need.
class CraneControlsTest : public testsupport::CityFixture {
 protected:
  void SetUp() override {
    MGameManager::DiscardForTests();
    // The two jobs with the hub's prompt and toast, the leave dialog and the ground they stand on.
    LoadCityWith({"HubHooks", "SoundsAndDialogs", "Vehicles", "Crane", "Forklift"});
    engine->RunFrame();
    crane = engine->FindObjectOfType<CraneController>(true);
    ASSERT_NE(crane, nullptr);
    crane->SetEnabled(true);
    lifter = engine->FindObjectOfType<ForkLifter>(true);
    ASSERT_NE(lifter, nullptr);
  }
  void TearDown() override { MGameManager::DiscardForTests(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->RunFrame();
  }
  engine::Input& input() { return engine->input(); }
  float Z() const { return crane->transform().position().z; }
  float Rope() const { return crane->holderRope->localPosition().x; }
  float Arm() const { return crane->Slider->localScale().x; }

  CraneController* crane = nullptr;
  ForkLifter* lifter = nullptr;
};

TEST_F(CraneControlsTest, TheRailStopsAtBothEnds) {
  crane->transform().SetPosition({crane->transform().position().x, 0, CraneController::kRailNorthEnd - 1});
  input().SetAxis(CraneController::kRailAxis, -1);  // north
  Frames(30);
  EXPECT_GE(Z(), CraneController::kRailNorthEnd);
  EXPECT_LT(Z(), CraneController::kRailNorthEnd + 0.1f);
  crane->transform().SetPosition({crane->transform().position().x, 0, CraneController::kRailSouthEnd + 1});
  input().SetAxis(CraneController::kRailAxis, 1);  // south, past the city's wall
  Frames(30);
  EXPECT_LE(Z(), CraneController::kRailSouthEnd);
  EXPECT_GT(Z(), CraneController::kRailSouthEnd - 0.1f);
}

TEST_F(CraneControlsTest, AnAxisOfExactlyZeroMovesNothingAndPlaysNoSound) {
  const float z = Z();
  const engine::Quaternion turned = crane->upperBody->rotation();
  input().SetAxis(CraneController::kRailAxis, 0);
  input().SetAxis(CraneController::kTurnAxis, 0);
  Frames(30);
  EXPECT_EQ(Z(), z);
  EXPECT_TRUE(crane->upperBody->rotation() == turned);
  EXPECT_FALSE(crane->audioSource->isPlaying());
  input().SetAxis(CraneController::kTurnAxis, 0.01f);
  Frames(1);
  EXPECT_TRUE(crane->audioSource->isPlaying());
}

TEST_F(CraneControlsTest, NAndMTogetherMoveTheRopeAsN) {
  const float start = Rope();
  input().SetKey(CraneController::kRopeUpKey, true);
  input().SetKey(CraneController::kRopeDownKey, true);
  Frames(3);
  EXPECT_GT(Rope(), start);
  input().SetKey(CraneController::kRopeDownKey, false);
  Frames(30 * 5);
  EXPECT_GE(Rope(), CraneController::kRopeTop);  // stops at the top
  EXPECT_LT(Rope(), CraneController::kRopeTop + 0.01f);
}

TEST_F(CraneControlsTest, TheArmAt6499Point5LengthensOnceMoreTo6509Point5AndStops) {
  engine::Vector3 scale = crane->Slider->localScale();
  scale.x = 6499.5f;
  crane->Slider->SetLocalScale(scale);
  input().SetKey(CraneController::kArmOutKey, true);
  Frames(1);
  EXPECT_FLOAT_EQ(Arm(), 6509.5f);
  EXPECT_TRUE(engine::Approximately(crane->arm->position(), crane->armPosition->position(), 1e-4f));
  Frames(5);
  EXPECT_FLOAT_EQ(Arm(), 6509.5f);
}

// The fork: the first press jumps to the lower limit, two seconds of N end at the upper one, and
// with the engine off nothing moves.
TEST_F(CraneControlsTest, TheForkGoesFromZeroToItsLimitsOnlyWhileTheEngineRuns) {
  carphysics::CarController* car = lifter->rcc.get();
  ASSERT_NE(car, nullptr);
  car->SetEnabled(true);
  input().SetKey(ForkLifter::kUpKey, true);
  Frames(3);
  EXPECT_FLOAT_EQ(lifter->forkUpDown, 0.f);  // engine off
  car->StartEngine();
  Frames(1);
  EXPECT_FLOAT_EQ(lifter->forkUpDown, 0.35f);
  EXPECT_FLOAT_EQ(lifter->fork->localPosition().y, 0.35f);
  Frames(60);
  EXPECT_FLOAT_EQ(lifter->forkUpDown, 1.85f);
  input().SetKey(ForkLifter::kUpKey, false);
  input().SetKey(ForkLifter::kDownKey, true);
  car->KillEngine();
  Frames(10);
  EXPECT_FLOAT_EQ(lifter->fork->localPosition().y, 1.85f);  // the last height stays
}

// No job asks while another job or a mission runs.
TEST_F(CraneControlsTest, NoPermissionIsAskedWhileAMissionRuns) {
  KorvinController* hub = KorvinController::manager.get();
  ASSERT_NE(hub, nullptr);
  MGameManager::Instance().isInMission = true;
  hub->_craneDealer.As<CraneDealer>()->AskForPermission();
  lifter->AskForPermission();
  EXPECT_FALSE(hub->jobPermissionDialog->activeSelf());
  MGameManager::Instance().isInMission = false;
  hub->_craneDealer.As<CraneDealer>()->AskForPermission();
  EXPECT_TRUE(hub->jobPermissionDialog->activeSelf());
  EXPECT_EQ(hub->jobTitle->text, "Crane Driver");
  // A second request replaces the first: the start button now starts the forklift, once.
  lifter->AskForPermission();
  EXPECT_EQ(hub->jobTitle->text, lifter->jobTitle);
  hub->jobStartButton->Press();
  EXPECT_TRUE(lifter->_Dealer->running());
  EXPECT_FALSE(hub->_craneDealer.As<CraneDealer>()->running());
}

}  // namespace

namespace {

// The crane job and the forklift job running in the city, their contacts given by hand.
class JobContactsTest : public CraneControlsTest {
 protected:
  CraneDealer& Crane() const { return *KorvinController::manager->_craneDealer.As<CraneDealer>(); }
  engine::Transform& Magnet() const { return *crane->transform().Find("UpperBody/Arm/RopeFrame/HolderRope/Magnet"); }
  int Containers() const {
    int count = 0;
    for (PortContainer* container : engine->FindObjectsOfType<PortContainer>()) count += container ? 1 : 0;
    return count;
  }
};

TEST_F(JobContactsTest, ASecondContainerOnTheMagnetIsIgnoredAndAHandDropOnlyLetsGo) {
  Crane().StartMission();
  engine->RunFrame();
  engine::GameObject* first = Crane().activeContainer.get();
  ASSERT_NE(first, nullptr);
  // Its top just into the magnet's plate: the magnet takes hold in the next step.
  first->transform().SetPosition(Magnet().position() - engine::Vector3{0, 2.9f, 0});
  Frames(2);
  ASSERT_TRUE(Crane().isContainerConnected);
  EXPECT_EQ(Crane().currentpickedContainer.get(), &first->transform());
  EXPECT_NE(first->GetComponent<physics::FixedJoint>(), nullptr);
  EXPECT_TRUE(Crane().dropPointTrigger->activeSelf());
  EXPECT_TRUE(Crane().dropButton->activeSelf());

  engine::GameObject* second =
      engine->Instantiate(std::string(CraneDealer::kContainerTemplate) + "0", Magnet().position() + engine::Vector3{30, -10, 0}, engine::Quaternion::identity());
  ASSERT_NE(second, nullptr);
  second->GetComponent<PortContainer>()->OnTriggerEnter(*Magnet().gameObject().GetComponent<physics::BoxCollider>());
  EXPECT_EQ(second->GetComponent<physics::FixedJoint>(), nullptr);
  EXPECT_EQ(Crane().currentpickedContainer.get(), &first->transform());

  // Let go by hand, far from the zone: it only falls; no new container, the zone stays up.
  const int before = Containers();
  crane->DropContainer();
  Frames(2);
  EXPECT_FALSE(Crane().isContainerConnected);
  EXPECT_EQ(first->GetComponent<physics::FixedJoint>(), nullptr);
  EXPECT_FALSE(Crane().dropButton->activeSelf());
  EXPECT_TRUE(Crane().dropPointTrigger->activeSelf());
  EXPECT_EQ(Containers(), before);

  // Once it has come away from the magnet, the magnet may take it again.
  Frames(30);
  first->transform().SetPosition(Magnet().position() - engine::Vector3{0, 2.9f, 0});
  Frames(2);
  EXPECT_TRUE(Crane().isContainerConnected);
}

TEST_F(JobContactsTest, OnlyTheForksColliderPicksAPalletUpOrSetsItDown) {
  ForklifterDriverDealer& dealer = *lifter->_Dealer;
  dealer.StartMission();
  engine->RunFrame();
  engine::GameObject* pallet = dealer.activePallet.get();
  ASSERT_NE(pallet, nullptr);
  engine::GameObject* pick = dealer.pickPoint[static_cast<std::size_t>(dealer.pickSelectedIndex)].get();
  ASSERT_TRUE(pick->activeSelf());
  auto& palletBox = *pallet->GetComponent<physics::BoxCollider>();
  auto& fork = *lifter->fork->gameObject().GetComponent<physics::BoxCollider>();

  pick->GetComponent<ForkLifterPicker>()->OnTriggerEnter(palletBox);
  EXPECT_TRUE(pick->activeSelf());
  EXPECT_EQ(pallet->transform().parent(), nullptr);

  pick->GetComponent<ForkLifterPicker>()->OnTriggerEnter(fork);
  EXPECT_FALSE(pick->activeSelf());
  EXPECT_EQ(pallet->transform().parent(), lifter->fork->GetChild(0));
  engine::GameObject* drop = dealer.dropPoint[static_cast<std::size_t>(dealer.dropSelectedIndex)].get();
  ASSERT_TRUE(drop->activeSelf());

  const int coins = engine->prefs().GetInt("coins", 0);
  drop->GetComponent<ForkLifterDropPoint>()->OnTriggerEnter(palletBox);
  EXPECT_TRUE(drop->activeSelf());
  EXPECT_EQ(engine->prefs().GetInt("coins", 0), coins);

  drop->GetComponent<ForkLifterDropPoint>()->OnTriggerEnter(fork);
  EXPECT_FALSE(drop->activeSelf());
  EXPECT_EQ(pallet->transform().parent(), nullptr);
  EXPECT_NE(pallet->GetComponent<physics::Rigidbody>(), nullptr);
  EXPECT_EQ(engine->prefs().GetInt("coins", 0), coins + dealer.reward);
  EXPECT_NE(dealer.activePallet.get(), pallet);  // the next one waits
  Frames(31);
  EXPECT_TRUE(pallet->GetComponent<physics::Rigidbody>()->isKinematic());  // settled after a second
}

}  // namespace
