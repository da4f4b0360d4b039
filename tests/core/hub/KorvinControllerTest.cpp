/*
 * Runs the city hub in a loaded city and checks the player's spawn, the coin balance and its
 * label, and what start-up sets and reports. Saved keys, balances and the player's name are
 * written before LoadCity, because the hub has already used them by the time that call returns.
 * Payouts then go through UpdateScore, which changes the saved balance at once while the label
 * follows over later frames. The tests therefore check the store and the label separately,
 * stepping the engine to see the label move.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "platform/engine/PreferenceStore.h"
#include "services/FirebaseInit.h"
#include "tests/support/CityFixture.h"

namespace {

using engine::Vector3;

class HubTest : public testsupport::CityFixture {
 protected:
  std::string Coins(KorvinController& hub) { return hub.userEarningText->text; }

  // The label after every frame for the given time.
  std::vector<std::string> WatchCoins(KorvinController& hub, double seconds) {
    // The time is turned into frames at thirty a second, and adding 0.5 before the cast rounds to
    // the nearest frame: 1.5 seconds gives 45 frames, even if the product lands just under 45. The
    // label is read after each frame, so its text before the first one is not in the list.
    std::vector<std::string> shown;
    const auto frames = static_cast<int>(seconds * 30 + 0.5);
    for (int i = 0; i < frames; ++i) {
      engine->RunFrame();
      shown.push_back(Coins(hub));
    }
    return shown;
  }
};

TEST_F(HubTest, SpawnPointFollowsTheSavedProgress) {
  struct Case {
    std::vector<std::string> keys;
    int spawnPoint;
  };
  const std::vector<Case> cases{
      {{}, 0},
      {{"MafiaHouseSold", "MensionSold"}, 0},  // the houses count only after the intro
      {{"IntroMission"}, 1},
      {{"IntroMission", "MafiaHouseSold", "MensionSold"}, 2},
      {{"IntroMission", "MensionSold"}, 3},
  };
  for (const Case& c : cases) {
    // The cases share one store, so a key left by the case before would change the progress under
    // test. Each case then loads the city again to get a hub that has seen just its own keys.
    engine->prefs().DeleteAll();
    for (const std::string& key : c.keys) engine->prefs().SetInt(key, 1);
    KorvinController& hub = LoadCity();
    // This has to stop the test on a mismatch, because the number is used as an index right below.
    ASSERT_EQ(hub.randPlayerPosition, c.spawnPoint) << ::testing::PrintToString(c.keys);
    engine::Transform& spawn = *hub.playerSpawnPoint.at(static_cast<std::size_t>(c.spawnPoint));
    ASSERT_TRUE(hub.player);
    EXPECT_EQ(hub.player->position(), spawn.position());
    EXPECT_EQ(hub.player->gameObject().name(), "BoyPlayer(Clone)");
    ASSERT_TRUE(hub.CarDrive);
    EXPECT_EQ(hub.CarDrive->name(), "BoyPlayerCarDriver(Clone)");
    EXPECT_EQ(hub.CarDrive->transform().position(), spawn.position());
    EXPECT_EQ(hub.CarDrive->transform().rotation(), spawn.rotation());
  }
}

TEST_F(HubTest, SpawnPointsStandApart) {
  KorvinController& hub = LoadCity();
  ASSERT_EQ(hub.playerSpawnPoint.size(), 4u);
  for (std::size_t a = 0; a < 4; ++a) {
    for (std::size_t b = a + 1; b < 4; ++b) {
      // With four points this compares six pairs, as b starts one past a and no point is measured
      // against itself.
      EXPECT_GT(Vector3::Distance(hub.playerSpawnPoint[a]->position(), hub.playerSpawnPoint[b]->position()), 20.f);
    }
  }
}

TEST_F(HubTest, FirstPayoutCountsUpFromZeroAndIsSavedAtOnce) {
  KorvinController& hub = LoadCity();
  EXPECT_EQ(Coins(hub), "$0000000");
  hub.UpdateScore(1000);
  // A second store opened on the same file sees what is on disk, not what the engine holds in
  // memory. No frame has run since the payout, so the balance must have been written inside
  // UpdateScore. The default of -1 tells a missing key from a balance of zero.
  EXPECT_EQ(engine::PreferenceStore(folder.path() / "prefs.json").GetInt("coins", -1), 1000);

  std::vector<std::string> shown = WatchCoins(hub, hub.ScoreUpdateanimationSpeed + 0.5);
  EXPECT_EQ(shown.back(), "$0001000");
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i - 1], shown[i]);  // same width: text order
  // The halfway value has to appear exactly on some frame, not just be passed. A change to the
  // frame step or to the length of the count can break this line while the final text stays right.
  EXPECT_NE(std::find(shown.begin(), shown.end(), "$0000500"), shown.end());
}

TEST_F(HubTest, SecondPayoutRestartsTheCountFromTheBalanceBeforeIt) {
  KorvinController& hub = LoadCity();
  hub.UpdateScore(1000);
  // Stopping halfway leaves the label short of 1000 while the saved balance is already 1000, so
  // the next payout arrives in the middle of a running count.
  WatchCoins(hub, hub.ScoreUpdateanimationSpeed / 2);
  EXPECT_LT(hub.displayedScore, 1000);
  hub.UpdateScore(500);
  std::vector<std::string> shown = WatchCoins(hub, hub.ScoreUpdateanimationSpeed + 0.5);
  // The new count starts at the full 1000, not at the amount the label had reached, so even the
  // first frame shows at least that. Comparing as text works because both strings have seven
  // padded digits.
  EXPECT_GE(shown.front(), "$0001000");
  EXPECT_EQ(shown.back(), "$0001500");
  EXPECT_EQ(engine->prefs().GetInt("coins"), 1500);
}

TEST_F(HubTest, EightDigitBalancesShowInFull) {
  engine->prefs().SetInt("coins", 12345678);
  KorvinController& hub = LoadCity();
  EXPECT_EQ(Coins(hub), "$12345678");
  EXPECT_EQ(KorvinController::FormatCoins(1000), "$0001000");
}

TEST_F(HubTest, NegativeBalancesKeepSevenDigits) {
  // The minus sign stands before the zeros and takes none of the seven places, so -250 becomes
  // $-0000250.
  engine->prefs().SetInt("coins", -250);
  KorvinController& hub = LoadCity();
  EXPECT_EQ(Coins(hub), "$-0000250");
  EXPECT_EQ(KorvinController::FormatCoins(-12345678), "$-12345678");
  // INT_MIN has no positive counterpart in an int, so a formatter that negates the number first
  // would overflow here.
  EXPECT_EQ(KorvinController::FormatCoins(INT_MIN), "$" + std::to_string(INT_MIN));
}

TEST_F(HubTest, CoinsSaturateAtTheLimit) {
  engine->prefs().SetInt("coins", INT_MAX - 10);
  KorvinController& hub = LoadCity();
  // Ten below the limit, a plain int addition of 1000 would overflow. The balance stops at
  // INT_MAX, and the label must also end there.
  hub.UpdateScore(1000);
  EXPECT_EQ(engine->prefs().GetInt("coins"), INT_MAX);
  WatchCoins(hub, hub.ScoreUpdateanimationSpeed + 0.5);
  EXPECT_EQ(Coins(hub), "$" + std::to_string(INT_MAX));
}

TEST_F(HubTest, StartUpLogsGameplayStartToAnalyticsAndAttribution) {
  // The analytics object must exist before the city loads, as an event logged with no listener is
  // dropped. It goes into the persistent scene so that the load does not remove it.
  auto& analytics = engine->persistentScene().CreateObject("Analytics").AddComponent<FirebaseInit>();
  LoadCity();
  EXPECT_EQ(analytics.loggedEvents(), (std::vector<std::string>{"GameplayStart"}));

  std::ifstream lines(folder.path() / "attribution.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  auto event = nlohmann::json::parse(line, nullptr, false);
  EXPECT_EQ(event["event"], "GameplayStart_");
  EXPECT_EQ(event["attributes"], (nlohmann::json{{"GameplayStart_", 1}}));
}

TEST_F(HubTest, BeforeTheFirstFrameTheHubSetsThirtyFramesKeepsTheScreenOnAndSilencesTheLog) {
  LoadCity();
  // Loading alone leaves the log on; it is the first frame that turns it off.
  EXPECT_TRUE(engine::Log::IsEnabled());
  engine->RunFrame();
  EXPECT_FALSE(engine::Log::IsEnabled());
  EXPECT_EQ(engine->app().targetFrameRate(), 30);
  EXPECT_EQ(engine->app().sleepTimeout(), engine::SleepTimeout::NeverSleep);
}

TEST_F(HubTest, RespawnPutsThePlayerBackAtTheStartUpSpawnPoint) {
  KorvinController& hub = LoadCity();
  // The player is moved away first, or the position check would pass without Respawn doing
  // anything. With no saved progress the start-up point is number 0.
  hub.player->SetPosition({100, 0, 100});
  hub.Respawn();
  EXPECT_EQ(hub.player->position(), hub.playerSpawnPoint[0]->position());
  engine->time().timeScale = 0;
  hub.Timeset();
  EXPECT_EQ(engine->time().timeScale, 1.f);
}

TEST_F(HubTest, MissingTemplateLeavesTheSceneWithoutAPlayer) {
  // The name must be changed before the load, since the hub looks up the template by it. Neither
  // the player nor his car driver appears, yet the coin label is still filled in.
  MGameManager::Instance().playerName = "NobodyPlayer";
  KorvinController& hub = LoadCity();
  EXPECT_FALSE(hub.player);
  EXPECT_FALSE(hub.CarDrive);
  EXPECT_EQ(Coins(hub), "$0000000");
}

TEST_F(HubTest, ARestartSpawnsThePlayerAnew) {
  KorvinController& first = LoadCity();
  // A handle turns false once its object is destroyed, so it can be tested after the reload. The
  // reference to the first hub cannot be used by then, which is why the checks below go through
  // the static manager.
  engine::Handle<engine::Transform> firstPlayer = first.player;
  engine->ReloadActiveScene();
  engine->RunFrame();
  EXPECT_FALSE(firstPlayer);
  ASSERT_TRUE(KorvinController::manager);
  EXPECT_TRUE(KorvinController::manager->player);
}

}  // namespace
