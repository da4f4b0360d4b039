#include <gtest/gtest.h>

#include <string>

#include "core/hub/KorvinController.h"
#include "jobs/ITaxi.h"
#include "jobs/PizzaBike.h"
#include "jobs/PizzaDealer.h"
#include "jobs/TaxiDealer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficSpawner.h"
#include "tests/jobs/JobRideSteps.h"
#include "tests/support/CityFixture.h"
#include "vehicles/CarDriveSource.h"
#include "vehicles/MPlayerCarSpawner.h"
#include "vehicles/RMCDriveSource.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Where a job vehicle is left: this far west of its home, beyond the cars' 100 units from it.
const Vector3 kLeftAt{-120, 0, 0};
// Where the player stands while something else holds the spot, and steps to off it.
const Vector3 kOffTheSpot{30, 0, 0};

// A person's body, for the player and a walker: a capsule on a body that is moved by hand.
void AddBody(GameObject& root) {
  root.AddComponent<physics::Rigidbody>().SetIsKinematic(true);
  auto& capsule = root.AddComponent<physics::CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.8f);
  capsule.SetCenter({0, 0.9f, 0});
}

// The city with the taxi and pizza jobs, without the traffic and the cars the spawners put round
// the player. The player has a body, so he takes room where he stands; the tests get him in and
// out of the job vehicles through their drive sources, as his drive ability would.
class JobVehicleHomeTest : public testsupport::CityFixture {
 protected:
  enum class Blocker { ParkedCar, Walker, Player };
  struct Case {
    const char* what;
    Blocker blocker;
  };
  static constexpr Case kBlockers[] = {{"a car parked there", Blocker::ParkedCar},
                                       {"a walker standing there", Blocker::Walker},
                                       {"the player standing there", Blocker::Player}};

  JobVehicleHomeTest() {
    engine->RegisterTemplate("BoyPlayer", [](GameObject& root) {
      root.SetTag("Player");
      AddBody(root);
    });
    engine->prefs().SetInt("TrafficDenisty", 0);
    hub = &LoadCityWith({"SoundsAndDialogs", "Guidance", "PauseDialogs", "Taxi", "Pizza"});
    for (MPlayerCarSpawner* spawner : engine->FindObjectsOfType<MPlayerCarSpawner>()) {
      spawner->gameObject().SetActive(false);
    }
    // Nobody else walks onto the spots.
    if (traffic::TrafficSpawner* traffic = hub->trafficSpawner.get()) traffic->pedestrianAmount = 0;
    player = &hub->player->gameObject();
    taxi = engine->Find("JobTaxi")->GetComponent<CarDriveSource>();
    bike = engine->Find("JobPizzaBike")->GetComponent<RMCDriveSource>();
    engine->RunFor(1);  // the vehicles settle on their wheels
  }

  static const engine::Transform& HomeOf(const CarDriveSource& car) {
    return *car.gameObject().GetComponent<ITaxi>()->fixedPosition;
  }
  static const engine::Transform& HomeOf(const RMCDriveSource& ridden) {
    return *ridden.gameObject().GetComponent<PizzaBike>()->fixedPosition;
  }
  template <class Source>
  bool AtHome(const Source& vehicle) const {
    return Vector3::Distance(vehicle.transform().position(), HomeOf(vehicle).position()) < 0.5f;
  }
  bool TaxiMarkerShown() const { return hub->taxiDealer.As<TaxiDealer>()->_mapMarker->activeSelf(); }

  // Ridden from home to kLeftAt and left there.
  template <class Source>
  void LeaveAwayFromHome(Source& vehicle) {
    testsupport::RideIn(*engine, vehicle, *player);
    const engine::Transform& home = HomeOf(vehicle);
    vehicle.transform().SetPositionAndRotation(home.position() + kLeftAt + Vector3{0, 0.2f, 0}, home.rotation());
    testsupport::RideOut(*engine, vehicle, *player);
  }

  // Puts the blocker on spot, and the player far from the left vehicle (on the spot when he is
  // the blocker), his camera turned from it: a left vehicle goes only while he does not see it.
  GameObject& Block(Blocker blocker, const engine::Transform& spot, const engine::Transform& left) {
    const Vector3 at = spot.position();
    player->transform().SetPosition(blocker == Blocker::Player ? at : at + kOffTheSpot);
    if (engine::Camera* camera = hub->GetCurrentActiveCamera()) {
      testsupport::LookFromAbove(*camera, player->transform().position(), left.position(), true);
    }
    switch (blocker) {
      case Blocker::ParkedCar: {
        engine::Transform& car = ParkedCar();
        car.SetParent(nullptr);
        car.SetPositionAndRotation(at + Vector3{0, 0.2f, 0}, spot.rotation());
        car.gameObject().SetActive(true);
        return car.gameObject();
      }
      case Blocker::Walker: {
        engine->BeginConstruction();
        GameObject& walker = engine->activeScene()->CreateObject("Walker");
        walker.SetTag("Pedestrain");
        AddBody(walker);
        walker.transform().SetPosition(at + Vector3{0.5f, 0, 0.5f});
        engine->EndConstruction();
        return walker;
      }
      case Blocker::Player:
        break;
    }
    return *player;
  }
  // The car drives off, the walker walks on, the player steps aside, his camera with him and still
  // turned from the left vehicle: from the spot it would see the spot.
  void Clear(Blocker blocker, GameObject& what, const engine::Transform& left) {
    switch (blocker) {
      case Blocker::ParkedCar:
        what.SetActive(false);
        break;
      case Blocker::Walker:
        engine->Destroy(what);
        break;
      case Blocker::Player:
        what.transform().SetPosition(what.transform().position() + kOffTheSpot);
        if (engine::Camera* camera = hub->GetCurrentActiveCamera()) {
          testsupport::LookFromAbove(*camera, what.transform().position(), left.position(), true);
        }
        break;
    }
  }
  // A car of the player's pool, as the spawner takes them out.
  engine::Transform& ParkedCar() const {
    for (engine::Transform* car : hub->playerCarPool->children()) {
      if (car->gameObject().GetComponent<CarDriveSource>()) return *car;
    }
    ADD_FAILURE() << "no car in the player's pool";
    return taxi->transform();
  }

