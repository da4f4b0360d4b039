/*
 * Tests components that drive the sky, sun, fog and street lights from the clock, and one that
 * hides its own object. The fixture shares one sky material between the render settings and the
 * tests, so what a component writes can be read straight back. Components go on a sleeping holder,
 * get their fields set, and start when it is switched on. The tests then run simulated time to
 * either side of a stage's end and compare colours, intensities and stages.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "city/SkyCycles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;
using engine::GameObject;

class SkyCyclesTest : public testsupport::EngineFixture {
 protected:
  SkyCyclesTest() {
    LoadScene([this](engine::Scene& scene) {
      sky = std::make_shared<engine::Material>("Sky");
      scene.engine().Service<engine::RenderSettings>().skybox = sky;
      GameObject& sunObject = scene.CreateObject("Sun");
      sun = &sunObject.AddComponent<engine::Light>();
      sun->type = engine::LightType::Directional;
      lights = &scene.CreateObject("StreetLights");
      holder = &scene.CreateObject("Sky");
      holder->SetActive(false);  // components are added before it wakes
    });
  }

  engine::RenderSettings& Settings() { return engine->Service<engine::RenderSettings>(); }

  DayNightLightController& Controller(float cycleTime) {
    // The cycle time is read from the material, so it is written before the controller is added
    // and woken.
    sky->SetFloat("_CycleTime", cycleTime);
    auto& controller = holder->AddComponent<DayNightLightController>();
    controller.directionalLight = *sun;
    controller.skyboxMaterial = sky;
    controller.streetLights = *lights;
    holder->SetActive(true);
    return controller;
  }

  std::shared_ptr<engine::Material> sky;
  engine::Light* sun = nullptr;
  GameObject* lights = nullptr;
  GameObject* holder = nullptr;
};

TEST_F(SkyCyclesTest, TheLightControllerFollowsThePhaseOfTheSkysCycle) {
  DayNightLightController& controller = Controller(100);
  lights->SetActive(true);
  engine->RunFor(30);  // day: p = 0.3 of a cycle of 100 s
  EXPECT_FALSE(lights->activeSelf());
  EXPECT_EQ(sun->color, controller.dayColor);
  EXPECT_NEAR(sun->intensity, 0.9f, 0.01f);  // half way from day to evening
  EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 1);
  // Run times add up: 30 and 40 s make 70 s of a 100 s cycle, and the 20 s further on make p =
  // 0.9.
  engine->RunFor(40);  // evening, p = 0.7
  EXPECT_NEAR(sun->intensity, 0.7f, 0.01f);
  EXPECT_NEAR(sun->color.g, 0.75f, 0.01f);
  EXPECT_NEAR(sky->GetFloat("_Exposure"), 0.9f, 0.01f);
  // The ambient light is read back each frame, so it has crept up to the evening's colour.
  EXPECT_NEAR(Settings().ambientLight.r, 1, 0.05f);
  EXPECT_EQ(Settings().fogColor, Settings().ambientLight);
  engine->RunFor(20);  // night, p = 0.9
  EXPECT_TRUE(lights->activeSelf());
  EXPECT_EQ(sun->color, controller.nightColor);
  EXPECT_NEAR(sky->GetFloat("_Exposure"), 0.75f, 0.01f);  // smoothstep of one half
}

TEST_F(SkyCyclesTest, AtThePhaseWhereNightBeginsTheNightRulesHoldFromTheirStart) {
  DayNightLightController& controller = Controller(10);
  engine->RunFor(3.3);
  // Put the night's start exactly at the phase of this moment.
  const double turns = engine->time().time / 10.0;
  // The fraction of the turns is the phase: about 3.3 s of a 10 s cycle gives about 0.33. The
  // evening then starts at half of that, which keeps it before the night.
  controller.nightStart = static_cast<float>(turns - std::floor(turns));
  controller.eveningStart = controller.nightStart / 2;
  // Called directly and not through a frame, so the clock stands still and the phase equals the
  // night's start. This tests that the boundary itself belongs to the night.
  controller.Update();
  EXPECT_TRUE(lights->activeSelf());
  EXPECT_EQ(sun->color, controller.nightColor);
  EXPECT_FLOAT_EQ(sun->intensity, controller.nightIntensity);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), controller.nightExposure);
}

TEST_F(SkyCyclesTest, ACycleTimeOfZeroOrBelowIsRefusedWithOneLogLine) {
  for (const float cycle : {0.f, -5.f}) {
    SCOPED_TRACE(cycle);
    // An odd marker value: if the refused controller still wrote to the sun, it would not survive
    // the five frames.
    sun->intensity = 0.42f;
    engine::LogCapture log;
    Controller(cycle);
    engine->RunFrames(5);
    // One line for five frames, so the refusal is not repeated on each update.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("\"_CycleTime\" must be positive"));
    EXPECT_FLOAT_EQ(sun->intensity, 0.42f);
    // The holder is used again in the next round, so the old controller is removed and a frame
    // runs to complete that.
    engine->Destroy(*holder->GetComponent<DayNightLightController>());
    engine->RunFrame();
  }
}

TEST_F(SkyCyclesTest, TheFullDayWalksItsStagesOnceAndItsExposureFadesOutForGood) {
  auto& full = holder->AddComponent<SkyFullDay>();
  full.duration = 0.5f;
  full.duration2 = 1;
  full.HourInDay = 1;
  full.midDaySkyTintColor = {1, 1, 1, 1};
  full.eveningSkyTintColor = {1, 0, 0, 1};
  full.skyNightFogColorEnding = {0, 0, 0.5f, 1};
  holder->SetActive(true);
  EXPECT_EQ(full.DayStage, SkyFullDay::DayStageEnum::toMidDay);
  engine->RunFor(0.55);
  EXPECT_EQ(full.DayStage, SkyFullDay::DayStageEnum::toEvening);
  engine->RunFor(0.25);
  // Part way from midday to evening.
  EXPECT_GT(sky->GetColor("_Tint").g, 0.1f);
  // At 0.8 s the tint's green is on its way from midday's 1 to evening's 0, so it must lie clear
  // of both ends.
  EXPECT_LT(sky->GetColor("_Tint").g, 0.9f);
  engine->RunFor(0.8);
  EXPECT_EQ(full.DayStage, SkyFullDay::DayStageEnum::toMorning);
  EXPECT_NEAR(Settings().fogColor.b, 0.5f, 0.02f);
  // The fallback of -1 tells an exposure written as 0 from one that was never set.
  EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure", -1), 0);
  const float summed = full.exposure;
  engine->RunFor(1);
  EXPECT_FLOAT_EQ(full.exposure, summed);  // no step after the morning
}

TEST_F(SkyCyclesTest, TheSkyDomeTurnsRoundItsStagesEveryFewFrames) {
  auto& dome = holder->AddComponent<UpdateSkyDome>();
  dome.duration = 1;
  dome.HourInDay = 3;
  dome.skyMorningFogColorStarting = {0, 0, 0, 1};
  dome.skyMorningFogColorEnding = {0, 1, 0, 1};
  holder->SetActive(true);
  // A step every third frame sums only that frame's time: a stage of 1 lasts 3 s of play.
  engine->RunFor(2.9);
  // With 3 s of play to a stage, 2.9 s is still the first one and 3.1 s is the second. The next
  // change falls at 6 s and is read at 6.1 s.
  EXPECT_EQ(dome.DayStage, UpdateSkyDome::DayStageEnum::toMidDay);
  engine->RunFor(0.2);
  EXPECT_EQ(dome.DayStage, UpdateSkyDome::DayStageEnum::toNight);
  engine->RunFor(3);
  EXPECT_EQ(dome.DayStage, UpdateSkyDome::DayStageEnum::toMorning);
  engine->RunFor(1.5);
  // This is at 7.6 s, 1.6 s into the morning's 3 s, so green has gone about 0.53 of the way from 0
  // to 1.
  EXPECT_NEAR(Settings().fogColor.g, 0.5f, 0.05f);
  engine->RunFor(1.5);
  EXPECT_EQ(dome.DayStage, UpdateSkyDome::DayStageEnum::toMidDay);
}

TEST_F(SkyCyclesTest, TheDayStageComponentsDoNothingAtToDayAndRefuseAnHourInDayOfZeroOrBelow) {
  auto& full = holder->AddComponent<SkyFullDay>();
  full.DayStage = SkyFullDay::DayStageEnum::toDay;
  full.HourInDay = 1;
  auto& dome = holder->AddComponent<UpdateSkyDome>();
  dome.DayStage = UpdateSkyDome::DayStageEnum::toDay;
  dome.HourInDay = 1;
  holder->SetActive(true);
  engine->RunFrames(20);
  EXPECT_FLOAT_EQ(full.exposure, 0);
  EXPECT_FLOAT_EQ(dome.lerpValue, 0);
  // The material never had an exposure set here, so its absence shows that neither component wrote
  // one.
  EXPECT_FALSE(sky->HasProperty("_Exposure"));

  engine::LogCapture log;
  for (const int hours : {0, -3}) {
    SCOPED_TRACE(hours);
    full.DayStage = SkyFullDay::DayStageEnum::toMidDay;
    full.HourInDay = hours;
    dome.DayStage = UpdateSkyDome::DayStageEnum::toMidDay;
    dome.HourInDay = hours;
    // The sum is compared with its value before the frames, so a refused hour count must leave it
    // untouched.
    const float before = full.exposure;
    engine->RunFrames(20);
    EXPECT_FLOAT_EQ(full.exposure, before);
    EXPECT_TRUE(log.Contains("SkyFullDay: HourInDay must be positive"));
    EXPECT_TRUE(log.Contains("UpdateSkyDome: HourInDay must be positive"));
  }
}

TEST_F(SkyCyclesTest, AParticleBurstHidesItselfASecondAfterEachShowing) {
  holder->AddComponent<particlesDisablescript>();
  holder->SetActive(true);
  engine->RunFor(0.9);
  EXPECT_TRUE(holder->activeSelf());
  engine->RunFor(0.2);
  EXPECT_FALSE(holder->activeSelf());
  // A second showing must start a fresh second, so the same 0.9 s and 1.1 s readings are taken
  // again.
  holder->SetActive(true);
  engine->RunFor(0.9);
  EXPECT_TRUE(holder->activeSelf());
  engine->RunFor(0.2);
  EXPECT_FALSE(holder->activeSelf());
}

}  // namespace
