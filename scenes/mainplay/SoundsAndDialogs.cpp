#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/MTimer.h"
#include "core/hud/MessageDialog.h"
#include "core/hud/MissionDialogs.h"
#include "core/hud/ToastAnimation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/UiWidgets.h"
#include "scenes/mainplay/CityBuild.h"
#include "scenes/MenuKit.h"
#include "scenes/SceneKit.h"

namespace scenes::mainplay {

namespace {

using menukit::Panel;
using menukit::Picture;
using menukit::TextButton;

// Between the HUD's top row, whose wanted stars end 164 units down, and the buttons down the left,
// which begin at 268.
constexpr float kToastTop = 168;

engine::AudioSource& Source(Scene& scene, std::string name, Transform& parent, std::string clip = {},
                            bool loop = false) {
  auto& source = scene.CreateObject(std::move(name), &parent).AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  source.SetClip(std::move(clip));
  source.SetLoop(loop);
  return source;
}

std::vector<std::string> Numbered(const std::string& stem, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i));
  return names;
}

// Every effect of the city goes through this one manager and its sources.
void BuildSoundManager(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& object = scene.CreateObject("SoundManager");
  auto& sounds = object.AddComponent<MAudioManager>();
  Transform& at = object.transform();

  sounds.menDieClips = Numbered("MenDie", 3);
  sounds.womenDieClips = Numbered("WomenDie", 3);
  sounds.menHurtClips = Numbered("MenHurt", 4);
  sounds.womeHurtClips = Numbered("WomenHurt", 4);
  sounds.explosionClips = Numbered("Explosion", 3);
  sounds.doorCarOpenClips = Numbered("CarDoorOpen", 2);
  sounds.doorCarCloseClips = Numbered("CarDoorClose", 2);
  sounds.hornClips = Numbered("CarHorn", 3);
  sounds.crashClips = Numbered("Crash", 3);

  sounds.missionCompleteClip = "MissionComplete";
  sounds.exitCarFrictionClip = "ExitCarFriction";
  sounds.objectCollectClip = "ObjectCollect";
  sounds.barrierOpenClip = "BarrierOpen";
  sounds.cheatClip = "Cheat";
  sounds.rewardClip = "Reward";
  sounds.dialogClip = "DialogOpen";
  sounds.speedRewardClip = "SpeedReward";
  sounds.wastedClip = "Wasted";
  sounds.pistolShootClip = "PistolShoot";
  sounds.rifleShootClip = "RifleShoot";
  sounds.pistolReloadClip = "PistolReload";
  sounds.assaultShootClip = "AssaultShoot";
  sounds.assaultReloadClip = "AssaultReload";

  // Clips the game waits on are given their lengths; the rest are short effects of a second.
  engine::AudioClips::Register("MissionComplete", 3);
  engine::AudioClips::Register("Wasted", 3);
  engine::AudioClips::Register("Reward", 2);
  engine::AudioClips::Register("PistolShoot", 0.3f);
  engine::AudioClips::Register("RifleShoot", 0.2f);
  for (const std::string& horn : sounds.hornClips) engine::AudioClips::Register(horn, 1.5f);
  for (const std::string& cry : sounds.menDieClips) engine::AudioClips::Register(cry, 2);
  for (const std::string& cry : sounds.womenDieClips) engine::AudioClips::Register(cry, 2);

  sounds.audioSource = Source(scene, "AudioSource", at);
  sounds.rifleAudioSource = Source(scene, "RifleAudioSource", at);
  sounds.dieAudioSource = Source(scene, "DieAudioSource", at);
  sounds.extraAudioSource = Source(scene, "ExtraAudioSource", at);
  sounds.radioAudioSource = Source(scene, "RadioAudioSource", at, "PoliceRadio");
  sounds.trafficLoopSource = Source(scene, "TrafficLoopSource", at, "TrafficLoop", true);
  sounds.skidAudioSource = Source(scene, "SkidAudioSource", at, "Skid");
  sounds.hornAudioSource = Source(scene, "HornAudioSource", at);
  sounds.carCrashSource = Source(scene, "CarCrashSource", at);
  sounds.pistolAudioSource = Source(scene, "PistolAudioSource", at);
  sounds.assaultAudioSource = Source(scene, "AssaultAudioSource", at);
}

// The message toast under the HUD's top row, and the HUD button that repeats the last mission
// message.
void BuildToast(CityBuild& city) {
  Scene& scene = city.scene;
  MessageDialog& toast = menukit::ToastBox(scene, city.hud, kToastTop);
  toast.gameObject().AddComponent<ToastAnimation>().animator = toast.anim;
  toast.audioSource = Source(scene, "ToastSound", toast.transform());
  menukit::ToastMessage(scene, toast);

  // A square beside the minimap's top left corner: at the full button width it lay over the map.
  engine::Button& help =
      TextButton(scene, "ObjectiveHelpButton", city.hud, "?", {1, 1}, {-254, -84}, &toast, "ShowMessageAgain");
  help.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {64, 64};
  help.gameObject().SetActive(false);  // a job or mission shows it
  toast.objectiveHelpButton = help.gameObject();
  city.hub.objectHelpButton = help.gameObject();
}

