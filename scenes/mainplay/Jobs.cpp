#include <cstddef>
#include <string>

#include "core/hud/BigMapScreen.h"
#include "core/hub/KorvinController.h"
#include "core/hud/PoliceRadio.h"
#include "jobs/MDealers.h"
#include "jobs/MissionPickIcon.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

namespace {

using menukit::FullScreen;
using menukit::Panel;
using menukit::Picture;
using menukit::TextButton;
using menukit::Wire;

constexpr const char* kRegistryName = "JobRegistry";
constexpr const char* kMapScreenName = "BigMap";
constexpr const char* kJobButtonsName = "JobButtons";

// The radio's calls: what the player reads and the voice he hears.
struct Call {
  const char* caption;
  const char* clip;
  float seconds;
};
constexpr Call kCalls[] = {
    {"Dispatch to all units: the city needs hands for work. Respond if you are free.", "RadioCallWork", 6},
    {"Control here. A job is waiting for an officer off duty. Over.", "RadioCallJob", 5},
    {"All units, a driver is needed downtown. Any free officer, report in.", "RadioCallDriver", 6},
    {"Unit, you have been quiet too long. There is paid work in the city.", "RadioCallQuiet", 5},
    {"Dispatch: the harbour and the streets are short of workers today. Over.", "RadioCallHarbour", 6},
};

// Where the map's area names sit, as fractions of the screen.
struct Area {
  const char* name;
  Vector2 anchor;
};
constexpr Area kAreas[] = {
    {"POLICE STATION", {0.5f, 0.3f}},
    {"DOWNTOWN", {0.5f, 0.55f}},
    {"MAFIA HOUSE", {0.72f, 0.75f}},
    {"MENSION HILL", {0.36f, 0.68f}},  // over the mansion
    {"DERBY ARENA", {0.2f, 0.17f}},  // under the derby's button
};

// West of the grid, by the arena's name: its map button stays clear of the station's.
const Vector3 kDerbyEntry = {-170, 0, -80};

void BuildRegistry(CityBuild& city) {
  Scene& scene = city.scene;
  auto& registry = scene.CreateObject(kRegistryName).AddComponent<MDealers>();
  // Between the map button above and the boost button below, which a job's car may show too.
  engine::Button& leave =
      TextButton(scene, "LeaveJobButton", city.hud, "LEAVE JOB", {1, 0}, {-24, 268}, &registry, "LeaveJob");
  leave.gameObject().SetActive(false);  // a dispatched or running job shows it
  registry.LeaveJobButton = leave.gameObject();
}

// The radio panel the city tick opens after idle time; it closes itself when unanswered.
void BuildPoliceRadio(CityBuild& city) {
  Scene& scene = city.scene;
  // In the bottom left corner, under the SPIN and CHEATS buttons, which the panel covered at the
  // left edge's middle, and left of the centre's prompts and the vehicles' controls.
  GameObject& panel = Panel(scene, "PoliceRadio", city.hud, {0, 0}, {24, 24}, {440, 240});
  Picture(panel, "RadioBack", {0.05f, 0.08f, 0.14f, 0.9f});
  kit::Label(scene, "Title", panel.transform(), "POLICE RADIO", {0.5f, 1}, {0, -20}, 30).color = Color::yellow();
  // On the panel itself and before the radio, so it is awake when the radio plays a call.
  auto& voice = panel.AddComponent<engine::AudioSource>();
  voice.playOnAwake = false;
  auto& radio = panel.AddComponent<PoliceRadio>();
  radio.audioSource = voice;
  radio.text = kit::Label(scene, "Caption", panel.transform(), "", {0.5f, 0.5f}, {0, 24}, 22);  // above the pulsing button
  for (const Call& call : kCalls) {
    radio.wirelessClip.push_back(Clips{call.caption, call.clip});
    engine::AudioClips::Register(call.clip, call.seconds);
  }
  engine::Button& accept = TextButton(scene, "AcceptButton", panel.transform(), "ACCEPT", {0.5f, 0}, {0, 24}, &radio, "AcceptCall");
  radio.acceptButton = *accept.gameObject().GetComponent<engine::RectTransform>();

  panel.SetActive(false);
  city.hub.korvinPolice_Radio = panel;
}

// The big map: its own top-down camera, the area names and a button per job at the camera's
// screen point of the job's place. The HUD's map button opens it.
void BuildMapScreen(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& mapCamera = kit::Place(scene, "MapCamera", {0, 300, 0});
  mapCamera.transform().SetEulerAngles({90, 0, 0});
  auto& view = mapCamera.AddComponent<engine::Camera>();
  view.orthographic = true;
  view.orthographicSize = 160;
  view.depth = 2;  // over the gameplay camera while the map is open
  view.farClipPlane = 400;
  mapCamera.SetActive(false);

  GameObject& screen = FullScreen(scene, kMapScreenName, city.hud);
  Picture(screen, "MapBack", {0, 0, 0, 0.2f}).raycastTarget = false;
  auto& pick = screen.AddComponent<MissionPickIcon>();
  pick.cam = view;

  GameObject& areas = FullScreen(scene, "AreaNames", screen.transform());
  for (const Area& area : kAreas) kit::Label(scene, area.name, areas.transform(), area.name, area.anchor, {0, 0}, 24);
  areas.SetActive(false);
  pick.areaNameHolder = areas;

  // Anchored at the bottom left, so a button's position is its pixel on the screen.
  GameObject& buttons = Panel(scene, kJobButtonsName, screen.transform(), {0, 0}, {0, 0}, {1280, 720});
  GameObject& derby = kit::Place(scene, "DerbyEntry", kDerbyEntry);
  pick.derbyPos = derby.transform();
  pick.derbyButton = TextButton(scene, "DerbyButton", buttons.transform(), "DERBY", {0, 0}, {0, 0}).transform();
  TextButton(scene, "AcceptButton", buttons.transform(), "ACCEPT", {0.5f, 0}, {0, 40}, &pick, "AcceptMission");
  buttons.SetActive(false);
  pick.buttonParent = buttons;

  // The player on the map: a bright square at his pixel, over the job buttons.
  GameObject& markers = Panel(scene, "Markers", screen.transform(), {0, 0}, {0, 0}, {1280, 720});
  GameObject& marker = Panel(scene, "PlayerMarker", markers.transform(), {0, 0}, {0, 0}, {22, 22});
  Picture(marker, "PlayerMarker", {0.1f, 0.9f, 1, 1}).raycastTarget = false;
  auto& mapScreen = screen.AddComponent<BigMapScreen>();
  mapScreen.view = view;
  mapScreen.playerMarker = marker.transform();

  engine::Button& close = TextButton(scene, "CloseButton", screen.transform(), "CLOSE", {1, 1}, {-24, -24});
  Wire(close, menukit::SwitchFor(close.gameObject(), screen), "Hide");
  Wire(close, menukit::SwitchFor(close.gameObject(), mapCamera), "Hide");
  screen.SetActive(false);

  engine::Button& open = TextButton(scene, "MapButton", city.hud, "MAP", {1, 1}, {-24, -320});
  Wire(open, menukit::SwitchFor(open.gameObject(), mapCamera), "Show");
  Wire(open, menukit::SwitchFor(open.gameObject(), screen), "Show");
}

}  // namespace

