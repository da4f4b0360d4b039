/*
 * Runs a prize wheel while the game stands still. Enabling it stops game time, MoveWheel starts a
 * spin, and Update slows the wheel until ScoreSpin looks up the segment above this object. A
 * readable segment sets the reward and shows the reward panel, which pays the amount as it is
 * enabled. A tap is then refused until ResetSpinWheel, which follows a rewarded ad or an
 * unreadable segment. The opener hides the city's view and canvas, and CloseButton brings them
 * back.
 */
#include "core/hud/SpinWheel.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/hub/Hub.h"
#include "core/hub/MGameManager.h"
#include "core/hub/Wallet.h"
#include "core/hud/PauseDialogs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rendering.h"
#include "platform/physics2d/Physics2D.h"
#include "services/MaxAdManager.h"

void SpinWheel::Describe(engine::ClassBuilder<SpinWheel>& c) {
  c.Method("MoveWheel", &SpinWheel::MoveWheel);
  c.Method("CloseButton", &SpinWheel::CloseButton);
  c.Method("ResetSpinWheel", &SpinWheel::ResetSpinWheel);
}

void SpinWheel::OnEnable() {
  engine::AudioListener::SetVolume(0);
  // Game time is about to stop, so the colliders must follow the turning wheel without a physics
  // step for the ray in ScoreSpin to meet them where they now are.
  engine().Service<physics2d::Physics2D>().autoSyncTransforms = true;
  engine().time().timeScale = 0;
  spinning = false;
  isRewarded = false;
}

// Puts back fixed values, not those found on enabling: time always runs again afterwards. The
// volume comes from the game manager, which OnEnable left untouched when it muted the listener.
void SpinWheel::OnDisable() {
  engine::AudioListener::SetVolume(MGameManager::Instance().volume);
  engine().Service<physics2d::Physics2D>().autoSyncTransforms = false;
  engine().time().timeScale = 1;
}

// isMoved outlasts the spin itself, so one tap gives one spin until ResetSpinWheel clears it.
void SpinWheel::MoveWheel() {
  if (isMoved) return;
  if (engine::GameObject* hint = spinWheelTapText.get()) hint->SetActive(false);
  isMoved = true;
  if (spinning) return;
  isRewarded = false;
  if (engine::AudioSource* sound = audioSource.get()) sound->Play();
  engine::Log::Info("MoveWheel");
  currentSpeed = engine::Random::Range(minSpeed, maxSpeed);
  spinning = true;
}

// Slows the wheel evenly: a start at 300 with a slowdown of 100 takes about 3 seconds and turns it
// by about 450.
void SpinWheel::Update() {
  if (!spinning) return;
  // Unscaled, because OnEnable set the time scale to zero and a scaled step would never turn the
  // wheel.
  const float dt = engine().time().unscaledDeltaTime;
  if (engine::Transform* turning = wheel.get()) turning->Rotate({0, 0, currentSpeed * dt});
  currentSpeed -= slowdownSpeed * dt;
  if (currentSpeed <= 0) {
    // Both are cleared before ScoreSpin, which may set them again for a further short turn; the
    // other order would cancel it.
    spinning = false;
    currentSpeed = 0;
    ScoreSpin();
  }
  if (engine::AudioSource* sound = audioSource.get()) {
    // Pitch falls with the speed: at half of maxSpeed and a multiplier of 2 it is 1, and the lower
    // limit of 0.3 holds it up near the stop.
    sound->pitch = std::clamp(currentSpeed / maxSpeed * pitchMultiplier, 0.3f, 5.f);
  }
}

// Accepts a name only if all of it is a non-negative int32: "500" gives 500, while "500x", "-5", "
// 500", an empty name and a number too large give nothing.
std::optional<std::int32_t> SpinWheel::SegmentValue(std::string_view name) {
  std::int32_t value = 0;
  const char* end = name.data() + name.size();
  const auto [stop, error] = std::from_chars(name.data(), end, value);
  if (name.empty() || error != std::errc() || stop != end || value < 0) return std::nullopt;
  return value;
}

