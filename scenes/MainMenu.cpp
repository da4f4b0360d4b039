/*
 * Builds the main menu scene out of code: objects are created, given components, and joined by
 * handles and by method names passed as strings to buttons and listeners. The builders run in a
 * fixed order and share one MenuBuild, which earlier ones fill with pointers for later ones to
 * read. Links that point from an early screen to a later one are set once both exist. The screen
 * panels are left inactive, and their MenueScreen components go to the screens controller at the
 * end, with the main panel as the default. From then on the components, not these builders, run
 * the menu.
 */
#include "scenes/MainMenu.h"

#include <string>
#include <vector>

#include "core/hub/BlackBlend.h"
#include "core/hud/CameraScripts.h"
#include "core/menu/CharacterSelection.h"
#include "core/menu/MainMenuManager.h"
#include "core/menu/MenuController.h"
#include "core/menu/MenuRewards.h"
#include "core/menu/MenuScreen.h"
#include "core/menu/MenuSounds.h"
#include "core/menu/MenuVisuals.h"
#include "core/menu/MenueScreen.h"
#include "core/hub/MyAudioManger.h"
#include "core/menu/SpawnPointSelection.h"
#include "core/menu/WeaponSelection.h"
#include "core/menu/WeaponStatBars.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/PlayerInput.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UiWidgets.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vcam/VirtualCamera.h"
#include "scenes/MainMenuParts.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"
#include "scenes/SettingsPanels.h"
#include "scenes/SpawnPoints.h"
#include "services/RewardedAdButton.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Scene;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using menukit::Panel;
using menukit::Picture;
using menukit::TextButton;
using menukit::Wire;

// One entry of the carousel. The name is the template to instantiate and the name given to the
// figure, and it also ends the names of its holder ("Holder_...") and its shot ("CM_...").
struct MenuCharacter {
  const char* name;
  // Becomes the unlocker's totalAdsToUnlock; the first character has 0, the other two 3.
  int adsToUnlock;
  Vector3 shotOffset;  // where its shot stands from the drifting camera point
};

// The carousel, in order. The names are the templates the city loads. Each character is framed
// from its own side, so a step swings the view over to the next one.
const MenuCharacter kCharacters[] = {
    {"BoyPlayer", 0, {0, 0, 0}},
    {"GirlPlayer", 3, {-0.9f, -0.15f, 0.4f}},
    {"SwatPlayer", 3, {0.9f, 0.1f, 0.4f}},
};

// One row per weapon, read by two builders: BuildWeaponDisplay makes the box and its WeaponStats,
// BuildWeaponScreen makes the list button and the ad count. The row's index is what the button
// passes to UpdateWeapon, so displays, ad counts and buttons all depend on the order of the table.
struct MenuWeapon {
  const char* name;
  int price;
  int ads;
  float damage;
  // Shown with the unit " /s" on the stat bars, and range below with " m".
  float fireRate;
  float range;
  Vector3 size;  // its look on the weapon box
  Color colour;
};

// The weapons by item set index, as the city equips them. The first three are always free.
const MenuWeapon kWeapons[] = {
    {"Punch", 0, 0, 10, 1, 1, {0.14f, 0.12f, 0.16f}, {0.85f, 0.62f, 0.45f, 1}},
    {"Pistol", 0, 0, 25, 3, 40, {0.28f, 0.14f, 0.05f}, {0.2f, 0.2f, 0.22f, 1}},
    {"Rifle", 0, 0, 35, 8, 80, {0.75f, 0.12f, 0.07f}, {0.35f, 0.38f, 0.2f, 1}},
    {"Shotgun", 1000, 2, 70, 1.5f, 20, {0.65f, 0.1f, 0.1f}, {0.45f, 0.28f, 0.15f, 1}},
    {"Sniper", 2500, 3, 95, 0.8f, 250, {0.95f, 0.08f, 0.06f}, {0.12f, 0.22f, 0.14f, 1}},
};
// A full stat bar.
constexpr float kMostDamage = 100;
// The limits must stay at or above the largest value in kWeapons, or a bar's share would pass one.
// Damage peaks at 95 of 100 and fire rate at 8 of 10, so neither of those bars is ever full.
constexpr float kMostFireRate = 10;
// Exactly the Sniper's range, so its bar is full; a weapon that reaches further needs this raised.
constexpr float kMostRange = 250;

// Where the map of the city's spawn points stands in the menu's scene.
const Vector3 kMapOrigin{0, -200, 0};

// The camera looking at the shown character, and at the weapon beside it.
const Vector3 kCharacterShot{0, 1.5f, -4};
// Stands 1.8 in front of kWeaponDisplay and 0.2 above it, so the view tips slightly down onto the
// weapon.
const Vector3 kWeaponShot{0.9f, 1.4f, -1.8f};
// Both the place of the holder that carries the box, weapons and grips and the point the weapon
// pose faces. Moving it leaves kWeaponShot where it was, so the framing changes with it.
const Vector3 kWeaponDisplay{0.7f, 1.2f, 0};
// How long the view takes from one character's shot to the next, as long as a look-around rig's
// own blend.
constexpr float kShotBlend = 1;
// The drag round the weapon box: degrees per pixel-second, and the pitch from below to above.
constexpr float kWeaponLookSpeed = 20;
// x is the lower limit and y the upper; BuildWeaponScreen passes them on in that order.
const engine::Vector2 kWeaponLookPitch{-10, 35};

