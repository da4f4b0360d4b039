#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/hub/HubSlots.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"
#include "platform/physics/ContactHandler.h"

namespace engine {
class Animator;
}
namespace physics {
class BoxCollider;
}

// What the player can own in the city: houses bought with coins, which stay his and where he
// starts once owned, and the showroom's luxury cars, unlocked for good by a rewarded ad.

// A house for sale, on its sale trigger: walking in shows the buy panel with the price and the
// coins; buying pays, marks the house sold, opens its doors and shows the bought house.
class HouseForSelling : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(HouseForSelling, engine::Component)
  static void Describe(engine::ClassBuilder<HouseForSelling>& c);

  // The house's key: its price is saved under it, and its sold marker under it followed by "Sold".
  std::string houseName;
  // The price saved the first time; a price saved before stays.
  std::int32_t housePrice = 10000;
  engine::Handle<engine::GameObject> houseObject;  // the bought house, shown once sold
  std::vector<engine::Handle<physics::BoxCollider>> doorTrigger;  // enabled once sold
  engine::Handle<engine::GameObject> houseForSellPanel;  // the buy panel
  engine::Handle<engine::Text> housePriceText;
  engine::Handle<engine::Text> earningText;
  engine::Handle<engine::Button> buyButton;
  engine::Handle<engine::GameObject> warningText;  // shown when the coins are not enough

  void Awake() override;
  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;

  bool IsSold() const;
  // The saved price.
  std::int32_t Price() const;
  void ShowPopBuy();
  // Pays and takes the house, when it is still for sale and the coins are more than its price.
  void BuyHouse();
  // The doors work and the bought house shows.
  void OPenDoor();

 private:
  void ClosePanel();
  void BindBuy();
  void UnbindBuy();

  engine::ListenerId buyListener_ = 0;
};

// Puts the two houses whose owner starts at their door on sale (or open) 3 s into the city.
class HouseManager : public engine::Component {
  KORVIN_COMPONENT(HouseManager, engine::Component)
  static void Describe(engine::ClassBuilder<HouseManager>& c);

  static constexpr float kSaleDelay = 3;

  engine::Handle<engine::GameObject> houseForSellTrigger;  // the mafia house's sale trigger
  engine::Handle<engine::GameObject> MensionForSellTrigger;  // the mansion's sale trigger

  void Awake() override;
  void ActivateHouseSellTrigger();
};

// A door of a bought house: it opens when the player comes and closes 5 s after he has gone.
class HouseDoor : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(HouseDoor, engine::Component)
  static void Describe(engine::ClassBuilder<HouseDoor>& c);

  static constexpr float kCloseAfter = 5;

  engine::Handle<engine::Animator> anim;  // with the triggers "Open" and "Close"
  bool doorOpen = false;
  bool doorClose = false;  // a close is pending
  engine::Handle<engine::AudioSource> audioSource;
  std::string open;
  std::string close;

  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;
  void CloseDoor();
};

// The car showroom: its luxury cars stand locked behind blocking colliders until a rewarded ad
// unlocks one for good; a showroom car back in its pool returns to its stand 10 s later.
class DealerCarUnlock : public CarShowroom {
  KORVIN_COMPONENT(DealerCarUnlock, CarShowroom)
  static void Describe(engine::ClassBuilder<DealerCarUnlock>& c);

  // A car the drive ability may take carries this identifier; a locked one carries 0.
  static constexpr int kDrivableID = 14;
  static constexpr float kBackOnStandAfter = 10;

  std::vector<engine::Handle<engine::GameObject>> cars;  // a car's object name is its unlock key
  std::vector<engine::Handle<engine::GameObject>> carColliders;  // the blocker on each car's stand
  engine::Handle<engine::GameObject> unlockDialog;
  engine::Handle<engine::Text> headerText;
  std::int32_t carIndex = 0;  // the car offered last

  void Start() override;

  // Offers car index, named so in the dialog, or unlocks it at once when it is already owned.
  void UnlockCar(std::int32_t index, const std::string& name);
  void CheckBoughtCars();
  void WatchRewardAd() {}
  // The unlock dialog's ad was watched to its end: the car offered last is the player's.
  void OnRewardedAdDone();
  void ResetCarPos();
  void ReActivateCar(std::int32_t index) override;

  bool IsUnlocked(std::size_t index) const;

 private:
  void Unlock(std::size_t index);
  engine::Routine<> ShowLater(engine::Handle<engine::GameObject> car);
};

// The trigger in front of one showroom car.
class DealerCarTrigger : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(DealerCarTrigger, engine::Component)

  std::int32_t index = 0;  // the car's place in the showroom's cars
  std::string car_name;  // the name the dialog shows
  engine::Handle<DealerCarUnlock> car_UnlockDealer;

  void OnTriggerEnter(physics::Collider& other) override;
  void OnTriggerExit(physics::Collider& other) override;
};