void SpinWheel::ScoreSpin() {
  if (engine::AudioSource* sound = audioSource.get()) sound->Stop();
  if (isRewarded) return;
  isRewarded = true;
  const engine::Vector3 at = transform().position();
  // The ray starts at this object's own position and points straight up, so the segment that has
  // come to rest above it wins.
  const auto hit = engine().Service<physics2d::Physics2D>().Raycast({at.x, at.y}, engine::Vector2::up());
  if (!hit || !hit->collider) {
    // Between two segments: a short turn more, without sound, and another look.
    isRewarded = false;
    // isMoved stays set, so taps remain blocked during the extra turn.
    currentSpeed = static_cast<float>(engine::Random::Range(20, 50));
    spinning = true;
    return;
  }
  const std::string& name = hit->collider->gameObject().name();
  engine::Log::Info(name);
  const std::optional<std::int32_t> value = SegmentValue(name);
  if (!value) {
    // A segment the scene misnamed pays nothing; the player may spin again.
    engine::Log::Warning("Spin wheel segment '" + name + "' is not a whole number; nothing won");
    ResetSpinWheel();
    return;
  }
  // Must be set before the panel is shown, because the panel reads it in its OnEnable.
  reward = *value;
  if (engine::GameObject* panel = rewardPanel.get()) panel->SetActive(true);
}

void SpinWheel::ResetSpinWheel() {
  isMoved = false;
  isRewarded = false;
  spinning = false;
  if (engine::GameObject* hint = spinWheelTapText.get()) hint->SetActive(true);
}

// Allows another spin. Hiding the panel matters as well: it pays in OnEnable, so it has to be off
// for the next win to enable it again.
void SpinWheel::OnRewardedAdWatched() {
  watchedRewardedAd = true;
  ResetSpinWheel();
  if (engine::GameObject* panel = rewardPanel.get()) panel->SetActive(false);
}

void SpinWheel::CloseButton() {
  // A player who has watched a rewarded ad on this wheel is spared the closing one.
  if (!watchedRewardedAd) {
    if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowInterstitial();
  }
  engine().UnloadScene(kSceneName);
  if (engine::Camera* camera = engine::Camera::main()) camera->farClipPlane = kRestoredFarClip;
  if (engine::GameObject* canvas = engine().FindWithTag("MainCanvas")) {
    if (auto* drawn = canvas->GetComponent<engine::Canvas>()) drawn->SetEnabled(true);
  }
}

// ---- SpinWheelRewardPanel ---------------------------------------------------------------------

void SpinWheelRewardPanel::Describe(engine::ClassBuilder<SpinWheelRewardPanel>& c) {
  c.Method("WatchAd", &SpinWheelRewardPanel::WatchAd);
}

// Pays the reward each time the panel is enabled, so it should be activated once per win. The
// total is read after the payment.
void SpinWheelRewardPanel::OnEnable() {
  SpinWheel* wheel = spinWheel.get();
  if (!wheel) return;
  const std::int32_t won = wheel->reward;
  if (engine::Text* text = rewardText.get()) {
    text->SetText("YOU GOT\n<color=green>$" + std::to_string(won) + "</color>\nIN GAME CASH");
  }
  if (hub::Exists()) {
    hub::Pay(won);
  } else {
    // Over a scene without a hub the win still goes to the stored coins.
    Wallet::Add(won);
    engine().prefs().Save();
  }
  if (engine::Text* total = TotalrewardText.get()) total->SetText(std::to_string(Wallet::Balance()));
}

void SpinWheelRewardPanel::WatchAd() {
  SpinWheel* wheel = spinWheel.get();
  MaxAdManager* ads = MaxAdManager::Instance.get();
  if (!wheel || !ads) return;
  // The callback goes to the wheel, which resets itself and hides this panel.
  ads->ShowRewardedAd(wheel, &SpinWheel::OnRewardedAdWatched);
}

// ---- SpinWheelOpener --------------------------------------------------------------------------

void SpinWheelOpener::Describe(engine::ClassBuilder<SpinWheelOpener>& c) {
  c.Method("OpenSpinWheel", &SpinWheelOpener::OpenSpinWheel);
}

void SpinWheelOpener::OpenSpinWheel() {
  MaxAdManager* ads = MaxAdManager::Instance.get();
  // Checked before anything is hidden: if the wheel does not open, no CloseButton is there to
  // bring the view back.
  if (!ads) {
    engine::Log::Warning("No ad manager: the spin wheel stays closed");
    return;
  }
  // Closing the wheel sets the game going again: over a dialog that stopped the game, or a death
  // whose dialog comes while the wheel is shown, that dialog was left up with the city running.
  if (engine().time().timeScale == 0 || PlayerLiesDead()) return;
  // CloseButton reverses this step and the next, so a change to what is hidden here needs its
  // counterpart there.
  if (engine::Camera* camera = engine::Camera::main()) camera->farClipPlane = SpinWheel::kHiddenFarClip;
  if (engine::GameObject* canvas = engine().FindWithTag("MainCanvas")) {
    if (auto* drawn = canvas->GetComponent<engine::Canvas>()) drawn->SetEnabled(false);
  }
  ads->ShowSpinWheelAd();
}
