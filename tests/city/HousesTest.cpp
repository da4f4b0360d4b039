/*
 * Walks a player through house sales, a house door and the car showroom, and checks the coins, the
 * stored keys and what is shown. A test stores its preferences first, since the city reads them as
 * it loads, then moves the player into a trigger and lets some frames pass before looking. The
 * showroom tests build on the same fixture and add ads that pay their reward.
 */
#include <gtest/gtest.h>

#include <string>

#include "city/Houses.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MPooler.h"
#include "core/hub/Wallet.h"
#include "platform/character/Ability.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "services/MaxAdManager.h"
#include "tests/city/SteppedCityFixture.h"
#include "tests/support/RewardingAds.h"
#include "vehicles/CarDriveSource.h"

// The houses and the showroom in a slim city with its player, driven through its frames.
namespace {

using engine::GameObject;
using engine::Vector3;

class HousesTest : public testsupport::SteppedCityFixture {
 protected:
  // The event is static, so handlers left by this city would otherwise be called in a later test.
  ~HousesTest() override { MaxAdManager::OnRewardedAdCompletedEvent.Clear(); }

  // The coins have to be stored before the city loads. The short run after it gives the player
  // time to appear, and hero is taken only then.
  void Load(std::int32_t coins) {
    engine->prefs().SetInt("coins", coins);
    hub = &LoadCityWith({"Houses", "Showroom"});
    Seconds(0.2f);
    ASSERT_NE(hub->player.get(), nullptr);
    hero = &hub->player->gameObject();
  }
  // False also when a parent is hidden, so a button in a closed panel doesn't count as shown.
  bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
  std::string Text(const std::string& path) { return At(path).GetComponent<engine::Text>()->text; }
  // Sets the player down at the spot in one move; the frames after it let the triggers notice that
  // he came or left.
  void WalkTo(const Vector3& at) {
    hero->transform().SetPosition(at);
    Seconds(0.3f);
  }
  void WalkIntoTheMafiaHouseSale() { WalkTo(At("MafiaHouseForSale").transform().position()); }
  // Calls the click handlers directly, so it works on a hidden button too. The tests use this to
  // show that the purchase itself checks the price.
  void PressBuy() { At("HUD/HouseForSellPanel/BuyButton").GetComponent<engine::Button>()->onClick.Invoke(); }
  engine::PreferenceStore& Prefs() { return engine->prefs(); }

