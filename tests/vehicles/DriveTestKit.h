/*
 * Gives drive-ability tests a character to drive and vehicles whose sources log what is asked of
 * them. A test calls MakeDriver and MakeVehicle, lets the abilities run, then checks the log in
 * the returned source or an ability's state through State. The log keeps call order, and a
 * callback lets a test step in at a chosen call. The isvalid flags are static and so shared
 * between tests, which is why the fixture sets them at both ends of its life.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/character/Ability.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/character/CharacterFixture.h"
#include "vehicles/DriveAbilities.h"
#include "vehicles/DriveSources.h"

namespace testsupport {

// A drive source of one family that writes down every call an ability makes on it.
template <class I>
class RecordingSource final : public engine::Component, public I {
  KORVIN_COMPONENT(RecordingSource, engine::Component)

  engine::Handle<engine::Transform> seat;
  std::int32_t animatorID = 0;
  // Names only, in the order made; the enter, exit and going-for calls land here, while queries
  // such as AnimatorID leave no trace.
  std::vector<std::string> calls;
  // Runs after a call is written down.
  std::function<void(const std::string&)> then;

  engine::GameObject* GameObject() const override { return &gameObject(); }
  engine::Transform* Transform() const override { return &transform(); }
  engine::Transform* DriverLocation() const override { return seat.get(); }
  std::int32_t AnimatorID() const override { return animatorID; }
  float EnteringDelay() const override { return 0; }
  void EnterVehicle(engine::GameObject&) override { Record("EnterVehicle"); }
  void EnteredVehicle(engine::GameObject&) override { Record("EnteredVehicle"); }
  void ExitVehicle(engine::GameObject&) override { Record("ExitVehicle"); }
  void ExitedVehicle(engine::GameObject&) override { Record("ExitedVehicle"); }
  void GoingForVehicle(engine::GameObject&) override { Record("GoingForVehicle"); }

  int Count(const std::string& call) const {
    int count = 0;
    for (const std::string& made : calls) count += made == call ? 1 : 0;
    return count;
  }

 private:
  void Record(const char* call) {
    calls.emplace_back(call);
    // The name is already in the log, so Count includes it here. The argument refers into the
    // vector, so a callback that causes another recorded call must not use it afterwards.
    if (then) then(calls.back());
  }
};

// Characters with the seven drive abilities, and parked vehicles to drive.
class DriveFixture : public CharacterFixture {
 public:
  DriveFixture() {
    BikeDrive::isvalid = JetPackDrive::isvalid = PlaneDrive::isvalid = TrainDrive::isvalid = true;
  }
  ~DriveFixture() override {
    // Set again here so that a test which cleared a flag does not pass it on to later tests in the
    // same process.
    BikeDrive::isvalid = JetPackDrive::isvalid = PlaneDrive::isvalid = TrainDrive::isvalid = true;
  }

  // A character with the seven drive abilities, in their usual order, and the game's relay.
  engine::GameObject& MakeDriver(const engine::Vector3& position = {-1.6f, 0, 0},
                                 const std::function<void(engine::GameObject&)>& extra = {}) {
    CharacterOptions options;
    options.relay = false;
    // Captures extra by reference, so it has to run before MakeDriver returns. Calling extra last
    // lets it find the relay and all seven abilities on the hero.
    options.extra = [&](engine::GameObject& hero) {
      hero.AddComponent<DriveAnimatorEvents>();
      hero.AddComponent<Drive>();
      hero.AddComponent<BikeDrive>();
      hero.AddComponent<BoatDrive>();
      hero.AddComponent<TankDrive>();
      hero.AddComponent<JetPackDrive>();
      hero.AddComponent<PlaneDrive>();
      hero.AddComponent<TrainDrive>();
      if (extra) extra(hero);
    };
    return MakeCharacter("Hero", position, options);
  }

  struct Marker {
    engine::Vector3 position;  // in the vehicle's frame
    engine::Vector3 euler;
  };

  // A kinematic box of a vehicle with a seat and start locations, by default one at each side,
  // the left one first, both facing the vehicle.
  template <class I>
  RecordingSource<I>& MakeVehicle(const std::string& name, const engine::Vector3& position,
                                  std::vector<Marker> markers = {{{-1.6f, 0, 0}, {0, 90, 0}},
                                                                 {{1.6f, 0, 0}, {0, -90, 0}}},
                                  bool withSeat = true) {
    // Filled in by the lambda below, so Build must run it before returning; the final dereference
    // relies on that.
    RecordingSource<I>* source = nullptr;
    Build([&] {
      engine::GameObject& root = Object(name, position);
      root.AddComponent<physics::Rigidbody>().SetIsKinematic(true);
      auto& shape = root.AddComponent<physics::BoxCollider>();
      shape.SetSize({2, 1.5f, 4});
      // Half the height of 1.5 puts the box's bottom at the root's y. Its sides are at x = -1 and
      // 1, so the default markers at 1.6 stand 0.6 outside.
      shape.SetCenter({0, 0.75f, 0});
      source = &root.AddComponent<RecordingSource<I>>();
      if (withSeat) {
        engine::GameObject& seat = Object("Seat", {}, &root.transform());
        seat.transform().SetLocalPosition({-0.4f, 0.6f, 0.2f});
        seat.transform().SetLocalEulerAngles({0, 10, 0});
        // With withSeat false this is never assigned, and DriverLocation reports an unset seat.
        source->seat = seat.transform();
      }
      engine::GameObject& starts = Object("StartLocations", {}, &root.transform());
      starts.transform().SetLocalPosition({});
      int index = 0;
      for (const Marker& marker : markers) {
        // Numbered in the order of markers: by default Start0 is the left side and Start1 the
        // right.
        engine::GameObject& at = Object("Start" + std::to_string(index++), {}, &starts.transform());
        at.transform().SetLocalPosition(marker.position);
        at.transform().SetLocalEulerAngles(marker.euler);
        at.AddComponent<character::StartLocation>();
      }
    });
    return *source;
  }

  static DriveAbility::DriveState State(const DriveAbility& ability) { return ability.m_DriveState; }
};

}  // namespace testsupport
