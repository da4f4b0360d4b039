#pragma once

#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"

class CharacterSelection;

// The menu's main panel: play leads through the black blend to the character screen; the other
// buttons open the maker's pages.
class MenuScreen : public engine::Component {
  KORVIN_COMPONENT(MenuScreen, engine::Component)
  static void Describe(engine::ClassBuilder<MenuScreen>& c);

  engine::Handle<engine::Transform> characterCamera;  // not used
  engine::Handle<CharacterSelection> cS;
  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::GameObject> backGround;
  // Addresses of the maker's pages; the store link is built from the app's identifier.
  std::string developerPageUrl = "https://play.google.com/store/apps/dev?id=korvin.city.games";
  std::string privacyPolicyUrl = "https://korvincity.example/privacy-policy";
  std::string appIdentifier = "com.korvin.city.police";

  void OnEnable() override;
  void OnDisable() override;

  void GoToCharacterSelection();
  void UpdateCameraPosition();
  void MoreApps();
  void RateUs();
  void OpenPrivacyPolicy();
  void OpenYoutube();
};