  KorvinController* hub = nullptr;
  GameObject* hero = nullptr;
};

// A purchase needs more coins than the price, so 10000 against 10000 is refused.
TEST_F(HousesTest, WithCoinsEqualToThePriceTheWarningShowsAndNothingCanBeBought) {
  Load(10000);
  EXPECT_EQ(Prefs().GetInt("MafiaHouse", 0), 10000) << "the first run stores the price";
  WalkIntoTheMafiaHouseSale();
  ASSERT_TRUE(Shown("HUD/HouseForSellPanel"));
  EXPECT_EQ(Text("HUD/HouseForSellPanel/PriceText"), "PRICE : $10000");
  EXPECT_EQ(Text("HUD/HouseForSellPanel/EarningText"), "YOU HAVE : $10000");
  EXPECT_EQ(At("HUD/HouseForSellPanel/EarningText").GetComponent<engine::Text>()->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_TRUE(Shown("HUD/HouseForSellPanel/WarningText"));
  EXPECT_FALSE(Shown("HUD/HouseForSellPanel/BuyButton"));
  PressBuy();
  At("MafiaHouseForSale").GetComponent<HouseForSelling>()->BuyHouse();  // a binding that calls it anyway
  EXPECT_EQ(Wallet::Balance(), 10000);
  EXPECT_FALSE(Prefs().HasKey("MafiaHouseSold"));
  WalkTo({0, 0, -40});
  EXPECT_FALSE(Shown("HUD/HouseForSellPanel"));
}

TEST_F(HousesTest, BuyingTakesExactlyThePriceOnceOpensTheDoorsAndShowsTheHouse) {
  Load(10500);
  WalkIntoTheMafiaHouseSale();
  ASSERT_TRUE(Shown("HUD/HouseForSellPanel/BuyButton"));
  EXPECT_EQ(At("HUD/HouseForSellPanel/EarningText").GetComponent<engine::Text>()->color, (engine::Color{0, 1, 0, 1}));
  EXPECT_FALSE(Shown("HUD/HouseForSellPanel/WarningText"));
  engine::Button& buy = *At("HUD/HouseForSellPanel/BuyButton").GetComponent<engine::Button>();

  buy.onClick.Invoke();
  EXPECT_EQ(Wallet::Balance(), 500);
  EXPECT_TRUE(Prefs().HasKey("MafiaHouseSold"));
  EXPECT_FALSE(Shown("MafiaHouseForSale"));
  EXPECT_TRUE(Shown("MafiaHouseOwned"));
  EXPECT_TRUE(At("MafiaHouseDoor").GetComponent<physics::BoxCollider>()->enabled());
  EXPECT_EQ(hub->userEarningText->text, "$0000500");
  // The sale trigger is hidden and hears no exit: the purchase itself closed the panel and let
  // go of the button.
  EXPECT_FALSE(Shown("HUD/HouseForSellPanel"));
  buy.onClick.Invoke();
  EXPECT_EQ(Wallet::Balance(), 500) << "a second press charges nothing";
}

// The door closes five seconds after the player leaves, and coming back in time drops that
// countdown.
TEST_F(HousesTest, TheDoorOfABoughtHouseStaysOpenForAPlayerBackWithinFiveSeconds) {
  Prefs().SetInt("MafiaHouseSold", 1);
  Load(0);
  EXPECT_FALSE(Shown("MafiaHouseForSale"));
  EXPECT_TRUE(Shown("MafiaHouseOwned"));
  auto& door = *At("MafiaHouseDoor").GetComponent<HouseDoor>();
  auto& sound = *At("MafiaHouseDoor").GetComponent<engine::AudioSource>();
  const Vector3 inFront = At("MafiaHouseDoor").transform().TransformPoint({0, 1, 1.5f});
  WalkTo(inFront);
  EXPECT_TRUE(door.doorOpen);
  EXPECT_EQ(sound.oneShotCount(), 1);
  // Away for about 3.3 s, counting the walk's own 0.3 s, which is within the five.
  WalkTo(inFront + Vector3{0, 0, -10});
  Seconds(3);
  WalkTo(inFront);
  EXPECT_TRUE(door.doorOpen);
  EXPECT_EQ(sound.oneShotCount(), 1) << "no second open sound";
  WalkTo(inFront + Vector3{0, 0, -10});
  // 4.8 s after the second leaving the door is still open, and at 5.3 s it has closed. The first
  // leaving is over eight seconds back by then, so its countdown no longer counts.
  Seconds(4.5f);
  EXPECT_TRUE(door.doorOpen);
  Seconds(0.5f);
  EXPECT_FALSE(door.doorOpen);
  EXPECT_EQ(sound.oneShotCount(), 2) << "the close sound";
}

TEST_F(HousesTest, AStoredPriceStaysAndANegativeOneSellsNothing) {
  Prefs().SetInt("MafiaHouse", 4000);
  Prefs().SetInt("Mension", -5000);
  Load(4500);
  EXPECT_EQ(Prefs().GetInt("MafiaHouse", 0), 4000) << "the scene's price does not replace a stored one";
  EXPECT_EQ(Prefs().GetInt("Mension", 0), -5000);
  Seconds(3);  // the manager shows the mansion's sale sign
  WalkTo(At("MensionForSale").transform().position());
  At("MensionForSale").GetComponent<HouseForSelling>()->BuyHouse();
  EXPECT_EQ(Wallet::Balance(), 4500) << "a negative price would pay the player";
  EXPECT_FALSE(Prefs().HasKey("MensionSold"));
  WalkIntoTheMafiaHouseSale();
  EXPECT_EQ(Text("HUD/HouseForSellPanel/PriceText"), "PRICE : $4000");
  PressBuy();
  // 4500 less the stored price of 4000; the scene's own price of 10000 would have been out of
  // reach.
  EXPECT_EQ(Wallet::Balance(), 500);
}

// The showroom's unlock: the ad's reward, kept across runs, and a car back from its pool.
class ShowroomTest : public HousesTest {
 protected:
  void LoadWithAds() {
    testsupport::AddRewardingAds(*engine);
    Load(0);
  }
  DealerCarUnlock& Showroom() { return *At("CarShowroom").GetComponent<DealerCarUnlock>(); }
  // Both have to hold: the car's drive source is enabled and its identifier carries this ID.
  static bool Drivable(const GameObject& car) {
    return car.GetComponent<CarDriveSource>()->enabled() && car.GetComponent<character::ObjectIdentifier>()->ID == 14;
  }
};

TEST_F(ShowroomTest, AGrantedRewardedAdUnlocksTheCarForGood) {
  LoadWithAds();
  GameObject& car = At("LuxuryCoupe");
  EXPECT_FALSE(Drivable(car));
  WalkTo(At("CarShowroom/LuxuryCoupeTrigger").transform().position());
  ASSERT_TRUE(Shown("HUD/UnlockCarDialog"));
  EXPECT_EQ(Text("HUD/UnlockCarDialog/HeaderText"), "Unlock Coupe");
  At("HUD/UnlockCarDialog/WatchAdButton").GetComponent<engine::Button>()->Press();
  // The reward comes some frames after the press. The loop ends once the key is stored and gives
  // up after 300 frames, so a lost reward fails the next check instead of hanging.
  for (int frame = 0; frame < 300 && !Prefs().HasKey("LuxuryCoupe"); ++frame) engine->RunFrame(kStep);
  ASSERT_TRUE(Prefs().HasKey("LuxuryCoupe"));
  EXPECT_TRUE(Drivable(car));
  EXPECT_FALSE(Shown("CarShowroom/LuxuryCoupeStand"));
  EXPECT_FALSE(Shown("HUD/UnlockCarDialog"));
  // The reward unlocks the car whose trigger was entered and no other.
  EXPECT_FALSE(Drivable(At("LuxuryRoadster")));

  // The next run of the city finds it unlocked, and walking up to it offers nothing.
  engine->prefs().Save();
  engine->LoadSceneNow("MainPlay");
  Seconds(0.2f);
  // The reload made a new player, so the pointer to the old one has to be replaced before the next
  // walk.
  hero = &KorvinController::manager->player->gameObject();
  EXPECT_TRUE(Drivable(At("LuxuryCoupe")));
  EXPECT_FALSE(Shown("CarShowroom/LuxuryCoupeStand"));
  WalkTo(At("CarShowroom/LuxuryCoupeTrigger").transform().position());
  EXPECT_FALSE(Shown("HUD/UnlockCarDialog"));
}

TEST_F(ShowroomTest, ACarBackInItsPoolStandsAtItsHomePoseTenSecondsLater) {
  LoadWithAds();
  GameObject& car = At("LuxurySaloon");
  const Vector3 home = At("CarShowroom/LuxurySaloonStand").transform().position();
  // The height at rest, kept to compare with the height after the car's return.
  const float stood = car.transform().position().y;
  car.transform().SetPosition({20, 0.2f, 60});
  car.GetComponent<MPooler>()->Pooler();
  EXPECT_FALSE(car.activeSelf());
  EXPECT_EQ(car.transform().parent(), hub->luxuryCarPool.get());
  // The two waits bracket the ten seconds: still away at 9.8 s, back by 10.2 s.
  Seconds(9.8f);
  EXPECT_FALSE(car.activeSelf());
  Seconds(0.4f);
  EXPECT_TRUE(car.activeSelf());
  const Vector3 at = car.transform().position();
  // The height is left out here, as the car may still be settling; it is checked after two more
  // seconds.
  EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, {home.x, 0, home.z}), 0.3f);
  Seconds(2);
  EXPECT_NEAR(car.transform().position().y, stood, 0.02f) << "on its wheels as it first stood, not sunk into the floor";
}

}  // namespace
