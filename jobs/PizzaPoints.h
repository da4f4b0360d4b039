#pragma once

#include <cstdint>

#include "jobs/JobKit.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/ContactHandler.h"

class PizzaDealer;

// The restaurant's trigger: riding in collects the order.
class PizzaPickPoint : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(PizzaPickPoint, engine::Component)

  engine::Handle<PizzaDealer> _pizzaDealer;
  bool picked = false;
  bool drop = false;
  engine::Handle<engine::Renderer> render;

  void OnTriggerEnter(physics::Collider& other) override;
};

// The customer's trigger: riding in delivers one pizza. It moves from customer to customer.
class PizzaParkingPoint : public engine::Component, public physics::ContactHandler, public jobs::TriggerState {
  KORVIN_COMPONENT(PizzaParkingPoint, engine::Component)

  static constexpr engine::Color kDone{0, 1, 0, 1};

  engine::Handle<PizzaDealer> _pizzaDealer;

  // Shown anew: a fresh customer.
  void OnEnable() override;
  void OnTriggerEnter(physics::Collider& other) override;

  void ChangeColor(float r, float g, float b, float a);
  void SetMarkerColor(const engine::Color& color);

 private:
  // One delivery per physics step, however many of the player's colliders come in at once.
  std::uint64_t lastStep_ = ~std::uint64_t{0};
};
