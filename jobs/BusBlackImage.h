#pragma once

#include "platform/engine/Events.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

// The bus job's fade to black at a stop. Its fade animation calls IFilled once the screen is
// fully black; the stop holds the bus behind it.
class BusBlackImage : public engine::Component {
  KORVIN_COMPONENT(BusBlackImage, engine::Component)
  static void Describe(engine::ClassBuilder<BusBlackImage>& c);

  // Raised when the image is fully black.
  static engine::StaticEvent<> OnFilledOpacity;

  // The faded image; clear again each time it is shown, so every stop fades from the city.
  engine::Handle<engine::Graphic> image;

  void OnEnable() override;
  void IFilled();
};
