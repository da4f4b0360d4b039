#pragma once

#include <string>
#include <vector>

#include "core/hub/DayNightEvents.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

// The city's endless day: from the time of day chosen in the menu it steps through the moods
// "Day", "Mid" and "Night", blending each in, switching the street lights and lit windows on at
// night and announcing night and day (OnNightCome, OnDayCome) to the vehicles' headlights.
class SampleScript : public engine::Component, public DayNightEvents {
  KORVIN_COMPONENT(SampleScript, engine::Component)
  static void Describe(engine::ClassBuilder<SampleScript>& c);

  // How long every blend to the next mood lasts; it runs during the wait that follows.
  static constexpr float kBlendSeconds = 5;

  // The wait of one step, in seconds (half of it after the night step).
  float time = 10;
  // City renderers whose shared material glows by "_EmissionIntensity" (lit windows).
  std::vector<engine::Handle<engine::Renderer>> renderer;
  // The street lights, shown at night.
  engine::Handle<engine::GameObject> streetLights;

  void Start() override;

  // Starts the cycle over from a time of day, as if the menu had chosen it ("Day", "Mid",
  // "Night"; anything else stops it). The start runs it with the menu's choice.
  void StartCycle(const std::string& startDay);

  // Above 0 shows the street lights and raises OnNightCome, else hides them; then sets the
  // windows' glow to intensity.
  void TurnOnCityLight(float intensity);

 private:
  void Step(const char* mood, float lights);
  engine::Routine<> CoStartAtDay();
  engine::Routine<> CoStartAtMid();
  engine::Routine<> CoStartAtNight();
  // A fourth cycle with equal waits, which the start does not use.
  engine::Routine<> CoBlendSkies();

  // The moods in the order the cycle walks them, round and round.
  enum class Mood { Mid, Night, Day };
  static constexpr Mood Next(Mood mood) {
    return mood == Mood::Mid ? Mood::Night : mood == Mood::Night ? Mood::Day : Mood::Mid;
  }
  // The cycle from first on, each step after a first wait of time: the night's wait is
  // nightShare of time, and with litDusk the lights are on from the start and after each "Mid".
  engine::Routine<> CoCycle(Mood first, float nightShare, bool litDusk);
};
