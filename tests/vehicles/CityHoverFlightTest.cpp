#include <gtest/gtest.h>

#include <string>

#include "core/hub/KorvinController.h"
#include "core/hub/MPooler.h"
#include "core/hud/CameraScripts.h"
#include "core/hud/InGameCheats.h"
#include "core/hud/PauseDialogs.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficSpawner.h"
#include "tests/support/CityFixture.h"
#include "vehicles/DriveAbilities.h"
#include "vehicles/JetPackDriveSource.h"
#include "vehicles/PA_DroneCamera.h"
#include "vehicles/PA_DroneController.h"
#include "vehicles/VehicleSpawners.h"
#include "vehicles/VehicleWrecks.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kStep = 0.02f;  // one physics step a frame

// The city with its hover flight, played in teleport mode: the player jumps into a helicopter or
// the jet-pack at once and out again.
class CityHoverFlightTest : public testsupport::CityFixture {
 protected:
  void Load(const std::vector<std::string>& parts = {"HoverFlight", "PauseDialogs"}) {
    engine->prefs().SetInt("TrafficDenisty", 0);
    hub = &LoadCityWith(parts);
    ASSERT_TRUE(hub->player);
    hero = &hub->player->gameObject();
    jet = hero->GetComponent<JetPackDrive>();
    ASSERT_NE(jet, nullptr);
    jet->m_TeleportEnterExit = true;
    JetPackDrive::isvalid = true;
    Frames(2);
  }
  ~CityHoverFlightTest() override { JetPackDrive::isvalid = true; }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->RunFrame(kStep);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }
  void Press() {
    engine->input().SetKey("Action", true);
    Frames(1);
    engine->input().SetKey("Action", false);
    Frames(1);
  }
  // A helicopter of the scene's template, hovering in the open east of the station.
  JetPackDriveSource& Helicopter(const Vector3& at) {
    GameObject* heli = engine->Instantiate("Helicopter", at, Quaternion::identity());
    EXPECT_NE(heli, nullptr);
    return *heli->GetComponent<JetPackDriveSource>();
  }
  JetPackDriveSource& JetPack() {
    for (JetPackDriveSource* source : engine->FindObjectsOfType<JetPackDriveSource>()) {
      if (source->isJetPack) return *source;
    }
    ADD_FAILURE() << "no jet-pack";
    return *engine->FindObjectOfType<JetPackDriveSource>();
  }
  // A helicopter the heli spawner took out of its pool (out of its pool, it has no parent); null
  // before its first pass.
  JetPackDriveSource* SpawnedHelicopter() {
    JetPackDriveSource* placed = nullptr;
    for (JetPackDriveSource* source : engine->FindObjectsOfType<JetPackDriveSource>()) {
      if (!source->isJetPack && source->transform().parent() == nullptr) placed = source;
    }
    return placed;
  }
  Vector3 Door(const JetPackDriveSource& source) const {
    return source.transform().Find("StartLocations/Door")->position();
  }
  void Board(JetPackDriveSource& source) {
    hero->transform().SetPosition(Door(source));
    Frames(2);
    Press();
    ASSERT_TRUE(jet->IsActive());
    ASSERT_EQ(hero->transform().parent(), &source.transform());
  }
  void Leave() {
    Press();
    for (int frame = 0; frame < 30 && jet->IsActive(); ++frame) Frames(1);
    ASSERT_FALSE(jet->IsActive());
  }
  // The jet-pack flown off beyond 50 units of its home and left there.
  void LeaveFarFromHome(JetPackDriveSource& pack) {
    const Vector3 home = pack.jetPackInitPosition->transform().position();
    Board(pack);
    pack.transform().SetPosition(home + Vector3{80, 0.2f, 0});
    pack.rigid->SetPosition(pack.transform().position());
    Frames(1);
    Leave();
    Seconds(1);
    ASSERT_GT(Vector3::Distance(pack.transform().position(), home), 60);
  }
  // A wall just ahead of the helicopter's nose, and the helicopter sent into it at a speed.
  void HitWallAhead(JetPackDriveSource& heli, float speed) {
    const Vector3 nose = heli.transform().TransformPoint({0, 1.3f, 2.3f});
    GameObject& wall = engine->activeScene()->CreateObject("Wall");
    // Its face a hair inside the nose: the contact begins in the very next step, at the speed set.
    wall.transform().SetPosition(nose + Vector3{0, 0, 0.49f});
    wall.AddComponent<physics::BoxCollider>().SetSize({20, 8, 1});
    physics::Rigidbody& body = *heli.rigid;
    body.SetVelocity({0, 0, speed});
    body.SetAngularVelocity(Vector3::zero());
    Frames(3);
    engine->Destroy(wall);
    Frames(1);
  }
  bool Dead(const JetPackDriveSource& heli) const { return !heli.health->alive(); }
  // A helicopter wreck placed where a helicopter hit, blowing apart: out of its holder, its main
  // body already thrown off its resting pose.
  bool WreckAt(const Vector3& hit) const {
    for (DestructiveHeli* wreck : engine->FindObjectsOfType<DestructiveHeli>()) {
      if (!wreck->blownApart() || wreck->transform().parent() != nullptr) continue;
      if (Vector3::Distance(wreck->transform().position(), hit) > 1) continue;
      if (Vector3::Distance(wreck->objects.front()->position(), wreck->realPosition.front()->position()) > 0.5f) {
        return true;
      }
    }
    return false;
  }
  // He boards it, climbs for a second and flies into a wall: it dies with him, and the death
  // dialog opens after its real-time delay.
  void FlyIntoAWallAndDie(JetPackDriveSource& heli) {
    Board(heli);
    engine->input().SetAxis("Mouse Y", 1);
    Seconds(1);
    engine->input().SetAxis("Mouse Y", 0);
    HitWallAhead(heli, 8);
    ASSERT_TRUE(Dead(heli));
    engine->RunFor(3);
    ASSERT_TRUE(hub->deadDialog->activeInHierarchy());
  }

  // Levelled again, it flies into a wall: it dies with him, and the death dialog opens after its
  // real-time delay.
  void CrashLevelledAndDie(JetPackDriveSource& heli) {
    heli.transform().SetRotation(Quaternion::identity());
    heli.rigid->SetRotation(Quaternion::identity());
    HitWallAhead(heli, 8);
    EXPECT_TRUE(Dead(heli));
    engine->RunFor(3);
    EXPECT_TRUE(hub->deadDialog->activeInHierarchy());
  }

  KorvinController* hub = nullptr;
  GameObject* hero = nullptr;
  JetPackDrive* jet = nullptr;
};

