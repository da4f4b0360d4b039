#include <string>

#include "platform/crosspromo/MoreAppsPage.h"
#include "scenes/MainMenuParts.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "services/MoreApps.h"

namespace scenes::mainmenu {

namespace {

using engine::GameObject;
using engine::Vector2;
using menukit::Panel;
using menukit::Picture;

struct Slot {
  const char* name;
  const char* caption;
  Vector2 anchor;
  Vector2 offset;
  Vector2 size;
};
// In the bottom left corner and on the right edge, clear of the menu's other buttons.
const Slot kNativeSlot{"NativeAdSlot", "MORE GAMES", {0, 0}, {30, 135}, {180, 180}};
const Slot kRectangleSlot{"RectangleAdSlot", "TRY THIS", {1, 0.5f}, {-30, -10}, {200, 200}};

// A frame and caption, and inside it the object whose children are the tiles (the refresher
// replaces its first child, so nothing else may sit there).
crosspromo::MoreAppsTileList& SlotFrame(engine::Scene& scene, engine::Transform& parent, const Slot& slot) {
  GameObject& frame = Panel(scene, std::string(slot.name) + "Frame", parent, slot.anchor, slot.offset, slot.size);
  engine::Image& back = Picture(frame, "SlotBack", {0.05f, 0.06f, 0.1f, 0.6f});
  back.raycastTarget = false;
  engine::Text& caption = kit::Label(scene, "Caption", frame.transform(), slot.caption, {0.5f, 1}, {0, 26}, 20);
  caption.raycastTarget = false;
  GameObject& tiles = menukit::FullScreen(scene, slot.name, frame.transform());
  // The box and its caption wait for the first tile.
  auto& shown = frame.AddComponent<PromotionSlotFrame>();
  shown.tiles = tiles.transform();
  shown.frameBack = back;
  shown.caption = caption.gameObject();
  return tiles.AddComponent<crosspromo::MoreAppsTileList>();
}

}  // namespace

void BuildPromotionSlots(engine::Scene& scene, engine::Transform& mainPanel) {
  // The tile sources start with the menu, whichever screen shows, so the download starts at once.
  GameObject& sources = scene.CreateObject("CrossPromotion");
  scene.CreateObject("MoreAppsHandlerNativeAds", &sources.transform()).AddComponent<MoreAppsHandlerNativeAds>();
  scene.CreateObject("MoreAppsHandlerRectangle", &sources.transform()).AddComponent<MoreAppsHandlerRectangle>();

  crosspromo::MoreAppsTileList& native = SlotFrame(scene, mainPanel, kNativeSlot);
  native.gameObject().AddComponent<RandomActivationNative>().masControllerNative = native;
  crosspromo::MoreAppsTileList& rectangle = SlotFrame(scene, mainPanel, kRectangleSlot);
  rectangle.gameObject().AddComponent<RandomActivationRectangle>().masControllerRectangle = rectangle;
}

}  // namespace scenes::mainmenu
