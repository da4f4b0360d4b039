#pragma once

#include <optional>

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
}

// Where a character who leaves a vehicle stands up: at `preferred` when his body has room there,
// else on the ground beside the vehicle on that side, else on the other side, else on its top.
// The room is checked against every solid collider, the vehicle's own among them, so nothing is
// pushed apart (and launched) by the next physics step. Empty when no spot has room.
std::optional<engine::Vector3> FindExitSpot(const engine::GameObject& vehicle, const engine::GameObject& character,
                                            const engine::Vector3& preferred, const engine::Vector3& up);