TEST_F(CityHoverFlightTest, AboardAHelicopterAWallAtSixSurvivesAndJustAboveKillsItAndThePlayer) {
  struct Row {
    float speed;
    bool dies;
  };
  for (const Row row : {Row{6, false}, Row{6.1f, true}}) {
    SCOPED_TRACE(row.speed);
    Load();
    JetPackDriveSource& heli = Helicopter({40, 0, -10});
    Board(heli);
    EXPECT_TRUE(hub->isPlayerFlying);
    EXPECT_EQ(heli.health->playerCharacter.get(), &hero->transform());
    EXPECT_TRUE(heli.heliBlade->activeSelf());
    EXPECT_EQ(heli.rigid->mass(), 1);
    EXPECT_EQ(hub->firePoint.get(), heli.firePoint.get());
    HitWallAhead(heli, row.speed);
    EXPECT_EQ(Dead(heli), row.dies);
    EXPECT_EQ(heli.deadDelayed, row.dies);
    // The player's death: the death dialog opens after its real-time delay.
    engine->RunFor(3);
    ASSERT_TRUE(hub->deadDialog);
    EXPECT_EQ(hub->deadDialog->activeInHierarchy(), row.dies);
  }
}

TEST_F(CityHoverFlightTest, RevivedAfterACrashHeFliesOnInTheHelicopter) {
  Load();
  JetPackDriveSource& heli = Helicopter({40, 0, -10});
  ASSERT_NO_FATAL_FAILURE(FlyIntoAWallAndDie(heli));
  auto* dialog = hub->deadDialog->GetComponent<MDeadDialog>();
  ASSERT_NE(dialog, nullptr);
  dialog->OnRewardedAdCompleted();
  Frames(2);
  EXPECT_EQ(hero->transform().parent(), &heli.transform());
  EXPECT_TRUE(hub->isPlayerFlying);
  EXPECT_TRUE(heli.gameObject().activeInHierarchy());
  EXPECT_FALSE(heli.rigid->isKinematic());
  // The hover camera starts again from the origin and catches up with him.
  EXPECT_TRUE(hub->heliCamera->gameObject().activeInHierarchy());
  engine->input().SetAxis("Mouse Y", 1);
  const float height = heli.transform().position().y;
  Seconds(1);
  engine->input().SetAxis("Mouse Y", 0);
  EXPECT_GT(heli.transform().position().y, height + 2);
  EXPECT_LT(Vector3::Distance(hub->heliCamera->transform().position(), heli.transform().position()), 20);
}

