#pragma once

#include "platform/carphysics/CarAIController.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class AI_DerbyCar;

// The car physics package's AI driver with the game's steps: in the arena it asks the manager
// for a target, and again whenever its target is gone; in the city it checks every second how
// close it is to the player, casting for obstacles and driving on the traffic's layer only while
// near him.
class GameAIDriver : public carphysics::CarAIController {
  KORVIN_COMPONENT(GameAIDriver, carphysics::CarAIController)
  static void Describe(engine::ClassBuilder<GameAIDriver>& c);

  static constexpr float kCloseToPlayer = 50;

  engine::Handle<AI_DerbyCar> aiDerbyCar;  // the arena only
  bool isClosedToPlayer = false;
  engine::Handle<engine::GameObject> audioObject;  // its first three sources are made 3D

  void Start() override;
  void FixedUpdate() override;
  void Stop() override;
  // Starts the check of the distance to the player (invoked by name in the city).
  void StartCloseCheck();

 private:
  engine::Routine<> GetCloseToPlayer();
};
