#include "vehicles/BodyColors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Random.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;

constexpr std::uint64_t kLowest = 0;
constexpr std::uint64_t kHighest = ~std::uint64_t{0};

class BodyColorsTest : public testsupport::EngineFixture {
 protected:
  // The draws come out as red lowest, green highest, blue lowest.
  engine::ScopedRandomSource draws{std::make_unique<engine::SequenceRandomSource>(
      std::vector<std::uint64_t>{kLowest, kHighest, kLowest})};

  engine::Renderer& Part(engine::Scene& scene, const char* name) {
    auto& renderer = scene.CreateObject(name).AddComponent<engine::Renderer>();
    renderer.SetSharedMaterial(std::make_shared<engine::Material>("Shared"));
    return renderer;
  }
};

TEST_F(BodyColorsTest, ACarIsPaintedOnceWithOneColourOnEveryRendererOwnMaterial) {
  std::vector<engine::Renderer*> parts;
  std::shared_ptr<engine::Material> shared;
  LoadScene([&](engine::Scene& scene) {
    parts = {&Part(scene, "Body"), &Part(scene, "Doors")};
    shared = parts[0]->sharedMaterial();
    auto& paint = scene.CreateObject("Car").AddComponent<CarColor>();
    for (engine::Renderer* part : parts) paint.carRenderer.emplace_back(part);
    paint.carRenderer.emplace_back(nullptr);  // a renderer gone missing is skipped
  });
  for (engine::Renderer* part : parts) {
    EXPECT_TRUE(part->hasOwnMaterial());
    EXPECT_EQ(part->material()->color, (Color{0.1f, 1, 0.1f, 1}));
  }
  EXPECT_EQ(shared->color, Color::white());  // the template's material stays as it was
}

TEST_F(BodyColorsTest, ABikeIsPaintedOnTheSlotGivenBesideEachRenderer) {
  std::vector<engine::Renderer*> parts;
  LoadScene([&](engine::Scene& scene) {
    parts = {&Part(scene, "Tank"), &Part(scene, "Fender"), &Part(scene, "Seat"), &Part(scene, "Mirror")};
    // The fender has a chrome trim first and its paint second.
    parts[1]->SetSharedMaterials({std::make_shared<engine::Material>("Chrome"), std::make_shared<engine::Material>("Paint")});
    auto& paint = scene.CreateObject("Bike").AddComponent<BikeColor>();
    for (engine::Renderer* part : parts) paint.bikeRenderer.emplace_back(part);
    // The seat has a slot number it has no material for, the mirror none at all.
    paint.index = {0, 1, 2};
  });
  EXPECT_EQ(parts[0]->material()->color, (Color{0.01f, 1, 0.01f, 1}));
  EXPECT_FALSE(parts[1]->hasOwnMaterial(0));
  EXPECT_EQ(parts[1]->sharedMaterialAt(0)->color, Color::white());
  EXPECT_EQ(parts[1]->sharedMaterialAt(1)->color, (Color{0.01f, 1, 0.01f, 1}));
  EXPECT_FALSE(parts[2]->hasOwnMaterial());
  EXPECT_EQ(parts[2]->materialCount(), 1);
  EXPECT_FALSE(parts[3]->hasOwnMaterial());
}

}  // namespace