// Revived in the helicopter he crashed, it lives again with him: a crash once the revive's few
// seconds of grace are over kills it, and him, as the first did.
TEST_F(CityHoverFlightTest, RevivedAfterACrashTheHelicopterLivesAgainAndASecondCrashKillsItAgain) {
  Load();
  JetPackDriveSource& heli = Helicopter({40, 0, -10});
  ASSERT_NO_FATAL_FAILURE(FlyIntoAWallAndDie(heli));
  hub->deadDialog->GetComponent<MDeadDialog>()->OnRewardedAdCompleted();
  Frames(2);
  EXPECT_FALSE(Dead(heli));
  ASSERT_EQ(hero->transform().parent(), &heli.transform());

  Seconds(4);
  ASSERT_FALSE(hub->deadDialog->activeInHierarchy());
  EXPECT_FALSE(heli.deadDelayed);
  CrashLevelledAndDie(heli);
}

TEST_F(CityHoverFlightTest, AnEmptyHelicopterDiesAboveFourWithinASecondOfTheExitUnlessThePlayerFliesAgain) {
  struct Row {
    const char* name;
    float wait;   // after the exit
    float speed;
    bool boardsAnother;
    bool dies;
  };
  const Row rows[] = {
      {"just above four at once", 0.2f, 4.3f, false, true},
      {"below four at once", 0.2f, 3.7f, false, false},
      {"fast after the motor stopped", 1.2f, 10, false, false},
      {"fast while he flies another", 0.4f, 10, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Load();
    JetPackDriveSource& heli = Helicopter({40, 0, -10});
    JetPackDriveSource& other = Helicopter({40, 0, 10});
    Board(heli);
    Leave();
    EXPECT_FALSE(hub->isPlayerFlying);
    EXPECT_EQ(heli.rigid->mass(), 300);
    EXPECT_EQ(heli.health->playerCharacter.get(), nullptr);
    EXPECT_TRUE(heli.isMotorOn);
    if (row.boardsAnother) Board(other);
    Seconds(row.wait - (row.boardsAnother ? 0.1f : 0));
    EXPECT_EQ(heli.isMotorOn, row.wait < 1);
    heli.transform().SetRotation(Quaternion::identity());
    heli.rigid->SetRotation(Quaternion::identity());
    const Vector3 hit = heli.transform().position();
    HitWallAhead(heli, row.speed);
    // Crashed empty, it is gone, and its wreck blows apart where it hit.
    EXPECT_EQ(heli.gameObject().activeSelf(), !row.dies);
    EXPECT_EQ(heli.deadDelayed, row.dies);
    Seconds(1);
    EXPECT_EQ(WreckAt(hit), row.dies);
  }
}

// Left hovering, it crashes on its own: its wreck blows apart where it hit and it is gone from
// there, not left standing to be flown as new. Out of its pool, it is handed back by its spawner
// once he is far, and placed again it is whole: a crash with him aboard kills it and him, and the
// wreck blows apart beside him while it stays under him.
TEST_F(CityHoverFlightTest, AHelicopterThatCrashedEmptyLeavesItsWreckAndItsSpawnerHandsItBackWhole) {
  Load({"HoverFlight", "Traffic"});
  Seconds(4.5f);  // the heli spawner's first pass
  JetPackDriveSource* placed = SpawnedHelicopter();
  ASSERT_NE(placed, nullptr);
  JetPackDriveSource& heli = *placed;
  const std::int32_t out = hub->spawnedHeliCount;
  Board(heli);
  engine->input().SetAxis("Mouse Y", 1);
  Seconds(1);
  engine->input().SetAxis("Mouse Y", 0);
  Leave();
  Seconds(0.2f);
  heli.transform().SetRotation(Quaternion::identity());
  heli.rigid->SetRotation(Quaternion::identity());
  const Vector3 hit = heli.transform().position();
  HitWallAhead(heli, 5);
  EXPECT_TRUE(heli.deadDelayed);
  EXPECT_FALSE(heli.gameObject().activeSelf());
  Seconds(1);
  EXPECT_TRUE(WreckAt(hit));
  // He stands by it: it stays out of its pool until he is far.
  Seconds(2.2f);
  EXPECT_EQ(heli.transform().parent(), nullptr);
  EXPECT_EQ(hub->spawnedHeliCount, out);
  // Far from him, it goes back with the spawner's other helicopters, each counted back once.
  const int pooled = hub->heliPool->childCount();
  hero->transform().SetPosition(heli.transform().position() + Vector3{0, 0, 150});
  Seconds(2.2f);
  EXPECT_FALSE(heli.gameObject().activeSelf());
  EXPECT_EQ(heli.transform().parent(), hub->heliPool.get());
  EXPECT_EQ(hub->spawnedHeliCount, out - (hub->heliPool->childCount() - pooled));

  // Out of its pool again, as a spawner puts it on a marker, away from where its wreck lies.
  heli.transform().SetParent(nullptr);
  heli.transform().SetPositionAndRotation({40, 0, 20}, Quaternion::identity());
  heli.gameObject().SetActive(true);
  EXPECT_FALSE(heli.deadDelayed);
  EXPECT_FALSE(Dead(heli));
  Board(heli);
  const Vector3 hitAboard = heli.transform().position();
  HitWallAhead(heli, 8);
  EXPECT_TRUE(Dead(heli));
  EXPECT_TRUE(heli.gameObject().activeSelf());
  EXPECT_EQ(hero->transform().parent(), &heli.transform());
  Seconds(1);
  EXPECT_TRUE(WreckAt(hitAboard));
}

TEST_F(CityHoverFlightTest, ACrashedHelicopterPlacedAgainCanCrashAgain) {
  Load();
  JetPackDriveSource& heli = Helicopter({40, 0, -10});
  Board(heli);
  HitWallAhead(heli, 8);
  ASSERT_TRUE(heli.deadDelayed);
  Leave();
  // Back to its pool, and out of it again as a spawner does.
  heli.gameObject().GetComponent<MPooler>()->Pooler();
  EXPECT_EQ(heli.transform().parent(), hub->heliPool.get());
  // Away from where its wreck lies.
  heli.transform().SetParent(nullptr);
  heli.transform().SetPositionAndRotation({40, 0, 20}, Quaternion::identity());
  heli.gameObject().SetActive(true);
  EXPECT_FALSE(heli.deadDelayed);
  EXPECT_FALSE(Dead(heli));
  Board(heli);
  HitWallAhead(heli, 8);
  EXPECT_TRUE(Dead(heli));
}

TEST_F(CityHoverFlightTest, NearAJetPackTheFirePointAndTagAreSetOncePerApproach) {
  Load();
  JetPackDriveSource& pack = JetPack();
  hero->transform().SetPosition(Door(pack));
  Frames(3);
  EXPECT_EQ(hub->firePoint.get(), pack.firePoint.get());
  EXPECT_EQ(hero->tag(), "CarPlayer");
  // While he stays near, the source does not act again.
  hub->firePoint.Reset();
  hero->SetTag("Player");
  Frames(30);
  EXPECT_EQ(hub->firePoint.get(), nullptr);
  EXPECT_EQ(hero->tag(), "Player");
  // Walked away and back: a new approach. Walking off without flying leaves him on foot.
  hero->SetTag("CarPlayer");
  hero->transform().SetPosition(Door(pack) + Vector3{0, 0, 10});
  Frames(3);
  EXPECT_EQ(hero->tag(), "Player");
  hero->transform().SetPosition(Door(pack));
  Frames(3);
  EXPECT_EQ(hub->firePoint.get(), pack.firePoint.get());
}

TEST_F(CityHoverFlightTest, TheJetPackSeatsOnePilotModelFliesAndGoesHomeWhenLeftFarBehind) {
  Load();
  JetPackDriveSource& pack = JetPack();
  const Vector3 home = pack.transform().position();
  auto* camera = dynamic_cast<PA_DroneCamera*>(hub->heliCamera.get());
  ASSERT_NE(camera, nullptr);
  for (int ride = 0; ride < 2; ++ride) {
    SCOPED_TRACE(ride);
    Board(pack);
    EXPECT_GT(hero->transform().position().y, home.y - 0.05f) << "seated on the ground, not in it";
    EXPECT_TRUE(hub->isPlayerFlying);
    EXPECT_EQ(hub->GetCurrentActiveCamera(), hub->drone_Camera.get());
    EXPECT_TRUE(camera->gameObject().activeSelf());
    EXPECT_FALSE(hub->playerCamera->activeSelf());
    EXPECT_EQ(camera->target.get(), pack.m_DroneController.get());
    EXPECT_EQ(camera->distance, pack.cameraDistance);
    EXPECT_TRUE(hub->droneControls->activeSelf());
    EXPECT_TRUE(pack.leftNitro->activeSelf());
    ASSERT_TRUE(pack.player);
    EXPECT_TRUE(pack.player->activeSelf());
    EXPECT_EQ(pack.player->transform().parent(), &pack.transform());
    // Up and forward, then down to the floor it cannot go below, and out.
    engine->input().SetAxis("Mouse Y", 1);
    Seconds(1.5f);
    engine->input().SetAxis("Mouse Y", 0);
    engine->input().SetAxis("Vertical", 1);
    Seconds(2);
    engine->input().SetAxis("Vertical", 0);
    EXPECT_GT(pack.transform().position().y, home.y + 3);
    EXPECT_GT(Vector3::Distance(pack.transform().position(), home), 8);
    engine->input().SetAxis("Mouse Y", -1);
    Seconds(4);
    engine->input().SetAxis("Mouse Y", 0);
    EXPECT_NEAR(pack.m_DroneController->groundDistance, 1.5f, 0.3f);
    Leave();
    EXPECT_FALSE(pack.player->activeSelf());
    EXPECT_FALSE(hub->droneControls->activeSelf());
    EXPECT_TRUE(hub->playerCamera->activeSelf());
    Seconds(3);  // it falls and lands upright, at the height it is parked at
    EXPECT_NEAR(pack.transform().position().y, home.y, 0.05f);
    EXPECT_GT(pack.transform().up().y, 0.99f);
    // Back on foot by it: tagged a rider again while he stands in reach, on foot once he walks off.
    EXPECT_EQ(hero->tag(), "CarPlayer");
    hero->transform().SetPosition(pack.transform().position() + Vector3{0, 0, 8});
    Frames(3);
    EXPECT_EQ(hero->tag(), "Player");
  }
  int pilots = 0;
  for (GameObject* object : engine->AllObjects()) pilots += object->IsAlive() && object->name() == "BoyPlayerJetDriver(Clone)";
  EXPECT_EQ(pilots, 1);

  // Left behind: it waits near him, and goes home once he is beyond 50 units.
  Seconds(2.5f);
  EXPECT_GT(Vector3::Distance(pack.transform().position(), home), 1);
  hero->transform().SetPosition(home + Vector3{70, 0, 0});
  Seconds(2.5f);
  EXPECT_LT(Vector3::Distance(pack.transform().position(), home), 0.01f);
  EXPECT_TRUE(pack.rigid->isKinematic());
}

// Left far from its home, the jet-pack goes back there only once the spot is clear: each check of
// its drive source (every 2 s, the player beyond 50 units of it) tries again.
TEST_F(CityHoverFlightTest, TheJetPackWaitsForItsHomeSpotToClearBeforeItGoesHome) {
  enum class Blocker { ParkedCar, Walker, Player };
  struct Case {
    const char* what;
    Blocker blocker;
  };
  const Case rows[] = {{"a car parked there", Blocker::ParkedCar},
                       {"a walker standing there", Blocker::Walker},
                       {"the player standing there", Blocker::Player}};
  for (const Case& row : rows) {
    SCOPED_TRACE(row.what);
    Load();
    JetPackDriveSource& pack = JetPack();
    ASSERT_TRUE(pack.jetPackInitPosition);
    const engine::Transform& home = pack.jetPackInitPosition->transform();
    const auto atHome = [&] { return Vector3::Distance(pack.transform().position(), home.position()) < 0.01f; };
    LeaveFarFromHome(pack);

    // Something with a body stands on the spot, and the player is far from the pack.
    const Vector3 offTheSpot{-20, 0, 0};
    hero->transform().SetPosition(home.position() + (row.blocker == Blocker::Player ? Vector3::zero() : offTheSpot));
    GameObject* blocker = hero;
    if (row.blocker != Blocker::Player) {
      engine->BeginConstruction();
      GameObject& body = engine->activeScene()->CreateObject("Blocker");
      body.AddComponent<physics::Rigidbody>().SetIsKinematic(true);
      if (row.blocker == Blocker::ParkedCar) {
        body.AddComponent<physics::BoxCollider>().SetSize({2, 1.5f, 4});
        body.transform().SetPosition(home.position() + Vector3{0, 0.75f, 0});
      } else {
        auto& capsule = body.AddComponent<physics::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0, 0.9f, 0});
        body.transform().SetPosition(home.position() + Vector3{0.3f, 0, 0.3f});
      }
      engine->EndConstruction();
      blocker = &body;
    }
    Seconds(4.5f);
    EXPECT_FALSE(atHome());

    // The car drives off, the walker walks on, the player steps aside.
    if (row.blocker == Blocker::Player) {
      hero->transform().SetPosition(home.position() + offTheSpot);
    } else {
      engine->Destroy(*blocker);
    }
    Seconds(2.2f);
    EXPECT_TRUE(atHome());
    EXPECT_TRUE(pack.rigid->isKinematic());
  }
}

