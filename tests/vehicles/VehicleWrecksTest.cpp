#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"
#include "vehicles/VehicleWrecks.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Wrecks in a scene of their own: no hub and no sound manager, as in the derby's arena.
class VehicleWrecksTest : public testsupport::EngineFixture {
 protected:
  ~VehicleWrecksTest() override { DestructiveCar::holderWithoutHub.Reset(); }

  // A wreck under the holder, inactive, with a part of each given list length: parts, bodies,
  // rest markers.
  template <class Wreck>
  Wreck& MakeWreck(engine::Scene& scene, Transform& holder, int parts, int bodies, int markers) {
    GameObject& root = scene.CreateObject("Wreck", &holder);
    root.SetActive(false);
    auto& wreck = root.AddComponent<Wreck>();
    for (int i = 0; i < parts; ++i) {
      GameObject& part = scene.CreateObject("Part" + std::to_string(i), &root.transform());
      part.transform().SetLocalPosition({static_cast<float>(i), 1, 0});
      part.AddComponent<physics::BoxCollider>();
      auto& body = part.AddComponent<physics::Rigidbody>();
      wreck.objects.emplace_back(part.transform());
      if (i < bodies) wreck.rigids.emplace_back(body);
      if (i < markers) wreck.realPosition.emplace_back(scene.CreateObject("Rest", &root.transform()).transform());
    }
    return wreck;
  }
};

TEST_F(VehicleWrecksTest, WithoutAHubACarWreckGoesBackToTheSceneHolderAndUnevenListsReadNothingOutside) {
  DestructiveCar* car = nullptr;
  DestructiveBike* bike = nullptr;
  DestructiveHeli* heli = nullptr;
  Transform* holder = nullptr;
  LoadScene([&](engine::Scene& scene) {
    holder = &scene.CreateObject("ArenaWrecks").transform();
    car = &MakeWreck<DestructiveCar>(scene, *holder, 3, 3, 3);
    bike = &MakeWreck<DestructiveBike>(scene, *holder, 3, 1, 2);
    heli = &MakeWreck<DestructiveHeli>(scene, *holder, 2, 2, 0);
  });
  DestructiveCar::holderWithoutHub = holder;

  for (VehicleWreck* wreck : std::initializer_list<VehicleWreck*>{car, bike, heli}) wreck->gameObject().SetActive(true);
  EXPECT_EQ(holder->childCount(), 0);
  engine->RunFor(1);
  EXPECT_TRUE(car->blownApart());
  EXPECT_GT(car->objects.front()->position().y, 1.2f);

  engine->RunFor(6.2);
  // The car's is back in the arena's holder; the others have no holder without the hub.
  EXPECT_EQ(car->transform().parent(), holder);
  EXPECT_FALSE(car->gameObject().activeSelf());
  EXPECT_EQ(bike->transform().parent(), nullptr);
  EXPECT_FALSE(bike->gameObject().activeSelf());
  EXPECT_FALSE(heli->gameObject().activeSelf());
  for (std::size_t i = 0; i < car->objects.size(); ++i) {
    EXPECT_EQ(car->objects[i]->position(), car->realPosition[i]->position());
  }
  // A bike part without a marker is left where the blast threw it; those with one are back.
  EXPECT_EQ(bike->objects[1]->position(), bike->realPosition[1]->position());
}

}  // namespace
