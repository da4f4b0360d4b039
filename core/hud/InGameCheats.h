#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// The in-game cheat panel: six buttons, one per vehicle kind, each of which, once the player has
// watched a rewarded ad (at once when the game has no ad manager), brings one of the scene's
// pre-placed vehicles of that kind beside the player. A vehicle brought before may be picked
// again: it is then moved from wherever it is.
class InGameCheats : public engine::Component {
  KORVIN_COMPONENT(InGameCheats, engine::Component)
  static void Describe(engine::ClassBuilder<InGameCheats>& c);

  using Vehicles = std::vector<engine::Handle<engine::GameObject>>;

  // A counter of cheats delivered, reset whenever the panel is made.
  static constexpr const char* kCheatAdsKey = "CheatAds";
  enum Kind : std::int32_t { kCar = 0, kBike = 1, kJetPack = 2, kHeli = 3, kTank = 4, kJetPlane = 5 };

  Vehicles cars;
  Vehicles bikes;
  Vehicles jetPack;
  Vehicles heli;
  Vehicles tanks;
  Vehicles jetPlane;
  std::int32_t cheatNumber = 0;
  std::int32_t rand = 0;
  float xRand = 0;
  float zRand = 0;  // drawn and not used
  engine::Handle<engine::Text> remaingAds;
  engine::Handle<engine::Text> watchAdText;

  void Awake() override;
  void OnEnable() override;

  void WatchRewardedCheatAd(int num);
  void OnRewardDone();
  void OpenYoutubeChannel();

 private:
  void UpdateCaption();
  Vehicles* VehiclesOf(std::int32_t kind);
  void Close();
  // Stands the drawn vehicle xRand metres ahead of the player and a drop above him, and lets it fall.
  void DropBeforePlayer(engine::GameObject& vehicle);
};
