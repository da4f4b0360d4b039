/*
 * Runs the sale of houses, the doors that open for the player and the unlocking of the dealer's
 * cars, with the preference store as the record. A house is sold when its name plus kSoldSuffix is
 * a key there, and a car is unlocked when its object's name is; the checks ask whether the key
 * exists, not what it holds. HouseManager brings out the sale triggers after a delay, and
 * HouseForSelling shows the offer and takes the payment. DealerCarTrigger passes its car's index
 * to DealerCarUnlock, which remembers it for the calls that follow.
 */
#include "city/Houses.h"

#include "core/hub/Hub.h"
#include "core/hub/KorvinController.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/SavedKeys.h"
#include "core/hub/Wallet.h"
#include "platform/character/Ability.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "vehicles/CarDriveSource.h"

namespace {

bool IsPlayer(const physics::Collider& other) { return other.gameObject().CompareTag("Player"); }

void PlayReward() {
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->RewardAudio();
}

}  // namespace

// ---- HouseForSelling ----

void HouseForSelling::Describe(engine::ClassBuilder<HouseForSelling>& c) {
  c.Method("ShowPopBuy", &HouseForSelling::ShowPopBuy);
  c.Method("BuyHouse", &HouseForSelling::BuyHouse);
  c.Method("OPenDoor", &HouseForSelling::OPenDoor);
}

bool HouseForSelling::IsSold() const { return engine().prefs().HasKey(houseName + saved_keys::kSoldSuffix); }

std::int32_t HouseForSelling::Price() const { return engine().prefs().GetInt(houseName, 0); }

void HouseForSelling::Awake() {
  if (IsSold()) {
    for (const engine::Handle<physics::BoxCollider>& door : doorTrigger) {
      if (physics::BoxCollider* trigger = door.get()) trigger->SetEnabled(true);
    }
    // The sale object hides itself only when there is a house to show in its place.
    if (engine::GameObject* house = houseObject.get()) {
      house->SetActive(true);
      gameObject().SetActive(false);
    }
  } else if (!engine().prefs().HasKey(houseName)) {
    // Stored only where no price is saved yet. Price() reads the store and not the field, so a
    // later change to housePrice does not reach a player who already has a saved price.
    engine().prefs().SetInt(houseName, housePrice);
  }
}

void HouseForSelling::OnTriggerEnter(physics::Collider& other) {
  if (IsPlayer(other)) ShowPopBuy();
}

void HouseForSelling::OnTriggerExit(physics::Collider& other) {
  if (IsPlayer(other)) ClosePanel();
}

void HouseForSelling::ShowPopBuy() {
  if (IsSold()) {
    // A sold house opens no panel; the player is guided to it instead.
    if (engine::GameObject* house = houseObject.get()) hub::GuideTo(&house->transform());
    return;
  }
  engine::SetActive(houseForSellPanel, true);
  const std::int32_t price = Price();
  const std::int32_t coins = Wallet::Balance();
  // The coins must exceed the price: at a price of 500, 501 coins will do and 500 will not.
  // BuyHouse applies the same rule, so the two must change together.
  const bool affordable = price < coins;
  if (engine::Text* line = housePriceText.get()) line->SetText("PRICE : $" + std::to_string(price));
  if (engine::Text* line = earningText.get()) {
    line->SetText("YOU HAVE : $" + std::to_string(coins));
    line->color = affordable ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
  }
  if (engine::Button* buy = buyButton.get()) buy->gameObject().SetActive(affordable);
  if (affordable) {
    BindBuy();
  } else {
    UnbindBuy();
  }
  engine::SetActive(warningText, !affordable);
}

void HouseForSelling::BuyHouse() {
  // Checked again at the press: the panel may have been opened with other coins, and a house is
  // paid for once. A negative saved price would pay the player instead.
  const std::int32_t price = Price();
  if (IsSold() || price < 0 || price >= Wallet::Balance()) return;
  // Nothing is recorded or opened before the coins are taken, so a refused payment leaves the
  // house for sale.
  if (!Wallet::Spend(price)) return;
  engine::PreferenceStore& prefs = engine().prefs();
  prefs.SetInt(houseName + saved_keys::kSoldSuffix, 1);
  prefs.Save();
  for (const engine::Handle<physics::BoxCollider>& door : doorTrigger) {
    if (physics::BoxCollider* trigger = door.get()) trigger->SetEnabled(true);
  }
  PlayReward();
  // The sale trigger may be hidden below, and then hears no exit: the panel closes here.
  ClosePanel();
  if (engine::GameObject* house = houseObject.get()) {
    gameObject().SetActive(false);
    house->SetActive(true);
  }
  if (KorvinController* hub = KorvinController::manager.get()) hub->UpdateUIEarning();
}

