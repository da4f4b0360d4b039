#include "core/hub/PlayerControls.h"
#include "core/hud/InventorySystem.h"
#include "platform/engine/UiWidgets.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "scenes/mainplay/CityBuild.h"
#include "services/RewardedAdButton.h"

namespace scenes::mainplay {

// The weapon names by the player's item sets: bare hands, then the guns in the rig's order.
const std::vector<std::string> kLockWeapons = {"", "Pistol", "Rifle", "Shotgun", "Sniper"};
const Vector2 kLockPanelSize{620, 400};
const Vector2 kLockLabelSize{580, 48};
const Vector2 kLockCloseSize{64, 64};

void BuildWeaponLock(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& box = menukit::DialogBox(scene, "LockedPanel", city.dialogs, kLockPanelSize);
  box.AddComponent<engine::ModalPanel>();
  // The lock component stands on an object that is up from the start, so it is made with the
  // city and the equip check finds it while the panel is still hidden.
  GameObject& holder = scene.CreateObject("WeaponLock");
  auto& lock = holder.AddComponent<InventorySystem>();
  lock.lockedPanel = box;
  auto label = [&](const char* name, const Vector2& anchor, const Vector2& offset, int size) -> engine::Text& {
    engine::Text& text = kit::Label(scene, name, box.transform(), "", anchor, offset, size);
    text.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = kLockLabelSize;
    return text;
  };
  lock.itemIsLockedText = label("ItemIsLocked", {0.5f, 1}, {0, -90}, 34);
  lock.adCountText = label("AdCount", {0.5f, 1}, {0, -160}, 28);
  lock.weaponPriceText = label("WeaponPrice", {0.5f, 1}, {0, -210}, 28);
  lock.userEarningText = kit::Label(scene, "UserEarning", box.transform(), "", {0, 1}, {30, -30});
  lock.watchAdButton = menukit::TextButton(scene, "WatchAdButton", box.transform(), "WATCH AD", {0.25f, 0}, {-40, 50});
  lock.buyButton = menukit::TextButton(scene, "BuyButton", box.transform(), "BUY", {0.75f, 0}, {40, 50});
  engine::Button& close = menukit::TextButton(scene, "CloseButton", box.transform(), "X", {1, 1}, {-20, -20});
  close.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = kLockCloseSize;
  menukit::Wire(close, menukit::SwitchFor(close.gameObject(), box), "Hide");
  lock.weapons = kLockWeapons;
  if (Transform* offer = city.dialogs.Find("RewardPanel")) lock.rewardedAdPanel = offer->gameObject();

  // The panel's watch button asks this ad button for the ad; its reward goes back to the panel.
  GameObject& adHolder = scene.CreateObject("LockPanelAd", &holder.transform());
  auto& ad = adHolder.AddComponent<RewardedAdButton>();
  auto& reward = adHolder.AddComponent<WatchInventoryAd>();
  reward.inventorySystem = lock;
  lock.VideoAdEvent.AddPersistentListener(engine::Handle<engine::Component>(&ad), "OnWatchAdClicked");
  ad.onRewardedAdCompleted.AddPersistentListener(engine::Handle<engine::Component>(&reward), "AssignReward");
  box.SetActive(false);

  // The aim mark in the middle of the view, shown while the cursor is not hidden.
  engine::Text& mark = kit::Label(scene, "CrossHair", city.hud, "+", {0.5f, 0.5f}, {0, 0}, 40);
  mark.raycastTarget = false;
  auto& cursor = scene.CreateObject("CursorSetting").AddComponent<HideCursor>();
  cursor.hideCursor = false;
  cursor.crossHair = mark.gameObject();
}

}  // namespace scenes::mainplay
