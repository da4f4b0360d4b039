#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

// Self-contained sky and light cycles a scene may carry instead of the city's moods. None of them
// talks to the rest of the game.

// Derives the sun, the sky's exposure, the fog, the ambient light and the street lights from the
// phase of the sky material's own cycle ("_CycleTime" seconds): day, then evening, then night.
class DayNightLightController : public engine::Component {
  KORVIN_COMPONENT(DayNightLightController, engine::Component)
  static void Describe(engine::ClassBuilder<DayNightLightController>& c);

  // The sun.
  engine::Handle<engine::Light> directionalLight;
  // The sky: "_CycleTime" is read, "_Exposure" written.
  std::shared_ptr<engine::Material> skyboxMaterial;
  // Shown at night.
  engine::Handle<engine::GameObject> streetLights;
  // Phases where evening and night begin; the day runs from 0.
  float eveningStart = 0.6f;
  float nightStart = 0.8f;
  // Sun colours, sun intensities and sky exposures of the three parts of the cycle.
  engine::Color dayColor = {1, 1, 1, 1};
  engine::Color eveningColor = {1, 0.5f, 0, 1};
  engine::Color nightColor = {0.1f, 0.1f, 0.3f, 1};
  float dayIntensity = 1;
  float eveningIntensity = 0.8f;
  float nightIntensity = 0.6f;
  float dayExposure = 1;
  float eveningExposure = 0.8f;
  float nightExposure = 0.5f;

  void Update() override;

 private:
  bool refusedCycle_ = false;  // the bad cycle time was reported once
};

// What both stage walkers below keep of their steps: the time summed in the stage and overall,
// the lengths it is measured against, and how many frames pass between steps.
struct SkyStageClock {
  // Summed step time in the stage, and since creation.
  float lerpValue = 0;
  float exposure = 0;
  // The stage length and the exposure fade length, in summed step time.
  float duration = 20;
  float duration2 = 20;
  float lerpFactor = 0;
  float lerpFactor2 = 0;
  // A step is taken every HourInDay frames.
  std::int32_t HourInDay = 10;

  // Whether this frame takes a step: the first and every HourInDay-th. A count of 0 or below is
  // refused, once, with a log line naming who.
  bool StepDue(engine::Engine& game, const char* who);

 private:
  bool refusedHour_ = false;
};

// Walks the sky tint and the fog through the stages of one day, a step every HourInDay frames,
// and stops at the morning.
class SkyFullDay : public engine::Component, public SkyStageClock {
  KORVIN_COMPONENT(SkyFullDay, engine::Component)
  static void Describe(engine::ClassBuilder<SkyFullDay>& c);

  enum class DayStageEnum { toDay = 0, toMidDay = 1, toEvening = 2, toNight = 3, toMorning = 4 };

  engine::Color morningDaySkyTintColor = {1, 0.8f, 0.7f, 1};
  engine::Color midDaySkyTintColor = {1, 1, 1, 1};
  engine::Color eveningSkyTintColor = {1, 0.55f, 0.35f, 1};
  engine::Color nightSkyTintColor = {0.15f, 0.15f, 0.3f, 1};
  engine::Color skyMorningFogColorEnding = {0.8f, 0.75f, 0.7f, 1};  // carried, not used
  engine::Color skyMidDayFogColorEnding = {0.7f, 0.8f, 0.9f, 1};    // carried, not used
  engine::Color skyEveningFogColorEnding = {0.8f, 0.5f, 0.35f, 1};
  engine::Color skyNightFogColorEnding = {0.05f, 0.05f, 0.12f, 1};
  // The stage being walked.
  DayStageEnum DayStage = DayStageEnum::toMidDay;

  void Awake() override;
  void Update() override;
  void Step();
};

// The endless form: midday, night and morning in turn, each with its own fog range.
class UpdateSkyDome : public engine::Component, public SkyStageClock {
  KORVIN_COMPONENT(UpdateSkyDome, engine::Component)
  static void Describe(engine::ClassBuilder<UpdateSkyDome>& c);

  enum class DayStageEnum { toDay = 0, toMidDay = 1, toNight = 2, toMorning = 3 };

  engine::Color morningDaySkyTintColor = {1, 0.8f, 0.7f, 1};
  engine::Color midDaySkyTintColor = {1, 1, 1, 1};
  engine::Color nightDaySkyTintColor = {0.15f, 0.15f, 0.3f, 1};
  engine::Color skyFogColorStarting = {0.8f, 0.75f, 0.7f, 1};
  engine::Color skyFogColorEnding = {0.7f, 0.8f, 0.9f, 1};
  engine::Color skyNightFogColorStarting = {0.7f, 0.8f, 0.9f, 1};
  engine::Color skyNightFogColorEnding = {0.05f, 0.05f, 0.12f, 1};
  engine::Color skyMorningFogColorStarting = {0.05f, 0.05f, 0.12f, 1};
  engine::Color skyMorningFogColorEnding = {0.8f, 0.75f, 0.7f, 1};
  DayStageEnum DayStage = DayStageEnum::toMidDay;

  void Awake() override;
  void Update() override;
  void Step();
};

// Hides its own object one second after it is shown (a burst of particles that is done).
class particlesDisablescript : public engine::Component {
  KORVIN_COMPONENT(particlesDisablescript, engine::Component)
  static void Describe(engine::ClassBuilder<particlesDisablescript>& c);

  static constexpr float kShownSeconds = 1;

  void OnEnable() override;

 private:
  engine::Routine<> HideLater();
};
