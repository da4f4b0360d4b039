#pragma once

namespace engine {
class GameObject;
}

namespace scenes {

// Makes a player character template of a figure: the capsule body and its locomotion, the player
// input, the event bus with the animation events, health and respawn, the items and the equip
// ability, and the seven drive abilities (the boat's and the tank's in teleport mode). Without
// animation clips to raise the entry and exit events, a stand-in plays them on time and moves
// the character to the seat and back out.
void BuildPlayerRig(engine::GameObject& root);

}  // namespace scenes
