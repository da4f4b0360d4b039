#include <gtest/gtest.h>

#include "core/hub/KorvinController.h"
#include "platform/engine/Rendering.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficSpawner.h"
#include "tests/support/CityFixture.h"
#include "vehicles/JetPackDriveSource.h"
#include "vehicles/PlaneDriveSource.h"
#include "vehicles/TankDriveSource.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kStep = 0.02f;

// The city with its traffic, whose view of the player's camera the vehicles ask; he gets in and
// out through a vehicle's source as his drive ability would call it.
class LeftVehicleSightTest : public testsupport::CityFixture {
 protected:
  LeftVehicleSightTest() : hub(LoadCityWithBareFigure()) {
    Seconds(1);
    player = &hub.player->gameObject();
  }

  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) engine->RunFrame(kStep);
  }
  template <class Source>
  void Ride(Source& source) {
    source.EnterVehicle(*player);
    engine->RunFrame(kStep);
    source.EnteredVehicle(*player);
    engine->RunFrame(kStep);
    source.ExitVehicle(*player);
    engine->RunFrame(kStep);
    source.ExitedVehicle(*player);
  }
  // The first vehicle of a pool with the source, out on the ground beside the player.
  template <class Source>
  Source* FromPool(engine::Transform& pool) {
    for (engine::Transform* parked : pool.children()) {
      auto* source = parked->gameObject().GetComponent<Source>();
      if (!source) continue;
      parked->SetParent(nullptr);
      parked->SetPosition(hub.player->position() + Vector3{10, 0, 0});
      parked->gameObject().SetActive(true);
      return source;
    }
    return nullptr;
  }

  KorvinController& hub;
  GameObject* player = nullptr;
};

// A tank, a helicopter, the jet-pack or a plane left far off but in his view stays where he left
// it: parked away, pooled or sent home, it would vanish before his eyes. Once he looks away it goes.
TEST_F(LeftVehicleSightTest, AVehicleLeftFarOffGoesOnlyOnceThePlayerNoLongerSeesIt) {
  enum class Kind { Tank, Helicopter, JetPack, Plane };
  const struct {
    const char* name;
    Kind kind;
  } cases[] = {{"tank", Kind::Tank}, {"helicopter", Kind::Helicopter}, {"jet-pack", Kind::JetPack}, {"plane", Kind::Plane}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Component* source = nullptr;
    switch (c.kind) {
      case Kind::Tank:
        source = engine->FindObjectOfType<TankDriveSource>();
        if (source) Ride(*static_cast<TankDriveSource*>(source));
        break;
      case Kind::Helicopter:
      case Kind::JetPack: {
        const bool pack = c.kind == Kind::JetPack;
        JetPackDriveSource* flown = nullptr;
        for (JetPackDriveSource* found : engine->FindObjectsOfType<JetPackDriveSource>()) {
          if (found->isJetPack && pack) flown = found;
        }
        if (!pack) {
          GameObject* heli = engine->Instantiate("Helicopter", hub.player->position() + Vector3{10, 0, 0},
                                                 engine::Quaternion::identity());
          flown = heli ? heli->GetComponent<JetPackDriveSource>() : nullptr;
        }
        source = flown;
        if (!flown) break;
        Ride(*flown);
        // Flown off from its home and left there.
        if (pack) flown->transform().SetPosition(flown->transform().position() + Vector3{0, 0, 12});
        break;
      }
      case Kind::Plane: {
        PlaneDriveSource* plane = FromPool<PlaneDriveSource>(*hub.planePool);
        source = plane;
        if (plane) Ride(*plane);
        break;
      }
    }
    ASSERT_NE(source, nullptr);
    GameObject& vehicle = source->gameObject();
    if (auto* body = vehicle.GetComponent<physics::Rigidbody>()) body->SetIsKinematic(true);  // it stands where it was left
    const Vector3 at = vehicle.transform().position();
    testsupport::StandAwayFrom(*hub.player, at, 70);
    engine::Camera* camera = hub.GetCurrentActiveCamera();
    ASSERT_NE(camera, nullptr);
    testsupport::LookFromAbove(*camera, hub.player->position(), at);
    Seconds(5);
    ASSERT_TRUE(hub.trafficSpawner->Sees(at)) << "ahead of his camera";
    EXPECT_TRUE(vehicle.activeInHierarchy());
    EXPECT_LT(Vector3::Distance(vehicle.transform().position(), at), 0.5f);
    testsupport::LookFromAbove(*camera, hub.player->position(), at, true);  // the other way
    Seconds(2.5f);
    ASSERT_FALSE(hub.trafficSpawner->Sees(at)) << "behind his camera";
    EXPECT_FALSE(vehicle.activeInHierarchy() && Vector3::Distance(vehicle.transform().position(), at) < 0.5f);
  }
}

}  // namespace
