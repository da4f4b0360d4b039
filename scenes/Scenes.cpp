#include "scenes/Scenes.h"

#include "scenes/MainPlay.h"

namespace scenes {

void RegisterAll(engine::Engine& engine) { RegisterMainPlay(engine); }

}  // namespace scenes
