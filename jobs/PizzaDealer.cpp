/*
 * Runs the pizza job for one bike at a time: a pick-up, one drop for each pizza under a single
 * clock, then another pick-up, until the job is left. hold_ goes from None to Asked when a bike
 * asks and to Running on the start, and decides how much a leave has to undo. A single delivery
 * trigger is moved from customer to customer, and a single spawned customer is tracked. Choosing a
 * point has to come before placing the customer, and placing before showing the delivery, since
 * each step uses what the last one set.
 */
#include "jobs/PizzaDealer.h"

#include <cstddef>
#include <string>

#include "core/hub/Hub.h"
#include "core/hub/MAudioManager.h"
#include "core/hub/MGameManager.h"
#include "core/hub/MTimer.h"
#include "core/hud/MissionDialogs.h"
#include "jobs/JobKit.h"
#include "jobs/MDealers.h"
#include "jobs/PizzaBike.h"
#include "jobs/PizzaPoints.h"
#include "platform/bikephysics/BikeControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace {

constexpr const char* kLeftMessage = "You Left the Job";
constexpr const char* kDeliverMessage = "Deliver Pizza to Customer before Time Runs Out";
constexpr const char* kNextMessage = "Deliver Pizza to next Customer";
constexpr const char* kReturnMessage = "Return to the Restaurant for more Orders";
constexpr float kMessageTime = 5;
constexpr float kNextMessageTime = 2;
constexpr float kOrderStep = 200;  // the customer draw widens by this after every order
constexpr float kLimitAfterDrop = 100;
// How far beside a point, in whole metres to its left, a customer stands.
constexpr int kBesideMin = 3;
constexpr int kBesideMax = 9;
// The customer camera's place from the delivery trigger.
const engine::Vector3 kCustomerCameraOffset{-3, 2.5f, -3};

}  // namespace

void PizzaDealer::Describe(engine::ClassBuilder<PizzaDealer>& c) {
  c.Method("StartMission", &PizzaDealer::StartMission);
  c.Method("CloseDialog", &PizzaDealer::CloseDialog);
  c.Method("OnJobLeftDone", &PizzaDealer::OnJobLeftDone);
  c.Method("ActicePickPoint", &PizzaDealer::ActicePickPoint);
  c.Method("ActiveDropPoint", &PizzaDealer::ActiveDropPoint);
  c.Method("NextPoint", &PizzaDealer::NextPoint);
  c.Method("MissionComplete", &PizzaDealer::MissionComplete);
  c.Method("FindStartClosestIndex", &PizzaDealer::FindStartClosestIndex);
  c.Method("SetPassengerEnterPoint", &PizzaDealer::SetPassengerEnterPoint);
  c.Method("MissionDrop", &PizzaDealer::MissionDrop);
  c.Method("DriveAgain", &PizzaDealer::DriveAgain);
  c.Method("GetTargetPoint", &PizzaDealer::GetTargetPoint);
}

bool PizzaDealer::PlayerInJobVehicle() const { return MGameManager::Instance().Isin_Pizabike; }

void PizzaDealer::AskCurrentVehicleForPermission() {
  if (PizzaBike* hook = jobs::ComponentOn<PizzaBike>(currentBike.get())) hook->AskForPermission();
}

engine::Transform* PizzaDealer::GoingToJobTarget() const {
  // The bike that last asked is the target; the base class decides only while there is none.
  if (engine::Transform* bike = currentBike.get()) return bike;
  return JobDealer::GoingToJobTarget();
}

PizzaParkingPoint* PizzaDealer::DeliveryTrigger() const {
  return jobs::ComponentOn<PizzaParkingPoint>(pizzaParkingPoint.get());
}

engine::Transform* PizzaDealer::PointAt(int index) const { return jobs::EntryAt(passengerSpawnPoints, index); }

// The result is a lower bound for the next customer's distance, not the distance itself, so
// raising maxEndDistance allows farther customers.
float PizzaDealer::DrawDistance() const { return engine::Random::Range(minDistance, maxEndDistance); }

void PizzaDealer::AskedBy(PizzaBike& bike) {
  currentBike = bike.transform();
  // Asking again during a job keeps Running, otherwise a later leave would take the short path and
  // skip the full clean-up.
  if (hold_ != Hold::Running) hold_ = Hold::Asked;
}

