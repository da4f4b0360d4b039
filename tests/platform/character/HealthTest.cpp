/*
 * Checks damage, death, reset, self-healing attributes and respawning. Damage runs through the
 * shield and then the health held by an AttributeManager; reaching zero causes a single death,
 * which may spawn, destroy, change layer, play a sound and schedule a deactivation. ResetMe undoes
 * the death, either called directly or sent as a message, and a Respawner also puts the object
 * back in its place. Most checks run simulated seconds to just before and just after a moment is
 * due.
 */
#include "platform/character/Health.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "tests/platform/character/CharacterFixture.h"

namespace {

using engine::Vector3;

class HealthTest : public testsupport::CharacterFixture {
 protected:
  // A target with health 0-100 at 100 and, when asked, a shield 0-50 at 50.
  engine::GameObject& Target(bool shield = false, const std::string& name = "Target") {
    engine::GameObject* made = nullptr;
    Build([&] {
      made = &Object(name, {0, 0, 5});
      auto& attributes = made->AddComponent<character::AttributeManager>();
      // Only the shield is added by hand; the manager already has a Health attribute, which the
      // tests find at 100.
      if (shield) attributes.AddAttribute("Shield", 0, 50, 50);
      auto& health = made->AddComponent<character::Health>();
      if (shield) health.shieldAttributeName = "Shield";
    });
    return *made;
  }
  static character::Health& HealthOf(engine::GameObject& object) { return *object.GetComponent<character::Health>(); }
};

TEST_F(HealthTest, DamageTakesTheShieldFirstAndKillsOnceAtZero) {
  engine::GameObject& target = Target(true);
  character::Health& health = HealthOf(target);
  std::vector<float> damages;
  int deaths = 0;
  engine::GameObject* killer = nullptr;
  health.onDamage.Add("log", [&](float amount, Vector3, Vector3, engine::GameObject*) { damages.push_back(amount); });
  health.onDeath.Add("log", [&](Vector3, Vector3, engine::GameObject* by) {
    ++deaths;
    killer = by;
  });
  engine::GameObject& gangster = Object("Gangster", {});

  health.Damage(30);
  EXPECT_EQ(health.ShieldValue(), 20);
  EXPECT_EQ(health.HealthValue(), 100);
  // The shield's last 20 absorb part of the 70, and the other 50 come off the health.
  health.Damage(70, {}, {}, &gangster);
  EXPECT_EQ(health.ShieldValue(), 0);
  EXPECT_EQ(health.HealthValue(), 50);
  // Zero and negative amounts change nothing and raise no event, so they are absent from damages
  // below.
  health.Damage(0);
  health.Damage(-5);
  health.Damage(60, {}, {}, &gangster);
  EXPECT_EQ(health.HealthValue(), 0);
  EXPECT_FALSE(health.alive());
  health.Damage(10);
  health.Die({}, {}, nullptr);
  // The event carries the whole amount dealt, whatever part the shield took or went beyond zero.
  // The 10 dealt after death is missing, and the second Die neither counts nor replaces the
  // killer.
  EXPECT_EQ(damages, (std::vector<float>{30, 70, 60}));
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(killer, &gangster);

  // Invincibility stops damage but not the refill: ResetMe still brings the health back to 100.
  health.invincible = true;
  health.ResetMe();
  health.Damage(500);
  EXPECT_EQ(health.HealthValue(), 100);
}

TEST_F(HealthTest, DeathSpawnsDestroysMovesToTheDeathLayerPlaysAndDeactivatesLater) {
  engine->RegisterTemplate("Wreck", [](engine::GameObject&) {});
  engine::GameObject& target = Target();
  character::Health& health = HealthOf(target);
  engine::GameObject& glass = Object("Glass", {}, &target.transform());
  auto& voice = target.AddComponent<engine::AudioSource>();
  health.spawnedObjectsOnDeath = {engine::TemplateRef{"Wreck"}};
  health.destroyedObjectsOnDeath = {glass};
  health.deathAudioSource = voice;
  health.deathClip = "Scream";
  // The field is a mask but an object has one layer, so the lowest bit set is used: 9, not 12.
  health.deathLayer = physics::LayerBit(9) | physics::LayerBit(12);
  health.deactivateOnDeath = true;
  health.deactivateOnDeathDelay = 1;
  target.SetLayer(4);
  auto& heal = target.GetComponent<character::AttributeManager>()->GetAttribute("Health")->autoUpdateAmount;
  heal = 5;

  // Called with the health still at 100, so the 0 read further down shows that dying itself
  // empties the attribute.
  health.Die({1, 2, 3}, {}, nullptr);
  engine::GameObject* wreck = engine->Find("Wreck(Clone)");
  ASSERT_NE(wreck, nullptr);
  EXPECT_EQ(wreck->transform().position(), (Vector3{1, 2, 3}));
  EXPECT_FALSE(glass.IsAlive());
  EXPECT_EQ(target.layer(), 9);
  EXPECT_EQ(voice.oneShotCount(), 1);
  EXPECT_TRUE(target.GetComponent<character::AttributeManager>()->GetAttribute("Health")->autoUpdateCancelled());
  // The delay is 1 second: at 0.9 the target is still active, at 1.1 it is gone.
  Seconds(0.9f);
  EXPECT_TRUE(target.activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(target.activeSelf());
  Seconds(5);
  EXPECT_EQ(health.HealthValue(), 0);  // no healing for the dead

  // Works on the deactivated object too, and returns it to layer 4, which it had before dying.
  health.ResetMe();
  EXPECT_TRUE(health.alive());
  EXPECT_EQ(health.HealthValue(), 100);
  EXPECT_EQ(target.layer(), 4);
}

TEST_F(HealthTest, ResetRefillsTheHealthAndTheShieldOrTheHealthAlone) {
  for (bool shield : {true, false}) {
    engine::GameObject& target = Target(shield, shield ? "Shielded" : "Bare");
    character::Health& health = HealthOf(target);
    // The shielded target survives with 50 + 100 - 120 = 30 health, the bare one dies, so the
    // reset is tried on the living and on the dead.
    health.Damage(120);
    target.SendMessage("ResetMe");
    EXPECT_EQ(health.HealthValue(), 100) << shield;
    EXPECT_EQ(health.ShieldValue(), shield ? 50 : 0) << shield;
  }
}

TEST_F(HealthTest, ImmediateDeathByMessageKillsWhereItStands) {
  engine::GameObject& target = Target();
  engine::GameObject& part = Object("Wing", {}, &target.transform());
  Vector3 where;
  HealthOf(target).onDeath.Add("where", [&](Vector3 position, Vector3, engine::GameObject*) { where = position; });
  // Sent from a child without a Health of its own; the message climbs to the target, whose
  // position is the one reported.
  part.SendMessageUpwards("ImmediateDeath");
  EXPECT_FALSE(HealthOf(target).alive());
  EXPECT_EQ(where, (Vector3{0, 0, 5}));
  Object("Lamp", {}).SendMessageUpwards("ImmediateDeath");  // nothing answers: nothing happens
}

TEST_F(HealthTest, AttributesWinBackAfterTheirDelayAndTellOfEveryChange) {
  engine::GameObject& target = Target();
  character::Attribute& health = *target.GetComponent<character::AttributeManager>()->GetAttribute("Health");
  health.autoUpdateAmount = 10;
  health.autoUpdateInterval = 0.5f;
  health.autoUpdateStartDelay = 1;
  std::vector<float> seen;
  health.onValueChanged.Add("seen", [&](float value) { seen.push_back(value); });
  HealthOf(target).Damage(35);
  Seconds(0.98f);
  EXPECT_EQ(health.value(), 65);
  Seconds(0.6f);
  // One gain by 1.58 seconds fits a first gain at the delay plus one interval, 1 + 0.5. Had it
  // come at 1.0, a second at 1.5 would already make this 85.
  EXPECT_EQ(health.value(), 75);
  Seconds(2);
  EXPECT_EQ(health.value(), 100);
  // The last gain is cut from 105 to the maximum of 100, and once full the attribute raises no
  // more events.
  EXPECT_EQ(seen, (std::vector<float>{65, 75, 85, 95, 100}));
  health.SetValue(300);
  EXPECT_EQ(health.value(), 100);
  EXPECT_EQ(seen.size(), 5u);  // no change, no event
}

TEST_F(HealthTest, ADeadCharacterStopsWalkingTillItIsReset) {
  engine::GameObject& hero = MakeCharacter("Hero", {}, {true, true, [](engine::GameObject& h) {
                                             h.AddComponent<character::AttributeManager>();
                                             h.AddComponent<character::CharacterHealth>();
                                           }});
  auto& health = *hero.GetComponent<character::CharacterHealth>();
  health.Damage(100);
  EXPECT_FALSE(Locomotion(hero).enabled());
  // The axis stays held from here to the end, so after the reset the hero walks without any new
  // input.
  Axes(0, 1);
  Seconds(0.5f);
  EXPECT_NEAR(hero.transform().position().z, 0, 0.05f);
  health.ResetMe();
  Seconds(0.5f);
  EXPECT_GT(hero.transform().position().z, 1.f);
}

TEST_F(HealthTest, TheRespawnerRefillsFirstThenPlacesAndShowsTheObject) {
  engine::GameObject& hero = MakeCharacter("Hero", {2, 0, 3}, {true, true, [](engine::GameObject& h) {
                                             h.AddComponent<character::AttributeManager>();
                                             h.AddComponent<character::CharacterHealth>();
                                             auto& respawner = h.AddComponent<character::Respawner>();
                                             respawner.scheduleRespawnOnDeath = true;
                                             // Equal bounds leave no spread, so the respawn is due
                                             // exactly 2 seconds after the death.
                                             respawner.minRespawnTime = respawner.maxRespawnTime = 2;
                                           }});
  auto& health = *hero.GetComponent<character::CharacterHealth>();
  health.deactivateOnDeath = true;
  auto& respawner = *hero.GetComponent<character::Respawner>();
  float healthOnRespawn = -1;
  respawner.onRespawn.Add("seen", [&] { healthOnRespawn = health.HealthValue(); });

  // Walks the hero away from where it was made, so that finding it at {2, 0, 3} again proves it
  // was put back.
  Axes(1, 0);
  Seconds(0.5f);
  Axes(0, 0);
  health.Damage(100);
  Steps(1);
  EXPECT_FALSE(hero.activeSelf());
  // The respawn timer has to keep running while its own object is inactive, or the hero would
  // never return.
  Seconds(1.9f);
  EXPECT_FALSE(hero.activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(hero.activeSelf());
  EXPECT_EQ(healthOnRespawn, 100);
  EXPECT_TRUE(engine::Approximately(hero.transform().position(), Vector3{2, 0, 3}, 0.05f));

  // By name, to a spawn point of its own.
  engine::GameObject& point = Object("SpawnPoint", {-8, 0, 1});
  respawner.positioningMode = character::Respawner::Positioning::SpawnPoint;
  respawner.spawnPoint = point.transform();
  // The hero is still alive with 60, so a respawn by message needs no death before it. No step
  // runs before the position is read, hence the exact comparison.
  health.Damage(40);
  hero.SendMessage("Respawn");
  EXPECT_EQ(health.HealthValue(), 100);
  EXPECT_EQ(hero.transform().position(), (Vector3{-8, 0, 1}));
}

// Brought back before its death's deactivation comes due, by hand or by its respawner, an object
// stays in the game; the next death deactivates it after its own delay again.
TEST_F(HealthTest, ARevivalBeforeTheDeactivationIsDueKeepsTheObjectInTheGame) {
  struct Case {
    const char* name;
    bool byRespawner;  // else ResetMe half a second after the death
  };
  for (const Case& c : {Case{"by hand", false}, Case{"by its respawner", true}}) {
    SCOPED_TRACE(c.name);
    engine::GameObject* made = nullptr;
    Build([&] {
      made = &Object(std::string("Target ") + c.name, {0, 0, 5});
      made->AddComponent<character::AttributeManager>();
      auto& health = made->AddComponent<character::Health>();
      health.deactivateOnDeath = true;
      health.deactivateOnDeathDelay = 1;
      // Leaves just the Build callback: the case revived by hand gets no respawner.
      if (!c.byRespawner) return;
      auto& respawner = made->AddComponent<character::Respawner>();
      respawner.scheduleRespawnOnDeath = true;
      respawner.minRespawnTime = respawner.maxRespawnTime = 0.5f;
    });
    engine::GameObject& target = *made;
    character::Health& health = HealthOf(target);
    health.Damage(100);
    ASSERT_FALSE(health.alive());
    Seconds(0.5f);
    if (!c.byRespawner) health.ResetMe();
    // The respawner is due at this same half second; one more step makes sure that it has acted.
    Steps(1);
    ASSERT_TRUE(health.alive());
    // Runs past the first death's deactivation, due 1 second after it, which the revival must have
    // called off.
    Seconds(1.f);
    EXPECT_TRUE(target.activeSelf());
    EXPECT_EQ(health.HealthValue(), 100);
    // Its respawner would bring the object back after half a second, so the second death is tried
    // by hand alone.
    if (c.byRespawner) continue;
    health.Damage(100);
    Seconds(0.9f);
    EXPECT_TRUE(target.activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(target.activeSelf());
  }
}

}  // namespace
