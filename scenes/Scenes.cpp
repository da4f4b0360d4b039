#include "scenes/Scenes.h"

#include "scenes/Characters.h"
#include "scenes/MainPlay.h"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
  RegisterCharacters(engine);
  RegisterMainPlay(engine);
}

}  // namespace scenes
