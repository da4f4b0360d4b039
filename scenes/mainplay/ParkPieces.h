#pragma once

#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace engine {
class Animator;
}

namespace scenes::mainplay {

// The city's stand-in for a gate's or a door's clips: the animator's open trigger swings its
// leaves to their open poses, its close trigger back to where they were built.
class AnimatedLeaves : public engine::Component {
  KORVIN_COMPONENT(AnimatedLeaves, engine::Component)

  struct Leaf {
    engine::Handle<engine::Transform> leaf;
    engine::Vector3 openPosition;  // local
    engine::Vector3 openAngles;  // local Euler angles
    engine::Vector3 closedPosition;
    engine::Quaternion closedRotation = engine::Quaternion::identity();
  };

  engine::Handle<engine::Animator> animator;
  std::string openTrigger = "Open";
  std::string closeTrigger = "Close";
  float seconds = 0.6f;  // how long a swing takes
  std::vector<Leaf> leaves;

  // A leaf that swings from where it stands now to the open pose.
  void Add(engine::Transform& leaf, const engine::Vector3& openPosition, const engine::Vector3& openAngles);
  void Update() override;
  bool isOpen() const { return open_; }

 private:
  bool open_ = false;
  float progress_ = 0;  // 0 closed, 1 open
};

// Where the city casts a power from: a scene binding calls Cast, which makes one at this place,
// flying along this object's forward axis.
class PowerCaster : public engine::Component {
  KORVIN_COMPONENT(PowerCaster, engine::Component)
  static void Describe(engine::ClassBuilder<PowerCaster>& c);

  engine::TemplateRef power;

  void Cast();
};

// A lamp post's bulb and light, which stand apart under the city's street lights so that the
// night switches them all as one: a post knocked down takes its own out with it, for good.
class LampPostLights : public engine::Component {
  KORVIN_COMPONENT(LampPostLights, engine::Component)

  std::vector<engine::Handle<engine::GameObject>> parts;

  void OnDisable() override;
};

}  // namespace scenes::mainplay
