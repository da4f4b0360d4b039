/*
 * Follows the derby offer from the map's button to the arena: pressing it closes the map and opens
 * the start dialog, whose start button loads the derby scene after a delay. The presses go through
 * the real buttons in a city loaded with just the parts named.
 */
#include "jobs/DerbyDealer.h"

#include <gtest/gtest.h>

#include "jobs/MissionPickIcon.h"
#include "platform/engine/Ui.h"
#include "tests/support/CityFixture.h"

namespace {

class DerbyDealerTest : public testsupport::CityFixture {
 protected:
  engine::GameObject* Find(const std::string& path) const { return engine->activeScene()->FindByPath(path); }
};

TEST_F(DerbyDealerTest, TheMapsDerbyButtonPutsTheMapAwayAndOffersTheDerbyWhoseStartLoadsTheArena) {
  LoadCityWith({"Jobs", "DerbyDealer"});
  engine::GameObject* dialog = Find("HUD/DerbyStartDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->activeSelf());

  Find("HUD/MapButton")->GetComponent<engine::Button>()->Press();
  engine->RunFrames(1);
  auto* map = engine->FindObjectOfType<MissionPickIcon>();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->derbyButton->gameObject().activeInHierarchy());
  map->derbyButton->gameObject().GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_FALSE(map->gameObject().activeSelf());
  EXPECT_FALSE(Find("MapCamera")->activeSelf());

  dialog->transform().Find("StartButton")->gameObject().GetComponent<engine::Button>()->Press();
  // The two waits bracket the one-second delay: at 0.9 seconds the city is still active, and by
  // 1.2 the arena must be.
  engine->RunFor(0.9);
  EXPECT_EQ(engine->activeSceneName(), "MainPlay");
  engine->RunFor(0.3);
  EXPECT_EQ(engine->activeSceneName(), "K3Derby") << "a second after the start, through the loading screen";
}

}  // namespace
