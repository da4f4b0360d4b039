#pragma once

#include "jobs/JobKit.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/physics/ContactHandler.h"

class AmbulanceDealer;

// The one trigger of the ambulance job: first where the patient waits, then at the hospital.
// picked: the ambulance pulled up at the patient; drop: the patient is aboard, the next entry is
// at the hospital.
class AmbulanceParkingPoint : public engine::Component, public physics::ContactHandler, public jobs::TriggerState {
  KORVIN_COMPONENT(AmbulanceParkingPoint, engine::Component)

  static constexpr engine::Color kHospital{0, 1, 0, 1};

  engine::Handle<AmbulanceDealer> ambulanceDealer;

  // Shown anew: a fresh patient.
  void OnEnable() override;
  void OnTriggerEnter(physics::Collider& other) override;

  // The trigger's colour, and the guide line to it.
  void ChangeColor(float r, float g, float b, float a);
  void SetMarkerColor(const engine::Color& color);
};
