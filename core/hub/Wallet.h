#pragma once

#include <cstdint>

#include "platform/engine/Events.h"

// The player's coins, kept under one saved key. Every change goes through here, saturating at
// the 32-bit limits, and raises onChanged with the new balance. Saving to disk stays with the
// caller, who knows whether the change must survive a crash at once.
class Wallet {
 public:
  // A new player's coins, stored the first time the menu asks.
  static constexpr std::int32_t kStartingCoins = 1000;

  using _Changed = engine::StaticEvent<std::int32_t>;
  static _Changed onChanged;

  static std::int32_t Balance();
  // Adds amount (takes it when negative) and returns the new balance.
  static std::int32_t Add(std::int32_t amount);
  // Takes price only when the balance covers it.
  static bool Spend(std::int32_t price);
  // Stores the starting coins when the player has none stored yet.
  static void OpenIfNew();
};
