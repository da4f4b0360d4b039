/*
 * Switches its own object off through a method registered by name.
 */
#include "jobs/TaxiRewardPanel.h"

void TaxiRewardPanel::Describe(engine::ClassBuilder<TaxiRewardPanel>& c) {
  c.Method("DeActivate", &TaxiRewardPanel::DeActivate);
}

void TaxiRewardPanel::DeActivate() { gameObject().SetActive(false); }
