/*
 * Checks the player's purse and the hub functions through which other code reaches the city. The
 * balance is the "coins" preference, so the tests set and read it there as well as through Wallet.
 * The hub functions are tried in a scene without a city, where they must do nothing, and in a
 * loaded one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/hub/Hub.h"
#include "core/hub/KorvinController.h"
#include "core/hub/Wallet.h"
#include "platform/engine/PreferenceStore.h"
#include "tests/support/CityFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

class WalletTest : public testsupport::EngineFixture {};

TEST_F(WalletTest, ChangesSaturateAndEachOneIsAnnounced) {
  struct Case {
    int stored;
    int added;
    int balance;
  };
  // The two middle cases would overflow an int: the sum has to stop at the limit instead of
  // wrapping round.
  const std::vector<Case> cases{
      {250, 1000, 1250}, {INT_MAX - 10, 1000, INT_MAX}, {INT_MIN + 5, -100, INT_MIN}, {0, -40, -40}};
  std::vector<int> told;
  Wallet::onChanged.Add("test", [&told](int balance) { told.push_back(balance); });
  for (const Case& c : cases) {
    engine->prefs().SetInt("coins", c.stored);
    EXPECT_EQ(Wallet::Add(c.added), c.balance);
    EXPECT_EQ(engine->prefs().GetInt("coins"), c.balance);
  }
  // The event is static and the listener refers to the local list, so it has to go before the test
  // returns.
  Wallet::onChanged.Remove("test");
  EXPECT_EQ(told, (std::vector<int>{1250, INT_MAX, INT_MIN, -40}));
}

TEST_F(WalletTest, SpendingTakesThePriceOnlyWhenTheBalanceCoversIt) {
  engine->prefs().SetInt("coins", 500);
  EXPECT_FALSE(Wallet::Spend(501));
  EXPECT_EQ(Wallet::Balance(), 500);
  EXPECT_TRUE(Wallet::Spend(500));
  EXPECT_EQ(Wallet::Balance(), 0);
}

TEST_F(WalletTest, ANewPlayerStartsWithAThousandAndAStoredBalanceStays) {
  Wallet::OpenIfNew();
  EXPECT_EQ(engine->prefs().GetInt("coins", -1), 1000);
  // A stored 0 is a player who has spent everything, not a new one; only a missing key earns the
  // opening thousand.
  engine->prefs().SetInt("coins", 0);
  Wallet::OpenIfNew();
  EXPECT_EQ(engine->prefs().GetInt("coins", -1), 0);
}

class HubFaceWithoutHubTest : public testsupport::EngineFixture {};

TEST_F(HubFaceWithoutHubTest, EveryCallIsSafeAndAnswersNothing) {
  LoadScene([](engine::Scene&) {});
  engine->prefs().SetInt("coins", 10);
  EXPECT_FALSE(hub::Exists());
  EXPECT_EQ(hub::Player(), nullptr);
  EXPECT_EQ(hub::ActiveCamera(), nullptr);
  hub::PointIndicator(nullptr);
  hub::ClearIndicators();
  hub::GuideTo(nullptr);
  hub::StopGuide();
  hub::Toast("nobody reads this", 1);
  hub::Pay(100);
  EXPECT_EQ(engine->prefs().GetInt("coins"), 10);  // nobody to pay without the city
}

class HubFaceTest : public testsupport::CityFixture {};

TEST_F(HubFaceTest, ItReachesTheCitysPlayerCameraAndPurse) {
  KorvinController& city = LoadCity();
  EXPECT_TRUE(hub::Exists());
  EXPECT_EQ(hub::Player(), city.player.get());
  EXPECT_EQ(hub::ActiveCamera(), city.GetCurrentActiveCamera());
  engine->prefs().SetInt("coins", 250);
  hub::Pay(750);
  // A second store opened on the file sees only what has reached the disk, so 250 + 750 must have
  // been written without a separate save.
  EXPECT_EQ(engine::PreferenceStore(folder.path() / "prefs.json").GetInt("coins", -1), 1000);  // saved at once
}

}  // namespace
