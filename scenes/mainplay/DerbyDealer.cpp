#include "jobs/DerbyDealer.h"

#include "jobs/MissionPickIcon.h"
#include "platform/physics/Collider.h"
#include "platform/engine/UiWidgets.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/mainplay/CityParts.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

namespace {

// South-west of the city centre, in the corner of the station's block: a few steps from where a
// player past the intro starts, and off the roads and the walks of the other places.
const Vector3 kDealerAt{-14, 0, -14};
const Vector3 kTriggerSize{4, 3, 4};

}  // namespace

void BuildDerbyDealer(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& dealerObject = kit::Place(scene, "DerbyDealer", kDealerAt);
  auto& zone = dealerObject.AddComponent<physics::BoxCollider>();
  zone.SetCenter({0, kTriggerSize.y / 2, 0});
  zone.SetSize(kTriggerSize);
  zone.SetIsTrigger(true);
  kit::Shape(scene, "Sign", engine::Shape::Box, {0, 2.2f, 2.2f}, {3, 1.2f, 0.2f}, {0.95f, 0.55f, 0.1f, 1},
             &dealerObject.transform());
  kit::Shape(scene, "Post", engine::Shape::Cylinder, {0, 0.8f, 2.2f}, {0.2f, 1.6f, 0.2f}, {0.3f, 0.3f, 0.3f, 1},
             &dealerObject.transform());
  kit::Shape(scene, "Pad", engine::Shape::Cylinder, {0, 0.02f, 0}, {kTriggerSize.x, 0.04f, kTriggerSize.z},
             {0.95f, 0.55f, 0.1f, 0.6f}, &dealerObject.transform());
  auto& dealer = dealerObject.AddComponent<DerbyDealer>();

  GameObject& dialog = menukit::DialogBox(scene, "DerbyStartDialog", city.hud, {620, 320});
  dialog.AddComponent<engine::ModalPanel>();
  kit::Label(scene, "Title", dialog.transform(), "DEMOLITION DERBY", {0.5f, 1}, {0, -46}, 40);
  kit::Label(scene, "Info", dialog.transform(), "10 captures before the clock runs out", {0.5f, 0.5f}, {0, 20}, 24);
  // Pinned to the two bottom corners, so they keep apart on a box of this width.
  menukit::TextButton(scene, "StartButton", dialog.transform(), "START", {0, 0}, {60, 40}, &dealer, "StartButton");
  engine::Button& close = menukit::TextButton(scene, "CloseButton", dialog.transform(), "CLOSE", {1, 0}, {-60, 40});
  menukit::Wire(close, menukit::SwitchFor(close.gameObject(), dialog), "Hide");
  dialog.SetActive(false);
  dealer.derbyStartDialog = dialog;

  // The big map's derby button opens the same dialog and puts the map away.
  MissionPickIcon* map = BigMapOf(city);
  engine::Transform* button = map ? map->derbyButton.get() : nullptr;
  auto* derbyButton = button ? button->gameObject().GetComponent<engine::Button>() : nullptr;
  if (!derbyButton) return;
  menukit::Wire(*derbyButton, dealer, "ShowStartDialog");
  menukit::Wire(*derbyButton, menukit::SwitchFor(button->gameObject(), map->gameObject()), "Hide");
  if (GameObject* mapCamera = scene.FindByPath("MapCamera")) {
    menukit::Wire(*derbyButton, menukit::SwitchFor(button->gameObject(), *mapCamera), "Hide");
  }
}

}  // namespace scenes::mainplay
