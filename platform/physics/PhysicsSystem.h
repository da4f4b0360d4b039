#pragma once

#include <memory>

#include "platform/engine/Engine.h"

namespace physics {

// The physics of one run: a world per loaded scene, stepped in the engine's fixed step, with the
// contact handlers called right after each step. Components find it through
// engine.Service<PhysicsSystem>(); the Physics class reaches the running engine's one.
class PhysicsSystem final : public engine::System {
 public:
  explicit PhysicsSystem(engine::Engine& engine);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  static PhysicsSystem& Of(engine::Engine& engine) { return engine.Service<PhysicsSystem>(); }

  // One step of the engine's fixed delta: moved transforms in, wheels, the step, continuous
  // detection, poses out, then the contact handlers.
  void OnFixedStep() override;

  int worldCount() const;
  int bodyCount() const;
  int colliderCount() const;

  // Everything else lives behind this, so Bullet stays out of the game's headers.
  struct State;
  State& state() { return *state_; }
  const State& state() const { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

}  // namespace physics
