#pragma once

// While a cut-scene or a mission's intro plays, the player's input is off and what it last asked
// for is dropped, on foot and in the vehicle he drives, so held keys leave him where the scene put
// him: hiding the HUD's controls stops no key. Nothing without a hub or a player.
namespace hub {

void HoldPlayerInput(bool hold);

// One holder's hold, for a holder with several ways out: it gives back only a hold it took, and
// only once.
class PlayerHold {
 public:
  void Hold() {
    held_ = true;
    HoldPlayerInput(true);
  }
  void Release() {
    if (!held_) return;
    held_ = false;
    HoldPlayerInput(false);
  }

 private:
  bool held_ = false;
};

}  // namespace hub