// Left far from its home and out of the player's sight, the jet-pack still waits while he watches
// its home spot, where it would appear before his eyes; it goes back at the first check (every
// 2 s) after he looks away.
TEST_F(CityHoverFlightTest, TheJetPackGoesHomeOnlyOnceThePlayerNoLongerSeesItsHomeSpot) {
  Load({"HoverFlight", "PauseDialogs", "Traffic"});  // the traffic tells what he sees
  ASSERT_TRUE(hub->trafficSpawner);
  JetPackDriveSource& pack = JetPack();
  ASSERT_TRUE(pack.jetPackInitPosition);
  const engine::Transform& home = pack.jetPackInitPosition->transform();
  const auto atHome = [&] { return Vector3::Distance(pack.transform().position(), home.position()) < 0.01f; };
  LeaveFarFromHome(pack);

  // Beside the spot, across from the pack: far from it, and it out of his view.
  hero->transform().SetPosition(home.position() + Vector3{0, 0, 30});
  const traffic::TrafficSpawner& sight = *hub->trafficSpawner;
  bool lookAway = false;
  // Each frame, before his camera follows him again.
  const auto watch = [&](float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / kStep + 0.5f); ++frame) {
      engine::Camera* camera = hub->GetCurrentActiveCamera();
      ASSERT_NE(camera, nullptr);
      testsupport::LookFromAbove(*camera, hero->transform().position(), home.position(), lookAway);
      ASSERT_EQ(sight.Sees(home.position()), !lookAway);
      ASSERT_FALSE(sight.Sees(pack.transform().position()));
      Frames(1);
    }
  };
  watch(4.5f);
  EXPECT_FALSE(atHome());

  lookAway = true;
  watch(2.2f);
  EXPECT_TRUE(atHome());
  EXPECT_TRUE(pack.rigid->isKinematic());
}

