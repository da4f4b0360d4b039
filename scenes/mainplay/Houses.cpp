#include <string>

#include "city/Houses.h"
#include "core/hub/KorvinController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/mainplay/ParkPieces.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

namespace {

// The two houses for sale stand in the city's frame ("Buildings/MafiaHouse", "Buildings/Mension");
// their owner starts at the spawn point before the door. Each sale sign stands beside that
// point, the door in the wall that faces it.
struct HouseSale {
  const char* name;   // the house's key: its price and its "Sold" marker are saved under it
  std::int32_t price;
  Vector3 sign;       // the sale trigger, beside the owner's spawn point
  Vector3 door;       // the middle of the door's foot, on the wall
  float facing;       // the way out of the door, degrees about y
  Vector3 roof;       // where the owned flag flies
};

const HouseSale kHouses[] = {
    {"MafiaHouse", 10000, {68, 0, 47}, {60, 0, 53}, 180, {60, 10, 60}},
    {"Mension", 25000, {-71, 0, 53}, {-80, 0, 45}, 0, {-80, 14, 36}},
};

constexpr Color kSignColour{0.95f, 0.8f, 0.1f, 1};
constexpr Color kOwnedColour{0.1f, 0.75f, 0.25f, 1};

struct BuyPanel {
  engine::Handle<GameObject> panel;
  engine::Handle<engine::Text> price;
  engine::Handle<engine::Text> coins;
  engine::Handle<engine::Button> buy;
  engine::Handle<GameObject> warning;
};

// One buy panel on the HUD for every house: each sale trigger writes its own price on it and
// binds its own purchase while the player stands in it.
BuyPanel BuildBuyPanel(CityBuild& city) {
  Scene& scene = city.scene;
  // Low on the screen, so the house on offer stays in sight above it.
  GameObject& panel = menukit::DialogBox(scene, "HouseForSellPanel", city.hud, {640, 260});
  panel.GetComponent<engine::RectTransform>()->anchoredPosition = {0, -200};
  kit::Label(scene, "Title", panel.transform(), "HOUSE FOR SALE", {0.5f, 1}, {0, -35}, 36);
  BuyPanel made;
  made.panel = panel;
  made.price = kit::Label(scene, "PriceText", panel.transform(), "", {0.5f, 0.5f}, {0, 42}, 28);
  made.coins = kit::Label(scene, "EarningText", panel.transform(), "", {0.5f, 0.5f}, {0, 6}, 28);
  made.buy = menukit::TextButton(scene, "BuyButton", panel.transform(), "BUY", {0.5f, 0}, {0, 45});
  engine::Text& warning = kit::Label(scene, "WarningText", panel.transform(), "NOT ENOUGH COINS", {0.5f, 0}, {0, 45}, 28);
  warning.color = {1, 0.3f, 0.3f, 1};
  made.warning = warning.gameObject();
  warning.gameObject().SetActive(false);
  panel.SetActive(false);
  return made;
}

// The door of a bought house: its trigger is off until the house is the player's.
physics::BoxCollider& BuildDoor(Scene& scene, const HouseSale& house) {
  GameObject& door = kit::Place(scene, std::string(house.name) + "Door", house.door);
  door.transform().SetEulerAngles({0, house.facing, 0});
  auto& animator = door.AddComponent<engine::Animator>();
  GameObject& leaf = kit::Shape(scene, "Leaf", engine::Shape::Box, {0, 1.2f, 0.05f}, {1.6f, 2.4f, 0.12f},
                                {0.35f, 0.2f, 0.1f, 1}, &door.transform());
  auto& swing = door.AddComponent<AnimatedLeaves>();
  swing.animator = animator;
  swing.Add(leaf.transform(), {-1.5f, 1.2f, 0.05f}, {0, 0, 0});
  auto& zone = door.AddComponent<physics::BoxCollider>();
  zone.SetSize({3, 2.6f, 3});
  zone.SetCenter({0, 1.3f, 1.5f});
  zone.SetIsTrigger(true);
  zone.SetEnabled(false);
  auto& sound = door.AddComponent<engine::AudioSource>();
  sound.playOnAwake = false;
  auto& keeper = door.AddComponent<HouseDoor>();
  keeper.anim = animator;
  keeper.audioSource = sound;
  keeper.open = "DoorOpen";
  keeper.close = "DoorClose";
  return zone;
}

GameObject& BuildHouse(CityBuild& city, const HouseSale& house, const BuyPanel& panel) {
  Scene& scene = city.scene;
  // The house as its owner sees it: a flag on the roof and a hedge by the door.
  GameObject& owned = kit::Place(scene, std::string(house.name) + "Owned", {0, 0, 0});
  kit::Shape(scene, "FlagPole", engine::Shape::Box, house.roof + Vector3{0, 2, 0}, {0.15f, 4, 0.15f},
             {0.8f, 0.8f, 0.8f, 1}, &owned.transform());
  kit::Shape(scene, "Flag", engine::Shape::Box, house.roof + Vector3{0.9f, 3.4f, 0}, {1.6f, 1, 0.05f}, kOwnedColour,
             &owned.transform());
  owned.SetActive(false);

  physics::BoxCollider& doorZone = BuildDoor(scene, house);

  GameObject& sign = kit::Place(scene, std::string(house.name) + "ForSale", house.sign);
  kit::Shape(scene, "Post", engine::Shape::Box, {0, 0.9f, 0}, {0.12f, 1.8f, 0.12f}, {0.5f, 0.35f, 0.2f, 1},
             &sign.transform());
  kit::Shape(scene, "Board", engine::Shape::Box, {0, 1.6f, 0}, {1.4f, 0.8f, 0.08f}, kSignColour, &sign.transform());
  auto& zone = sign.AddComponent<physics::BoxCollider>();
  zone.SetSize({4, 2.5f, 4});
  zone.SetCenter({0, 1.25f, 0});
  zone.SetIsTrigger(true);
  auto& sale = sign.AddComponent<HouseForSelling>();
  sale.houseName = house.name;
  sale.housePrice = house.price;
  sale.houseObject = owned;
  sale.doorTrigger = {doorZone};
  sale.houseForSellPanel = panel.panel;
  sale.housePriceText = panel.price;
  sale.earningText = panel.coins;
  sale.buyButton = panel.buy;
  sale.warningText = panel.warning;
  return sign;
}

}  // namespace

void BuildHouses(CityBuild& city) {
  const BuyPanel panel = BuildBuyPanel(city);
  GameObject& mafia = BuildHouse(city, kHouses[0], panel);
  GameObject& mension = BuildHouse(city, kHouses[1], panel);
  auto& manager = city.scene.CreateObject("HouseManager").AddComponent<HouseManager>();
  manager.houseForSellTrigger = mafia;
  manager.MensionForSellTrigger = mension;
}

}  // namespace scenes::mainplay
