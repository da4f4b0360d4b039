/*
 * Two kinds of sky cycle share this code. The light controller keeps no progress of its own: each
 * frame it works out a phase from the game's running time and sets sun, sky, fog and ambient light
 * from it. The two stage walkers sum time instead, taking one step on waking and further steps on
 * the frames their clock lets through, and both hand each step to one shared template that fades
 * the sky and moves to the next stage. Settings and sky material are shared, so components active
 * together overwrite each other's values. A small particle hider stands apart from all this.
 */
#include "city/SkyCycles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

using engine::Color;
using engine::mathf::Lerp;

Color LerpColor(const Color& from, const Color& to, float t) {
  return Color{Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

float Clamp01(float value) { return std::clamp(value, 0.f, 1.f); }

// How far along a length of summed time is; a length of 0 or less is over at once.
float Progress(float value, float length) { return length > 0 ? Clamp01(value / length) : 1; }

// Sums the step's time and works out both progress values and the sky's exposure.
void Advance(engine::RenderSettings& settings, SkyStageClock& clock, float delta) {
  // Only the delta of a frame that takes a step is added, so the lengths are not wall-clock
  // seconds. With a step every 10 frames at a steady rate, a duration of 20 takes about 200 s to
  // fill.
  clock.lerpValue += delta;
  clock.exposure += delta;
  clock.lerpFactor2 = Progress(clock.exposure, clock.duration2);
  clock.lerpFactor = Progress(clock.lerpValue, clock.duration);
  // Exposure runs down from 1 to 0: with 5 summed out of a duration2 of 20 it is 0.75. The
  // exposure sum is not reset between stages, so this fade spans them.
  if (engine::Material* sky = settings.skybox.get()) sky->SetFloat("_Exposure", 1 - clock.lerpFactor2);
}

void Tint(engine::RenderSettings& settings, const Color& from, const Color& to, float factor) {
  if (engine::Material* sky = settings.skybox.get()) sky->SetColor("_Tint", LerpColor(from, to, factor));
}

// How one stage looks: the sky tint it fades between, and the fog it fades towards (from the fog
// as it stands where fogFrom is null; the fog is left alone where fogTo is null).
struct StageLook {
  // References and pointers to the component's own colours, not copies. A look is built for one
  // StepStage call and must not be kept beyond it.
  const Color& tintFrom;
  const Color& tintTo;
  const Color* fogFrom;
  const Color* fogTo;
};

// One step of a stage component in its stage: the time is summed, the sky and the fog fade, and
// once the stage is through the next one begins.
template <class Sky>
void StepStage(Sky& sky, const StageLook& look, typename Sky::DayStageEnum next) {
  // Sky has to be both a component, for engine(), and a SkyStageClock, for the sums that Advance
  // updates.
  engine::Engine& game = sky.engine();
  engine::RenderSettings& settings = game.Service<engine::RenderSettings>();
  // This comes first because the tint, the fog and the stage check below all read the lerpFactor
  // it works out.
  Advance(settings, sky, game.time().deltaTime);
  Tint(settings, look.tintFrom, look.tintTo, sky.lerpFactor);
  if (look.fogTo) {
    // Without fogFrom the blend starts from the fog the last step left, so each step closes a
    // share of the remaining gap: at a factor of 0.5, half of it. The fog therefore nears its
    // target faster than the tint, and both arrive at factor 1.
    settings.fogColor = LerpColor(look.fogFrom ? *look.fogFrom : settings.fogColor, *look.fogTo, sky.lerpFactor);
  }
  if (sky.lerpFactor >= 1) {
    sky.DayStage = next;
    // Time summed beyond the stage length is dropped, not carried over. lerpFactor stays at 1
    // until the next step works it out afresh.
    sky.lerpValue = 0;
  }
}

}  // namespace

// ---- SkyStageClock -------------------------------------------------------------------------

// A count of 0 or below would divide by zero.
bool SkyStageClock::StepDue(engine::Engine& game, const char* who) {
  if (HourInDay <= 0) {
    // The flag is never cleared, so a bad count logs one line per component rather than one every
    // frame.
    if (!refusedHour_) {
      engine::Log::Error(std::string(who) + ": HourInDay must be positive, not " + std::to_string(HourInDay) +
                         "; the sky stands still");
      refusedHour_ = true;
    }
    return false;
  }
  // With a count of 10, frames 0, 10, 20 and so on are due. The cast is sound only after the check
  // above, as a negative count would turn into a huge unsigned one.
  return game.time().frameCount % static_cast<std::uint64_t>(HourInDay) == 0;
}

// ---- DayNightLightController ----------------------------------------------------------------

void DayNightLightController::Describe(engine::ClassBuilder<DayNightLightController>&) {}

void DayNightLightController::Update() {
  engine::Light* sun = directionalLight.get();
  if (!sun || !skyboxMaterial) return;
  const float cycle = skyboxMaterial->GetFloat("_CycleTime");
  // Written as a negation so that a NaN is refused along with zero and negative values.
  if (!(cycle > 0)) {
    if (!refusedCycle_) {
      engine::Log::Error("DayNightLightController: the sky's \"_CycleTime\" must be positive, not " +
                         std::to_string(cycle) + "; the light stands still");
      refusedCycle_ = true;
    }
    return;
  }
  // The division is done in double so that the phase stays fine after a long run. At 150 s with a
  // cycle of 120 s, turns is 1.25 and p is 0.25.
  const double turns = engine().time().time / static_cast<double>(cycle);
  const float p = Clamp01(static_cast<float>(turns - std::floor(turns)));

  enum class Segment { Day, Evening, Night };
  Segment segment;
  float t;
  // With the default phases, p = 0.3 is halfway through the day, 0.7 halfway through the evening
  // and 0.9 halfway through the night. The first two divisions cannot be by zero, since their
  // branch conditions need a span above 0; the night has to check its own, as nightStart may be 1.
  if (p < eveningStart) {
    segment = Segment::Day;
    t = p / eveningStart;
  } else if (p < nightStart) {
    segment = Segment::Evening;
    t = (p - eveningStart) / (nightStart - eveningStart);
  } else {
    segment = Segment::Night;
    const float span = 1 - nightStart;
    t = span > 0 ? (p - nightStart) / span : 0;
  }
  t = Clamp01(t);

  if (engine::GameObject* lights = streetLights.get()) {
    const bool night = p >= nightStart;
    if (lights->activeSelf() != night) lights->SetActive(night);
  }

  engine::RenderSettings& settings = engine().Service<engine::RenderSettings>();
  // The evening and night blends start from the ambient light already in the settings, which the
  // previous frame wrote, so they build up from frame to frame instead of following t in a
  // straight line.
  const Color ambient = settings.ambientLight;
  Color air = ambient;
  switch (segment) {
    case Segment::Day:
      sun->intensity = Lerp(dayIntensity, eveningIntensity, t);
      sun->color = dayColor;
      skyboxMaterial->SetFloat("_Exposure", dayExposure);
      break;
    case Segment::Evening:
      sun->intensity = Lerp(eveningIntensity, nightIntensity, t);
      sun->color = LerpColor(dayColor, eveningColor, t);
      skyboxMaterial->SetFloat("_Exposure", Lerp(dayExposure, eveningExposure, t));
      air = LerpColor(ambient, Color{1, 0.5f, 0, 1}, t);
      break;
    case Segment::Night: {
      // The sun climbs back to the day's intensity before the phase wraps, so the next day starts
      // without a jump in brightness.
      sun->intensity = Lerp(nightIntensity, dayIntensity, t);
      sun->color = nightColor;
      // Smoothstep, which starts and ends gently. At t = 0.25, s is about 0.156, and the default
      // exposure is about 0.58 rather than 0.625.
      const float s = t * t * (3 - 2 * t);
      skyboxMaterial->SetFloat("_Exposure", Lerp(nightExposure, dayExposure, s));
      air = LerpColor(ambient, Color{0.1f, 0.1f, 0.3f, 1}, t);
      break;
    }
  }
  settings.fogColor = air;
  settings.ambientLight = air;
}

// ---- SkyFullDay -----------------------------------------------------------------------------

void SkyFullDay::Describe(engine::ClassBuilder<SkyFullDay>&) {}

// This step skips the StepDue check, so the sky has its first tint without waiting for a due
// frame.
void SkyFullDay::Awake() { Step(); }

void SkyFullDay::Update() {
  if (StepDue(engine(), "SkyFullDay")) Step();
}

void SkyFullDay::Step() {
  switch (DayStage) {
    case DayStageEnum::toMidDay:
      // Both fog pointers are null here, so the midday stage changes the sky and leaves the fog
      // alone.
      StepStage(*this, {morningDaySkyTintColor, midDaySkyTintColor, nullptr, nullptr}, DayStageEnum::toEvening);
      break;
    case DayStageEnum::toEvening:
      StepStage(*this, {midDaySkyTintColor, eveningSkyTintColor, nullptr, &skyEveningFogColorEnding},
                DayStageEnum::toNight);
      break;
    case DayStageEnum::toNight:
      // The stage after this one has no case below, so once the night is through the later steps
      // change nothing and the sky keeps its last values.
      StepStage(*this, {eveningSkyTintColor, nightSkyTintColor, nullptr, &skyNightFogColorEnding},
                DayStageEnum::toMorning);
      break;
    default:
      break;  // the day is over
  }
}

// ---- UpdateSkyDome --------------------------------------------------------------------------

void UpdateSkyDome::Describe(engine::ClassBuilder<UpdateSkyDome>&) {}

void UpdateSkyDome::Awake() { Step(); }

void UpdateSkyDome::Update() {
  if (StepDue(engine(), "UpdateSkyDome")) Step();
}

// Each stage names the next and the morning leads back to midday, which closes the loop. Fog
// starts are given here, so the fog follows the factor in a straight line.
void UpdateSkyDome::Step() {
  switch (DayStage) {
    case DayStageEnum::toMidDay:
      StepStage(*this, {morningDaySkyTintColor, midDaySkyTintColor, &skyFogColorStarting, &skyFogColorEnding},
                DayStageEnum::toNight);
      break;
    case DayStageEnum::toNight:
      StepStage(*this, {midDaySkyTintColor, nightDaySkyTintColor, &skyNightFogColorStarting, &skyNightFogColorEnding},
                DayStageEnum::toMorning);
      break;
    case DayStageEnum::toMorning:
      StepStage(*this,
                {nightDaySkyTintColor, morningDaySkyTintColor, &skyMorningFogColorStarting, &skyMorningFogColorEnding},
                DayStageEnum::toMidDay);
      break;
    default:
      break;  // toDay: nothing walks from there
  }
}

// ---- particlesDisablescript -----------------------------------------------------------------

void particlesDisablescript::Describe(engine::ClassBuilder<particlesDisablescript>&) {}

// Every enabling starts a new wait, so an object shown again is hidden again.
void particlesDisablescript::OnEnable() { StartRoutine(HideLater()); }

engine::Routine<> particlesDisablescript::HideLater() {
  co_await engine::WaitForSeconds(kShownSeconds);
  gameObject().SetActive(false);
}