// The mission countdown at the top of the screen, left of the pause button, which would hide its
// digits drawn behind it; hidden until a mission starts it.
void BuildTimer(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& object = Panel(scene, "MissionTimer", city.hud, {0.5f, 1}, {-250, -50}, {200, 56});
  auto& timer = object.AddComponent<MTimer>();
  timer.mission_time_text = kit::Label(scene, "MissionTimeText", object.transform(), "00:00", {0.5f, 0.5f}, {0, 0}, 40);
  // The beep repeats through the last ten seconds, until the count stops it.
  timer.beepAudioSource = Source(scene, "Beep", object.transform(), "TimerBeep", true);
  engine::AudioClips::Register("TimerBeep", 0.5f);
  object.SetActive(false);
  city.hub.timer = timer;
}

void BuildPassedPanel(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& panel = menukit::DialogBox(scene, "MissionPassed", city.dialogs, {720, 420}, {0.08f, 0.1f, 0.16f, 0.9f});
  panel.AddComponent<engine::ModalPanel>();
  auto& passed = panel.AddComponent<MMissionPassed>();

  GameObject& caption = Panel(scene, "MissionPassedText", panel.transform(), {0.5f, 1}, {0, -40}, {600, 90});
  kit::Label(scene, "Caption", caption.transform(), "MISSION PASSED", {0.5f, 0.5f}, {0, 0}, 56).color = Color::yellow();
  auto& fade = caption.AddComponent<engine::CanvasGroup>();
  fade.SetAlpha(0);
  passed.missionPassedText = fade;
  passed.rewardText = kit::Label(scene, "RewardText", panel.transform(), "$0", {0.5f, 0.5f}, {0, 10}, 44);

  TextButton(scene, "RestartButton", panel.transform(), "RESTART", {0.25f, 0}, {0, 30}, &passed, "restartfun");
  TextButton(scene, "HomeButton", panel.transform(), "HOME", {0.75f, 0}, {0, 30}, &passed, "homefun");
  panel.SetActive(false);
  passed.completepanel = panel;
  city.hub.missionCompleteDialog = panel;
}

void BuildFailedPanel(CityBuild& city, GameObject& story) {
  Scene& scene = city.scene;
  GameObject& panel = menukit::DialogBox(scene, "MissionFailed", city.dialogs, {720, 420}, {0.16f, 0.06f, 0.06f, 0.9f});
  panel.AddComponent<engine::ModalPanel>();
  auto& failed = panel.AddComponent<MissionFailedDialog>();
  kit::Label(scene, "Caption", panel.transform(), "MISSION FAILED", {0.5f, 1}, {0, -40}, 56).color = Color::red();
  TextButton(scene, "CloseButton", panel.transform(), "OK", {0.5f, 0}, {0, 30}, &failed, "DisableMe");
  failed.korvinStory = story;
  if (MTimer* timer = city.hub.timer.get()) failed.timer = timer->gameObject();
  panel.SetActive(false);
  city.hub.missionFailedDialog = panel;
}

void BuildLeaveJobDialog(CityBuild& city) {
  Scene& scene = city.scene;
  GameObject& panel = menukit::DialogBox(scene, "LeaveJobDialog", city.dialogs, {640, 320}, {0.1f, 0.12f, 0.2f, 0.95f});
  panel.AddComponent<engine::ModalPanel>();
  auto& dialog = panel.AddComponent<LeaveJobDialog>();
  kit::Label(scene, "Question", panel.transform(), "Do you want to leave the job?", {0.5f, 1}, {0, -50}, 32);
  // Pinned to the two bottom corners, so they keep apart on a box of this width.
  TextButton(scene, "YesButton", panel.transform(), "YES", {0, 0}, {60, 30}, &dialog, "Yes");
  TextButton(scene, "NoButton", panel.transform(), "NO", {1, 0}, {-60, 30}, &dialog, "No");
  panel.SetActive(false);  // a job vehicle shows it
}

}  // namespace

void BuildSoundsAndDialogs(CityBuild& city) {
  BuildSoundManager(city);
  BuildToast(city);
  BuildTimer(city);
  // The story's own objects in the city, shown again after a failed mission.
  GameObject& story = city.scene.CreateObject("KorvinStory");
  BuildPassedPanel(city);
  BuildFailedPanel(city, story);
  BuildLeaveJobDialog(city);
}

}  // namespace scenes::mainplay
