#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Component;
using engine::GameObject;

class Vehicle : public Component {
  KORVIN_COMPONENT(Vehicle, Component)
};
class Car : public Vehicle {
  KORVIN_COMPONENT(Car, Vehicle)
};
// Derived without a class table of its own: it answers with its base's.
class Van : public Car {};
// An interface beside Component.
class Horn {
 public:
  virtual ~Horn() = default;
  virtual int Honks() const = 0;
};
class Truck : public Vehicle, public Horn {
  KORVIN_COMPONENT(Truck, Vehicle)
  int Honks() const override { return 2; }
};

class ComponentLookupTest : public testsupport::EngineFixture {};

// Look-ups by class find the class and everything derived from it, in component order, and
// nothing else; a class without a table of its own and an interface are found all the same.
TEST_F(ComponentLookupTest, ALookUpFindsTheClassAndItsDescendantsOnly) {
  engine::Scene& scene = LoadScene([](engine::Scene&) {});
  GameObject& object = scene.CreateObject("Yard");
  Vehicle& vehicle = object.AddComponent<Vehicle>();
  Car& car = object.AddComponent<Car>();
  Van& van = object.AddComponent<Van>();
  Truck& truck = object.AddComponent<Truck>();

  EXPECT_EQ(object.GetComponent<Vehicle>(), &vehicle);
  EXPECT_EQ(object.GetComponent<Car>(), &car);
  EXPECT_EQ(object.GetComponent<Van>(), &van);
  EXPECT_EQ(object.GetComponent<Truck>(), &truck);
  EXPECT_EQ(object.GetComponents<Vehicle>().size(), 4u);
  EXPECT_EQ(object.GetComponents<Car>(), (std::vector<Car*>{&car, &van}));
  EXPECT_EQ(object.GetComponents<Van>(), (std::vector<Van*>{&van}));
  ASSERT_NE(object.GetComponent<Horn>(), nullptr);
  EXPECT_EQ(object.GetComponent<Horn>()->Honks(), 2);
  EXPECT_EQ(object.GetComponent<Component>(), &object.transform());

  engine->Destroy(car);
  EXPECT_EQ(object.GetComponent<Car>(), &van);
  GameObject& empty = scene.CreateObject("Empty");
  EXPECT_EQ(empty.GetComponent<Vehicle>(), nullptr);
  EXPECT_EQ(empty.GetComponent<Horn>(), nullptr);
}

// The list of an interface's components, once asked for, is the same list from then on and
// follows the object's components: one added joins it, one destroyed stays until it is freed at
// the end of the frame and then leaves it. Lists kept current this way cost a first contact or a
// first look-up in the middle of play nothing to build.
TEST_F(ComponentLookupTest, AnInterfaceListOnceAskedForFollowsTheComponents) {
  engine::Scene& scene = LoadScene([](engine::Scene&) {});
  GameObject& object = scene.CreateObject("Depot");
  Truck& first = object.AddComponent<Truck>();
  const GameObject::InterfaceList& horns = object.ComponentsWith<Horn>();
  ASSERT_EQ(horns.size(), 1u);
  EXPECT_EQ(horns[0].first, &first);

  object.AddComponent<Car>();
  Truck& second = object.AddComponent<Truck>();
  ASSERT_EQ(horns.size(), 2u);  // without asking again
  EXPECT_EQ(horns[1].first, &second);
  EXPECT_EQ(static_cast<Horn*>(horns[1].second)->Honks(), 2);
  EXPECT_EQ(&object.ComponentsWith<Horn>(), &horns);

  engine->Destroy(first);
  ASSERT_EQ(horns.size(), 2u);
  EXPECT_FALSE(horns[0].first->IsAlive());
  engine->RunFrame(0.02f);
  ASSERT_EQ(horns.size(), 1u);
  EXPECT_EQ(horns[0].first, &second);
  EXPECT_EQ(&object.ComponentsWith<Horn>(), &horns);
}

}  // namespace
