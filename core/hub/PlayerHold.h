#pragma once

// While a cut-scene or a mission's intro plays, the player's input is off and what it last asked
// for is dropped, on foot and in the vehicle he drives, so held keys leave him where the scene put
// him: hiding the HUD's controls stops no key. Nothing without a hub or a player.
namespace hub {

void HoldPlayerInput(bool hold);

}  // namespace hub
