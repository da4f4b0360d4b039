/*
 * Runs two minimap markers through the engine and checks that only the one flagged
 * addScaleAnimation gets a ScaleAnimation on its icon. The hooks are installed before the scene
 * loads, and one frame runs before the markers' images are looked at. After that, time moves in
 * fixed 0.02 s frames, so the scale can be read at known points of the pulse.
 */
#include <gtest/gtest.h>

#include "core/hud/MinimapHooks.h"
#include "core/hud/ScaleAnimation.h"
#include "platform/engine/Engine.h"
#include "platform/minimap/Minimap.h"
#include "tests/support/EngineFixture.h"

// The pulse of a minimap marker flagged to pulse: up to 1.3 and back every 0.3 s while shown,
// plain size once hidden.
namespace {

using engine::GameObject;

class ScaleAnimationTest : public testsupport::EngineFixture {};

TEST_F(ScaleAnimationTest, AFlaggedMarkersIconPulsesWhileShownAndIsPlainSizeOnceHidden) {
  InstallMinimapHooks(*engine);
  LoadScene([](engine::Scene& scene) {
    GameObject& panel = scene.CreateObject("MapPanel");
    panel.AddComponent<engine::RectTransform>().sizeDelta = {200, 200};
    auto& map = scene.CreateObject("Minimap").AddComponent<minimap::MinimapController>();
    map.target = scene.CreateObject("Tracked").transform();
    map.mapCamera = scene.CreateObject("MapCamera").transform();
    map.mapPanel = *panel.GetComponent<engine::RectTransform>();
    scene.CreateObject("Dealer").AddComponent<minimap::MinimapMarker>().addScaleAnimation = true;
    scene.CreateObject("Shop").AddComponent<minimap::MinimapMarker>();
  });
  engine->RunFrame(0.02f);
  auto* dealer = engine->Find("Dealer")->GetComponent<minimap::MinimapMarker>();
  auto* shop = engine->Find("Shop")->GetComponent<minimap::MinimapMarker>();
  ASSERT_TRUE(dealer->markerImage && shop->markerImage);
  GameObject& icon = dealer->markerImage->gameObject();
  ASSERT_NE(icon.GetComponent<ScaleAnimation>(), nullptr);
  EXPECT_EQ(shop->markerImage->gameObject().GetComponent<ScaleAnimation>(), nullptr);

  icon.SetActive(true);
  for (int i = 0; i < 15; ++i) engine->RunFrame(0.02f);  // 0.3 s: at the top of the pulse
  EXPECT_NEAR(icon.transform().localScale().x, 1.3f, 0.03f);
  for (int i = 0; i < 15; ++i) engine->RunFrame(0.02f);  // and back
  EXPECT_NEAR(icon.transform().localScale().x, 1.f, 0.03f);
  // Seven more frames, 0.14 s, leave the icon part of the way up again, so the plain size expected
  // next has to come from hiding it and not from the pulse happening to be at its low point.
  for (int i = 0; i < 7; ++i) engine->RunFrame(0.02f);
  icon.SetActive(false);
  EXPECT_EQ(icon.transform().localScale(), engine::Vector3::one());
}

}  // namespace
