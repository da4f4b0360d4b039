#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "jobs/ITaxi.h"
#include "jobs/MDealers.h"
#include "jobs/TaxiDealer.h"
#include "jobs/TaxiParkingPoint.h"
#include "jobs/Taxi_Passenger.h"
#include "platform/carphysics/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/traffic/TrafficSpawner.h"
#include "tests/jobs/JobRideSteps.h"
#include "tests/support/CityFixture.h"
#include "vehicles/CarDriveSource.h"
#include "vehicles/MPlayerCarSpawner.h"

namespace testsupport {

// The city with its taxi job, without the traffic and the cars the spawner puts round the player,
// so the job's own taxi is the only car near. The player is a bare figure: the tests get him in
// and out of a taxi through its drive source, as his drive ability would.
class TaxiCityFixture : public CityFixture {
 protected:
  TaxiCityFixture() {
    engine->prefs().SetInt("TrafficDenisty", 0);
    hub = &LoadCityWithBareFigure();
    // Nobody walks in the way of the fares either.
    if (traffic::TrafficSpawner* traffic = hub->trafficSpawner.get()) traffic->pedestrianAmount = 0;
    for (MPlayerCarSpawner* spawner : engine->FindObjectsOfType<MPlayerCarSpawner>()) {
      spawner->gameObject().SetActive(false);
    }
    dealer = hub->taxiDealer.As<TaxiDealer>().get();
    registry = MDealers::Instance.get();
    engine::GameObject* found = engine->Find("JobTaxi");
    jobTaxi = found ? found->GetComponent<CarDriveSource>() : nullptr;
    player = &hub->player->gameObject();
    Run(1);  // the taxi settles on its wheels
  }

  void Run(float seconds) { engine->RunFor(seconds); }
  // Runs until the condition holds, at most the given time; tells whether it held.
  template <class Condition>
  bool RunUntil(float seconds, Condition condition) {
    return testsupport::RunFramesUntil(*engine, seconds, condition);
  }

  void GetIn(CarDriveSource& taxi) { RideIn(*engine, taxi, *player); }
  void GetOut(CarDriveSource& taxi) { RideOut(*engine, taxi, *player); }
  void Press(const std::string& path) { PressAt(*engine, path); }
  // In the job's taxi with the job accepted.
  void StartInJobTaxi() {
    GetIn(*jobTaxi);
    Press("HUD/TaxiStartPanel/AcceptButton");
    engine->RunFrame();
  }

  // A taxi of the player's pool, taken out beside him as the spawner would.
  CarDriveSource& PooledTaxi() {
    for (engine::Transform* car : hub->playerCarPool->children()) {
      if (!car->gameObject().GetComponent<ITaxi>()) continue;
      car->SetParent(nullptr);
      car->SetPositionAndRotation(player->transform().position() + engine::Vector3{5, 0.2f, 0},
                                  engine::Quaternion::identity());
      car->gameObject().SetActive(true);
      return *car->gameObject().GetComponent<CarDriveSource>();
    }
    ADD_FAILURE() << "no taxi in the player's car pool";
    return *jobTaxi;
  }

  // Puts a taxi, facing north, where a passenger point is, so it meets the trigger there.
  void DriveInto(CarDriveSource& taxi, engine::Transform& point) {
    const engine::Vector3 at = point.position() + engine::Vector3{0, taxi.transform().position().y, 0};
    taxi.transform().SetPositionAndRotation(at, engine::Quaternion::identity());
  }

  engine::Transform* Point(int index) const {
    return index >= 0 && index < static_cast<int>(dealer->passengerSpawnPoints.size())
               ? dealer->passengerSpawnPoints[static_cast<std::size_t>(index)].get()
               : nullptr;
  }
  TaxiParkingPoint& Trigger() const {
    return *dealer->taxiParkingPoint->gameObject().GetComponent<TaxiParkingPoint>();
  }
  bool TakesInput(const CarDriveSource& taxi) const {
    return taxi.gameObject().GetComponent<carphysics::CarController>()->canControl;
  }
  bool Shown(const char* path) const {
    engine::GameObject* object = engine->activeScene()->FindByPath(path);
    return object && object->activeInHierarchy();
  }

  KorvinController* hub = nullptr;
  TaxiDealer* dealer = nullptr;
  MDealers* registry = nullptr;
  CarDriveSource* jobTaxi = nullptr;
  engine::GameObject* player = nullptr;
};

}  // namespace testsupport
