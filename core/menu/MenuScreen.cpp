/*
 * Leads from the main panel to the character screen and opens outside pages. The change of screen
 * has two halves: GoToCharacterSelection starts the blend, and UpdateCameraPosition swaps the
 * panels once BlackBlend::OnDone is raised.
 */
#include "core/menu/MenuScreen.h"

#include "core/hub/BlackBlend.h"
#include "core/menu/CharacterSelection.h"
#include "core/hub/MGameManager.h"
#include "core/menu/MenuController.h"
#include "platform/engine/Engine.h"

void MenuScreen::Describe(engine::ClassBuilder<MenuScreen>& c) {
  c.Method("GoToCharacterSelection", &MenuScreen::GoToCharacterSelection);
  c.Method("UpdateCameraPosition", &MenuScreen::UpdateCameraPosition);
  c.Method("MoreApps", &MenuScreen::MoreApps);
  c.Method("RateUs", &MenuScreen::RateUs);
  c.Method("OpenPrivacyPolicy", &MenuScreen::OpenPrivacyPolicy);
  c.Method("OpenYoutube", &MenuScreen::OpenYoutube);
}

void MenuScreen::OnEnable() {
  // Listens only while the panel is enabled, since other screens use the same event: a blend
  // started elsewhere must not open the character screen.
  BlackBlend::OnDone.Add(this, &MenuScreen::UpdateCameraPosition);
  if (engine::GameObject* back = backGround.get()) back->SetActive(true);
}

void MenuScreen::OnDisable() {
  BlackBlend::OnDone.Remove(this, &MenuScreen::UpdateCameraPosition);
  if (engine::GameObject* back = backGround.get()) back->SetActive(false);
}

void MenuScreen::GoToCharacterSelection() {
  if (MenuController* menu = MenuController::Instance.get()) menu->NextButtonAudio();
  if (engine::Animator* blend = anim.get()) blend->SetTrigger("BlendIn");
}

void MenuScreen::UpdateCameraPosition() {
  if (engine::Animator* blend = anim.get()) blend->SetTrigger("BlendOut");
  // Hiding the panel also runs OnDisable, which drops the blend listener and hides the background.
  gameObject().SetActive(false);
  if (CharacterSelection* carousel = cS.get()) carousel->gameObject().SetActive(true);
}

void MenuScreen::MoreApps() { engine().app().OpenUrl(developerPageUrl); }

// The market scheme is handled by the store app on Android.
void MenuScreen::RateUs() { engine().app().OpenUrl("market://details?id=" + appIdentifier); }

void MenuScreen::OpenPrivacyPolicy() { engine().app().OpenUrl(privacyPolicyUrl); }

void MenuScreen::OpenYoutube() { engine().app().OpenUrl(MGameManager::Instance().youtubeLink); }
