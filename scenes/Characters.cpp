#include "scenes/Characters.h"

#include "platform/bikephysics/BikeControl.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "scenes/BikeKit.h"
#include "scenes/PlayerRig.h"
#include "scenes/SceneKit.h"
#include "vehicles/CarDriver.h"

namespace scenes {

namespace {

struct CharacterLook {
  const char* name;
  engine::Color body;
  engine::Color head;
};

// A capsule body with a head on it, so the player stands out from the city at a glance. The body
// ends under the head: as tall as the whole figure, it swallowed all but the crown.
void BuildFigure(engine::GameObject& root, const CharacterLook& look) {
  engine::Scene& scene = root.scene();
  kit::Shape(scene, "Body", engine::Shape::Capsule, {0, 0.75f, 0}, {0.6f, 0.75f, 0.6f}, look.body, &root.transform());
  kit::Shape(scene, "Head", engine::Shape::Sphere, {0, 1.65f, 0}, {0.35f, 0.35f, 0.35f}, look.head, &root.transform());
}

// The driver twin sits: a short body and a low head, so seated on a car's floor he stays under
// its roof.
void BuildSeatedFigure(engine::GameObject& root, const CharacterLook& look) {
  engine::Scene& scene = root.scene();
  kit::Shape(scene, "Body", engine::Shape::Capsule, {0, 0.4f, 0}, {0.6f, 0.4f, 0.6f}, look.body, &root.transform());
  kit::Shape(scene, "Head", engine::Shape::Sphere, {0, 0.9f, 0}, {0.3f, 0.3f, 0.3f}, look.head, &root.transform());
}

}  // namespace

void RegisterCharacters(engine::Engine& engine) {
  const CharacterLook looks[] = {
      {"BoyPlayer", {0.15f, 0.3f, 0.8f, 1}, {0.95f, 0.8f, 0.65f, 1}},
      {"GirlPlayer", {0.75f, 0.2f, 0.45f, 1}, {0.9f, 0.72f, 0.58f, 1}},
      {"SwatPlayer", {0.12f, 0.12f, 0.14f, 1}, {0.55f, 0.4f, 0.3f, 1}},
  };
  for (const CharacterLook& look : looks) {
    engine.RegisterTemplate(look.name, [look](engine::GameObject& root) {
      root.SetTag("Player");
      BuildFigure(root, look);
      BuildPlayerRig(root);
    });
    // The twin waits hidden until a drive source seats it; it opens and closes the car's door.
    engine.RegisterTemplate(std::string(look.name) + "CarDriver", [look](engine::GameObject& root) {
      root.SetTag("CarPlayer");
      BuildSeatedFigure(root, look);
      auto& animator = root.AddComponent<engine::Animator>();
      root.AddComponent<CarDriver>().anim = animator;
      root.SetActive(false);
    });
    // The jet-pack's pilot model: the figure alone, riding with the pack.
    engine.RegisterTemplate(std::string(look.name) + "JetDriver", [look](engine::GameObject& root) {
      root.SetTag("CarPlayer");
      BuildFigure(root, look);
    });
    // The rider model a bike makes once from this template and shows while it is ridden.
    engine.RegisterTemplate(std::string(look.name) + "DriverN", [look](engine::GameObject& root) {
      root.SetTag("CarPlayer");
      kit::RiderFigure(root, look.body, look.head);
      root.AddComponent<bikephysics::BikeRiderAnimation>().SetEnabled(false);
    });
  }
}

}  // namespace scenes
