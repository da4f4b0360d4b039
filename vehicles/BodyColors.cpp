#include "vehicles/BodyColors.h"

#include "platform/engine/Random.h"

namespace {

engine::Color RandomPaint(float darkest) {
  const float r = engine::Random::Range(darkest, 1.f);
  const float g = engine::Random::Range(darkest, 1.f);
  const float b = engine::Random::Range(darkest, 1.f);
  return {r, g, b, 1};
}

}  // namespace

void BikeColor::Awake() {
  const engine::Color paint = RandomPaint(0.01f);
  for (std::size_t i = 0; i < bikeRenderer.size(); ++i) {
    engine::Renderer* renderer = bikeRenderer[i].get();
    // A renderer without its slot number in the list, or with one it has no material for, stays
    // as it is.
    if (!renderer || i >= index.size()) continue;
    if (const std::shared_ptr<engine::Material> slot = renderer->material(index[i])) slot->color = paint;
  }
}

void CarColor::Awake() {
  const engine::Color paint = RandomPaint(0.1f);
  for (const engine::Handle<engine::Renderer>& handle : carRenderer) {
    if (engine::Renderer* renderer = handle.get()) renderer->material()->color = paint;
  }
}
