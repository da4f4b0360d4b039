#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/ContactHandler.h"

class TaxiDealer;

// The one trigger of the taxi job: first where the fare waits, then where the fare is dropped.
class TaxiParkingPoint : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(TaxiParkingPoint, engine::Component)

  static constexpr engine::Color kWaiting{1, 0.92156863f, 0.015686275f, 1};
  static constexpr engine::Color kDrop{0, 1, 0, 1};

  engine::Handle<TaxiDealer> taxiDealer;
  bool picked = false;
  bool drop = false;
  engine::Handle<engine::Renderer> render;
  engine::Handle<minimap::MinimapMarker> marker;

  // Shown anew: a fresh pickup.
  void OnEnable() override;
  void OnTriggerEnter(physics::Collider& other) override;

  // The trigger's colour, and the guide line to it.
  void ChangeColor(float r, float g, float b, float a);
  void SetMarkerColor(const engine::Color& color);
};