// What the builders share. It owns nothing: the pointers lead to objects of the scene, and the
// struct itself lives on BuildMainMenu's stack, so no component may keep its address. A pointer is
// null until its builder has run, so a builder that dereferences one has to come later.
struct MenuBuild {
  Scene& scene;
  Transform& canvas;
  // The one animator that the main, character, weapon and spawn screens all fade with. They copy
  // the pointer as it stands, so BuildBlackBlend has to run before them or they would receive
  // null.
  engine::Animator* blend = nullptr;
  MenuController* menu = nullptr;
  MenueScreensController* screens = nullptr;
  GameObject* mainCamera = nullptr;
  // The point the characters' virtual cameras follow; it also carries the MenuCameraLerping handed
  // to the carousel.
  Transform* drift = nullptr;
  Transform* characterPose = nullptr;
  Transform* weaponPose = nullptr;
  GameObject* mainPanel = nullptr;
  CharacterSelection* characters = nullptr;
  WeaponSelection* weapons = nullptr;
  SpawnPointSelection* spawns = nullptr;
  GameObject* rewardPanel = nullptr;
};

// Gives a panel what the controller needs to treat it as a screen. The type is the key: buttons
// open a screen by passing the same enum value, cast to int, to OpenNewScreen. The result can be
// dropped, since BuildMainMenu fetches the MenueScreen from the panel again when it lists the
// screens.
MenueScreen& ScreenOn(GameObject& panel, MenueScreenType type) {
  panel.AddComponent<engine::CanvasGroup>();
  auto& screen = panel.AddComponent<MenueScreen>();
  screen.screenType = type;
  return screen;
}

// Makes a child object holding an audio source that stays silent until told to play. Both callers
// leave the clip out and name their clips on the component that uses the source.
engine::AudioSource& Source(Scene& scene, std::string name, Transform& parent, std::string clip = {}) {
  auto& source = scene.CreateObject(std::move(name), &parent).AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  source.SetClip(std::move(clip));
  return source;
}

// The rotation that looks from one point to the other. The points must differ, as equal ones leave
// no direction. For the character shot, (0, 1.5, -4) to (0, 1.2, 0) gives the direction (0, -0.3,
// 4): ahead and a little down.
Quaternion Facing(const Vector3& from, const Vector3& to) { return Quaternion::LookRotation(to - from); }

// A character on show, not played: held where the camera looks, his body out of the physics'
// pull and his controls off.
void HoldStill(GameObject& figure) {
  // Each of the three parts is looked up and skipped if the template lacks it, so a bare figure
  // passes through unharmed. A kinematic body ignores gravity and forces and stays where its
  // transform puts it.
  if (auto* body = figure.GetComponent<physics::Rigidbody>()) body->SetIsKinematic(true);
  if (auto* input = figure.GetComponent<character::PlayerInput>()) input->SetEnabled(false);
  if (auto* locomotion = figure.GetComponent<character::CharacterLocomotion>()) locomotion->SetEnabled(false);
}

// The black image every screen fades in and out through. Its blend-in ends with "OnEnd".
void BuildBlackBlend(MenuBuild& menu) {
  Scene& scene = menu.scene;
  GameObject& canvas = kit::Canvas(scene, "BlendCanvas", 100);
  GameObject& object = Panel(scene, "BlackBlend", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {1280, 720});
  // Starts with alpha 0, so nothing is covered until a blend plays.
  auto& image = Picture(object, "Black", {0, 0, 0, 0});
  // The image is as large as the screens themselves; as a raycast target it could take the clicks
  // meant for their buttons even while transparent.
  image.raycastTarget = false;
  auto& animator = object.AddComponent<engine::Animator>();
  object.AddComponent<BlackBlend>();
  auto& clips = object.AddComponent<AnimatorClips>();
  clips.animator = animator;
  clips.fade = image;
  clips.clips = {{"BlendIn", 0.5f, "OnEnd", 1.f}, {"BlendOut", 0.5f, {}, 0.f}, {"BlendOut2", 0.5f, {}, 0.f}};
  menu.blend = &animator;
}

// Has to run before the other builders: they read menu.menu and menu.screens, and BuildMainPanel
// finds "MenuManager" and "MenuMusic" by these names. Renaming either object here breaks that
// lookup.
void BuildManagers(MenuBuild& menu) {
  Scene& scene = menu.scene;
  GameObject& managers = scene.CreateObject("MenuManager");
  managers.AddComponent<MainMenuManager>();
  auto& controller = managers.AddComponent<MenuController>();
  // Shared: the click sound of the locked weapon's ad button plays through this source too.
  controller.buttonAudioSource = Source(scene, "ButtonSound", managers.transform());
  controller.nextButtonClip = "MenuNext";
  controller.backButtonClip = "MenuBack";
  controller.characterChangeClip = "CharacterChange";
  controller.gunChangeClip = "GunChange";
  controller.rewardClip = "Reward";
  controller.dialogClip = "DialogOpen";
  auto& general = managers.AddComponent<GeneralAudioManager>();
  // A source of its own, so dialog and purchase sounds do not have to share the one the buttons
  // use.
  general.audioSource = Source(scene, "GeneralSound", managers.transform());
  general.dialogOpeningAudio = "DialogOpen";
  general.dialogClosingAudio = "DialogClose";
  general.purchasedConfirmAudio = "Purchased";
  menu.menu = &controller;

  menu.screens = &scene.CreateObject("MenueScreensController").AddComponent<MenueScreensController>();

  GameObject& music = scene.CreateObject("MenuMusic");
  auto& source = music.AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  source.SetLoop(true);
  auto& player = music.AddComponent<MyAudioManger>();
  player.myaduios = {"MenuTrack0", "MenuTrack1", "MenuTrack2"};
  // Reads index 1, so the list must be filled before this line and hold at least two tracks.
  source.SetClip(player.myaduios[1]);  // the track the count starts on
}