bool PizzaDealer::HeldBy(const PizzaBike& bike) const {
  return jobs::HeldWith(hold_ != Hold::None, currentBike, bike.transform());
}

bool PizzaDealer::HeldByAnother(const PizzaBike& bike) const {
  return jobs::HeldWithAnother(hold_ != Hold::None, currentBike, bike.transform());
}

void PizzaDealer::StartMission() {
  // A running job already listens for the leave.
  if (hold_ != Hold::Running) LeaveJobDialog::OnJobLeaveEvent.Add(this, &PizzaDealer::OnJobLeftDone);
  hold_ = Hold::Running;
  MGameManager::Instance().isInMission = true;
  // The index is chosen first because SetPassengerEnterPoint puts the customer and the trigger at
  // startClosestIndex.
  FindStartClosestIndex(DrawDistance());
  SetPassengerEnterPoint();
  SetActive(_mapMarker, false);
  jobs::ShowDialog(pizzaCutScene.get());
  if (MDealers* registry = MDealers::Instance.get()) registry->DeActivateDealer(DealerNumber);
  ActicePickPoint();
  hub::PointIndicator(pizzaParkingPoint.get());
  if (MDealers* registry = MDealers::Instance.get()) registry->ShowLeaveJobButton(true);
  MGameManager::Instance().LogEvent("PizzaDealer_MissionStart");
}

void PizzaDealer::CloseDialog() {
  // Only an open question is withdrawn; a running job keeps its hold.
  if (hold_ == Hold::Asked) hold_ = Hold::None;
  if (MDealers* registry = MDealers::Instance.get()) registry->ActivateAllDealers();
  hub::ClearIndicators();
  if (MDealers* registry = MDealers::Instance.get()) registry->ShowLeaveJobButton(false);
}

void PizzaDealer::OnJobLeftDone() {
  LeaveJobDialog::OnJobLeaveEvent.Remove(this, &PizzaDealer::OnJobLeftDone);
  // With None there is nothing more to undo, with Asked only the panel and the dealers are put
  // back, and with Running everything below is cleaned up.
  if (hold_ != Hold::Running) {
    // Only asked: the question goes as if closed. A story mission begun while it was up keeps
    // its flag and its clock.
    const bool asked = hold_ == Hold::Asked;
    // Kept in a local first, because the hold is cleared before CloseDialog runs.
    hold_ = Hold::None;
    if (!asked) return;
    SetActive(startPizzaMissionPanel, false);
    CloseDialog();
    return;
  }
  hub::StopGuide();
  MGameManager::Instance().isInMission = false;
  // Nothing is paid on this path: the order's reward is paid only in MissionComplete.
  hold_ = Hold::None;
  RemoveCustomer();
  SetActive(startPizzaMissionPanel, false);
  // The cut-scene's lines and the order's clock are the job's pending steps: none outlives it.
  SetActive(pizzaCutScene, false);
  SetActive(pizzaRemainingObj, false);
  SetActive(tipObj, false);
  if (engine::Transform* trigger = pizzaParkingPoint.get()) trigger->gameObject().SetActive(false);
  if (engine::Transform* pick = PickPoint.get()) pick->gameObject().SetActive(false);
  StopClock();
  hub::Toast(kLeftMessage, kMessageTime);
  if (MDealers* registry = MDealers::Instance.get()) registry->ActivateAllDealers();
  hub::ClearIndicators();
}

void PizzaDealer::ActicePickPoint() {
  // The integer upper bound is excluded, so the + 1 lets kMaxPizzas itself be drawn. The raise and
  // tip draws in NextPoint do the same.
  numberOfPizzaToDrop = engine::Random::Range(kMinPizzas, kMaxPizzas + 1);
  engine::Transform* pick = PickPoint.get();
  if (!pick) return;
  pick->gameObject().SetActive(true);
  hub::GuideTo(pick);
}

void PizzaDealer::ActiveDropPoint() {
  hub::Toast(kDeliverMessage, kMessageTime);
  ShowRemaining();
  ShowDelivery();
  if (MTimer* clock = _mTimer.get()) {
    // The time is for the whole order: NextPoint doesn't restart the clock between customers.
    clock->StartTime(kOrderMinutes, 0);
    clock->gameObject().SetActive(true);
  }
}

