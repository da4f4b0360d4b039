#include "vehicles/siranfun.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

class SiranfunTest : public testsupport::EngineFixture {
 protected:
  SiranfunTest() {
    LoadScene([this](engine::Scene& scene) {
      siren = &scene.CreateObject("Siren");
      highlight = &scene.CreateObject("Highlight");
      engine::GameObject& button = scene.CreateObject("SirenButton");
      button.SetActive(false);
      fun = &button.AddComponent<siranfun>();
      fun->siran = siren;
      fun->selecter = highlight;
    });
  }
  // Presses the button by name, as its click is wired, and tells whether the siren shows.
  bool Press() {
    EXPECT_TRUE(fun->CallMethod("off"));
    EXPECT_EQ(siren->activeSelf(), highlight->activeSelf());
    return siren->activeSelf();
  }

  engine::GameObject* siren = nullptr;
  engine::GameObject* highlight = nullptr;
  siranfun* fun = nullptr;
};

TEST_F(SiranfunTest, TheFirstPressAfterEnteringHidesTheSirenAndEachNextOneSwitchesIt) {
  fun->num = 1;
  fun->gameObject().SetActive(true);  // the car is entered
  EXPECT_EQ(fun->num, 0);
  std::vector<bool> shown;
  for (int i = 0; i < 4; ++i) shown.push_back(Press());
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));

  Press();  // hidden again, then the car is left and entered anew
  fun->gameObject().SetActive(false);
  fun->gameObject().SetActive(true);
  EXPECT_FALSE(Press());
}

TEST_F(SiranfunTest, WithoutItsObjectsTheButtonStillKeepsCount) {
  fun->siran = nullptr;
  fun->selecter = nullptr;
  fun->gameObject().SetActive(true);
  fun->off();
  EXPECT_EQ(fun->num, 1);
  fun->off();
  EXPECT_EQ(fun->num, 0);
}

}  // namespace
