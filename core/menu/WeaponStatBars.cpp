/*
 * Writes the number and bar length of each stat for the weapon that WeaponSelection has on show,
 * reading lastIndex afresh every frame so that a change of weapon needs no notice.
 */
#include "core/menu/WeaponStatBars.h"

#include <algorithm>
#include <cstdio>

void WeaponStatBars::Update() {
  const WeaponSelection* shown = screen.get();
  if (!shown || shown->lastIndex < 0 || static_cast<std::size_t>(shown->lastIndex) >= shown->weapons.size()) return;
  const engine::GameObject* weapon = shown->weapons[static_cast<std::size_t>(shown->lastIndex)].get();
  const WeaponStats* stats = weapon ? weapon->GetComponent<WeaponStats>() : nullptr;
  if (!stats) return;
  for (const Bar& bar : bars) {
    if (!bar.stat) continue;
    const float value = stats->*bar.stat;
    if (engine::Text* label = bar.label.get()) {
      char number[32];
      std::snprintf(number, sizeof number, "%g", static_cast<double>(value));
      label->SetText(bar.caption + "  " + number + bar.unit);
    }
    if (engine::RectTransform* fill = bar.fill.get()) {
      // With most at 200 and fullWidth at 300, a value of 50 gives a share of 0.25 and a width of
      // 75. Larger values stop at the full width, and a most of 0 or less gives an empty bar.
      const float share = bar.most > 0 ? std::clamp(value / bar.most, 0.f, 1.f) : 0.f;
      fill->sizeDelta.x = bar.fullWidth * share;
    }
  }
}
