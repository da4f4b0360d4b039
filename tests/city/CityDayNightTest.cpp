#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/EnviromentManager.h"
#include "city/SampleScript.h"
#include "core/hub/MGameManager.h"
#include "platform/engine/Rendering.h"
#include "tests/support/CityFixture.h"
#include "vehicles/CarDriveSource.h"

namespace {

using engine::GameObject;

// The city's own cycle, started from the menu's choice, with its traffic driving.
class CityDayNightTest : public testsupport::CityFixture {
 protected:
  SampleScript& LoadAt(const std::string& startDay, float stepSeconds) {
    MGameManager::Instance().startDay = startDay;
    LoadCity();
    auto* cycle = engine->FindObjectOfType<SampleScript>();
    EXPECT_NE(cycle, nullptr);
    cycle->time = stepSeconds;  // before its start
    return *cycle;
  }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine->RunFrame(0.02f);
  }
  std::vector<CarDriveSource*> TrafficCars() {
    std::vector<CarDriveSource*> cars;
    for (CarDriveSource* car : engine->FindObjectsOfType<CarDriveSource>()) {
      if (car->isTrafficCar) cars.push_back(car);
    }
    return cars;
  }
  static bool HeadLightOn(const CarDriveSource& car) {
    const GameObject* light = car.headLight.get();
    return light && light->activeSelf();
  }
  float WindowGlow(const SampleScript& cycle) {
    return cycle.renderer.front()->sharedMaterial()->GetFloat("_EmissionIntensity");
  }
};

TEST_F(CityDayNightTest, TheNightLightsTheStreetsTheWindowsAndTheTrafficsHeadlightsAndTheDayPutsThemOut) {
  SampleScript& cycle = LoadAt("Night", 4);
  ASSERT_FALSE(cycle.renderer.empty());
  Seconds(3);  // the traffic has come out
  EXPECT_TRUE(cycle.streetLights->activeSelf());
  EXPECT_FLOAT_EQ(WindowGlow(cycle), 0.3f);
  EXPECT_EQ(EnviromentManager::Instance()->mCurrentPreset->name, "Night");
  // The cars that came out after dark light up at the next night step.
  Seconds(1.2f);
  const std::vector<CarDriveSource*> cars = TrafficCars();
  ASSERT_FALSE(cars.empty());
  for (const CarDriveSource* car : cars) EXPECT_TRUE(HeadLightOn(*car)) << car->gameObject().name();
  Seconds(2);  // the Day step
  EXPECT_FALSE(cycle.streetLights->activeSelf());
  EXPECT_FLOAT_EQ(WindowGlow(cycle), 0);
  for (const CarDriveSource* car : TrafficCars()) EXPECT_FALSE(HeadLightOn(*car)) << car->gameObject().name();
}

TEST_F(CityDayNightTest, AReloadedCityNeverCallsTheHeadlightsOfTheCarsItLeft) {
  LoadAt("Night", 4);
  Seconds(5);
  const std::size_t before = DayNightEvents::OnNightCome.size();
  ASSERT_GE(before, TrafficCars().size());
  engine->LoadSceneNow("MainPlay");
  // The cars of the last city are gone and no longer count; only the new ones that woke do.
  const std::size_t listening = DayNightEvents::OnNightCome.size();
  EXPECT_LT(listening, before);
  EXPECT_LE(listening, engine->FindObjectsOfType<CarDriveSource>(true).size());
  DayNightEvents::OnNightCome.Raise();
  DayNightEvents::OnDayCome.Raise();
  Seconds(1);
  // The city's sky goes with it: a scene after it starts from the plain settings.
  engine->LoadSceneNow("PoliceStation");
  EXPECT_EQ(engine->Service<engine::RenderSettings>().skybox, nullptr);
  EXPECT_FALSE(engine->Service<engine::RenderSettings>().fog);
}

}  // namespace
