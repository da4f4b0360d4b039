#pragma once

#include <string>
#include <vector>

#include "core/menu/WeaponSelection.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// The weapon screen's stat bars: the damage, fire rate and range of the weapon shown, each as a
// caption with its number and a bar filled to its share of the most any weapon has.
class WeaponStatBars : public engine::Component {
  KORVIN_COMPONENT(WeaponStatBars, engine::Component)

  struct Bar {
    float WeaponStats::*stat = nullptr;
    std::string caption;
    std::string unit;
    float most = 1;  // the value of a full bar
    engine::Handle<engine::Text> label;
    engine::Handle<engine::RectTransform> fill;
    float fullWidth = 0;
  };

  engine::Handle<WeaponSelection> screen;
  std::vector<Bar> bars;

  void Update() override;
};
