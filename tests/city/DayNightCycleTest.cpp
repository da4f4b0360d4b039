/*
 * Runs the day and night cycle in a small scene built in code and checks when each mood begins,
 * what a blend does to the light, fog and sky, and how bad or missing settings are met. Load sets
 * the starting time of day on the game manager first, then builds the scene and hooks a recorder
 * to the two static events. The tests then move the engine's clock and compare the recorder's
 * entries, the render settings and the manager's presets with values worked out from each preset's
 * level. The game manager and the events outlive a scene, so the fixture clears them around each
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "city/Enviroment.h"
#include "city/EnviromentManager.h"
#include "city/SampleScript.h"
#include "core/hub/MGameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using Preset = std::shared_ptr<Enviroment::EnviromentPreset>;

// The pixels are alike for all faces; only the name tells one from another, and the tests compare
// names.
std::shared_ptr<const engine::Texture> Face(const std::string& name) {
  return std::make_shared<const engine::Texture>(engine::Texture{name, Color::black(), Color::white()});
}

// The six faces are filled in by position, so their order here has to follow the order of the
// struct's fields.
Enviroment::SidedSkyboxPreset Faces(const std::string& mood) {
  return {Face(mood + "Front"), Face(mood + "Back"), Face(mood + "Left"),
          Face(mood + "Right"), Face(mood + "Up"),   Face(mood + "Down")};
}

// Every number comes from the level, so a blend's expected values can be worked out by hand. Day
// at 1 has its fog end at 100 and Mid at 0.6 has it at 60, so half way between them is 80. The
// sun's green is half the level, which gives 0.3 for Mid.
Preset MakePreset(const std::string& name, float level) {
  auto preset = std::make_shared<Enviroment::EnviromentPreset>(name);
  preset->SidedSkyboxPreset = Faces(name);
  preset->FogPreset = Enviroment::FogPreset{10 * level, 100 * level, {level, level, level, 1}};
  preset->SunPreset = Enviroment::SunPreset{level, {level, level / 2, 0, 1}};
  preset->LightningIntensityMultiplier = level;
  preset->ReflectionsIntensityMultiplier = level / 2;
  return preset;
}

// Notes what the cycle did and when: every night and day it announces, as it happens, and every
// blend that starts, at the end of its frame.
class CycleRecorder : public engine::Component {
  KORVIN_COMPONENT(CycleRecorder, engine::Component)

  struct Entry {
    double at;
    std::string what;
  };
  // In the order things happened. An event comes before the blend of the same frame, because
  // events are noted at once and blends only in LateUpdate.
  std::vector<Entry> entries;

  // After the routines of the frame, so a blend is seen on the frame it starts.
  void LateUpdate() override {
    EnviromentManager* manager = EnviromentManager::Instance();
    // An id of 0 means no blend is running. Comparing with the last id seen notes a blend once
    // however many frames it lasts, and still catches one that replaces another without a pause,
    // even toward the same preset.
    if (manager && manager->mCoBlendEnviroment != 0 && manager->mCoBlendEnviroment != lastBlend_) {
      // The current preset is already the blend's target when it starts, so its name tells where
      // the blend is going.
      entries.push_back({engine().time().time, "blend " + manager->mCurrentPreset->name});
    }
    if (manager) lastBlend_ = manager->mCoBlendEnviroment;
  }
  void Note(const std::string& what) { entries.push_back({engine().time().time, what}); }

 private:
  engine::RoutineId lastBlend_ = 0;
};

// A small city: the sun, a sky material, the three moods, the cycle with its street lights and
// one lit window, and a recorder listening to the night and day events.
class DayNightCycleTest : public testsupport::EngineFixture {
 protected:
  // The game manager is shared by the whole process. Dropping it before and after a test keeps one
  // test's startDay from reaching the next.
  DayNightCycleTest() { MGameManager::DiscardForTests(); }
  ~DayNightCycleTest() override {
    DayNightEvents::OnNightCome.Remove("recorder");
    DayNightEvents::OnDayCome.Remove("recorder");
    MGameManager::DiscardForTests();
  }

  // Builds the scene with the given length of a step. Without presets it uses Day, Mid and Night
  // at levels 1, 0.6 and 0.2. The starting time of day has to be set before the scene loads, since
  // the cycle begins with the scene.
  void Load(const std::string& startDay, float stepSeconds, std::vector<Preset> presets = {}) {
    MGameManager::Instance().startDay = startDay;
    if (presets.empty()) presets = {MakePreset("Day", 1), MakePreset("Mid", 0.6f), MakePreset("Night", 0.2f)};
    LoadScene([this, stepSeconds, presets](engine::Scene& scene) {
      auto& settings = scene.engine().Service<engine::RenderSettings>();
      auto sky = std::make_shared<engine::Material>("Sky");
      const Enviroment::SidedSkyboxPreset own = Faces("Own");
      // The two tables run in parallel: entry i of one names the material's texture property, and
      // entry i of the other points to the struct field that holds its face.
      for (int i = 0; i < 6; ++i) sky->SetTexture(Enviroment::kSkyFaces[i], own.*Enviroment::kFaceFields[i]);
      // An angle other than zero, so a test can tell that the manager took it over from the
      // scene's material.
      sky->SetFloat("_Rotation", 30);
      settings.skybox = sky;
      settings.fogMode = engine::FogMode::Linear;
      GameObject& sun = scene.CreateObject("Directional Light");
      sun.AddComponent<engine::Light>().type = engine::LightType::Directional;
      GameObject& managerObject = scene.CreateObject("EnviromentManager");
      auto& manager = managerObject.AddComponent<EnviromentManager>();
      manager.mEnviromentPresets = presets;
      GameObject& cycleObject = scene.CreateObject("Cycle");
      auto& cycle = cycleObject.AddComponent<SampleScript>();
      cycle.time = stepSeconds;
      GameObject& lights = scene.CreateObject("StreetLights");
      // Off at the start, so finding them on later proves that the cycle switched them.
      lights.SetActive(false);
      cycle.streetLights = lights;
      GameObject& window = scene.CreateObject("Window");
      auto& pane = window.AddComponent<engine::Renderer>();
      pane.SetSharedMaterial(std::make_shared<engine::Material>("Glass"));
      cycle.renderer.emplace_back(pane);
      recorder = &scene.CreateObject("Recorder").AddComponent<CycleRecorder>();
    });
    manager = EnviromentManager::Instance();
    ASSERT_NE(manager, nullptr);
    loadedAt = engine->time().time;
    // The events are static and may fire after this scene is gone. The handlers therefore hold a
    // handle and check it, where a plain pointer to the recorder would dangle.
    engine::Handle<CycleRecorder> notes(*recorder);
    DayNightEvents::OnNightCome.Add("recorder", [notes] {
      if (CycleRecorder* r = notes.get()) r->Note("night");
    });
    DayNightEvents::OnDayCome.Add("recorder", [notes] {
      if (CycleRecorder* r = notes.get()) r->Note("day");
    });
  }

  engine::Material& Sky() { return *engine->Service<engine::RenderSettings>().skybox; }
  // Gives "none" for an empty slot, so a missing face fails a comparison with a readable name.
  std::string FaceName(const char* property) {
    auto face = Sky().GetTexture(property);
    return face ? face->name : "none";
  }
  bool StreetLightsOn() { return engine->activeScene()->FindByPath("StreetLights")->activeSelf(); }

  CycleRecorder* recorder = nullptr;
  EnviromentManager* manager = nullptr;
  double loadedAt = 0;  // the clock runs on across loads
};

// Day and Mid each last one step T and Night lasts half of one, so a full turn takes 2.5 T.
// Starting at Day gives Mid at 1, Night at 2 and Day again at 2.5. Starting at Night waits a whole
// T first and then enters Night again, so Day comes at 1.5.
TEST_F(DayNightCycleTest, EachStartingTimeOfDayFollowsItsLoopOverTwoFullTurns) {
  constexpr float T = 10;
  // At a moment (in steps of T), the blend that starts and the event raised with it, if any.
  struct Step {
    float at;
    const char* blend;
    // Null where the blend starts without an event.
    const char* event;
  };
  struct Case {
    const char* startDay;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"Day",
       {{0, "Day", nullptr}, {1, "Mid", nullptr}, {2, "Night", "night"}, {2.5f, "Day", "day"}, {3.5f, "Mid", nullptr},
        {4.5f, "Night", "night"}, {5, "Day", "day"}, {6, "Mid", nullptr}}},
      {"Mid",
       {{0, "Mid", nullptr}, {1, "Night", "night"}, {1.5f, "Day", "day"}, {2.5f, "Mid", nullptr}, {3.5f, "Night", "night"},
        {4, "Day", "day"}, {5, "Mid", nullptr}, {6, "Night", "night"}}},
      // Night lights the city before its first wait, and its dusk ends with the lights on.
      {"Night",
       {{0, "Night", "night"}, {1, "Night", "night"}, {1.5f, "Day", "day"}, {2.5f, "Mid", "night"},
        {3.5f, "Night", "night"}, {4, "Day", "day"}, {5, "Mid", "night"}, {6, "Night", "night"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startDay);
    Load(c.startDay, T);
    // The first wait plus two turns is 10 + 50 = 60 s. The extra half second lets the step due at
    // 6 T be recorded, while the next one is still seconds away.
    engine->RunFor(T + 2 * 2.5 * T + 0.5);
    std::vector<CycleRecorder::Entry> expected;
    for (const Step& step : c.steps) {
      // The event goes in first because the recorder hears it during the frame and sees the blend
      // only at its end.
      if (step.event) expected.push_back({step.at * T, step.event});
      expected.push_back({step.at * T, std::string("blend ") + step.blend});
    }
    // Stops here on a different count, so the loop below can't index past the recorded entries.
    ASSERT_EQ(recorder->entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(recorder->entries[i].what, expected[i].what);
      // The clock isn't reset between the three loads, so times are taken from the moment this
      // scene was loaded.
      EXPECT_NEAR(recorder->entries[i].at - loadedAt, expected[i].at, 0.05);  // on the frame it is due
    }
    // The next pass loads a new scene and adds handlers under the same name, so the old ones have
    // to go first.
    DayNightEvents::OnNightCome.Remove("recorder");
    DayNightEvents::OnDayCome.Remove("recorder");
  }
}

TEST_F(DayNightCycleTest, StartingAtNightLightsTheCityAtOnceAndTheDayPutsTheLightsOut) {
  Load("Night", 10);
  engine->RunFrame();
  EXPECT_TRUE(StreetLightsOn());
  // The cycle changes this shared material in place, so the same pointer shows the window lit now
  // and dark later.
  auto glass = engine->activeScene()->FindByPath("Window")->GetComponent<engine::Renderer>()->sharedMaterial();
  EXPECT_FLOAT_EQ(glass->GetFloat("_EmissionIntensity"), 0.3f);
  // The instant blend is done by the next frame: the night's faces in the first set.
  engine->RunFrame();
  EXPECT_EQ(FaceName("_FrontTex"), "NightFront");
  // The fallback of -1 tells a blend value that was set to 0 from one that was never set.
  EXPECT_FLOAT_EQ(Sky().GetFloat("_Blend", -1), 0);
  // Night's level is 0.2, so its fog ends at 100 * 0.2 = 20 and its sun has intensity 0.2.
  EXPECT_FLOAT_EQ(engine->Service<engine::RenderSettings>().fogEndDistance, 20);
  EXPECT_FLOAT_EQ(manager->mDirectionalLight->intensity, 0.2f);
  // Starting at Night, Day is due after 1.5 steps of 10 s, so this run passes 15 s by a little.
  engine->RunFor(15.1);  // the Day step
  EXPECT_FALSE(StreetLightsOn());
  EXPECT_FLOAT_EQ(glass->GetFloat("_EmissionIntensity"), 0);
}

// A blend in the cycle takes 5 s. The old mood's faces stay in the first set and the target's go
// into the second, while _Blend climbs from 0 to 1 between them.
TEST_F(DayNightCycleTest, ABlendMovesEveryValueTowardItsTargetAndSwapsTheFacesWhenDone) {
  Load("Day", 10);
  engine->RunFor(10.05);  // the Mid step has begun
  EXPECT_EQ(manager->mCurrentPreset->name, "Mid");
  EXPECT_EQ(manager->mPrevPreset->name, "Day");
  EXPECT_EQ(FaceName("_FrontTex"), "DayFront");
  EXPECT_EQ(FaceName("_DownTex2"), "MidDown");
  engine->RunFor(2.5);  // about half way
  // A reference to the live settings, so the checks after the next run read the new values through
  // it.
  const auto& settings = engine->Service<engine::RenderSettings>();
  // Half way from Day to Mid: ambient light (1 + 0.6) / 2 = 0.8, reflections (0.5 + 0.3) / 2 =
  // 0.4, and the end of the fog (100 + 60) / 2 = 80. The margins allow for the blend being
  // slightly past its middle.
  EXPECT_NEAR(settings.ambientIntensity, 0.8f, 0.03f);
  EXPECT_NEAR(settings.reflectionIntensity, 0.4f, 0.02f);
  EXPECT_NEAR(settings.fogEndDistance, 80, 3);
  EXPECT_NEAR(settings.fogColor.g, 0.8f, 0.03f);
  EXPECT_NEAR(manager->mDirectionalLight->intensity, 0.8f, 0.03f);
  EXPECT_NEAR(Sky().GetFloat("_Blend"), 0.5f, 0.03f);
  // Now 15.15 s in, just past the end of the blend begun at 10 s, so the values must equal Mid's
  // own and not merely be close.
  engine->RunFor(2.6);
  EXPECT_FLOAT_EQ(settings.ambientIntensity, 0.6f);
  EXPECT_FLOAT_EQ(settings.fogStartDistance, 6);
  EXPECT_FLOAT_EQ(manager->mDirectionalLight->color.g, 0.3f);
  // When a blend ends, the target's faces move to the first set and _Blend returns to 0. The sky
  // looks the same, and the second set is free for the next blend.
  EXPECT_EQ(FaceName("_FrontTex"), "MidFront");
  EXPECT_FLOAT_EQ(Sky().GetFloat("_Blend", -1), 0);
  // The scene's sky is the manager's own copy.
  EXPECT_EQ(engine->Service<engine::RenderSettings>().skybox, manager->mSkyboxMat);
  EXPECT_FLOAT_EQ(manager->mCurrentSkyboxRot, 30);
}

TEST_F(DayNightCycleTest, ABlendCutOffByTheNextLeavesTheFirstFaceSetAlone) {
  Load("Day", 2);  // steps shorter than a blend
  // Mid began at 2 s and has run for 1.95 s of its 5, so _Blend stands near 0.39. Night is due at
  // 4 s.
  engine->RunFor(3.95);
  EXPECT_EQ(FaceName("_FrontTex2"), "MidFront");
  const float reached = Sky().GetFloat("_Blend");
  EXPECT_NEAR(reached, 0.4f, 0.02f);
  engine->RunFor(0.1);  // the Night step cuts the Mid blend off
  // Only the second set takes the new target. Mid never finished, so its faces never reached the
  // first set and Day's are still there.
  EXPECT_EQ(FaceName("_FrontTex2"), "NightFront");
  EXPECT_EQ(FaceName("_FrontTex"), "DayFront");
  // The new blend goes on from the partial value reached so far.
  EXPECT_GT(Sky().GetFloat("_Blend"), reached);
  EXPECT_LT(Sky().GetFloat("_Blend"), reached + 0.05f);
  // Steps of 2, 2 and 1 s are all shorter than the 5 s a blend needs, so each is cut off in turn.
  engine->RunFor(20);
  EXPECT_EQ(FaceName("_FrontTex"), "DayFront");  // no blend ever finished
}

TEST_F(DayNightCycleTest, WithoutAChoiceOfTimeOfDayNothingCyclesAndTheSceneKeepsItsLook) {
  Load("", 1);
  // With steps of 1 s a turn takes 2.5 s, so a running cycle would have gone round four times by
  // now and left entries.
  engine->RunFor(10);
  EXPECT_TRUE(recorder->entries.empty());
  EXPECT_EQ(FaceName("_FrontTex"), "OwnFront");
  EXPECT_FALSE(StreetLightsOn());
}

TEST_F(DayNightCycleTest, InvertingBeforeAnyBlendWarnsAndAfterOneBlendsBack) {
  Load("", 1);
  engine::LogCapture log;
  // There is no previous preset to go back to until a first blend has run, so the call returns
  // false and only warns.
  EXPECT_FALSE(manager->TryInvertEnviromentPreset(0));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Not Preset Loaded!"));
  manager->BlendEnviroment("Night", 0);
  // Even a blend of zero length runs as a routine, so it gets two frames to finish.
  engine->RunFrames(2);
  EXPECT_TRUE(manager->TryInvertEnviromentPreset(0));
  engine->RunFrames(2);
  // Back to the scene's own settings, read at start-up.
  EXPECT_EQ(FaceName("_FrontTex"), "OwnFront");
  // The scene never set the sun's intensity, so it has the light's default of 1. Night had brought
  // it down to 0.2.
  EXPECT_FLOAT_EQ(manager->mDirectionalLight->intensity, 1);
  // Inverting is itself a blend, so the preset it leaves becomes the previous one.
  EXPECT_EQ(manager->mPrevPreset->name, "Night");
}

TEST_F(DayNightCycleTest, BadPresetsAreRefusedOrLoggedWithoutTouchingTheScene) {
  // Has a name and one multiplier only; its fog, sun and sky stay unset.
  auto incomplete = std::make_shared<Enviroment::EnviromentPreset>("Bare");
  incomplete->LightningIntensityMultiplier = 0.5f;
  // Opened before Load, because the duplicate name is reported while the scene starts.
  engine::LogCapture log;
  Load("", 1, {MakePreset("Day", 1), MakePreset("Day", 0.1f), incomplete});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a second preset is named \"Day\""));
  // The first preset with a name wins: level 1 is kept, not the 0.1 of the second.
  EXPECT_FLOAT_EQ(manager->mPreloadEnviromentPresets.at("Day")->LightningIntensityMultiplier, 1);

  const auto& settings = engine->Service<engine::RenderSettings>();
  const float fogEnd = settings.fogEndDistance;
  const Preset before = manager->mCurrentPreset;
  manager->BlendEnviroment("Dusk", 0);
  engine->RunFrames(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "there is no preset named \"Dusk\""));
  // Compares the pointers: a refused name leaves the very same preset current, and no previous one
  // is recorded.
  EXPECT_EQ(manager->mCurrentPreset, before);
  EXPECT_EQ(manager->mPrevPreset, nullptr);
  EXPECT_FLOAT_EQ(settings.fogEndDistance, fogEnd);

  // A target without its parts blends what it has and leaves the rest.
  manager->BlendEnviroment("Bare", 0);
  engine->RunFrames(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Bare\" has no fog"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Bare\" has no sun"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Bare\" has no sky"));
  // The ambient light still reaches the target's 0.5, although three other parts were missing and
  // logged.
  EXPECT_FLOAT_EQ(settings.ambientIntensity, 0.5f);
  EXPECT_FLOAT_EQ(settings.fogEndDistance, fogEnd);
  EXPECT_EQ(FaceName("_FrontTex"), "OwnFront");
}

TEST_F(DayNightCycleTest, ReadingTheScenesSettingsLogsEachPartItCannotReadAndLeavesItUnset) {
  struct Case {
    const char* name;
    // Breaks one part of a sound scene, so that a single reading can fail while the others must
    // still succeed.
    std::function<void(engine::Engine&)> spoil;
    const char* logged;
    bool fog, sun, sky;
  };
  const Case cases[] = {
      {"fog not linear", [](engine::Engine& e) { e.Service<engine::RenderSettings>().fogMode = engine::FogMode::Exponential; },
       "FogPreset was skipped. Fog mode is not Linear", false, true, true},
      {"no sun", [](engine::Engine& e) { e.Find("Directional Light")->SetActive(false); },
       "SunPreset was skipped. Cannot find \"Directional Light\" in scene", true, false, true},
      {"sun without light",
       [](engine::Engine& e) { e.Destroy(*e.Find("Directional Light")->GetComponent<engine::Light>()); },
       "SunPreset was skipped. Cannot find light component in \"Directional Light\" object", true, false, true},
      {"no sky", [](engine::Engine& e) { e.Service<engine::RenderSettings>().skybox = nullptr; },
       "Preset Cannot Loaded! Did you load skybox material completely on RenderSettings?", true, true, false},
      {"a face missing",
       [](engine::Engine& e) { e.Service<engine::RenderSettings>().skybox->SetTexture("_UpTex", nullptr); },
       "has no texture \"_UpTex\"", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loads the scene anew for each case, so what the last one spoiled doesn't carry over.
    Load("", 1);
    engine->RunFrame();
    c.spoil(*engine);
    engine::LogCapture log;
    // Starts with its parts unset, so a part without a value afterwards is one the reading
    // skipped.
    Enviroment::EnviromentPreset read;
    read.LoadCurrentSettings(*engine);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_EQ(read.FogPreset.has_value(), c.fog);
    EXPECT_EQ(read.SunPreset.has_value(), c.sun);
    EXPECT_EQ(read.SidedSkyboxPreset.has_value(), c.sky);
  }
  // A sun whose colour comes from its temperature gives its intensity only.
  Load("", 1);
  engine->RunFrame();
  engine::Light* sun = engine->Find("Directional Light")->GetComponent<engine::Light>();
  sun->useColorTemperature = true;
  // A grey unlike the default white, so a colour read by mistake would show in the last check.
  sun->color = {0.2f, 0.2f, 0.2f, 1};
  sun->intensity = 0.7f;
  engine::LogCapture log;
  Enviroment::EnviromentPreset read;
  read.LoadCurrentSettings(*engine);
  EXPECT_TRUE(log.Contains("SunPreset.SunColor was skipped. Light.useColorTemperature is true"));
  ASSERT_TRUE(read.SunPreset.has_value());
  EXPECT_FLOAT_EQ(read.SunPreset->SunIntensity, 0.7f);
  EXPECT_EQ(read.SunPreset->SunColor, Color::white());
}

}  // namespace
