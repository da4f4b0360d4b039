#pragma once

#include <cstdint>
#include <vector>

#include "jobs/JobDealer.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Ui.h"

class MTimer;
class PizzaBike;
class PizzaBikeCutScene;
class PizzaParkingPoint;

// The pizza job: the player rides the pizza bike, collects an order of one to five pizzas at the
// restaurant and delivers them one by one to customers placed around the city, against one
// five-minute clock for the whole order. Each delivery but the last pays a tip; the last pays the
// order reward, which grows with every tip. Orders follow one another until the player leaves.
class PizzaDealer : public JobDealer {
  KORVIN_COMPONENT(PizzaDealer, JobDealer)
  static void Describe(engine::ClassBuilder<PizzaDealer>& c);

  PizzaDealer() { DealerNumber = 1; }

  static constexpr int kMinPizzas = 1;
  static constexpr int kMaxPizzas = 5;
  static constexpr int kMinTip = 5;
  static constexpr int kMaxTip = 49;
  static constexpr int kMinRaise = 5;
  static constexpr int kMaxRaise = 19;
  static constexpr int kOrderMinutes = 5;

  std::vector<engine::TemplateRef> customers;
  engine::Handle<engine::GameObject> activeCustomer;
  std::vector<engine::Handle<engine::Transform>> passengerSpawnPoints;
  engine::Handle<engine::Transform> currentBike;
  engine::Handle<engine::Transform> PickPoint;
  engine::Handle<engine::Transform> pizzaParkingPoint;
  // Where the delivery trigger waits at the restaurant once a customer has his pizza.
  engine::Handle<engine::Transform> PizzaShopParkingPoint;
  engine::Handle<engine::Transform> pizzaCustomerCamera;
  float maxEndDistance = 200;  // the customer distance draw's upper end; widens after every order
  float minDistance = 100;     // and its lower end
  std::int32_t startClosestIndex = -1;
  std::int32_t endClosestIndex = -1;
  engine::Handle<engine::Transform> moveToAfterDrop;
  std::int32_t reward = 50;  // the order reward; never reset while the scene runs
  std::int32_t numberOfPizzaToDrop = 3;
  engine::Handle<engine::GameObject> startPizzaMissionPanel;
  engine::Handle<engine::GameObject> pizzaCutScene;
  engine::Handle<engine::GameObject> pizzaRemainingObj;
  engine::Handle<engine::Text> remainingPizzaTxt;
  engine::Handle<engine::GameObject> tipObj;
  engine::Handle<engine::Text> tipText;
  engine::Handle<MTimer> _mTimer;

  bool PlayerInJobVehicle() const override;
  void AskCurrentVehicleForPermission() override;
  engine::Transform* GoingToJobTarget() const override;

  // The start panel's two buttons.
  void StartMission();
  void CloseDialog();
  // The leave handler: the leave-job event, and the bike's go-back and exit hooks.
  void OnJobLeftDone();

  // The order loop.
  void ActicePickPoint();
  void ActiveDropPoint();
  void NextPoint();
  void MissionComplete();
  void FindStartClosestIndex(float limit);
  void SetPassengerEnterPoint();

  // Operations the scene may bind; the order loop does not use them.
  void MissionDrop();
  void DriveAgain();
  void FindEndClosestIndex(float limit, int ignoreIndex);
  void GetTargetPoint();

  // What the job does with a bike: nothing, asked for (the start panel is up for it) or running
  // with it. Only the bike the job is asked for or runs with may end it.
  enum class Hold { None, Asked, Running };
  Hold hold() const { return hold_; }
  void AskedBy(PizzaBike& bike);
  bool HeldBy(const PizzaBike& bike) const;
  bool HeldByAnother(const PizzaBike& bike) const;

  void OnDestroy() override;

 private:
  PizzaParkingPoint* DeliveryTrigger() const;
  engine::Transform* PointAt(int index) const;
  // A customer distance drawn between the two ends, fractions included.
  float DrawDistance() const;
  void ShowDelivery();
  void ShowRemaining();
  // Stops the order's clock and hides it.
  void StopClock();
  void RemoveCustomer();
  void BikeInput(bool on);
  void BikeObstacle(bool on);

  Hold hold_ = Hold::None;
};
