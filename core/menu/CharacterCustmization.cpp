/*
 * Handles the customiser screen's play button and popups, the end of the intro, and the showroom's
 * motion. StartGame has the weapon keys stored, then loads the intro or the city depending on a
 * saved flag; EndIntro loads the city from the intro. In camorbit, Update eases a turn rate kept
 * between frames and swings the camera by it, while camchange jumps to a preset and decides
 * whether the swing goes on.
 */
#include "core/menu/CharacterCustmization.h"

#include <algorithm>

#include "core/menu/MenuController.h"
#include "core/menu/MenueScreen.h"
#include "core/menu/WeaponSelection.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/loading/LoadingScreen.h"

engine::Handle<CharacterCustmization> CharacterCustmization::Instance;

void CharacterCustmization::Describe(engine::ClassBuilder<CharacterCustmization>& c) {
  c.Method("StartGame", &CharacterCustmization::StartGame);
  c.Method("ShowNoCashPopup", &CharacterCustmization::ShowNoCashPopup);
  c.Method("NotadsAvailblePopup", &CharacterCustmization::NotadsAvailblePopup);
}

void CharacterCustmization::Awake() {
  Instance = this;
  engine().app().SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

void CharacterCustmization::StartGame() {
  // This road to the city passes the weapon screen by, which stores the keys the city's weapon
  // lock reads when it first opens; without them there the free guns were locked and a locked
  // one cost nothing.
  if (MenuController* menu = MenuController::Instance.get()) {
    engine::GameObject* weapons = menu->weaponSelection.get();
    if (WeaponSelection* screen = weapons ? weapons->GetComponent<WeaponSelection>() : nullptr) screen->StoreWeaponKeys();
  }
  engine::PreferenceStore& prefs = engine().prefs();
  auto& loader = engine().Service<loading::LoadingScreen>();
  if (prefs.HasKey(kIntroKey)) {
    loader.LoadScene("MainPlay");
  } else {
    // Set before the intro loads, not at its end, so an intro left halfway is not played again
    // from this button.
    prefs.SetInt(kIntroKey, 1);
    loader.LoadScene("VeskIntro");
  }
}

void CharacterCustmization::ShowNoCashPopup() {
  MenueScreensController* screens = MenueScreensController::instance.get();
  MenueScreen* popup = NoCashPopup.get();
  if (!screens || !popup) return;
  screens->OpenNewScreen(*popup);
}

void CharacterCustmization::NotadsAvailblePopup() {
  engine::SetActive(NotadsAvailble, true);
  StartRoutine(HideNoAdsLater());
}

engine::Routine<> CharacterCustmization::HideNoAdsLater() {
  co_await engine::WaitForSeconds(3);
  engine::SetActive(NotadsAvailble, false);
}

void CutSceneHandler::Describe(engine::ClassBuilder<CutSceneHandler>& c) {
  c.Method("EndIntro", &CutSceneHandler::EndIntro);
}

void CutSceneHandler::EndIntro() {
  engine::Log::Info("ABC");
  engine().Service<loading::LoadingScreen>().LoadScene("MainPlay");
}

void camorbit::Describe(engine::ClassBuilder<camorbit>& c) { c.Method("camchange", &camorbit::camchange); }

void camorbit::Start() {
  if (engine::Transform* around = target.get()) {
    point = around->position();
    // The camera is aimed just this once; the orbit in Update keeps the aim.
    transform().LookAt(point);
  }
  rotateon = true;
}

void camorbit::Update() {
  if (!rotateon) return;
  const engine::Input& input = engine().input();
  const float delta = engine().time().deltaTime;
  engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
  float fovGoal = 60;
  if (input.GetButton("Fire1") && rotatio) {
    // At the default speed of 5, a drag reading 3 is clamped to 2 and gives a goal of 10 degrees a
    // frame. With a delta of 0.02 the rate covers a tenth of the gap, so 0.1 becomes 1.09.
    const float goal = cameraRotateSpeed * engine::mathf::Clamp(input.GetAxis("Mouse X"), -2, 2);
    x += (goal - x) * engine::mathf::Clamp01(delta * 5);
    // A view outside 50 to 60 is pulled into that range at once, then eased towards 50.
    if (camera) camera->fieldOfView = engine::mathf::Clamp(camera->fieldOfView, 50, 60);
    fovGoal = 50;
  } else {
    // The idle drift: 5 * 0.02 is 0.1 degrees a frame, reached twice as fast as a drag's goal.
    const float goal = cameraRotateSpeed * 0.02f;
    x += (goal - x) * engine::mathf::Clamp01(delta * 10);
  }
  // The clamped factor makes a frame longer than a second land on the goal instead of passing it.
  if (camera) camera->fieldOfView += (fovGoal - camera->fieldOfView) * engine::mathf::Clamp01(delta);
  // About the point, round the world's up axis.
  const engine::Quaternion turn = engine::Quaternion::AngleAxis(x, engine::Vector3::up());
  // Turning the offset and the rotation by the same amount keeps the distance to the point and its
  // place in the view.
  transform().SetPositionAndRotation(point + turn * (transform().position() - point), turn * transform().rotation());
}

void camorbit::camchange(int no) {
  if (no < 0 || no >= static_cast<int>(campos.size())) return;
  if (engine::Transform* pose = campos[static_cast<std::size_t>(no)].get()) {
    transform().SetPositionAndRotation(pose->position(), pose->rotation());
  }
  // Set even when the preset's handle is empty: the camera then stays where it is, but the orbit
  // still starts or stops.
  rotateon = no == 0;
}

void CarRotation::FixedUpdate() {
  // The speed is a turn per fixed step, not per second: 20 at normal time scale, 1 at a scale of
  // 0.05.
  transform().Rotate({speed * engine().time().timeScale, 0, 0});
}
