#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/Events.h"
#include "core/hub/LeftVehicleSet.h"
#include "platform/engine/Handle.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// The few things components ask of the city's hub, without seeing the hub itself. Each one is
// safe where there is no hub (the menu, a test scene): a question answers nothing and a command
// does nothing.
namespace hub {

// Raised when the player's vehicle mode changed, so that whatever follows the active camera
// picks it again. The hub raises it; it is the hub's onCameraChanged.
using CameraChanged = engine::StaticEvent<>;
extern CameraChanged cameraChanged;

// Whether the scene has a hub at all.
bool Exists();
// The player's body, or null.
engine::Transform* Player();
// The camera of the player's vehicle mode, or null.
engine::Camera* ActiveCamera();
// The vehicles the player got out of that still stand where he left them, the one he left last at
// the end; none without a hub. The drive sources set one on his exit and forget it once he is
// back in or it has gone back (to the traffic, its pool or its home); a destroyed one drops out.
// A few at most (LeftVehicleSet::kMost): past that the one he left longest ago is dropped.
// Forget does nothing for a vehicle that is not held.
std::span<const engine::Handle<engine::Transform>> LeftVehicles();
void SetLeftVehicle(engine::Transform& vehicle);
void ForgetLeftVehicle(const engine::Transform& vehicle);
// Points the last screen indicator at target, or makes one when it is gone; null is ignored.
void PointIndicator(engine::Transform* target);
void ClearIndicators();
// The guide line from the player to target; null does nothing.
void GuideTo(engine::Transform* target);
void StopGuide();
// Adds coins through the wallet, saved at once and counted up on the city's label.
void Pay(std::int32_t coins);
// A general message on the screen for seconds.
void Toast(const std::string& text, float seconds);

}  // namespace hub
