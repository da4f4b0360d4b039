#pragma once

#include "jobs/JobKit.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/ContactHandler.h"

class TaxiDealer;

// The one trigger of the taxi job: first where the fare waits, then where the fare is dropped.
class TaxiParkingPoint : public engine::Component, public physics::ContactHandler, public jobs::TriggerState {
  KORVIN_COMPONENT(TaxiParkingPoint, engine::Component)

  static constexpr engine::Color kDrop{0, 1, 0, 1};

  engine::Handle<TaxiDealer> taxiDealer;

  // Shown anew: a fresh pickup.
  void OnEnable() override;
  void OnTriggerEnter(physics::Collider& other) override;

  // The trigger's colour, and the guide line to it.
  void ChangeColor(float r, float g, float b, float a);
  void SetMarkerColor(const engine::Color& color);
};
