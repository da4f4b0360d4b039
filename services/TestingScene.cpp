/*
 * Requests test ads from the shared ad manager and pays 100 for a finished rewarded ad, so two
 * rewards show "Reward Granted 200". The listener joins for the request and leaves once paid.
 */
#include "services/TestingScene.h"

#include <string>

#include "services/MaxAdManager.h"

void TestingScene::Describe(engine::ClassBuilder<TestingScene>& c) {
  c.Method("ShowInter", &TestingScene::ShowInter);
  c.Method("ShowRewarded", &TestingScene::ShowRewarded);
  c.Method("RewardDone", &TestingScene::RewardDone);
}

void TestingScene::ShowInter() {
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowInterstitial();
}

void TestingScene::ShowRewarded() {
  // Joined before the ad is asked for, so a reward raised inside that call still counts.
  MaxAdManager::OnRewardedAdCompletedEvent.Add(this, &TestingScene::RewardDone);
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowRewardedAd();
}

void TestingScene::RewardDone() {
  a += 100;
  if (engine::Text* text = rewartText.get()) text->SetText("Reward Granted " + std::to_string(a));
  MaxAdManager::OnRewardedAdCompletedEvent.Remove(this, &TestingScene::RewardDone);
}