TEST_F(CityHoverFlightTest, APooledJetPackTakesTheMarkerItIsPutOnAsItsHome) {
  Load();
  GameObject* pack = engine->Instantiate("JetPack", hub->jetPackCarPool.get());
  ASSERT_NE(pack, nullptr);
  pack->SetActive(false);
  GameObject& marker = engine->activeScene()->CreateObject("JetPackMarker");
  marker.transform().SetPositionAndRotation({-30, 0, 20}, Quaternion::Euler(0, 90, 0));
  auto& box = marker.AddComponent<physics::BoxCollider>();
  box.SetIsTrigger(true);
  engine::Handle<GameObject> last;
  std::vector<engine::Handle<GameObject>> placed;
  std::int32_t count = 0;
  PlaceFromPool(*hub->jetPackCarPool, box, {"JetPackDriveSource"}, last, placed, count);
  auto& source = *pack->GetComponent<JetPackDriveSource>();
  EXPECT_EQ(source.reservedPos.get(), &marker.transform());
  EXPECT_FALSE(box.enabled());
  ASSERT_TRUE(source.jetPackInitPosition);
  EXPECT_EQ(source.jetPackInitPosition->transform().position(), marker.transform().position());
  EXPECT_TRUE(engine::Approximately(source.jetPackInitPosition->transform().rotation(), marker.transform().rotation()));
}

