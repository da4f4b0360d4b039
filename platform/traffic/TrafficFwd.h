#pragma once

// The road-traffic package's components, for handles held before the package is included.
namespace traffic {
class TrafficSpawner;
}
