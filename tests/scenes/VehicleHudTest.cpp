// Getting into a vehicle shows its controls on the HUD; none of the controls then shown shares
// pixels with another, so each press finds the control the player aimed at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Ui.h"
#include "platform/window/UiLayout.h"
#include "tests/core/menu/MenuFixture.h"
#include "vehicles/DriveAbilities.h"

namespace {

using window::PixelRect;
using window::UiNode;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class VehicleHudTest : public testsupport::MenuFixture {
 protected:
  VehicleHudTest() { engine::Screen::SetResolution(kWidth, kHeight); }

  // Into the vehicle at its driver's door, as the Action key takes him in.
  void GetInto(const std::string& vehicle) {
    engine->LoadSceneNow("MainPlay");
    engine->RunFor(4.5);  // the opening cut-scene holds him
    KorvinController& hub = *engine->FindObjectOfType<KorvinController>();
    engine::GameObject& hero = hub.player->gameObject();
    auto* drive = hero.GetComponent<Drive>();
    ASSERT_NE(drive, nullptr);
    drive->m_TeleportEnterExit = true;
    const engine::Transform* door = At(vehicle).transform().Find("StartLocations/DriverSide");
    ASSERT_NE(door, nullptr) << vehicle;
    hero.transform().SetPosition(door->position());
    engine->RunFrames(2);
    engine->input().SetKey("Action", true);
    engine->RunFrames(1);
    engine->input().SetKey("Action", false);
    engine->RunFrames(10);
    ASSERT_EQ(drive->m_DriveState, DriveAbility::DriveState::Drive) << vehicle;
  }
};

// The armed car has nitro: its gun and rocket buttons show with the BOOST button.
TEST_F(VehicleHudTest, TheArmedCarsWeaponButtonsKeepApartFromItsBoostButton) {
  GetInto("ArmedCar0");
  ASSERT_TRUE(Shown("HUD/CarWeapons/GunButton"));
  ASSERT_TRUE(Shown("HUD/BoostButton"));
  const std::vector<UiNode> nodes = window::LayOutCanvases(*engine, kWidth, kHeight);
  std::vector<const UiNode*> controls;
  for (const UiNode& node : nodes) {
    const auto* control = node.object->GetComponent<engine::Selectable>();
    if (control && control->enabled() && node.alpha > 0) controls.push_back(&node);
  }
  for (std::size_t a = 0; a < controls.size(); ++a) {
    for (std::size_t b = a + 1; b < controls.size(); ++b) {
      const UiNode& one = *controls[a];
      const UiNode& other = *controls[b];
      if (other.object->transform().IsChildOf(one.object->transform()) || !one.rect.Overlaps(other.rect)) continue;
      ADD_FAILURE() << engine::PathOf(*one.object) << " and " << engine::PathOf(*other.object) << " overlap";
    }
  }
}

}  // namespace
