#pragma once

// The motorbike physics package's components, for handles held before the package is included.
namespace bikephysics {
class BikeCamera;
}
