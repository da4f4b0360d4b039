#include "core/hub/KorvinController.h"
#include "core/hub/MTimer.h"
#include "core/hud/ClipOnShow.h"
#include "jobs/MDealers.h"
#include "jobs/PizzaBike.h"
#include "jobs/PizzaBikeCutScene.h"
#include "jobs/PizzaDealer.h"
#include "jobs/PizzaPoints.h"
#include "jobs/TaxiRewardPanel.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Ui.h"
#include "platform/physics/Collider.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/mainplay/JobPanels.h"
#include "scenes/mainplay/JobSites.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "vehicles/RMCDriveSource.h"

namespace scenes::mainplay {

namespace {

using menukit::AnimatedWith;
using menukit::Panel;
using menukit::Picture;
using menukit::TextButton;

constexpr Color kPizzaOrange{0.95f, 0.55f, 0.1f, 1};
constexpr const char* kBikeTemplate = "PizzaBike";

// The restaurant stands west of the road east of the station yard, north of the cross street; its
// bike waits behind that road's pavement facing south, off the road, where between its lanes the
// traffic passed it on both sides. The pick-up pad lies in front of the restaurant's door, 20 m
// ahead of the bike, so the first ride passes through it before it turns onto the road. It fills
// the strip between the shop's front and the pavement: reaching onto the pavement, it had the
// player ride back among the walkers for every order. The shop's parking point, where a delivery
// trigger would wait at the restaurant, lies on it. On the big map the job's button sits over the
// road beside its pad, clear of the other jobs' buttons and of the area names.
const Vector3 kRestaurantCentre{24, 3, 34};
const Vector3 kRestaurantSize{8, 6, 10};
const Vector3 kBikeHome{29.5f, 0.05f, 56};
constexpr float kBikeYaw = 180;
const Vector3 kDealerPlace{30.5f, 0, 34};
const Vector3 kPickPlace{29.5f, 0, 36};
const Vector3 kPickSize{2.5f, 3, 8};
const Vector3 kShopParkingPlace = kPickPlace;
const Vector3 kMapPlace{36, 0, 41};

// The customers' points, the customer standing on the pavement. None lies between 100 and 210 m
// from the bike's home but the first, 204 m down the bike's road at its west kerb: it is the first
// customer of every job, the nearest beyond any first draw of 100 to 200 m, wherever that falls.
const KerbPoint kCustomerPoints[] = {
    {{35, 0, -148}, 0}, {{35, 0, -30}, 0},     {{-35, 0, 45}, 180},    {{4.5f, 0, 20}, 180},
    {{75, 0, -5}, 270},      {{125, 0, -150}, 180}, {{-125, 0, -150}, 0},   {{-165, 0, 150}, 0},
};

struct CustomerLook {
  const char* name;
  Color body;
  Color head;
};
const CustomerLook kCustomers[] = {
    {"PizzaCustomer1", {0.2f, 0.45f, 0.85f, 1}, {0.95f, 0.8f, 0.65f, 1}},
    {"PizzaCustomer2", {0.8f, 0.75f, 0.2f, 1}, {0.55f, 0.4f, 0.3f, 1}},
    {"PizzaCustomer3", {0.75f, 0.25f, 0.5f, 1}, {0.9f, 0.72f, 0.58f, 1}},
};

const char* const kLines[] = {
    "Chef: Officer! Off duty and short of coins? I need a rider tonight.",
    "You: The orange bike out front? I can ride that.",
    "Chef: Five minutes for every order, or the pizzas go cold.",
    "Chef: Tonight's favourite is the ",
    "Chef: Pick up the boxes at my door. Ride safe!",
};
const char* const kFlavours[] = {"Margherita", "Pepperoni", "Four Cheese", "Hawaiian", "Veggie Supreme"};

// A customer waiting for his pizza: a figure with nothing to bump into.
void BuildCustomer(GameObject& root, const CustomerLook& look) {
  Scene& scene = root.scene();
  kit::Shape(scene, "Body", engine::Shape::Capsule, {0, 0.9f, 0}, {0.5f, 0.85f, 0.5f}, look.body, &root.transform());
  kit::Shape(scene, "Head", engine::Shape::Sphere, {0, 1.62f, 0}, {0.32f, 0.32f, 0.32f}, look.head, &root.transform());
}

void BuildRestaurant(Scene& scene) {
  GameObject& shop = kit::Shape(scene, "PizzaRestaurant", engine::Shape::Box, kRestaurantCentre, kRestaurantSize,
                                {0.75f, 0.2f, 0.15f, 1});
  shop.AddComponent<physics::BoxCollider>();
  // Its front faces the road, east.
  kit::Shape(scene, "Awning", engine::Shape::Box, {0.55f, -0.05f, 0}, {0.12f, 0.08f, 0.8f}, kPizzaOrange,
             &shop.transform());
  kit::Shape(scene, "Sign", engine::Shape::Box, {0.52f, 0.3f, 0}, {0.05f, 0.15f, 0.6f}, {1, 0.9f, 0.3f, 1},
             &shop.transform());
}

GameObject& BuildDealer(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& object = kit::Place(scene, "PizzaDealer", kDealerPlace);
  kit::Shape(scene, "Chef", engine::Shape::Capsule, {0, 0.9f, 0}, {0.55f, 0.85f, 0.55f}, {0.95f, 0.95f, 0.95f, 1},
             &object.transform());
  kit::Shape(scene, "ChefHat", engine::Shape::Box, {0, 1.95f, 0}, {0.35f, 0.3f, 0.35f}, {1, 1, 1, 1},
             &object.transform());
  auto& dealer = object.AddComponent<PizzaDealer>();
  // The player is guided to the bike's left side.
  const Vector3 bikeSide = kBikeHome + Vector3{1.5f, 0, 0} - kDealerPlace;
  BuildDealerMarks(scene, dealer, bikeSide, "PizzaDealerIcon", kPizzaOrange);
  dealer._mTimer = city.hub.timer;
  for (const CustomerLook& look : kCustomers) dealer.customers.push_back({look.name});
  dealer.PizzaShopParkingPoint = kit::Place(scene, "PizzaShopParkingPoint", kShopParkingPlace).transform();
  dealer.moveToAfterDrop = scene.CreateObject("PizzaWalkAway").transform();
  GameObject& camera = kit::Place(scene, "PizzaCustomerCamera", {0, 0, 0});
  camera.AddComponent<engine::Camera>().depth = 3;
  camera.SetActive(false);  // placed for every customer; nothing in the order loop looks through it
  dealer.pizzaCustomerCamera = camera.transform();
  city.hub.pizzaDealer = dealer;
  return object;
}

// The pads the player rides into, hidden until the order loop shows them.
void BuildTriggers(Scene& scene, PizzaDealer& dealer) {
  GameObject& pick =
      BuildTriggerPad(scene, {"PizzaPickPoint", "PizzaPickIcon", kPickPlace, kPickSize, kPizzaOrange, true});
  AddPadTrigger<PizzaPickPoint>(pick)._pizzaDealer = dealer;
  dealer.PickPoint = pick.transform();
  pick.SetActive(false);

  GameObject& drop = BuildTriggerPad(scene, {"PizzaParkingPoint", "PizzaCustomerIcon", kCustomerPoints[0].position,
                                             kKerbPadSize, PizzaParkingPoint::kWaiting, true});
  AddPadTrigger<PizzaParkingPoint>(drop)._pizzaDealer = dealer;
  dealer.pizzaParkingPoint = drop.transform();
  drop.SetActive(false);
}

// A panel that shows for a moment and hides itself.
GameObject& FlashPanel(Scene& scene, const char* name, Transform& parent, const Vector2& anchor, const Vector2& size,
                       const Color& back, engine::Text*& label, int fontSize) {
  GameObject& panel = Panel(scene, name, parent, anchor, {0, 0}, size);
  Picture(panel, "Back", back);
  label = &kit::Label(scene, "Text", panel.transform(), "$0", {0.5f, 0.5f}, {0, 0}, fontSize);
  panel.AddComponent<TaxiRewardPanel>();
  engine::Animator& animator = AnimatedWith(panel, {{"Pay", 2.5f, "DeActivate", {}}});
  auto& show = panel.AddComponent<ClipOnShow>();
  show.animator = animator;
  show.trigger = "Pay";
  panel.SetActive(false);
  return panel;
}

// The start panel, the pay and tip displays and the pizzas left, all on the HUD.
void BuildPanels(CityBuild& city, PizzaDealer& dealer) {
  Scene& scene = city.scene;
  dealer.startPizzaMissionPanel =
      BuildJobStartPanel(city, dealer,
                         {"PizzaStartPanel", "PizzaPanelBack", {0.1f, 0.06f, 0.04f, 0.9f}, "PIZZA DELIVERY", kPizzaOrange,
                          "Collect orders at the restaurant and deliver them hot"});

  engine::Text* label = nullptr;
  dealer.rewardPanel = FlashPanel(scene, "PizzaRewardPanel", city.hud, {0.5f, 0.72f}, {360, 110},
                                  {0.05f, 0.3f, 0.1f, 0.85f}, label, 40);
  dealer.taxiRewardText = *label;
  dealer.tipObj = FlashPanel(scene, "PizzaTipPanel", city.hud, {0.5f, 0.62f}, {300, 80}, {0.3f, 0.2f, 0.05f, 0.85f},
                             label, 30);
  dealer.tipText = *label;

  GameObject& remaining = Panel(scene, "PizzasRemaining", city.hud, {0, 1}, {24, -170}, {260, 56});
  Picture(remaining, "Back", {0.1f, 0.06f, 0.04f, 0.8f});
  dealer.remainingPizzaTxt = kit::Label(scene, "Text", remaining.transform(), "PIZZAS  0", {0.5f, 0.5f}, {0, 0}, 30);
  remaining.SetActive(false);
  dealer.pizzaRemainingObj = remaining;
}

// The dialogue at the restaurant, over the bottom of the screen on the dialogs' canvas, which
// stays while the HUD is put away for it.
void BuildCutScene(CityBuild& city, PizzaDealer& dealer) {
  Scene& scene = city.scene;
  GameObject& band = Panel(scene, "PizzaCutScene", city.dialogs, {0.5f, 0}, {0, 20}, {1100, 170});
  Picture(band, "Back", {0, 0, 0, 0.75f});
  kit::Label(scene, "Speaker", band.transform(), "PIZZA RESTAURANT", {0.5f, 1}, {0, -22}, 24).color = kPizzaOrange;
  auto& cut = band.AddComponent<PizzaBikeCutScene>();
  engine::Text& line = kit::Label(scene, "DialogText", band.transform(), "", {0.5f, 0.5f}, {0, -20}, 28);
  // Wide enough for a line on one or two rows, under the skip button.
  line.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {900, 90};
  cut.dialogText = line;
  for (const char* line : kLines) cut.pizzaBikeDialogs.emplace_back(line);
  for (const char* flavour : kFlavours) cut.pizzaFlavour.emplace_back(flavour);
  cut.mainCanvas = city.hud.gameObject();
  cut.bikeCamera = city.hub.bikeMSKCamera;
  TextButton(scene, "SkipButton", band.transform(), "SKIP", {1, 1}, {-20, -12}, &cut, "SkipDialog");
  band.SetActive(false);
  dealer.pizzaCutScene = band;
}

void BuildBike(CityBuild& city, PizzaDealer& dealer) {
  Scene& scene = city.scene;
  GameObject& home = kit::Place(scene, "PizzaBikeHome", kBikeHome);
  home.transform().SetEulerAngles({0, kBikeYaw, 0});
  GameObject* bike = scene.engine().Instantiate(kBikeTemplate, kBikeHome, home.transform().rotation());
  if (!bike) return;
  bike->SetName("JobPizzaBike");
  auto& hook = bike->AddComponent<PizzaBike>();
  hook.fixedPosition = home.transform();
  hook._pizzaDeaer = dealer;
  dealer.currentBike = bike->transform();
}

}  // namespace

void BuildPizzaJob(CityBuild& city) {
  Scene& scene = city.scene;
  for (const CustomerLook& look : kCustomers) {
    scene.engine().RegisterTemplate(look.name, [look](GameObject& root) { BuildCustomer(root, look); });
  }
  BuildRestaurant(scene);
  GameObject& object = BuildDealer(city);
  auto& dealer = *object.GetComponent<PizzaDealer>();
  BuildKerbPoints(scene, "PizzaCustomerPoints", "CustomerPoint", kCustomerPoints, dealer.passengerSpawnPoints);
  BuildTriggers(scene, dealer);
  BuildPanels(city, dealer);
  BuildCutScene(city, dealer);
  BuildBike(city, dealer);

  AddDealer(city, MDealers::Pizza, object);
  GameObject& mapPoint = kit::Place(scene, "MapPoint", kMapPlace - kDealerPlace, &object.transform());
  AddJobToMap(city, MDealers::Pizza, mapPoint.transform(), "Pizza");
}

}  // namespace scenes::mainplay
