/*
 * Turns a button press into a vehicle dropped ahead of the player. WatchRewardedCheatAd stores the
 * requested kind and leads, at once or after the ad, to OnRewardDone, which draws a distance and
 * one vehicle of that kind for DropBeforePlayer. The request travels through fields because the
 * reward callback takes no arguments, so cheatNumber and xRand must be set before the drop. The
 * panel closes whether or not a vehicle came.
 */
#include "core/hud/InGameCheats.h"

#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Network.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody.h"
#include "services/MaxAdManager.h"

namespace {

constexpr int kNearest = 5;
constexpr int kFurthestBeyond = 15;  // exclusive: 5 to 14
constexpr float kDropHeight = 5;

}  // namespace

void InGameCheats::Describe(engine::ClassBuilder<InGameCheats>& c) {
  c.Method("WatchRewardedCheatAd", &InGameCheats::WatchRewardedCheatAd);
  c.Method("OnRewardDone", &InGameCheats::OnRewardDone);
  c.Method("OpenYoutubeChannel", &InGameCheats::OpenYoutubeChannel);
}

void InGameCheats::Awake() { engine().prefs().SetInt(kCheatAdsKey, 0); }

void InGameCheats::OnEnable() {
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->DialogOpenAudio();
  UpdateCaption();
  if (!engine().Service<engine::NetworkReachability>().IsReachable()) {
    if (engine::Text* text = watchAdText.get()) text->SetText("<color=red>NOT CONNECTED TO INTERNET</color>");
  }
}

void InGameCheats::UpdateCaption() {
  // The counter only ever goes down, so the panel always reads free.
  if (engine::Text* text = remaingAds.get()) text->SetText("<color=green>CHEAT SYSTEM IS FREE TO TO USE</color>");
  if (engine::Text* text = watchAdText.get()) text->gameObject().SetActive(false);
}

void InGameCheats::WatchRewardedCheatAd(int num) {
  // Another press before the reward arrives replaces this number, and the reward then brings the
  // newer kind.
  cheatNumber = num;
  MaxAdManager* ads = MaxAdManager::Instance.get();
  if (!ads) {
    OnRewardDone();
    return;
  }
  // Runs only when the reward is granted; an ad that is not ready leaves the panel as it is.
  ads->ShowRewardedAd(this, &InGameCheats::OnRewardDone);
}

InGameCheats::Vehicles* InGameCheats::VehiclesOf(std::int32_t kind) {
  switch (kind) {
    case kCar: return &cars;
    case kBike: return &bikes;
    case kJetPack: return &jetPack;
    case kHeli: return &heli;
    case kTank: return &tanks;
    case kJetPlane: return &jetPlane;
    default: return nullptr;
  }
}

void InGameCheats::OnRewardDone() {
  engine::PreferenceStore& prefs = engine().prefs();
  // Saturates at the lowest integer instead of overflowing; from the 0 set in Awake, two
  // deliveries leave -2.
  prefs.SetInt(kCheatAdsKey, engine::SaturatingSub(prefs.GetInt(kCheatAdsKey), 1));
  UpdateCaption();
  xRand = static_cast<float>(engine::Random::Range(kNearest, kFurthestBeyond));
  zRand = static_cast<float>(engine::Random::Range(kNearest, kFurthestBeyond));
  Vehicles* kind = VehiclesOf(cheatNumber);
  // A kind the scene holds none of brings nothing, as an unknown one does.
  if (!kind || kind->empty()) {
    Close();
    return;
  }
  // The upper bound is exclusive, so a list of 3 draws 0, 1 or 2. If the drawn object no longer
  // exists, nothing is dropped.
  rand = engine::Random::Range(0, static_cast<int>(kind->size()));
  if (engine::GameObject* vehicle = (*kind)[static_cast<std::size_t>(rand)].get()) DropBeforePlayer(*vehicle);
  Close();
}

void InGameCheats::DropBeforePlayer(engine::GameObject& vehicle) {
  KorvinController* hub = KorvinController::manager.get();
  engine::Transform* player = hub ? hub->player.get() : nullptr;
  if (!player) return;
  engine::Transform& at = vehicle.transform();
  // With xRand 8, a player at (100, 0, 50) facing (0, 0, 1) gets the vehicle at (100, 5, 58).
  at.SetPosition(player->position() + player->forward() * xRand + engine::Vector3{0, kDropHeight, 0});
  // Clears any tilt left from earlier use; a helicopter keeps the rotation it had.
  if (cheatNumber != kHeli) at.SetRotation(engine::Quaternion::identity());
  vehicle.SetActive(true);
  // A kinematic body ignores gravity, so the vehicle would hang in the air without this.
  if (auto* body = vehicle.GetComponent<physics::Rigidbody>()) body->SetIsKinematic(false);
  at.SetParent(nullptr);
}

void InGameCheats::Close() {
  gameObject().SetActive(false);
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->CheatClipPlay();
}

void InGameCheats::OpenYoutubeChannel() { engine().app().OpenUrl(MGameManager::Instance().youtubeLink); }
