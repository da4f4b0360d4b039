#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/menu/MenuSounds.h"
#include "core/menu/MenuVisuals.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class MenuVisualsTest : public testsupport::EngineFixture {
 protected:
  GameObject& Object(const std::string& name) { return engine->activeScene()->CreateObject(name); }
  void SetUp() override { LoadScene([](engine::Scene&) {}); }
};

TEST_F(MenuVisualsTest, TheBackgroundPicksARandomPictureAtTheStartAndAgainEveryTwoSeconds) {
  engine::ScopedRandomSource picks(std::make_unique<engine::SequenceRandomSource>(std::vector<std::uint64_t>{2, 0, 1}));
  GameObject& back = Object("Background");
  auto& renderer = back.AddComponent<engine::Renderer>();
  auto& slides = back.AddComponent<BackScreen>();
  slides.backImages = {"A", "B", "C"};
  slides.rend = renderer;
  engine->RunFrame();
  EXPECT_EQ(renderer.material()->texture, "C");
  engine->RunFor(1.9);
  EXPECT_EQ(renderer.material()->texture, "C");
  engine->RunFor(0.2);
  EXPECT_EQ(renderer.material()->texture, "A");
  engine->RunFor(2);
  EXPECT_EQ(renderer.material()->texture, "B");

  // Without pictures it has nothing to show.
  GameObject& bare = Object("Bare");
  auto& plain = bare.AddComponent<engine::Renderer>();
  bare.AddComponent<BackScreen>().rend = plain;
  engine->RunFor(2.1);
  EXPECT_EQ(plain.sharedMaterial(), nullptr);
}

TEST_F(MenuVisualsTest, TheDriftingCameraStaysOnTheCircleAroundItsPivot) {
  GameObject& pivot = Object("Pivot");
  pivot.transform().SetPosition({10, 2, 0});
  GameObject& camera = Object("Camera");
  camera.transform().SetPosition({10, 2, 0});
  auto& drift = camera.AddComponent<MenuCameraLerping>();
  drift.pivot = pivot.transform();
  drift.OnEnable();
  EXPECT_NEAR(Vector3::Distance(drift.randomPoint, pivot.transform().position()), drift.radius, 1e-4f);
  EXPECT_FLOAT_EQ(drift.randomPoint.y, 2.f);
  for (int frame = 0; frame < 300; ++frame) {
    engine->RunFrame();
    ASSERT_LE(Vector3::Distance(camera.transform().position(), pivot.transform().position()), drift.radius + 1e-3f);
    EXPECT_NEAR(Vector3::Distance(drift.randomPoint, pivot.transform().position()), drift.radius, 1e-4f);
  }
  // Each frame closes the fraction frame time x speed of the gap.
  drift.randomPoint = pivot.transform().position() + Vector3{drift.radius, 0, 0};
  camera.transform().SetPosition(pivot.transform().position());
  engine->RunFrame();
  const float step = engine->time().deltaTime * drift.speed;
  EXPECT_NEAR(camera.transform().position().x, 10 + drift.radius * step, 1e-4f);
}

TEST_F(MenuVisualsTest, TheGunPoseHoldsTheHandsThatAreSwitchedOn) {
  GameObject& body = Object("Character");
  auto& animator = body.AddComponent<engine::Animator>();
  auto& ik = body.AddComponent<MenuGunIK>();
  GameObject& left = Object("LeftGrip");
  left.transform().SetPosition({1, 2, 3});
  GameObject& right = Object("RightGrip");
  right.transform().SetPosition({4, 5, 6});
  ik.animator = animator;
  ik.leftHandIK = left.transform();
  ik.rightHandIK = right.transform();
  engine->RunFrame();
  EXPECT_FLOAT_EQ(animator.GetIKPositionWeight(engine::AvatarIKGoal::LeftHand), 1.f);
  EXPECT_EQ(animator.GetIKPosition(engine::AvatarIKGoal::LeftHand), (Vector3{1, 2, 3}));
  EXPECT_FLOAT_EQ(animator.GetIKPositionWeight(engine::AvatarIKGoal::RightHand), 0.f);
  ik.enableRightHand = true;
  engine->RunFrame();
  EXPECT_FLOAT_EQ(animator.GetIKRotationWeight(engine::AvatarIKGoal::RightHand), 1.f);
  EXPECT_EQ(animator.GetIKPosition(engine::AvatarIKGoal::RightHand), (Vector3{4, 5, 6}));
}

TEST_F(MenuVisualsTest, TheLoadingScreenFadesWithItsProgressBar) {
  GameObject& screen = Object("Loading");
  auto& group = screen.AddComponent<engine::CanvasGroup>();
  auto& bar = screen.AddComponent<engine::Slider>();
  auto& fade = screen.AddComponent<LoadingUpdate>();
  fade.cg = group;
  fade.progress = bar;
  bar.SetValue(0.25f);
  engine->RunFrame();
  EXPECT_FLOAT_EQ(group.alpha(), 0.25f);
  bar.SetValue(1);
  engine->RunFrame();
  EXPECT_FLOAT_EQ(group.alpha(), 1.f);
}

TEST_F(MenuVisualsTest, AClickSoundPlaysOnEachPressWhileItIsEnabled) {
  GameObject& object = Object("Button");
  auto& button = object.AddComponent<engine::Button>();
  auto& source = object.AddComponent<engine::AudioSource>();
  auto& sound = object.AddComponent<ButtonClickSound>();
  sound.clickSound = "Click";
  EXPECT_EQ(sound.audioSource.get(), &source);
  EXPECT_EQ(sound.button.get(), &button);
  button.Press();
  button.Press();
  EXPECT_EQ(source.oneShotCount(), 2);
  sound.SetEnabled(false);
  button.Press();
  EXPECT_EQ(source.oneShotCount(), 2);
  EXPECT_EQ(button.onClick.runtimeListenerCount(), 0);
  sound.SetEnabled(true);
  sound.clickSound.clear();
  button.Press();
  EXPECT_EQ(source.oneShotCount(), 2);
}

}  // namespace
