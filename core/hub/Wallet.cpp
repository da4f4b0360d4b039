/*
 * Keeps the coin balance in one preference and sends its changes through Store, which writes
 * before it raises onChanged, so a listener that asks for Balance gets the new value.
 */
#include "core/hub/Wallet.h"

#include "core/hub/SavedKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

Wallet::_Changed Wallet::onChanged;

namespace {

std::int32_t Store(std::int32_t balance) {
  engine::Prefs().SetInt(saved_keys::kCoins, balance);
  Wallet::onChanged.Raise(balance);
  return balance;
}

}  // namespace

std::int32_t Wallet::Balance() { return engine::Prefs().GetInt(saved_keys::kCoins, 0); }

std::int32_t Wallet::Add(std::int32_t amount) { return Store(engine::SaturatingAdd(Balance(), amount)); }

bool Wallet::Spend(std::int32_t price) {
  const std::int32_t coins = Balance();
  // A price equal to the balance passes and leaves 0; a refusal stores and raises nothing.
  if (coins < price) return false;
  Store(engine::SaturatingSub(coins, price));
  return true;
}

void Wallet::OpenIfNew() {
  // Tests the key, not the amount: a player who spent down to 0 gets no second start.
  if (!engine::Prefs().HasKey(saved_keys::kCoins)) Store(kStartingCoins);
}