TEST_F(CityHoverFlightTest, TheCheatPanelsJetPackLeftFarBehindGoesHomeOnTheGroundNotWhereItWasDropped) {
  Load({"HoverFlight", "PauseDialogs", "TankAndCheats"});
  auto* cheats = engine->FindObjectOfType<InGameCheats>(true);
  ASSERT_NE(cheats, nullptr);
  ASSERT_FALSE(cheats->jetPack.empty());
  GameObject* dropped = cheats->jetPack.front().get();
  ASSERT_NE(dropped, nullptr);
  cheats->WatchRewardedCheatAd(InGameCheats::kJetPack);  // no ad manager: it comes at once
  ASSERT_TRUE(dropped->activeInHierarchy());
  ASSERT_GT(dropped->transform().position().y, 4.f) << "dropped from above";
  Seconds(3);
  auto& pack = *dropped->GetComponent<JetPackDriveSource>();
  Board(pack);
  Leave();
  hero->transform().SetPosition(pack.transform().position() + Vector3{70, 0, 0});
  Seconds(2.5f);
  const Vector3 home = pack.transform().position();
  EXPECT_NEAR(home.y, 0, 0.01f) << "on the ground, where he can get on it again";
  EXPECT_TRUE(pack.rigid->isKinematic());
  const Vector3 door = Door(pack);
  hero->transform().SetPosition({door.x, 0, door.z});
  Frames(2);
  Press();
  EXPECT_TRUE(jet->IsActive());
}

