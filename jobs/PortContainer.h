#pragma once

#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/ContactHandler.h"

// A container of the crane job: the magnet picks it up when it touches it, unless one already
// hangs there. It goes when the job is left.
class PortContainer : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(PortContainer, engine::Component)
  static void Describe(engine::ClassBuilder<PortContainer>& c);

  // The name of the magnet's object and the tag of every container.
  static constexpr const char* kMagnetName = "Magnet";
  static constexpr const char* kContainerTag = "Container";

  bool isConnected = false;
  engine::Handle<engine::Transform> arrowPos;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;
  void OnCollisionEnter(const physics::Collision& collision) override;
  void OnCollisionExit(const physics::Collision& collision) override;

  void OnJobLeft();
  // Let go under the magnet: the magnet takes it again only after it has come away from it.
  void LetGo() { letGo_ = true; }

 private:
  void TouchedBy(physics::Collider& other);
  static bool IsMagnet(const physics::Collider& other);

  bool letGo_ = false;
};

// The crane job's drop zone: a container that comes into it is let go, and the next one is made.
class ContainerDrop : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(ContainerDrop, engine::Component)

  void OnTriggerEnter(physics::Collider& other) override;
};

// The ship's container slots: where the crane job's containers appear.
class ContainerCargo : public engine::Component {
  KORVIN_COMPONENT(ContainerCargo, engine::Component)

  std::vector<engine::Handle<engine::Transform>> containerPositions;
};
