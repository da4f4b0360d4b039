#pragma once

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
}

namespace bikephysics {
class BikeControl;
}

namespace character {
class HumanoidIK;
}

class RMCDriveSource;

namespace scenes::kit {

// A rider's figure from the seat up and down: a torso and a head, and arms and legs of two
// jointed bones each that the inverse kinematics puts on the grips and the pegs.
character::HumanoidIK& RiderFigure(engine::GameObject& root, const engine::Color& clothes, const engine::Color& skin);

// The body every motorbike of the city shares: a 220 kg frame on two wheels of the car
// package (steered at the front, driven at the rear), grips, pegs and a seat for its rider,
// wheelie poses, boost flames, a headlight, its knock-over and a start location on its left.
// Its controller waits switched off until a drive source seats somebody.
bikephysics::BikeControl& BuildBikeBody(engine::GameObject& root, const engine::Color& colour);

// The bike's drive source, seated at the body's driver location.
RMCDriveSource& AddBikeSource(engine::GameObject& root, bool traffic);

}  // namespace scenes::kit