// A helicopter he stands by goes back to its pool (or is switched off some other way): he is not
// its flier-to-be any more, and once it is placed again, walking up to it and off is an approach
// like any other.
TEST_F(CityHoverFlightTest, AHelicopterPooledWhileHeStandsByItLeavesHimOnFoot) {
  Load();
  JetPackDriveSource& heli = Helicopter({40, 0, -10});
  for (int placing = 0; placing < 2; ++placing) {
    SCOPED_TRACE(placing);
    hero->transform().SetPosition(Door(heli));
    Frames(3);
    ASSERT_EQ(hero->tag(), "CarPlayer");
    heli.gameObject().GetComponent<MPooler>()->Pooler();
    Frames(3);
    EXPECT_EQ(hero->tag(), "Player");
    // Out of its pool again, as a spawner puts it on a marker, and a walk up to it and off.
    heli.transform().SetParent(nullptr);
    heli.transform().SetPositionAndRotation({40, 0, -10}, Quaternion::identity());
    heli.gameObject().SetActive(true);
    hero->transform().SetPosition(Door(heli));
    Frames(3);
    ASSERT_EQ(hero->tag(), "CarPlayer");
    hero->transform().SetPosition(Door(heli) + Vector3{0, 0, 10});
    Frames(3);
    EXPECT_EQ(hero->tag(), "Player");
  }
}

TEST_F(CityHoverFlightTest, AHelicopterLeftFarBehindGoesBackToItsPool) {
  Load({"HoverFlight", "Traffic"});
  Seconds(4.5f);  // the heli spawner's first pass
  ASSERT_GT(hub->spawnedHeliCount, 0);
  JetPackDriveSource* placed = SpawnedHelicopter();
  ASSERT_NE(placed, nullptr);
  EXPECT_TRUE(placed->reservedPos);
  const std::int32_t out = hub->spawnedHeliCount;
  Board(*placed);
  engine->input().SetAxis("Mouse Y", 1);
  Seconds(1);
  engine->input().SetAxis("Mouse Y", 0);
  Leave();
  Seconds(3);
  EXPECT_TRUE(placed->gameObject().activeSelf());  // he is still near
  hero->transform().SetPosition(placed->transform().position() + Vector3{0, 0, 55});
  Seconds(2.2f);
  EXPECT_FALSE(placed->gameObject().activeSelf());
  EXPECT_EQ(placed->transform().parent(), hub->heliPool.get());
  EXPECT_EQ(hub->spawnedHeliCount, out - 1);
}