// Makes the real camera, the two fixed poses it can be sent to, the drifting point with its pivot,
// and the background. Camera, character pose, pivot and drift all begin at kCharacterShot, so the
// menu starts from one agreed view.
void BuildCameras(MenuBuild& menu) {
  Scene& scene = menu.scene;
  const Vector3 lookAt{0, 1.2f, 0};
  GameObject& camera = kit::Place(scene, "MainCamera", kCharacterShot);
  camera.SetTag("MainCamera");
  camera.transform().SetRotation(Facing(kCharacterShot, lookAt));
  camera.AddComponent<engine::Camera>().fieldOfView = 45;
  camera.AddComponent<engine::AudioListener>();
  // The time used when one character's virtual camera gives way to another's.
  camera.AddComponent<vcam::CameraBrain>().defaultBlend = kShotBlend;
  menu.mainCamera = &camera;

  GameObject& poses = scene.CreateObject("CameraPoses");
  // Same position and rotation as the main camera above, so returning to this pose restores the
  // opening view.
  Transform& characterPose = kit::Place(scene, "CharacterCameraPos", kCharacterShot, &poses.transform()).transform();
  characterPose.SetRotation(Facing(kCharacterShot, lookAt));
  Transform& weaponPose = kit::Place(scene, "WeaponCameraPos", kWeaponShot, &poses.transform()).transform();
  weaponPose.SetRotation(Facing(kWeaponShot, kWeaponDisplay));
  menu.characterPose = &characterPose;
  menu.weaponPose = &weaponPose;
  // The pivot is an object apart from the drifting one and not its child, so the centre of the
  // drift stays put while the drift moves.
  GameObject& pivot = kit::Place(scene, "CameraPivot", kCharacterShot, &poses.transform());
  GameObject& drift = kit::Place(scene, "CameraDrift", kCharacterShot);
  menu.drift = &drift.transform();
  auto& lerping = drift.AddComponent<MenuCameraLerping>();
  lerping.pivot = pivot.transform();
  lerping.radius = 0.4f;
  lerping.speed = 0.5f;
  lerping.SetEnabled(false);  // the character screen drifts it

  // The background slideshow behind the main panel; dark, so the menu's white texts stand out.
  GameObject& back =
      kit::Shape(scene, "Background", engine::Shape::Plane, {0, 3, 8}, {16, 1, 9}, Color{0.16f, 0.2f, 0.28f, 1});
  // A plane lies flat with its face up. Turning it -90 degrees about x points that face towards
  // -z, where the camera stands at z -4.
  back.transform().SetEulerAngles({-90, 0, 0});
  auto& slides = back.AddComponent<BackScreen>();
  slides.backImages = {"MenuBack1", "MenuBack2", "MenuBack3"};
  slides.rend = back.GetComponent<engine::Renderer>();
  back.SetActive(false);  // the main panel shows it
}

// The weapon box beside the character, with one display per weapon.
GameObject& BuildWeaponDisplay(MenuBuild& menu, std::vector<engine::Handle<GameObject>>& displays) {
  // Appends to displays in the order of kWeapons, so displays[i] is the weapon with index i. The
  // returned holder is inactive, and the grips under it are found by name when the characters are
  // built, so this has to run before BuildCharacterScreen.
  Scene& scene = menu.scene;
  GameObject& holder = kit::Place(scene, "WeaponDisplay", kWeaponDisplay);
  GameObject& box = kit::Shape(scene, "WeaponBox", engine::Shape::Box, {0, -0.3f, 0}, {0.8f, 0.1f, 0.5f},
                               {0.3f, 0.25f, 0.2f, 1}, &holder.transform());
  auto& animator = box.AddComponent<engine::Animator>();
  // Two layers: the lid opens and closes while the weapon change plays on its own.
  auto& lid = box.AddComponent<AnimatorClips>();
  lid.animator = animator;
  lid.clips = {{"Open", 0.4f, {}, {}}, {"Closed", 0.3f, {}, {}}};
  // Uses the same animator as the lid but is a separate component with its own clip list, which is
  // what makes it a second layer.
  auto& change = box.AddComponent<AnimatorClips>();
  change.animator = animator;
  change.clips = {{"Changed", 0.3f, "UpdateWeapon", {}}};
  box.AddComponent<WeaponBox>();  // told of the weapon screen once it exists
  for (const MenuWeapon& weapon : kWeapons) {
    GameObject& shown =
        kit::Shape(scene, weapon.name, engine::Shape::Box, {0, 0, 0}, weapon.size, weapon.colour, &holder.transform());
    auto& stats = shown.AddComponent<WeaponStats>();
    stats.price = weapon.price;
    stats.damage = weapon.damage;
    stats.fireRate = weapon.fireRate;
    stats.range = weapon.range;
    // All weapons sit at the holder's centre and would overlap if two were shown, so each starts
    // hidden.
    shown.SetActive(false);
    displays.emplace_back(shown);
  }
  // BuildCharacterScreen looks both grips up by these exact names as targets for the characters'
  // hands.
  kit::Place(scene, "LeftHandGrip", {-0.2f, 0, 0}, &holder.transform());
  kit::Place(scene, "RightHandGrip", {0.1f, -0.05f, 0}, &holder.transform());
  holder.SetActive(false);
  return holder;
}

