/*
 * Runs tweens that drive components' own values, image and group alpha and transform scale,
 * through real engine frames and reads the values back. The fixture loads one scene with two
 * objects and keeps pointers into it; each test starts tweens, moves game time on with
 * RunToSeconds and compares. Times are absolute from the start of a test, so successive calls
 * carry on along one clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/tween/Tween.h"
#include "tests/support/EngineFixture.h"

namespace tween {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector3;

class ComponentTweenTest : public testsupport::EngineFixture {
 protected:
  ComponentTweenTest() {
    // The panel inside the lambda is a local reference that hides the member of the same name; the
    // member is set by Find once the scene is loaded.
    LoadScene([](Scene& scene) {
      GameObject& panel = scene.CreateObject("Panel");
      panel.AddComponent<engine::Image>().SetAlpha(0);
      panel.AddComponent<engine::CanvasGroup>().SetAlpha(0);
      scene.CreateObject("Other").AddComponent<engine::Image>();
    });
    panel = engine->Find("Panel");
    image = panel->GetComponent<engine::Image>();
    group = panel->GetComponent<engine::CanvasGroup>();
    other = engine->Find("Other");
  }

  // Runs frames until the given game time since the test began (30 frames a second).
  void RunToSeconds(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame: 0.1 s gives 3.5, cut to frame 3. A
    // time already reached runs nothing.
    const auto frame = static_cast<std::uint64_t>(seconds * 30 + 0.5);
    while (engine->time().frameCount < frame) engine->RunFrame();
  }

  GameObject* panel = nullptr;
  engine::Image* image = nullptr;
  engine::CanvasGroup* group = nullptr;
  GameObject* other = nullptr;
};

// A fade in and a delayed fade out started together: the second reads its start value when its
// delay ends, so it falls from where the first left the alpha.
TEST_F(ComponentTweenTest, ADelayedFadeStartsFromTheAlphaItFindsWhenItBegins) {
  struct Case {
    const char* name;
    float inSeconds;
    float outDelay;
    std::vector<std::pair<double, float>> alphaAt;  // game time, alpha
  };
  // In the second case alpha rests at 1 from 0.1 s until the delay ends at 5 s, then passes 0.5 at
  // 6 s. A start value read at creation would be 0, and the fade out would show nothing.
  const Case cases[] = {
      {"two and two", 2, 2, {{1, 0.5f}, {2, 1}, {3, 0.5f}, {4, 0}, {5, 0}}},
      {"quick in, late out", 0.1f, 5, {{0.1, 1}, {4.1, 1}, {5, 1}, {6, 0.5f}, {7, 0}}},
  };
  double start = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image->SetAlpha(0);
    Alpha(*image, 1, c.inSeconds);
    Alpha(*image, 0, 2).SetDelay(c.outDelay);
    for (const auto& [seconds, alpha] : c.alphaAt) {
      RunToSeconds(start + seconds);
      EXPECT_NEAR(image->alpha(), alpha, 1e-4f) << "at " << seconds << " s";
    }
    // The longer case ends at 7 s, so by 8 s no tween of one case can write into the next.
    start += 8;
    RunToSeconds(start);
  }
}

TEST_F(ComponentTweenTest, CanvasGroupAlphaAndScaleRunToTheirEnds) {
  panel->transform().SetLocalScale(Vector3::one());
  TweenHandle fade = Alpha(*group, 1, 2);
  TweenHandle grow = Scale(panel->transform(), Vector3::one() * 1.5f, 2);
  RunToSeconds(1);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
  EXPECT_NEAR(panel->transform().localScale().x, 1.25f, 1e-4f);
  RunToSeconds(2);
  EXPECT_EQ(group->alpha(), 1.f);
  EXPECT_EQ(panel->transform().localScale(), Vector3::one() * 1.5f);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(grow.IsActive());
}

TEST_F(ComponentTweenTest, APulseRunsUntilItsObjectsTweensAreKilled) {
  Transform& scale = panel->transform();
  scale.SetLocalScale(Vector3::one());
  TweenHandle pulse = Scale(scale, Vector3::one() * 1.3f, 0.3f).SetLoops(kInfinite, LoopType::Yoyo);
  TweenHandle fade = Alpha(*image, 1, 100);
  TweenHandle elsewhere = Alpha(*other->GetComponent<engine::Image>(), 0, 100);
  RunToSeconds(0.3);
  EXPECT_NEAR(scale.localScale().y, 1.3f, 1e-4f);
  RunToSeconds(0.6);
  EXPECT_NEAR(scale.localScale().y, 1.f, 1e-4f);
  // A leg of 0.3 s is 9 frames: leg 33 ends at frame 297 and leg 34 at 306, so this time lies
  // clear of both ends.
  RunToSeconds(10.05);  // mid-cycle
  EXPECT_TRUE(pulse.IsActive());
  EXPECT_GT(scale.localScale().y, 1.f);
  EXPECT_LT(scale.localScale().y, 1.3f);

  EXPECT_EQ(KillAll(*image), 0);  // a component's value tweens count under its object
  // The scale pulse and the image fade; the fade on the other object is not counted and runs on.
  EXPECT_EQ(KillAll(*panel), 2);
  EXPECT_FALSE(pulse.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_TRUE(elsewhere.IsActive());
  const Vector3 stopped = scale.localScale();
  RunToSeconds(11);
  EXPECT_EQ(scale.localScale(), stopped);
}

TEST_F(ComponentTweenTest, ADestroyedComponentEndsItsTweenAndLeavesTheObjectsOthers) {
  TweenHandle fade = Alpha(*image, 1, 2);
  TweenHandle grow = Scale(panel->transform(), Vector3::one() * 2, 2);
  RunToSeconds(1);
  engine->Destroy(*image);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_TRUE(grow.IsActive());
  RunToSeconds(3);
  EXPECT_EQ(panel->transform().localScale(), Vector3::one() * 2);
}

TEST_F(ComponentTweenTest, KilledToItsEndBeforeItsDelayItStillReadsItsStart) {
  image->SetAlpha(0.25f);
  int completed = 0;
  // Back and forth twice: the end is where it started.
  TweenHandle blink =
      Alpha(*image, 1, 1).SetDelay(5).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completed; });
  RunToSeconds(1);
  image->SetAlpha(0.75f);
  // Two yoyo loops end on the start value, which is read only now: 0.75, not the 0.25 held when
  // the tween was made.
  blink.Kill(true);
  EXPECT_EQ(image->alpha(), 0.75f);
  EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace tween