void PizzaDealer::NextPoint() {
  // Never below zero: a delivery with none left still ends the order.
  numberOfPizzaToDrop = numberOfPizzaToDrop > 1 ? numberOfPizzaToDrop - 1 : 0;
  // An order of three goes to 2, 1 and 0: the first two deliveries each bring a tip, a raise and a
  // new customer, while the third pays the reward. The job stays Running and the next order begins
  // at the pick-up point.
  if (numberOfPizzaToDrop == 0) {
    StopClock();
    SetActive(pizzaRemainingObj, false);
    MissionComplete();
    if (engine::Transform* trigger = pizzaParkingPoint.get()) trigger->gameObject().SetActive(false);
    // This draws a new pizza count, so it has to come after the finished order has been dealt
    // with.
    ActicePickPoint();
    hub::Toast(kReturnMessage, kMessageTime);
    return;
  }
  hub::Toast(kNextMessage, kNextMessageTime);
  // The raise is collected in reward and paid at the order's end; the tip below is paid at once.
  reward += engine::Random::Range(kMinRaise, kMaxRaise + 1);
  const std::int32_t tip = engine::Random::Range(kMinTip, kMaxTip + 1);
  if (engine::Text* label = tipText.get()) label->SetText("$" + std::to_string(tip));
  SetActive(tipObj, true);
  hub::Pay(tip);
  ShowRemaining();
  FindStartClosestIndex(DrawDistance());
  SetPassengerEnterPoint();
  ShowDelivery();
}

void PizzaDealer::MissionComplete() {
  // Widens the draw for later orders: from the 100 set by MissionDrop, two finished orders bring
  // it to 500.
  maxEndDistance += kOrderStep;
  jobs::ShowReward(rewardPanel.get(), taxiRewardText.get(), reward);
  // The customer is only hidden here; RemoveCustomer destroys it when the next one is placed or
  // the job ends.
  SetActive(activeCustomer, false);
  if (MAudioManager* sounds = MAudioManager::Instance.get()) sounds->PlayMissionCompleteAudio();
  hub::Pay(reward);
}

void PizzaDealer::FindStartClosestIndex(float limit) {
  engine::Transform* bike = currentBike.get();
  if (!bike) return;
  // Takes the nearest point beyond the limit: with points at 80, 200 and 400 and a limit of 150,
  // the one at 200. The -1 leaves no index out, and the previous choice is kept when none lies
  // beyond.
  startClosestIndex = jobs::NearestBeyond(passengerSpawnPoints, bike->position(), limit, -1, startClosestIndex);
  if (PointAt(startClosestIndex)) return;
  // No customer chosen yet and none beyond the limit: the farthest point rather than none, so the
  // order can be delivered.
  startClosestIndex = jobs::Farthest(passengerSpawnPoints, bike->position(), -1);
}

void PizzaDealer::SetPassengerEnterPoint() {
  // Done before the point is checked, so the last customer goes even when there is no new point.
  RemoveCustomer();
  engine::Transform* point = PointAt(startClosestIndex);
  if (!point) return;
  const int count = static_cast<int>(customers.size());
  // With no customer templates the draw is -1 and nobody is spawned, but the trigger is still
  // moved so the pizza can be delivered.
  const int drawn = count > 0 ? engine::Random::Range(0, count) : -1;
  const int steps = engine::Random::Range(kBesideMin, kBesideMax + 1);
  if (drawn >= 0 && drawn < count) {
    engine::GameObject* customer = engine().Instantiate(customers[static_cast<std::size_t>(drawn)].name,
                                                        jobs::BesidePoint(*point, steps), engine::Quaternion::identity());
    if (customer) {
      customer->transform().LookAt(point->position());
      activeCustomer = customer;
    }
  }
  engine::Transform* trigger = pizzaParkingPoint.get();
  if (!trigger) return;
  trigger->SetPositionAndRotation(point->position(), point->rotation());
  if (engine::Transform* camera = pizzaCustomerCamera.get()) {
    // Follows the trigger's move, since it starts from the new position. The offset runs along the
    // world axes and doesn't turn with the trigger.
    camera->SetPosition(trigger->position() + kCustomerCameraOffset);
    if (engine::GameObject* customer = activeCustomer.get()) camera->LookAt(customer->transform().position());
  }
}

