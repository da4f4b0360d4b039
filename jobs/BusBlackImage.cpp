/*
 * Clears the image whenever it is shown, and turns the animation's call at full black into a
 * static event.
 */
#include "jobs/BusBlackImage.h"

engine::StaticEvent<> BusBlackImage::OnFilledOpacity;

void BusBlackImage::Describe(engine::ClassBuilder<BusBlackImage>& c) { c.Method("IFilled", &BusBlackImage::IFilled); }

void BusBlackImage::OnEnable() {
  if (engine::Graphic* faded = image.get()) faded->SetAlpha(0);
}

void BusBlackImage::IFilled() { OnFilledOpacity.RaiseIfAny(); }
