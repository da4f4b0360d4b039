#include <gtest/gtest.h>

#include <vector>

#include "platform/character/Health.h"
#include "platform/character/Items.h"
#include "platform/character/Weapons.h"
#include "tests/platform/character/CharacterFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A character with bare hands (set 0) and a pistol (set 1) facing +z, and targets that can be hurt.
class WeaponsTest : public testsupport::CharacterFixture {
 protected:
  WeaponsTest() {
    CharacterOptions options;
    options.extra = [this](GameObject& root) {
      root.AddComponent<character::ItemSetManager>().itemSets = {{{""}, true}, {{"Pistol"}, true}};
      root.AddComponent<character::EquipUnequip>().equipDuration = 0;
      use = &root.AddComponent<character::Use>();
      GameObject& gun = Object("Pistol", {0.3f, 1.2f, 0.3f}, &root.transform());
      gun.AddComponent<character::Item>().itemName = "Pistol";
      weapon = &gun.AddComponent<character::Weapon>();
      weapon->damage = 25;
      weapon->fireRate = 4;
      weapon->range = 30;
      weapon->magazine = 3;
      weapon->reloadTime = 1;
      tracer = &gun.AddComponent<engine::LineRenderer>();
      weapon->tracer = *tracer;
      gun.SetActive(false);
    };
    hero = &MakeCharacter("Hero", {0, 0, 0}, options);
  }

  character::Health& Target(const std::string& name, const Vector3& at) {
    character::Health* health = nullptr;
    Build([&] {
      GameObject& target = Object(name, at);
      auto& capsule = target.AddComponent<physics::CapsuleCollider>();
      capsule.SetRadius(0.3f);
      capsule.SetHeight(1.8f);
      capsule.SetCenter({0, 0.9f, 0});
      target.AddComponent<character::AttributeManager>();
      health = &target.AddComponent<character::Health>();
    });
    return *health;
  }
  void Hold(int set) {
    ASSERT_TRUE(hero->GetComponent<character::EquipUnequip>()->EquipItemSet(set));
    Steps(1);
  }

  GameObject* hero = nullptr;
  character::Use* use = nullptr;
  character::Weapon* weapon = nullptr;
  engine::LineRenderer* tracer = nullptr;
};

TEST_F(WeaponsTest, HeldFireShootsAtTheGunsRateEmptiesItsMagazineAndReloads) {
  character::Health& target = Target("Target", {0, 0, 10});
  std::vector<float> damage;
  target.onDamage.Add("test", [&](float amount, Vector3, Vector3, GameObject* attacker) {
    damage.push_back(amount);
    EXPECT_EQ(attacker, hero);
  });
  Hold(1);
  ASSERT_EQ(use->HeldWeapon(), weapon);
  engine->input().SetKey("Fire1", true);
  Seconds(0.6f);  // at four a second: the first at once, then 0.25 s apart, three in the magazine
  EXPECT_EQ(damage, (std::vector<float>{25, 25, 25}));
  EXPECT_FLOAT_EQ(target.HealthValue(), 25);
  EXPECT_TRUE(weapon->reloading());
  EXPECT_LT(Vector3::Distance(tracer->GetPosition(1), {0, 1.4f, 9.7f}), 0.05f) << "the tracer ends where the shot hit";
  Seconds(0.3f);
  EXPECT_EQ(damage.size(), 3u);  // nothing while reloading
  Seconds(0.8f);
  EXPECT_FALSE(weapon->reloading());
  ASSERT_EQ(damage.size(), 4u);
  EXPECT_FALSE(target.alive());  // the fourth shot kills: its death event was raised
  engine->input().SetKey("Fire1", false);
  Steps(1);
  // The dead take no more, and past the gun's range nothing is hurt.
  character::Health& far = Target("Far", {0.5f, 0, 40});
  EXPECT_EQ(weapon->rounds(), 2);
  character::UseResult result;
  EXPECT_TRUE(use->UseOnce(&result));
  EXPECT_TRUE(result.hit);
  EXPECT_FALSE(result.target);
  EXPECT_FLOAT_EQ(far.HealthValue(), 100);
}

TEST_F(WeaponsTest, BareHandsPunchWhatStandsWithinReachOnceASecond) {
  character::Health& near = Target("Near", {0, 0, 1.2f});
  character::Health& aside = Target("Aside", {3, 0, 0});
  engine->input().SetKey("Fire1", true);
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(near.HealthValue(), 80);  // two punches of 10: at once and a second later
  EXPECT_FLOAT_EQ(aside.HealthValue(), 100);
  engine->input().SetKey("Fire1", false);
  Steps(1);
  EXPECT_FALSE(use->IsActive());
}

// The wait between punches runs while the button is up too: a tap after it strikes at once, a tap
// inside it waits for its end.
TEST_F(WeaponsTest, TheWaitBetweenUsesRunsOnWhileTheButtonIsUp) {
  struct Case {
    float upFor;        // seconds between letting go after the first punch and pressing again
    float expectedNow;  // health of the target one step after the second press
  };
  const Case cases[] = {{1.5f, 80}, {2.f, 80}, {0.3f, 90}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("up for " + std::to_string(c.upFor));
    character::Health& near = Target("Near" + std::to_string(n++), {0, 0, 1.2f});
    Seconds(1.2f);  // whatever the case before left to wait for is over
    Press("Fire1");
    Steps(1);
    ASSERT_FLOAT_EQ(near.HealthValue(), 90);
    ASSERT_FALSE(use->IsActive());
    Seconds(c.upFor);
    engine->input().SetKey("Fire1", true);
    Steps(1);
    EXPECT_FLOAT_EQ(near.HealthValue(), c.expectedNow);
    Seconds(0.9f);  // held on: the wait ends a second after the first punch
    EXPECT_FLOAT_EQ(near.HealthValue(), 80);
    engine->input().SetKey("Fire1", false);
    Steps(1);
    engine->Destroy(near.gameObject());
    Steps(1);
  }
}

}  // namespace
