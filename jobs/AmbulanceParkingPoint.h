#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/ContactHandler.h"

class AmbulanceDealer;

// The one trigger of the ambulance job: first where the patient waits, then at the hospital.
class AmbulanceParkingPoint : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(AmbulanceParkingPoint, engine::Component)

  static constexpr engine::Color kWaiting{1, 0.92156863f, 0.015686275f, 1};
  static constexpr engine::Color kHospital{0, 1, 0, 1};

  engine::Handle<AmbulanceDealer> ambulanceDealer;
  bool picked = false;  // the ambulance pulled up at the patient
  bool drop = false;    // the patient is aboard: the next entry is at the hospital
  engine::Handle<engine::Renderer> render;
  engine::Handle<minimap::MinimapMarker> marker;

  // Shown anew: a fresh patient.
  void OnEnable() override;
  void OnTriggerEnter(physics::Collider& other) override;

  // The trigger's colour, and the guide line to it.
  void ChangeColor(float r, float g, float b, float a);
  void SetMarkerColor(const engine::Color& color);
};
