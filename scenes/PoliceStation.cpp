#include "scenes/PoliceStation.h"

#include "platform/engine/Engine.h"

namespace scenes {

void RegisterPoliceStation(engine::Engine&) {}

}  // namespace scenes
