#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/MGameManager.h"
#include "jobs/JobDealer.h"
#include "jobs/MDealers.h"
#include "scenes/mainplay/CityBuild.h"
#include "tests/support/CityFixture.h"

namespace testsupport {

// A job's dealer as the registry sees it: it reports the job's in-vehicle flag and counts the
// permission requests it forwards to its vehicle.
class StandInDealer : public JobDealer {
  KORVIN_COMPONENT(StandInDealer, JobDealer)

  bool MGameManager::*inVehicleFlag = nullptr;  // none for the crane, entered on foot
  engine::Handle<engine::Transform> vehicle;    // the indicator's target on the way, if any
  int permissionsAsked = 0;

  bool PlayerInJobVehicle() const override { return inVehicleFlag && MGameManager::Instance().*inVehicleFlag; }
  void AskCurrentVehicleForPermission() override {
    if (vehicle) ++permissionsAsked;
  }
  engine::Transform* GoingToJobTarget() const override {
    return vehicle ? vehicle.get() : JobDealer::GoingToJobTarget();
  }
};

// The city with a stand-in dealer in each of the six job slots, put there by the city's own
// registry part, each with its start point away from the player and, but for the taxi and the
// crane, a job vehicle elsewhere.
class JobsFixture : public CityFixture {
 protected:
  static constexpr int kJobs = 6;

  void LoadJobsCity() {
    hub = &LoadCity();
    engine->RunFrame();
    registry = MDealers::Instance.get();
    ASSERT_NE(registry, nullptr);
    scenes::mainplay::CityBuild city = Build();
    constexpr std::array<bool MGameManager::*, kJobs> flags = {
        &MGameManager::Isin_taxi,       &MGameManager::Isin_Pizabike, &MGameManager::Isin_Ambulance,
        &MGameManager::Isin_Forklifter, nullptr,                      &MGameManager::Isin_Bus};
    for (int job = 0; job < kJobs; ++job) {
      const std::string name = "StandInDealer" + std::to_string(job);
      engine::GameObject& object = scene().CreateObject(name);
      auto& dealer = object.AddComponent<StandInDealer>();
      dealer.DealerNumber = job;
      dealer.inVehicleFlag = flags[static_cast<std::size_t>(job)];
      engine::GameObject& start = scene().CreateObject(name + "Start");
      start.transform().SetPosition({30.f + 10.f * static_cast<float>(job), 0, 20});
      dealer.startingPoint = start.transform();
      if (job != MDealers::Taxi && job != MDealers::Crane) {
        engine::GameObject& car = scene().CreateObject(name + "Vehicle");
        car.transform().SetPosition({-30.f - 10.f * static_cast<float>(job), 0, 25});
        dealer.vehicle = car.transform();
      }
      scenes::mainplay::AddDealer(city, job, object);
      dealers[static_cast<std::size_t>(job)] = &dealer;
    }
  }

  scenes::mainplay::CityBuild Build() {
    engine::Transform* hud = scene().FindByPath("HUD") ? &scene().FindByPath("HUD")->transform() : nullptr;
    engine::Transform* dialogs =
        scene().FindByPath("DialogCanvas") ? &scene().FindByPath("DialogCanvas")->transform() : nullptr;
    EXPECT_NE(hud, nullptr);
    EXPECT_NE(dialogs, nullptr);
    return scenes::mainplay::CityBuild{scene(), *hub, *hud, *dialogs};
  }

  engine::Scene& scene() const { return *engine->activeScene(); }
  StandInDealer& Dealer(int job) const { return *dealers[static_cast<std::size_t>(job)]; }
  engine::GameObject& LeaveButton() const { return *registry->LeaveJobButton; }

  KorvinController* hub = nullptr;
  MDealers* registry = nullptr;
  std::array<StandInDealer*, kJobs> dealers{};
};

}  // namespace testsupport
