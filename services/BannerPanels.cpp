/*
 * Passes the panels' enable and disable callbacks on to the ad manager, which is looked up afresh
 * at each call and skipped when there is none; the derby panel instead runs two independent timed
 * routines over its own handles.
 */
#include "services/BannerPanels.h"

#include <string>

#include "platform/engine/Log.h"
#include "services/MaxAdManager.h"

void ShowBigBanner::OnEnable() {
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowMRec();
}

void ShowBigBanner::OnDisable() {
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->HideMRec();
}

// Registers the name that OnEnable gives to Invoke; the two strings must stay the same.
void StartupBB::Describe(engine::ClassBuilder<StartupBB>& c) { c.Method("ShowMRectBanner", &StartupBB::ShowMRectBanner); }

void StartupBB::OnEnable() { Invoke("ShowMRectBanner", 5); }

void StartupBB::OnDisable() {
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->HideMRec();
}

void StartupBB::ShowMRectBanner() {
  engine::Log::Info("ShowBanner");
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowMRec();
}

void DerbyBigBanner::OnEnable() {
  StartRoutine(ShowBannerLater());
  StartRoutine(CountDown());
}

engine::Routine<> DerbyBigBanner::ShowBannerLater() {
  co_await engine::WaitForSecondsRealtime(3);
  if (engine::GameObject* banner = bigBannerObj.get()) banner->SetActive(true);
}

// On the first showing, with count at 7, the text goes 6, 5 and so on to 0 at one-second steps, so
// the close button appears after about seven seconds.
engine::Routine<> DerbyBigBanner::CountDown() {
  for (;;) {
    co_await engine::WaitForSecondsRealtime(1);
    --count;
    if (engine::Text* text = countText.get()) text->SetText(std::to_string(count));
    if (count <= 0) break;
  }
  if (engine::GameObject* close = closeButton.get()) close->SetActive(true);
  if (engine::Text* text = countText.get()) text->gameObject().SetActive(false);
}