// For a house already sold: HouseManager calls this in place of switching the sale trigger on, and
// neither the coins nor the saved keys are touched.
void HouseForSelling::OPenDoor() {
  for (const engine::Handle<physics::BoxCollider>& door : doorTrigger) {
    if (physics::BoxCollider* trigger = door.get()) trigger->SetEnabled(true);
  }
  engine::SetActive(houseObject, true);
}

void HouseForSelling::ClosePanel() {
  engine::SetActive(houseForSellPanel, false);
  UnbindBuy();
}

void HouseForSelling::BindBuy() {
  engine::Button* buy = buyButton.get();
  if (!buy || buyListener_ != 0) return;  // bound once however often the panel opens
  // The listener holds a handle and not a bare pointer, so a press after this component has gone
  // does nothing.
  buyListener_ = buy->onClick.AddListener([self = engine::Handle<HouseForSelling>(this)] {
    if (HouseForSelling* house = self.get()) house->BuyHouse();
  });
}

void HouseForSelling::UnbindBuy() {
  if (engine::Button* buy = buyButton.get()) buy->onClick.RemoveListener(buyListener_);
  // 0 stands for no listener, which BindBuy relies on, so it is set even when the button has gone.
  buyListener_ = 0;
}

// ---- HouseManager ----

void HouseManager::Describe(engine::ClassBuilder<HouseManager>& c) {
  // Awake's Invoke asks for the method by this name, so the strings must match.
  c.Method("ActivateHouseSellTrigger", &HouseManager::ActivateHouseSellTrigger);
}

void HouseManager::Awake() { Invoke("ActivateHouseSellTrigger", kSaleDelay); }

void HouseManager::ActivateHouseSellTrigger() {
  const engine::PreferenceStore& prefs = engine().prefs();
  if (prefs.HasKey(saved_keys::kMafiaHouseSold)) {
    if (engine::GameObject* trigger = houseForSellTrigger.get()) {
      if (auto* house = trigger->GetComponent<HouseForSelling>()) house->OPenDoor();
    }
  } else {
    engine::SetActive(houseForSellTrigger, true);
  }
  // Checked apart from the first house, and a sold one is not opened here: its trigger is just not
  // switched on.
  if (!prefs.HasKey(saved_keys::kMensionSold)) engine::SetActive(MensionForSellTrigger, true);
}

// ---- HouseDoor ----

void HouseDoor::Describe(engine::ClassBuilder<HouseDoor>& c) { c.Method("CloseDoor", &HouseDoor::CloseDoor); }

// doorOpen says that the door stands open, doorClose that a close is waiting. A player who comes
// back before kCloseAfter has passed cancels that close, and as doorOpen still holds, neither the
// animation nor the sound starts again.
void HouseDoor::OnTriggerEnter(physics::Collider& other) {
  if (!IsPlayer(other)) return;
  doorClose = false;
  CancelInvoke("CloseDoor");
  if (doorOpen) return;
  if (engine::Animator* door = anim.get()) door->SetTrigger("Open");
  doorOpen = true;
  if (engine::AudioSource* sound = audioSource.get()) sound->PlayOneShot(open);
}

void HouseDoor::OnTriggerExit(physics::Collider& other) {
  // A second exit while a close is waiting does not order another.
  if (!IsPlayer(other) || doorClose) return;
  doorClose = true;
  Invoke("CloseDoor", kCloseAfter);
}

void HouseDoor::CloseDoor() {
  if (engine::Animator* door = anim.get()) door->SetTrigger("Close");
  doorOpen = false;
  doorClose = false;
  if (engine::AudioSource* sound = audioSource.get()) sound->PlayOneShot(close);
}

// ---- DealerCarUnlock ----

void DealerCarUnlock::Describe(engine::ClassBuilder<DealerCarUnlock>& c) {
  c.Method("CheckBoughtCars", &DealerCarUnlock::CheckBoughtCars);
  c.Method("WatchRewardAd", &DealerCarUnlock::WatchRewardAd);
  c.Method("OnRewardedAdDone", &DealerCarUnlock::OnRewardedAdDone);
  c.Method("ResetCarPos", &DealerCarUnlock::ResetCarPos);
  c.Method("ReActivateCar", &DealerCarUnlock::ReActivateCar);
}

void DealerCarUnlock::Start() { CheckBoughtCars(); }

// An index past the list or an empty entry counts as locked.
bool DealerCarUnlock::IsUnlocked(std::size_t index) const {
  const engine::GameObject* car = index < cars.size() ? cars[index].get() : nullptr;
  return car && engine().prefs().HasKey(car->name());
}

