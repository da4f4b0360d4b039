/*
 * Plays one scripted session of the whole game and checks the dumps taken along the way. A Probe
 * in the persistent scene supplies actions for the script to call by name, such as running people
 * over or killing the player, and copies the game's state into the preferences in each Update, so
 * a dump holds it as "probe." values. The fixture starts the run without the story and with ads
 * that reward, and the test then reads the numbered dumps in order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/hub/KorvinController.h"
#include "core/hud/PauseDialogs.h"
#include "platform/character/CharacterLocomotion.h"
#include "platform/character/Health.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactHandler.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/Scenes.h"
#include "services/MaxAdManager.h"
#include "tests/support/CityWithoutStory.h"
#include "tests/support/RewardingAds.h"
#include "tests/support/ScriptedRun.h"
#include "vehicles/MCarController.h"
#include "vehicles/RunOver.h"

// Deaths, run-overs and the death dialog's ways out, played by a script through the whole program
// on the whole city.
namespace {

using engine::GameObject;
using engine::Vector3;

const std::filesystem::path kScript = std::filesystem::path(KORVIN_TESTS_DIR) / "app" / "data" / "deaths.script";

// A motorbike's controller: every collision goes to the motorbike's handler.
class ProbeBike : public engine::Component, public physics::ContactHandler {
  KORVIN_COMPONENT(ProbeBike, engine::Component)
  void OnCollisionEnter(const physics::Collision& collision) override {
    run_over::OnMotorbikeCollision(transform(), collision, nullptr);
  }
};

// Sets up what the script asks for and writes the game's state into the saved values each frame.
class Probe : public engine::Component {
  KORVIN_COMPONENT(Probe, engine::Component)
  static void Describe(engine::ClassBuilder<Probe>& c) {
    c.Method("DriveInto", &Probe::DriveInto);
    c.Method("RideInto", &Probe::RideInto);
    c.Method("ShootPlayer", &Probe::ShootPlayer);
    c.Method("SeatInCar", &Probe::SeatInCar);
    c.Method("StandUp", &Probe::StandUp);
  }

  void Awake() override {
    // The listener list outlives this object and the closure holds its address, so OnDestroy has
    // to take the entry out under the same key.
    MDeadDialog::OnMissionFailed.Add("probe", [this] { ++failed_; });
  }
  void OnDestroy() override { MDeadDialog::OnMissionFailed.Remove("probe"); }

  void Update() override {
    engine::PreferenceStore& prefs = engine().prefs();
    prefs.SetFloat("probe.timeScale", engine().time().timeScale);
    prefs.SetFloat("probe.volume", engine::AudioListener::volume());
    prefs.SetInt("probe.failed", failed_);
    KorvinController* hub = KorvinController::manager.get();
    // A different hub than last time means the city was loaded anew. The count is 1 after the
    // first load and 2 after the restart, while an Update with the same hub leaves it alone.
    if (hub != hub_.get()) {
      hub_ = engine::Handle<KorvinController>(hub);
      if (hub) prefs.SetInt("probe.cityLoads", prefs.GetInt("probe.cityLoads") + 1);
    }
    // Without a hub the values below keep what was last written.
    if (!hub) return;
    prefs.SetInt("probe.killed", hub->normalPeopleKilled);
    prefs.SetInt("probe.alive", hub->isPlayerAlive ? 1 : 0);
    if (engine::Transform* player = hub->player.get()) {
      if (auto* health = player->gameObject().GetComponent<character::Health>()) {
        prefs.SetFloat("probe.health", health->HealthValue());
      }
    }
    for (const Victim& run : runs_) {
      // A victim that has been removed is skipped and keeps its last written result.
      if (GameObject* person = run.person.get()) {
        prefs.SetInt("probe.dead." + run.name, person->GetComponent<character::Health>()->alive() ? 0 : 1);
      }
    }
  }

  // A car the player drives at 12 m/s into someone of that tag, high above a far corner.
  void DriveInto(std::string tag) { Launch(tag, false); }
  // A motorbike the same way.
  void RideInto(std::string tag) { Launch(tag, true); }

  void ShootPlayer() {
    KorvinController* hub = KorvinController::manager.get();
    if (engine::Transform* player = hub ? hub->player.get() : nullptr) {
      // Down a few steps away from where he started.
      if (auto* feet = player->gameObject().GetComponent<character::CharacterLocomotion>()) {
        // Six metres from the start lets the test tell a return to the start from a revival on the
        // spot: it wants the dead player more than 3 m off and the revived one less than 1 m.
        feet->SetPosition(player->position() + Vector3{6, 0, 0});
      }
      // Ten times the full health of 100, so one blow is enough.
      player->gameObject().GetComponent<character::Health>()->Damage(1000);
      hub->isPlayerAlive = false;
    }
  }
  // Stands the player up for the next round, whichever way the round before left him.
  void StandUp() {
    KorvinController* hub = KorvinController::manager.get();
    if (engine::Transform* player = hub ? hub->player.get() : nullptr) {
      player->gameObject().GetComponent<character::Health>()->ResetMe();
      hub->isPlayerAlive = true;
    }
  }
  void SeatInCar() {
    // Sets the flag alone: the player is not put into a vehicle.
    if (KorvinController* hub = KorvinController::manager.get()) hub->isPlayerInCar = true;
  }

 private:
  struct Victim {
    std::string name;
    engine::Handle<GameObject> person;
  };

  void Launch(const std::string& tag, bool bike) {
    engine::Scene& scene = *engine().activeScene();
    // One lane per victim, 20 m apart: x is -300, then -280, then -260, so the runs stay clear of
    // each other.
    const float lane = -300 + 20.f * static_cast<float>(runs_.size());
    const std::string name = (bike ? "bike-" : "car-") + tag;
    GameObject& person = scene.CreateObject(name);
    person.SetTag(tag);
    // Six metres ahead of the vehicle's centre. With half a car's length (2 m) and half a body
    // (0.3 m) taken off, 3.7 m are left, about 0.3 s at 12 m/s; a motorbike has 4.7 m and takes
    // about 0.4 s.
    person.transform().SetPosition({lane, 80, 6});
    person.AddComponent<physics::BoxCollider>().SetSize({0.6f, 1.8f, 0.6f});
    person.AddComponent<character::AttributeManager>();
    person.AddComponent<character::Health>();
    runs_.push_back({name, person.handle()});

    GameObject& vehicle = scene.CreateObject(bike ? "ProbeBike" : "ProbeCar");
    vehicle.transform().SetPosition({lane, 80, 0});
    auto& body = vehicle.AddComponent<physics::Rigidbody>();
    body.SetMass(bike ? 200.f : 1200.f);
    // Without gravity the vehicle keeps its height of 80 and meets the victim, who has no rigid
    // body and does not fall.
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 12});
    vehicle.AddComponent<physics::BoxCollider>().SetSize({bike ? 0.6f : 1.8f, 1, bike ? 2.f : 4.f});
    if (bike) {
      vehicle.AddComponent<ProbeBike>();
    } else {
      vehicle.AddComponent<MCarController>().canControl = true;
    }
  }

  std::vector<Victim> runs_;
  engine::Handle<KorvinController> hub_;
  int failed_ = 0;
};

struct Dump : testsupport::SceneDump {
  // The player's world position.
  Vector3 Player() const { return At("BoyPlayer(Clone)", {-1000, -1000, -1000}); }
};

class DeathsScriptedRunTest : public testsupport::ScriptedRunTest {
 protected:
  DeathsScriptedRunTest() { Seed({{"TrafficDenisty", 0}}); }
  // The event is static and outlives the run; clearing it keeps a listener of this game from being
  // called in a later test.
  ~DeathsScriptedRunTest() override { MaxAdManager::OnRewardedAdCompletedEvent.Clear(); }

  int Run() {
    return ScriptedRunTest::Run(kScript, [](engine::Engine& game) {
      testsupport::RegisterWithoutStory(game);
      testsupport::AddRewardingAds(game);
      // The persistent scene outlives scene changes, so one Probe sees the city, its restart and
      // the main menu.
      GameObject& probe = game.persistentScene().CreateObject("Probe");
      probe.AddComponent<Probe>();
    });
  }
  static Dump Read(const std::string& name) { return Dump{testsupport::SceneDump::Read(name)}; }
};

TEST_F(DeathsScriptedRunTest, RunOversAndTheDeathDialogsWaysOut) {
  ASSERT_EQ(Run(), 0) << err.str();

  // One pedestrian counted by the car; the gangster and the motorbike's victim die uncounted.
  const Dump runOver = Read("1-run-over.json");
  // A dump that could not be parsed ends the test here, before its values are read.
  ASSERT_FALSE(runOver.root.is_discarded());
  EXPECT_EQ(runOver.Int("probe.killed"), 1);
  EXPECT_EQ(runOver.Int("probe.dead.car-Pedestrain"), 1);
  EXPECT_EQ(runOver.Int("probe.dead.car-Enemy"), 1);
  EXPECT_EQ(runOver.Int("probe.dead.bike-Pedestrain"), 1);

  // The dialog 2.5 s of real time after the death, once, with the game stopped and silent.
  EXPECT_FALSE(Read("2-not-yet.json").Shown("DialogCanvas/DeadDialog"));
  const Dump dead = Read("3-dead.json");
  EXPECT_TRUE(dead.Shown("DialogCanvas/DeadDialog"));
  EXPECT_EQ(dead.Float("probe.timeScale"), 0);
  EXPECT_EQ(dead.Float("probe.volume"), 0);
  EXPECT_EQ(dead.Int("probe.alive"), 0);

  // The ad's reward revives him at full health, and the dialog goes half a second later.
  const Dump revived = Read("4-revived.json");
  EXPECT_EQ(revived.Int("probe.alive"), 1);
  EXPECT_EQ(revived.Float("probe.health"), 100);
  EXPECT_EQ(revived.Float("probe.timeScale"), 1);
  EXPECT_GT(Vector3::Distance(dead.Player(), runOver.Player()), 3.f);
  EXPECT_LT(Vector3::Distance(revived.Player(), runOver.Player()), 1.f);
  EXPECT_FALSE(Read("5-closed.json").Shown("DialogCanvas/DeadDialog"));

  // Reviving out of a car is held to the same standard: alive, at full health and back at the
  // start.
  const Dump fromCar = Read("6-revived-from-car.json");
  EXPECT_EQ(fromCar.Int("probe.alive"), 1);
  EXPECT_EQ(fromCar.Float("probe.health"), 100);
  EXPECT_LT(Vector3::Distance(fromCar.Player(), runOver.Player()), 1.f);

  const Dump gaveUp = Read("7-gave-up.json");
  // The count runs over the whole session, so 1 also rules out that giving up reported twice or
  // that an earlier revival reported a failure.
  EXPECT_EQ(gaveUp.Int("probe.failed"), 1);
  EXPECT_EQ(gaveUp.Float("probe.timeScale"), 1);

  const Dump restarted = Read("8-restarted.json");
  EXPECT_EQ(restarted.root["activeScene"], "MainPlay");
  // The first load and the restart; the dialogs before it did not reload the city.
  EXPECT_EQ(restarted.Int("probe.cityLoads"), 2);
  EXPECT_EQ(restarted.Int("probe.alive"), 1);

  EXPECT_EQ(Read("9-home.json").root["activeScene"], "MainMenu");
}

}  // namespace
