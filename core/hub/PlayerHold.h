#pragma once

#include <cstdint>
#include <vector>

#include "core/hub/CoreFwd.h"
#include "platform/carphysics/CarPhysicsFwd.h"
#include "platform/engine/Handle.h"

class HeldControls;

// While a cut-scene or a mission's intro plays, the player's input is off and what it last asked
// for is dropped, on foot and in the vehicle he drives, so held keys leave him where the scene put
// him: hiding the HUD's controls stops no key. Nothing without a hub or a player.
namespace hub {

// What the holds took on one hub. The holds are counted: the player is free again only once each
// of them is given back, and each vehicle held is given back to itself, wherever he sits by then.
struct HeldInput {
  std::int32_t holds = 0;
  std::vector<engine::Handle<carphysics::CarController>> cars;
  std::vector<engine::Handle<HeldControls>> controls;  // a helicopter's, the jet-pack's, a plane's, the train's
};

// Adds one hold on the scene's hub (true) or gives one back (false; none held: nothing). A holder
// with more than one way out takes its hold through a PlayerHold instead, which gives back only
// what it took.
void HoldPlayerInput(bool hold);
// Whether any hold is on the player's input now.
bool PlayerInputHeld();

// One holder's hold: taken once however often Hold is called, and given back once, to the hub it
// was taken on, however many of the holder's ways out call Release.
class PlayerHold {
 public:
  PlayerHold() = default;
  PlayerHold(const PlayerHold&) = delete;
  PlayerHold& operator=(const PlayerHold&) = delete;

  void Hold();
  void Release();
  bool held() const { return held_; }

 private:
  engine::Handle<KorvinController> hub_;
  bool held_ = false;
};

}  // namespace hub