void DealerCarUnlock::CheckBoughtCars() {
  for (std::size_t i = 0; i < carColliders.size(); ++i) {
    if (IsUnlocked(i)) Unlock(i);
  }
}

void DealerCarUnlock::UnlockCar(std::int32_t index, const std::string& name) {
  if (engine::Text* header = headerText.get()) header->SetText("Unlock " + name);
  // Remembered before any check, since OnRewardedAdDone and ResetCarPos take no index and act on
  // the car last asked for. They test the range themselves, as a bad index is kept here too.
  carIndex = index;
  if (index < 0 || static_cast<std::size_t>(index) >= cars.size()) return;
  if (IsUnlocked(static_cast<std::size_t>(index))) {
    Unlock(static_cast<std::size_t>(index));
  } else {
    engine::SetActive(unlockDialog, true);
  }
}

void DealerCarUnlock::OnRewardedAdDone() {
  if (carIndex < 0 || static_cast<std::size_t>(carIndex) >= cars.size()) return;
  const std::size_t index = static_cast<std::size_t>(carIndex);
  if (const engine::GameObject* car = cars[index].get()) {
    // The key is the car object's name, the one IsUnlocked looks for, so renaming the object would
    // lock the car again for players who have it.
    engine().prefs().SetInt(car->name(), 1);
    engine().prefs().Save();
  }
  Unlock(index);
  PlayReward();
  engine::SetActive(unlockDialog, false);
}

// Writes nothing to the store, so CheckBoughtCars and UnlockCar can repeat it for a car already
// unlocked. The stand and the car are looked up separately: the stand is switched off even where
// the car is missing.
void DealerCarUnlock::Unlock(std::size_t index) {
  if (index < carColliders.size()) engine::SetActive(carColliders[index], false);
  engine::GameObject* car = index < cars.size() ? cars[index].get() : nullptr;
  if (!car) return;
  if (auto* identifier = car->GetComponent<character::ObjectIdentifier>()) identifier->ID = kDrivableID;
  if (auto* source = car->GetComponent<CarDriveSource>()) source->SetEnabled(true);
}

// Undoes Unlock for the car last asked for and puts it back at its stand. The saved key stays, so
// the next CheckBoughtCars or UnlockCar makes it drivable again without the dialog.
void DealerCarUnlock::ResetCarPos() {
  if (carIndex < 0) return;
  const std::size_t index = static_cast<std::size_t>(carIndex);
  engine::GameObject* car = index < cars.size() ? cars[index].get() : nullptr;
  if (!car) return;
  if (auto* identifier = car->GetComponent<character::ObjectIdentifier>()) identifier->ID = 0;
  if (auto* source = car->GetComponent<CarDriveSource>()) source->SetEnabled(false);
  if (const engine::GameObject* stand = index < carColliders.size() ? carColliders[index].get() : nullptr) {
    car->transform().SetPositionAndRotation(stand->transform().position(), stand->transform().rotation());
  }
}

// Works on the index it is given, not on carIndex, and needs both the car and its stand. The car
// is moved first and switched on later, so it appears already in place.
void DealerCarUnlock::ReActivateCar(std::int32_t index) {
  if (index < 0) return;
  const std::size_t at = static_cast<std::size_t>(index);
  engine::GameObject* car = at < cars.size() ? cars[at].get() : nullptr;
  const engine::GameObject* stand = at < carColliders.size() ? carColliders[at].get() : nullptr;
  if (!car || !stand) return;
  car->transform().SetPositionAndRotation(stand->transform().position(), stand->transform().rotation());
  StartRoutine(ShowLater(car->handle()));
}

// A handle crosses the wait instead of a pointer, as the car may be destroyed in the meantime.
engine::Routine<> DealerCarUnlock::ShowLater(engine::Handle<engine::GameObject> car) {
  co_await engine::WaitForSeconds(kBackOnStandAfter);
  engine::SetActive(car, true);
}

// ---- DealerCarTrigger ----

void DealerCarTrigger::OnTriggerEnter(physics::Collider& other) {
  if (!IsPlayer(other)) return;
  if (DealerCarUnlock* showroom = car_UnlockDealer.get()) showroom->UnlockCar(index, car_name);
}

void DealerCarTrigger::OnTriggerExit(physics::Collider& other) {
  if (!IsPlayer(other)) return;
  // The dialog closes but carIndex stays, so OnRewardedAdDone still unlocks this car after the
  // player has walked off, unless he has asked for another since.
  if (DealerCarUnlock* showroom = car_UnlockDealer.get()) engine::SetActive(showroom->unlockDialog, false);
}