MDealers* JobRegistryOf(const CityBuild& city) {
  GameObject* object = city.scene.FindByPath(kRegistryName);
  return object ? object->GetComponent<MDealers>() : nullptr;
}

MissionPickIcon* BigMapOf(const CityBuild& city) {
  Transform* screen = city.hud.Find(kMapScreenName);
  return screen ? screen->gameObject().GetComponent<MissionPickIcon>() : nullptr;
}

void BuildJobs(CityBuild& city) {
  BuildRegistry(city);
  BuildPoliceRadio(city);
  BuildMapScreen(city);
}

void AddDealer(CityBuild& city, int jobNumber, GameObject& dealer) {
  MDealers* registry = JobRegistryOf(city);
  if (!registry || jobNumber < MDealers::Taxi || jobNumber > MDealers::Bus) return;
  const auto slot = static_cast<std::size_t>(jobNumber);
  if (registry->dealers.size() <= slot) registry->dealers.resize(slot + 1);
  registry->dealers[slot] = dealer;
}

void AddJobToMap(CityBuild& city, int jobNumber, Transform& worldPoint, const std::string& label) {
  MissionPickIcon* pick = BigMapOf(city);
  if (!pick) return;
  GameObject* buttons = pick->buttonParent.get();
  if (!buttons) return;
  engine::Button& button = TextButton(city.scene, "JobButton" + std::to_string(jobNumber), buttons->transform(), label,
                                      {0, 0}, {0, 0}, pick, "SetMissionName", engine::Value{jobNumber});
  pick->icons.emplace_back(worldPoint);
  pick->iconsButton.emplace_back(button.transform());
}

}  // namespace scenes::mainplay