// Pooled by its own distance check once he is beyond 50 units, it stays on its spawner's list
// until he is beyond the spawner's radius too: the spawner's far check then finds it back in its
// pool and counts it back no second time. The count is the helicopters out of the pool throughout.
TEST_F(CityHoverFlightTest, AHelicopterItsDriveSourcePooledIsNotCountedBackAgainByItsSpawner) {
  Load({"HoverFlight", "Traffic"});
  Seconds(4.5f);  // the heli spawner's first pass
  JetPackDriveSource* placed = SpawnedHelicopter();
  ASSERT_NE(placed, nullptr);
  const auto helicoptersOut = [&] {
    int out = 0;
    for (JetPackDriveSource* source : engine->FindObjectsOfType<JetPackDriveSource>(true)) {
      out += !source->isJetPack && source->transform().parent() != hub->heliPool.get();
    }
    return out;
  };
  ASSERT_EQ(hub->spawnedHeliCount, helicoptersOut());
  Board(*placed);
  Leave();
  const Vector3 left = placed->transform().position();
  hero->transform().SetPosition(left + Vector3{0, 0, 55});
  Seconds(2.2f);
  ASSERT_EQ(placed->transform().parent(), hub->heliPool.get());
  EXPECT_EQ(hub->spawnedHeliCount, helicoptersOut());
  // Beyond the spawner's radius of where it was left, for several of its far checks.
  hero->transform().SetPosition(left + Vector3{0, 0, 300});
  Seconds(6.5f);
  EXPECT_EQ(placed->transform().parent(), hub->heliPool.get());
  EXPECT_EQ(hub->spawnedHeliCount, helicoptersOut());
  EXPECT_GE(hub->spawnedHeliCount, 0);
}

// A stick held in the air while a cut-scene switch shows: the helicopter or jet-pack hovers under
// it, where it was when it began, and flies on once it is hidden.
TEST_F(CityHoverFlightTest, AHeldStickWaitsForTheCutScenesEndInTheAir) {
  for (const bool jetPack : {false, true}) {
    SCOPED_TRACE(jetPack ? "jet-pack" : "helicopter");
    Load();
    JetPackDriveSource& source = jetPack ? JetPack() : Helicopter({40, 0, -10});
    Board(source);
    engine::Transform& flown = source.transform();
    const auto movedOver = [&](float seconds) {
      const Vector3 from = flown.position();
      Seconds(seconds);
      return Vector3::Distance(flown.position(), from);
    };
    engine->input().SetAxis("Vertical", 1);
    engine->input().SetAxis("Mouse Y", 1);
    EXPECT_GT(movedOver(1), 1.f) << "before the cut-scene";

    GameObject& cutScene = engine->activeScene()->CreateObject("CutScene");
    cutScene.AddComponent<DisableEnableCamera>();
    Seconds(3);  // what speed it had dies away
    EXPECT_TRUE(source.m_DroneController->playerInputHeld());
    EXPECT_LT(movedOver(1.5f), 0.3f) << "under the cut-scene";

    cutScene.SetActive(false);
    EXPECT_FALSE(source.m_DroneController->playerInputHeld());
    EXPECT_GT(movedOver(1.5f), 1.f) << "after the cut-scene";
    engine->input().SetAxis("Vertical", 0);
    engine->input().SetAxis("Mouse Y", 0);
  }
}

// The hover camera may follow another flight model by the hold's end (its enable takes the first
// one switched on): the hold gives the keys back to the helicopter it took them from all the same,
// and the other one is left as it was.
TEST_F(CityHoverFlightTest, TheHoldGivesTheKeysBackToTheHelicopterItTookThemFromWhateverTheCameraFollowsByThen) {
  Load();
  JetPackDriveSource& heli = Helicopter({40, 0, -10});
  JetPackDriveSource& other = Helicopter({60, 0, -10});
  Board(heli);
  auto* camera = dynamic_cast<PA_DroneCamera*>(hub->heliCamera.get());
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(camera->target.get(), heli.m_DroneController.get());

  GameObject& cutScene = engine->activeScene()->CreateObject("CutScene");
  cutScene.AddComponent<DisableEnableCamera>();
  Frames(2);
  camera->target = other.m_DroneController;
  cutScene.SetActive(false);
  EXPECT_FALSE(heli.m_DroneController->playerInputHeld());
  EXPECT_FALSE(other.m_DroneController->playerInputHeld());

  engine->input().SetAxis("Mouse Y", 1);
  const float height = heli.transform().position().y;
  Seconds(1);
  engine->input().SetAxis("Mouse Y", 0);
  EXPECT_GT(heli.transform().position().y, height + 2) << "his helicopter climbs on his stick again";
}

}  // namespace