  KorvinController* hub = nullptr;
  GameObject* player = nullptr;
  CarDriveSource* taxi = nullptr;
  RMCDriveSource* bike = nullptr;
};

// The job's own taxi, left far off, goes home only once its spot is clear: each check of its
// drive source (every second, the player beyond 100 units) tries again, and the dealer's marker
// comes back when it is home.
TEST_F(JobVehicleHomeTest, TheJobTaxiWaitsForItsHomeSpotToClearBeforeItGoesHome) {
  for (const Case& row : kBlockers) {
    SCOPED_TRACE(row.what);
    LeaveAwayFromHome(*taxi);
    ASSERT_FALSE(TaxiMarkerShown());
    GameObject& blocker = Block(row.blocker, HomeOf(*taxi), taxi->transform());
    engine->RunFor(3.5f);
    EXPECT_FALSE(AtHome(*taxi));
    EXPECT_FALSE(TaxiMarkerShown());

    Clear(row.blocker, blocker, taxi->transform());
    engine->RunFor(1.2f);
    EXPECT_TRUE(AtHome(*taxi));
    EXPECT_TRUE(TaxiMarkerShown());
  }
}

// The pizza bike, left beyond its 50 units, waits the same way.
TEST_F(JobVehicleHomeTest, ThePizzaBikeWaitsForItsHomeSpotToClearBeforeItGoesHome) {
  for (const Case& row : kBlockers) {
    SCOPED_TRACE(row.what);
    LeaveAwayFromHome(*bike);
    GameObject& blocker = Block(row.blocker, HomeOf(*bike), bike->transform());
    engine->RunFor(3.5f);
    EXPECT_FALSE(AtHome(*bike));

    Clear(row.blocker, blocker, bike->transform());
    engine->RunFor(1.2f);
    EXPECT_TRUE(AtHome(*bike));
  }
}

// Left where it stands at home, the taxi's own body on the spot is no reason to wait: it goes
// home at the first check once the player is far, and its marker comes back.
TEST_F(JobVehicleHomeTest, AJobTaxiLeftOnItsOwnSpotGoesHomeAtTheFirstCheck) {
  testsupport::RideIn(*engine, *taxi, *player);
  testsupport::RideOut(*engine, *taxi, *player);
  ASSERT_TRUE(AtHome(*taxi));
  ASSERT_FALSE(TaxiMarkerShown());
  player->transform().SetPosition(HomeOf(*taxi).position() - kLeftAt);
  if (engine::Camera* camera = hub->GetCurrentActiveCamera()) {
    testsupport::LookFromAbove(*camera, player->transform().position(), taxi->transform().position(), true);
  }
  engine->RunFor(1.2f);
  EXPECT_TRUE(AtHome(*taxi));
  EXPECT_TRUE(TaxiMarkerShown());
}

// Left far off and out of the player's sight, a job vehicle still waits while he watches its home
// spot: sent home then, it would appear there before his eyes. Each check of its drive source
// tries again, and it goes home at the first one after he looks away.
TEST_F(JobVehicleHomeTest, AJobVehicleGoesHomeOnlyOnceThePlayerNoLongerSeesItsHomeSpot) {
  const traffic::TrafficSpawner& sight = *hub->trafficSpawner;
  engine::Camera* camera = hub->GetCurrentActiveCamera();
  ASSERT_NE(camera, nullptr);
  // Beside the spot, across from where the vehicle was left: far from it, and it out of his view.
  const Vector3 besideHome{0, 0, 30};
  const auto waitsWhileHomeIsWatched = [&](auto& vehicle) {
    LeaveAwayFromHome(vehicle);
    const engine::Transform& home = HomeOf(vehicle);
    player->transform().SetPosition(home.position() + besideHome);
    testsupport::LookFromAbove(*camera, player->transform().position(), home.position());
    ASSERT_TRUE(sight.Sees(home.position()));
    ASSERT_FALSE(sight.Sees(vehicle.transform().position()));
    engine->RunFor(3.5f);
    EXPECT_FALSE(AtHome(vehicle));

    testsupport::LookFromAbove(*camera, player->transform().position(), home.position(), true);
    ASSERT_FALSE(sight.Sees(home.position()));
    engine->RunFor(1.2f);
    EXPECT_TRUE(AtHome(vehicle));
  };
  {
    SCOPED_TRACE("the job taxi");
    waitsWhileHomeIsWatched(*taxi);
    EXPECT_TRUE(TaxiMarkerShown()) << "its dealer's marker comes back with it";
  }
  {
    SCOPED_TRACE("the pizza bike");
    waitsWhileHomeIsWatched(*bike);
  }
}

}  // namespace