void PizzaDealer::MissionDrop() {
  if (!currentBike) return;
  RemoveCustomer();
  SetActive(startPizzaMissionPanel, false);
  if (engine::Transform* trigger = pizzaParkingPoint.get()) trigger->gameObject().SetActive(false);
  // Undoes the widening of earlier orders, so the draw starts from the small range again.
  maxEndDistance = kLimitAfterDrop;
}

void PizzaDealer::DriveAgain() {
  BikeInput(true);
  BikeObstacle(false);
  engine::Transform* trigger = pizzaParkingPoint.get();
  engine::Transform* shop = PizzaShopParkingPoint.get();
  if (!trigger || !shop) return;
  // The delivery trigger is reused at the shop, so the next SetPassengerEnterPoint moves it away
  // again.
  trigger->SetPositionAndRotation(shop->position(), shop->rotation());
  trigger->gameObject().SetActive(true);
  if (PizzaParkingPoint* point = DeliveryTrigger()) {
    const engine::Color green = PizzaParkingPoint::kDone;
    point->ChangeColor(green.r, green.g, green.b, green.a);
    point->SetMarkerColor(green);
  }
}

void PizzaDealer::FindEndClosestIndex(float limit, int ignoreIndex) {
  engine::Transform* bike = currentBike.get();
  if (!bike) return;
  float distance = 0;
  // Unlike the start search, this falls back to -1, so that finding no point can be told apart and
  // leaves both the index and the reward unchanged.
  const int chosen = jobs::NearestBeyond(passengerSpawnPoints, bike->position(), limit, ignoreIndex, -1, &distance);
  if (chosen < 0) return;  // none beyond the limit: the last one stays
  endClosestIndex = chosen;
  // The distance is cut to a whole number before it is halved: 245.8 becomes 245, then 122, for a
  // reward of 172.
  reward = static_cast<std::int32_t>(distance) / 2 + 50;
}

void PizzaDealer::GetTargetPoint() {
  // Uses the index FindEndClosestIndex chose; without a valid entry there, the walking target
  // stays where it was.
  engine::Transform* dropPoint = PointAt(endClosestIndex);
  engine::Transform* walkTo = moveToAfterDrop.get();
  if (!dropPoint || !walkTo) return;
  walkTo->SetPosition(jobs::BesidePoint(*dropPoint, engine::Random::Range(kBesideMin, kBesideMax + 1)));
}

void PizzaDealer::ShowDelivery() {
  engine::Transform* trigger = pizzaParkingPoint.get();
  if (!trigger) return;
  // Only shows the trigger and guides to it; its position must already have been set.
  trigger->gameObject().SetActive(true);
  hub::GuideTo(trigger);
}

void PizzaDealer::ShowRemaining() {
  if (engine::Text* label = remainingPizzaTxt.get()) label->SetText("PIZZAS  " + std::to_string(numberOfPizzaToDrop));
  SetActive(pizzaRemainingObj, true);
}

void PizzaDealer::StopClock() {
  MTimer* clock = _mTimer.get();
  if (!clock) return;
  // Hidden is not enough: shown again by a later mission it would go on counting this order.
  clock->isTimeStart = false;
  clock->gameObject().SetActive(false);
}

void PizzaDealer::RemoveCustomer() {
  if (engine::GameObject* customer = activeCustomer.get()) engine().Destroy(*customer);
  // Emptied after the destroy, so the camera aim in SetPassengerEnterPoint finds no customer when
  // none was spawned.
  activeCustomer.Reset();
}

void PizzaDealer::BikeInput(bool on) {
  if (auto* control = jobs::ComponentOn<bikephysics::BikeControl>(currentBike.get())) control->activeControl = on;
}

void PizzaDealer::BikeObstacle(bool on) { jobs::VehicleObstacle(currentBike.get(), on); }

// The leave event is shared and can outlive this dealer, so a listener left on it would be called
// on a destroyed object.
void PizzaDealer::OnDestroy() { LeaveJobDialog::OnJobLeaveEvent.Remove(this, &PizzaDealer::OnJobLeftDone); }
