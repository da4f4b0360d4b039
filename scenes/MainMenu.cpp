#include "scenes/MainMenu.h"

#include "platform/engine/Engine.h"

namespace scenes {

void RegisterMainMenu(engine::Engine&) {}

}  // namespace scenes
