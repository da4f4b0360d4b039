/*
 * Passes the caller's engine to each scene module's own register function, one after another in
 * the order written; a further module with such a function needs its header included here and its
 * call added to the list.
 */
#include "scenes/Scenes.h"

#include "scenes/Boot.h"
#include "scenes/CharacterStage.h"
#include "scenes/Characters.h"
#include "scenes/IconPictures.h"
#include "scenes/K3Derby.h"
#include "scenes/MainMenu.h"
#include "scenes/MainPlay.h"
#include "scenes/ModularCharacterContent.h"
#include "scenes/PoliceStation.h"
#include "scenes/VeskIntro.h"
#include "scenes/WheelGame.h"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
  RegisterIconPictures(engine);
  RegisterCharacters(engine);
  RegisterModularCharacter(engine);
  RegisterCharacterStage(engine);
  RegisterBoot(engine);
  RegisterMainMenu(engine);
  RegisterPoliceStation(engine);
  RegisterVeskIntro(engine);
  RegisterMainPlay(engine);
  RegisterWheelGame(engine);
  RegisterK3Derby(engine);
}

}  // namespace scenes
