/*
 * Switches two objects together, alternating with each call.
 */
#include "vehicles/siranfun.h"

void siranfun::Describe(engine::ClassBuilder<siranfun>& c) { c.Method("off", &siranfun::off); }

void siranfun::OnEnable() { num = 0; }

void siranfun::off() {
  // num holds the state to apply now: 0 after enabling hides, the next call's 1 shows.
  const bool show = num != 0;
  if (engine::GameObject* light = siran.get()) light->SetActive(show);
  if (engine::GameObject* highlight = selecter.get()) highlight->SetActive(show);
  num = num == 0 ? 1 : 0;
}
