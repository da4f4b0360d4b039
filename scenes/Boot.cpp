#include "scenes/Boot.h"

#include "platform/engine/Engine.h"

namespace scenes {

void RegisterBoot(engine::Engine&) {}

}  // namespace scenes