// The carousel: each character under its holder, shown one at a time, with its own shot.
void BuildCharacterScreen(MenuBuild& menu, GameObject& weaponDisplay) {
  // Needs the managers, cameras, blend and weapon display to exist. Links to the main panel and
  // the weapon screen are missing here, because those are built later; BuildMainMenu adds them.
  Scene& scene = menu.scene;
  engine::Engine& game = scene.engine();
  GameObject& panel = Panel(scene, "CharacterPanel", menu.canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  ScreenOn(panel, MenueScreenType::CharacterSelectionScreen);
  auto& carousel = panel.AddComponent<CharacterSelection>();
  menu.characters = &carousel;

  engine::Button& next = TextButton(scene, "NextButton", panel.transform(), ">", {1, 0.5f}, {-60, 0}, &carousel, "NextPlayer");
  TextButton(scene, "PreviousButton", panel.transform(), "<", {0, 0.5f}, {60, 0}, &carousel, "PreviousPlayer");
  TextButton(scene, "BackButton", panel.transform(), "BACK", {0, 1}, {40, -40}, &carousel, "GoBackToMenu");
  // Made without a target, like the watch button below; both are handed to the MenuController,
  // which holds them as its select and watch buttons.
  engine::Button& select = TextButton(scene, "SelectButton", panel.transform(), "SELECT", {0.5f, 0}, {0, 60});
  engine::Button& watch = TextButton(scene, "WatchAdButton", panel.transform(), "UNLOCK", {0.5f, 0}, {0, 60});
  // It lies on the very spot of the select button, so the two must not show together; SELECT is
  // the one that starts visible.
  watch.gameObject().SetActive(false);
  engine::Text& remaining = kit::Label(scene, "RemainingAds", panel.transform(), "", {0.5f, 0}, {0, 140}, 30);
  menu.menu->watchAdButton = watch;
  menu.menu->selectCharacterButton = select;
  menu.menu->remainingAdsTxt = remaining;
  menu.menu->charaterSelection = carousel;

  GameObject& stage = scene.CreateObject("Characters");
  // The floor they stand on, for anything of theirs the physics still moves.
  kit::Place(scene, "StageFloor", {0, -0.5f, 0}, &stage.transform())
      .AddComponent<physics::BoxCollider>()
      .SetSize({10, 1, 10});
  for (const MenuCharacter& character : kCharacters) {
    GameObject& holder = kit::Place(scene, std::string("Holder_") + character.name, {0, 0, 0}, &stage.transform());
    // Done before the figure is created, so the figure joins a branch that is already inactive.
    holder.SetActive(false);  // the carousel shows one at a time
    GameObject* figure = game.Instantiate(character.name, &holder.transform());
    // A template that cannot be instantiated is left out whole, and its empty holder stays hidden.
    // The three carousel lists are filled only further down, so they stay in step: without
    // "GirlPlayer", "SwatPlayer" would be index 1 in each of them.
    if (!figure) continue;
    figure->SetName(character.name);  // the object's name is the character's key
    // The camera stands on the -z side, so half a turn makes the figure face it.
    figure->transform().SetRotation(Quaternion::Euler({0, 180, 0}));
    HoldStill(*figure);
    auto& unlocker = figure->AddComponent<ItemUnlockerOnRewarded>();
    unlocker.totalAdsToUnlock = character.adsToUnlock;
    // One rewarded ad on the shared button counts for the character shown.
    auto& ad = figure->AddComponent<RewardedAdButton>();
    // Every figure refers to this same button, while each has its own listener, so a finished ad
    // is credited to that figure's unlocker.
    ad.watchAdButton = watch;
    // The listener is bound by name, so the string must match the method of ItemUnlockerOnRewarded
    // exactly.
    ad.onRewardedAdCompleted.AddPersistentListener(engine::Handle<engine::Component>(&unlocker), "OnRewardedDone");
    auto& body = figure->AddComponent<engine::Animator>();
    auto& hands = figure->AddComponent<MenuGunIK>();
    hands.animator = body;
    hands.leftHandIK = weaponDisplay.transform().Find("LeftHandGrip");
    hands.rightHandIK = weaponDisplay.transform().Find("RightHandGrip");

    // A child of the holder, so a shot cannot be active while its character is hidden.
    GameObject& shot = kit::Place(scene, std::string("CM_") + character.name, kCharacterShot, &holder.transform());
    auto& virtualCamera = shot.AddComponent<vcam::VirtualCamera>();
    virtualCamera.follow = menu.drift;
    // With the drift at its start (0, 1.5, -4), the offset (-0.9, -0.15, 0.4) of "GirlPlayer" puts
    // her shot at (-0.9, 1.35, -3.6): to the left, slightly lower and closer. As the drift moves,
    // the shot moves with it.
    virtualCamera.followOffset = character.shotOffset;
    virtualCamera.lookAt = figure->transform().Find("Head");

    // Three parallel lists with one index per character; always add to all three together.
    carousel.charactes.emplace_back(figure->transform());
    carousel.charactesHolder.emplace_back(holder);
    carousel.CMBlendCameras.emplace_back(shot);
  }
  carousel.characterCameraPos = menu.characterPose;
  carousel.weaponCameraPos = menu.weaponPose;
  carousel.weaponHolder = weaponDisplay;
  carousel.nextButton = next;
  carousel.characterCamera = menu.mainCamera->transform();
  carousel.mainCamera = menu.mainCamera->GetComponent<engine::Camera>();
  carousel.anim = menu.blend;
  // BuildCameras left this component disabled; the carousel gets the handle so that it can be
  // switched for the character screen.
  carousel.menuCameraLerping = menu.drift->gameObject().GetComponent<MenuCameraLerping>();
  panel.SetActive(false);
}

// Returns the settings button, which the settings dialog wires for its sound.
engine::Button& BuildMainPanel(MenuBuild& menu) {
  // Runs after the character screen, whose carousel it stores, and after the managers and cameras,
  // whose objects it finds by path.
  Scene& scene = menu.scene;
  GameObject& panel = Panel(scene, "MainMenuPanel", menu.canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  ScreenOn(panel, MenueScreenType::MainMenueScreen);
  auto& main = panel.AddComponent<MenuScreen>();
  main.cS = menu.characters;
  main.anim = menu.blend;
  main.characterCamera = menu.mainCamera->transform();
  main.backGround = scene.FindByPath("Background");
  menu.mainPanel = &panel;
  // Dereferenced without a test, so a missing "MenuManager" or component would fail right here
  // while the scene is built.
  MainMenuManager& manager = *scene.FindByPath("MenuManager")->GetComponent<MainMenuManager>();

  Transform& at = panel.transform();
  kit::Label(scene, "Title", at, "KORVIN CITY", {0.5f, 1}, {0, -60}, 64);
  TextButton(scene, "PlayButton", at, "PLAY", {0.5f, 0}, {0, 80}, &main, "GoToCharacterSelection");
  // The screen type travels as an int inside a Value, because listeners take their argument in
  // that general form.
  engine::Button& settings = TextButton(scene, "SettingsButton", at, "SETTINGS", {0, 0}, {140, 60}, menu.screens,
                                        "OpenNewScreen", engine::Value{static_cast<int>(MenueScreenType::Setting)});
  // Asks the controller to go back, just as the settings' close button does; BuildExitDialog gives
  // that controller the dialog for leaving the game.
  TextButton(scene, "ExitButton", at, "EXIT", {1, 0}, {-140, 60}, menu.screens, "OpenLastScreen");
  TextButton(scene, "MoreAppsButton", at, "MORE GAMES", {0, 1}, {140, -60}, &main, "MoreApps");
  TextButton(scene, "RateUsButton", at, "RATE US", {0, 1}, {140, -140}, &main, "RateUs");
  TextButton(scene, "PrivacyButton", at, "PRIVACY", {0, 1}, {140, -220}, &main, "OpenPrivacyPolicy");
  TextButton(scene, "YoutubeButton", at, "YOUTUBE", {0, 1}, {140, -300}, &main, "OpenYoutube");
  TextButton(scene, "FreeGiftButton", at, "GIFT", {1, 1}, {-140, -170}, &manager, "ShowInstan_Interstitial");
  TextButton(scene, "CustomiseButton", at, "CUSTOMISE", {0.5f, 0}, {0, 160}, menu.screens, "OpenNewScreen",
             engine::Value{static_cast<int>(MenueScreenType::ItemSelectionScreen)});

  // The time of day the city starts in. The selector is a frame drawn behind the chosen button,
  // so its caption reads as well as the others'.
  GameObject& weather = Panel(scene, "Weather", at, {0.5f, 0.5f}, {0, -40}, {720, 100});
  GameObject& selector = Panel(scene, "Selector", weather.transform(), {0.5f, 0.5f}, {0, 0}, {236, 80});
  // Starts on DAY: -240 is the x of the first button in the loop below. The two must change
  // together.
  selector.transform().SetLocalPosition({-240, 0, 0});
  manager.Selector = Picture(selector, "Selector", Color::white());
  const char* const times[] = {"DayButton", "MidButton", "NightButton"};
  const char* const captions[] = {"DAY", "MID", "NIGHT"};
  for (int i = 0; i < 3; ++i) {
    // Gives x = -240, 0 and 240 for i = 0, 1 and 2, each the centre of a third of the 720 wide
    // panel.
    const Vector2 offset{-240.f + 240.f * static_cast<float>(i), 0};
    // Placed by their transforms alone, so the selector can sit where the chosen one is.
    engine::Button& button = TextButton(scene, times[i], weather.transform(), captions[i], {0.5f, 0.5f}, {0, 0},
                                        &manager, "ChooseWeather", engine::Value{i});
    button.transform().SetLocalPosition({offset.x, offset.y, 0});
    // Filled in the order of the values passed to ChooseWeather, so the image at index i belongs
    // to choice i.
    manager.WeahterBtns.emplace_back(button.gameObject().GetComponent<engine::Image>());
  }
  // The balance shows once, on the cash bar every screen of the menu keeps.

  // The music: next and previous track, with the on and off marks.
  GameObject& music = Panel(scene, "Music", at, {1, 0}, {-140, 160}, {240, 64});
  auto* player = scene.FindByPath("MenuMusic")->GetComponent<MyAudioManger>();
  // Both buttons are made inside the list and then resized alike. TextButton returns references to
  // scene objects, so the pointers stay valid after the list is gone. The method names have to
  // match MyAudioManger letter for letter, "Previoustracktrack" included.
  for (engine::Button* track : {&TextButton(scene, "NextTrack", music.transform(), ">>", {1, 0.5f}, {0, 0}, player,
                                            "nexttrack"),
                                 &TextButton(scene, "PreviousTrack", music.transform(), "<<", {0, 0.5f}, {0, 0},
                                            player, "Previoustracktrack")}) {
    if (auto* rect = track->gameObject().GetComponent<engine::RectTransform>()) rect->sizeDelta = {64, 64};
  }
  GameObject& on = Panel(scene, "TrackOn", music.transform(), {0.5f, 0.5f}, {0, 0}, {40, 40});
  Picture(on, "MusicOn", Color::white());
  GameObject& off = Panel(scene, "TrackOff", music.transform(), {0.5f, 0.5f}, {0, 0}, {40, 40});
  Picture(off, "MusicOff", Color::white());
  // Both marks share the middle of the panel, so one of them has to start hidden.
  off.SetActive(false);
  player->trackon = on;
  player->trackoff = off;

  panel.SetActive(false);
  return settings;
}

// The panel of a locked weapon, beside the list, under the weapon on show and clear of the
// stats: its price, the ads still to watch, and the watch and buy buttons.
void BuildLockedPanel(MenuBuild& menu, Transform& at, WeaponSelection& screen) {
  // Adds to the weapon screen and fills its handles as it goes, so the screen component must exist
  // already. The panel starts hidden and is handed over as lockedPanel.
  Scene& scene = menu.scene;
  GameObject& locked = Panel(scene, "LockedPanel", at, {0, 0}, {440, 20}, {480, 200});
  Picture(locked, "LockBack", {0, 0, 0, 0.6f});
  screen.priceText = kit::Label(scene, "Price", locked.transform(), "", {0.5f, 1}, {0, -30}, 30);
  screen.remainVideoAdCountText = kit::Label(scene, "RemainAds", locked.transform(), "", {0.5f, 1}, {0, -75}, 26);
  engine::Button& watch = TextButton(scene, "WatchAdButton", locked.transform(), "WATCH AD", {0, 0}, {12, 20});
  // Here the ad component sits on the button itself and reports to the weapon screen, while the
  // characters each carry their own and share a button.
  auto& ad = watch.gameObject().AddComponent<RewardedAdButton>();
  ad.onRewardedAdCompleted.AddPersistentListener(engine::Handle<engine::Component>(&screen), "OnRewardedAdDone");
  auto& click = watch.gameObject().AddComponent<ButtonClickSound>();
  click.audioSource = menu.menu->buttonAudioSource;
  click.clickSound = "MenuClick";
  screen.watchAdButton = watch;
  // No target is given; the screen receives the button itself as buyWeaponButton.
  screen.buyWeaponButton = TextButton(scene, "BuyButton", locked.transform(), "BUY", {1, 0}, {-12, 20});
  locked.SetActive(false);
  screen.lockedPanel = locked;
}

// The weapon's damage, fire rate and range, each a caption over a bar as long as its share of
// the most any weapon has.
void BuildStatBars(Scene& scene, Transform& at, WeaponSelection& screen) {
  // Creates the three row panels first, since the table further down reads their handles, then
  // gives each row a bar of its own in WeaponStatBars.
  GameObject& stats = Panel(scene, "Stats", at, {1, 0.5f}, {-180, 0}, {300, 240});
  screen.damageObj = Panel(scene, "Damage", stats.transform(), {0.5f, 1}, {0, -40}, {260, 30});
  screen.fireRateObj = Panel(scene, "FireRate", stats.transform(), {0.5f, 1}, {0, -100}, {260, 30});
  screen.rangeObj = Panel(scene, "Range", stats.transform(), {0.5f, 1}, {0, -160}, {260, 30});
  Picture(stats, "StatsBack", {0, 0, 0, 0.45f}).raycastTarget = false;
  auto& bars = stats.AddComponent<WeaponStatBars>();
  bars.screen = screen;
  // A pointer to a member of WeaponStats picks the value of each row, so one loop serves all
  // three. A further stat needs a row panel, a line here and a limit.
  const struct {
    GameObject* row;
    float WeaponStats::*stat;
    const char* caption;
    const char* unit;
    float most;
  } rows[] = {{screen.damageObj.get(), &WeaponStats::damage, "DAMAGE", "", kMostDamage},
              {screen.fireRateObj.get(), &WeaponStats::fireRate, "FIRE RATE", " /s", kMostFireRate},
              {screen.rangeObj.get(), &WeaponStats::range, "RANGE", " m", kMostRange}};
  for (const auto& row : rows) {
    // The same 260 as the width of the row panels above, so a full bar spans its row. The
    // Shotgun's damage of 70 out of 100 comes to 182.
    constexpr float kBarWidth = 260;
    GameObject& fill = Panel(scene, "Fill", row.row->transform(), {0, 0}, {0, 0}, {kBarWidth, 8});
    Picture(fill, "StatFill", {0.95f, 0.75f, 0.1f, 1}).raycastTarget = false;
    WeaponStatBars::Bar bar;
    bar.stat = row.stat;
    bar.caption = row.caption;
    bar.unit = row.unit;
    bar.most = row.most;
    bar.label = kit::Label(scene, "Caption", row.row->transform(), row.caption, {0, 1}, {0, 14}, 22);
    bar.fill = fill.GetComponent<engine::RectTransform>();
    bar.fullWidth = kBarWidth;
    // The bar is complete by now; it is moved into the list and must not be used afterwards.
    bars.bars.push_back(std::move(bar));
  }
}

// Runs after the main panel and before the spawn screen, which links itself to the WeaponSelection
// made here. The displays arrive in table order, and the ad counts and list buttons are added in
// that same order, so one index stands for one weapon throughout.
void BuildWeaponScreen(MenuBuild& menu, GameObject& weaponDisplay, const std::vector<engine::Handle<GameObject>>& displays) {
  Scene& scene = menu.scene;
  GameObject& panel = Panel(scene, "WeaponPanel", menu.canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  ScreenOn(panel, MenueScreenType::WeaponSelectionScreen);
  auto& screen = panel.AddComponent<WeaponSelection>();
  menu.weapons = &screen;
  screen.weapons = displays;
  for (const MenuWeapon& weapon : kWeapons) screen.AdUnlockCount.push_back(weapon.ads);
  Transform& at = panel.transform();

  GameObject& list = Panel(scene, "Weapons", at, {0, 0.5f}, {160, 0}, {260, 520});
  for (int i = 0; i < static_cast<int>(std::size(kWeapons)); ++i) {
    // The y offsets run -50, -140, -230, -320, -410 for the five weapons. A sixth would land at
    // -500, at the very end of the 520 high list, so a longer table needs a taller panel or a
    // smaller step.
    TextButton(scene, std::string(kWeapons[i].name) + "Button", list.transform(), kWeapons[i].name, {0.5f, 1},
               {0, -50.f - 90.f * static_cast<float>(i)}, &screen, "UpdateWeapon", engine::Value{i});
  }
  engine::Button& select = TextButton(scene, "SelectButton", at, "SELECT", {0.5f, 0}, {0, 60});
  // The screen keeps two handles to the same control, its object here and its button component on
  // the next line.
  screen.selectButton = select.gameObject();
  screen.selectWeaponButton = select;

  BuildLockedPanel(menu, at, screen);
  TextButton(scene, "BackButton", at, "BACK", {0, 1}, {40, -40}, &screen, "GoBackToCharacterSelection");
  BuildStatBars(scene, at, screen);

  screen.characterCamera = menu.mainCamera->transform();
  screen.cS = menu.characters;
  screen.anim = menu.blend;
  GameObject& box = weaponDisplay.transform().Find("WeaponBox")->gameObject();
  screen.weaponBoxAnimator = box.GetComponent<engine::Animator>();
  // Closes the link left open in BuildWeaponDisplay: the box was made before this screen and could
  // not know it.
  box.GetComponent<WeaponBox>()->ws = screen;
  screen.mainCamera = *menu.mainCamera;

  // A drag off the buttons turns the view round the weapon box while the screen is up.
  auto& look = panel.AddComponent<SimpleCamLookAround>();
  // One speed serves both axes. The look-around is given the weapon pose to work on, with the real
  // camera passed separately as mainCam.
  look.cameras.push_back(SimpleCamLookAround::CameraData{*menu.weaponPose, kWeaponLookSpeed, kWeaponLookSpeed,
                                                         kWeaponLookPitch.x, kWeaponLookPitch.y});
  look.lookAtTarget = weaponDisplay.transform();
  look.mainCam = menu.mainCamera->GetComponent<engine::Camera>();
  panel.SetActive(false);
}

// The large map of the city with an icon per spawn point, drawn by its own camera.
void BuildSpawnScreen(MenuBuild& menu) {
  // Has to follow BuildWeaponScreen: it reads menu.weapons for the way back and, at the end, gives
  // that screen the map and this panel for the way forward.
  Scene& scene = menu.scene;
  GameObject& map = kit::Place(scene, "LargeMap", kMapOrigin);
  kit::Shape(scene, "MapGround", engine::Shape::Plane, {0, 0, 0}, {40, 1, 40}, {0.3f, 0.5f, 0.3f, 1}, &map.transform());
  // Its height of 150 is counted from the map at -200, so it stands at y -50. Looking straight
  // down from there, it has the characters' stage at y 0 behind it.
  GameObject& mapCamera = kit::Place(scene, "MapCamera", {0, 150, 0}, &map.transform());
  mapCamera.transform().SetEulerAngles({90, 0, 0});
  auto& view = mapCamera.AddComponent<engine::Camera>();
  // Without perspective the ground keeps one scale across the whole view, at the edges as in the
  // middle.
  view.orthographic = true;
  view.orthographicSize = 110;
  GameObject& points = scene.CreateObject("MapSpawnPoints", &map.transform());
  std::vector<engine::Handle<Transform>> spawnPoints;
  for (std::size_t i = 0; i < kPlayerSpawnPoints.size(); ++i) {
    // The city's coordinates become local positions under the map, so a point at (x, y, z) appears
    // here at (x, y - 200, z). The index order is kept for the icons.
    spawnPoints.emplace_back(kit::Place(scene, "Point" + std::to_string(i), kPlayerSpawnPoints[i], &points.transform()).transform());
  }
  map.SetActive(false);

  GameObject& panel = Panel(scene, "SpawnPanel", menu.canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  ScreenOn(panel, MenueScreenType::SpawnPointSelection);
  auto& screen = panel.AddComponent<SpawnPointSelection>();
  menu.spawns = &screen;
  screen.anim = menu.blend;
  screen.largeMap = map;
  screen.mainCamera = *menu.mainCamera;
  screen.ws = menu.weapons;
  screen.cam = view;
  screen.spawnPoints = spawnPoints;
  GameObject& icons = Panel(scene, "Icons", panel.transform(), {0, 0}, {0, 0}, {1280, 720});
  for (std::size_t i = 0; i < spawnPoints.size(); ++i) {
    // The caption counts from one but the value passed on counts from zero: "Icon0" reads "1" and
    // calls SetSpawnPoint with 0. All icons are created at the same place; the screen receives
    // them in the same order as the spawn points, along with the map camera.
    engine::Button& icon = TextButton(scene, "Icon" + std::to_string(i), icons.transform(), std::to_string(i + 1),
                                      {0, 0}, {0, 0}, &screen, "SetSpawnPoint", engine::Value{static_cast<int>(i)});
    screen.iconsButton.emplace_back(icon.transform());
  }
  TextButton(scene, "BackButton", panel.transform(), "BACK", {0, 1}, {40, -40}, &screen, "GoBackToCharacterSelection");

  GameObject& accept = menukit::DialogBox(scene, "AcceptDialog", panel.transform(), {560, 300});
  accept.AddComponent<engine::ModalPanel>();  // the spawn icons and BACK wait for its answer
  kit::Label(scene, "Question", accept.transform(), "START HERE?", {0.5f, 1}, {0, -50}, 36);
  TextButton(scene, "StartButton", accept.transform(), "START", {0, 0}, {40, 40}, &screen, "StartGame");
  engine::Button& close = TextButton(scene, "CloseButton", accept.transform(), "NO", {1, 0}, {-40, 40});
  // Wired in a second step because the switch is made for the button's own object, which has to
  // exist first.
  Wire(close, menukit::SwitchFor(close.gameObject(), accept), "Hide");
  accept.SetActive(false);
  screen.acceptDialog = accept;
  panel.SetActive(false);
  // These links back are skipped when there is no weapon screen; the rest of the spawn screen does
  // not depend on it.
  if (WeaponSelection* weapons = menu.weapons) {
    weapons->largeMap = map;
    weapons->spawnPointSelection = panel;
  }
}

// The dialog is handed over as exitScreen and does not join the list of available screens, so it
// gets no MenueScreen. In the button calls, the first string names the object and the last one the
// method to call.
void BuildExitDialog(MenuBuild& menu) {
  Scene& scene = menu.scene;
  GameObject& dialog = menukit::DialogBox(scene, "ExitDialog", menu.canvas, {560, 300});
  dialog.AddComponent<engine::ModalPanel>();  // over the main panel, whose buttons wait for its answer
  auto& exit = dialog.AddComponent<ExitDialog>();
  kit::Label(scene, "Question", dialog.transform(), "DO YOU WANT TO QUIT?", {0.5f, 1}, {0, -50}, 34);
  TextButton(scene, "YesButton", dialog.transform(), "YES", {0, 0}, {40, 40}, &exit, "YesButton");
  TextButton(scene, "NoButton", dialog.transform(), "NO", {1, 0}, {-40, 40}, &exit, "NoButton");
  dialog.SetActive(false);
  menu.screens->exitScreen = dialog;
}

// The order of the calls below follows who needs whom; before moving one, check which MenuBuild
// members it reads and which objects it finds by name.
void BuildMainMenu(Scene& scene) {
  GameObject& canvasObject = kit::Canvas(scene, "Canvas");
  // Only the scene and the canvas are set here; all other members start as null.
  MenuBuild menu{scene, canvasObject.transform()};
  BuildManagers(menu);
  BuildCameras(menu);
  BuildBlackBlend(menu);

  // Always on: the balance (a new player's 1000 coins are stored here).
  GameObject& bar = Panel(scene, "CoinBar", menu.canvas, {1, 1}, {-20, -20}, {300, 60});
  auto& cash = bar.AddComponent<PlayerEarning>();
  cash.playerEarning = kit::Label(scene, "Cash", bar.transform(), "$0", {0.5f, 0.5f}, {0, 0}, 32);
  kit::DebugSceneLabel(scene, menu.canvas, "MainMenu");

  std::vector<engine::Handle<GameObject>> displays;
  GameObject& weaponDisplay = BuildWeaponDisplay(menu, displays);
  BuildCharacterScreen(menu, weaponDisplay);
  engine::Button& settingsButton = BuildMainPanel(menu);
  mainmenu::BuildPromotionSlots(scene, menu.mainPanel->transform());
  // The carousel was built before the main panel, so this link, like the one to the weapon screen
  // two lines down, can only be set now.
  menu.characters->menuPanel = *menu.mainPanel;
  BuildWeaponScreen(menu, weaponDisplay, displays);
  menu.characters->weaponSelectionPanel = menu.weapons->gameObject();
  BuildSpawnScreen(menu);

  SettingsPanelParts settings = BuildSettingsPanel(scene, menu.canvas);
  ScreenOn(settings.panel, MenueScreenType::Setting);
  // A second listener on a button that already opens the settings screen: one press both opens the
  // screen and plays the dialog sound.
  Wire(settingsButton, settings.dialog, "PlayDialogOpen");
  Wire(settings.closeButton, *menu.screens, "OpenLastScreen");
  RewardPanelParts reward = BuildRewardPanel(scene, menu.canvas);
  reward.panel.AddComponent<engine::ModalPanel>();  // over the weapon screen that opens it
  menu.menu->rewardPanel = reward.panel;
  menu.menu->weaponSelection = menu.weapons->gameObject();
  BuildExitDialog(menu);
  mainmenu::BuildRatingDialog(scene);
  const mainmenu::CustomiserScreens customiser = mainmenu::BuildCustomiserScreen(scene, menu.canvas, *menu.screens);

  // The screens the stack switches between; the main panel opens a frame after the start.
  MenueScreensController& screens = *menu.screens;
  // These five panels received their MenueScreen from ScreenOn, so the lookup in the loop finds
  // it. A panel added here without that call would put an empty entry in the list.
  for (GameObject* panel : {menu.mainPanel, &menu.characters->gameObject(), &menu.weapons->gameObject(),
                            &menu.spawns->gameObject(), &settings.panel}) {
    screens.availableScreens.emplace_back(panel->GetComponent<MenueScreen>());
  }
  // The customiser's two screens come from another builder and are handed over as they are.
  screens.availableScreens.emplace_back(customiser.customiser);
  screens.availableScreens.emplace_back(customiser.noCashPopup);
  // Every panel above was left inactive, so the controller needs this to know which one to show
  // first.
  screens.defaultScreen = menu.mainPanel->GetComponent<MenueScreen>();
}

}  // namespace

// Registers the builder under the scene's name; the scene's objects are made when the engine calls
// BuildMainMenu with a Scene.
void RegisterMainMenu(engine::Engine& engine) { engine.RegisterScene("MainMenu", BuildMainMenu); }

}  // namespace scenes
