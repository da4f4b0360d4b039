#pragma once

// The car physics package's components, for handles held before the package is included.
namespace carphysics {
class CarCamera;
class CarController;
}
