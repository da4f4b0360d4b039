/*
 * Runs small visual and sound components on an empty scene in frames of a thirtieth of a second
 * and reads what they leave on the renderer, source, picture or label. Several tests switch an
 * object off and on, because these components start their work at each showing and must not carry
 * an earlier one over. Times are counted in frames, with readings taken just before and just after
 * a limit.
 */
#include <gtest/gtest.h>

#include "city/SmallEffects.h"
#include "city/StreetProps.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/tween/Tween.h"
#include "tests/support/EngineFixture.h"

// The small effect components on a bare scene, over a simulated second.
namespace {

using engine::GameObject;

class SmallEffectsTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override { scene = &LoadScene([](engine::Scene&) {}); }
  engine::Scene* scene = nullptr;
};

TEST_F(SmallEffectsTest, ATextureScrollsWithTimeAndTurnsRoundOnItsCall) {
  GameObject& sign = scene->CreateObject("Sign");
  auto& shown = sign.AddComponent<engine::Renderer>();
  auto& scroll = sign.AddComponent<TextureUVOffset>();
  scroll.renderer = shown;
  scroll.scrollOfset = {0.5f, 0.25f};
  scroll.speed = 2;
  for (int i = 0; i < 30; ++i) engine->RunFrame(1.f / 30);
  // One second at speed 2 gives 0.5 * 2 = 1 along x and 0.25 * 2 = 0.5 along y.
  const engine::Vector2 at = shown.material()->GetTextureOffset("_MainTex");
  EXPECT_NEAR(at.x, 1.f, 0.05f);
  EXPECT_NEAR(at.y, 0.5f, 0.03f);
  // The call reverses the direction, so another second takes x from 1 back to 0.
  scroll.ChangeValueOffsetTime();
  for (int i = 0; i < 30; ++i) engine->RunFrame(1.f / 30);
  EXPECT_NEAR(shown.material()->GetTextureOffset("_MainTex").x, 0.f, 0.05f);
}

TEST_F(SmallEffectsTest, ARandomClipPlaysOnEachSwitchOnAndATimedObjectSwitchesItselfOff) {
  GameObject& speaker = scene->CreateObject("Speaker");
  auto& source = speaker.AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  auto& sounds = speaker.AddComponent<RandomAudioClipOnEnable>();
  sounds.Sounds = {"Splash0", "Splash1"};
  // The clips were set on an object already on, so switching it off and on gives the one showing
  // that is counted.
  speaker.SetActive(false);
  speaker.SetActive(true);
  ASSERT_EQ(source.oneShots().size(), 1u);
  const std::string clip = source.oneShots().front().clip;
  EXPECT_TRUE(clip == "Splash0" || clip == "Splash1") << clip;

  GameObject& blast = scene->CreateObject("Blast");
  blast.AddComponent<MTRigid>();
  // 57 frames are 1.9 s and the 6 after them reach 2.1 s, so the 2 s limit lies between the two
  // readings.
  for (int i = 0; i < 57; ++i) engine->RunFrame(1.f / 30);
  EXPECT_TRUE(blast.activeSelf());
  for (int i = 0; i < 6; ++i) engine->RunFrame(1.f / 30);
  EXPECT_FALSE(blast.activeSelf());
}

TEST_F(SmallEffectsTest, APictureFadesOnlyWhileShownAndEachShowingFadesOverTheWholeRangeAlone) {
  GameObject& sign = scene->CreateObject("Sign");
  auto& picture = sign.AddComponent<engine::Image>();
  GameObject& fader = scene->CreateObject("Fader");
  auto& fade = fader.AddComponent<LeanTweenAlphaChange>();
  fade.rect = picture;
  fader.SetActive(false);
  const tween::TweenSystem& tweens = engine->Service<tween::TweenSystem>();
  for (int showing = 0; showing < 3; ++showing) {
    SCOPED_TRACE(showing);
    fader.SetActive(true);
    for (int i = 0; i < 15; ++i) engine->RunFrame(1.f / 30);
    EXPECT_NEAR(picture.alpha(), 0.5f, 0.05f) << "half way out after half a second";
    // Exactly one tween in every round: a fade left over from an earlier showing would be counted
    // here too.
    EXPECT_EQ(tweens.activeCount(), 1u);
    fader.SetActive(false);
    // No frame runs after the switch-off, so the alpha is restored by the switch-off itself and
    // not by a later update.
    EXPECT_FLOAT_EQ(picture.alpha(), 1) << "back as it was shown";
    for (int i = 0; i < 10; ++i) engine->RunFrame(1.f / 30);
    EXPECT_FLOAT_EQ(picture.alpha(), 1) << "still while switched off";
    EXPECT_EQ(tweens.activeCount(), 0u);
  }
}

TEST_F(SmallEffectsTest, ATimedObjectSwitchedOffByHandAndOnAgainLastsTwoSecondsFromItsNewStart) {
  GameObject& blast = scene->CreateObject("Blast");
  blast.AddComponent<MTRigid>();
  for (int i = 0; i < 30; ++i) engine->RunFrame(1.f / 30);
  // One second of the first wait is used up here. Had it run on, it would end half a second after
  // the object is shown again, long before the 1.9 s reading.
  blast.SetActive(false);
  for (int i = 0; i < 15; ++i) engine->RunFrame(1.f / 30);
  blast.SetActive(true);
  for (int i = 0; i < 57; ++i) engine->RunFrame(1.f / 30);
  EXPECT_TRUE(blast.activeSelf()) << "1.9 s after it was switched on again";
  for (int i = 0; i < 6; ++i) engine->RunFrame(1.f / 30);
  EXPECT_FALSE(blast.activeSelf());
}

TEST_F(SmallEffectsTest, TheFrameRateLineShowsTheScreenAndTheFramesPerSecondSoFar) {
  GameObject& label = scene->CreateObject("Fps");
  auto& text = label.AddComponent<engine::Text>();
  auto& fps = label.AddComponent<FPSDisplay>();
  fps.display_Text = text;
  for (int i = 0; i < 60; ++i) engine->RunFrame(1.f / 30);
  // 60 frames over 2 s of simulated time make 30 per second, however fast the test itself runs.
  EXPECT_NEAR(fps.avgFrameRate, 30, 1) << "whole frames per second of the simulated clock";
  // The expected line is built from the component's own figure, so a rate that is one off still
  // matches its text.
  EXPECT_EQ(text.text, std::to_string(engine::Screen::width()) + " x " + std::to_string(engine::Screen::height()) + "\n" +
                           std::to_string(fps.avgFrameRate) + " FPS");
}

}  // namespace
