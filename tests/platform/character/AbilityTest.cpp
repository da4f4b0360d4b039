/*
 * Checks how abilities on a character start, stop, exclude one another, walk to a start location
 * and detect objects. The tests put Probe components on a fixture character, set the probes'
 * answers through public fields, then drive them by direct calls, messages, key presses or plain
 * frames. What happened is read back from a probe's evaluations and story, from IsActive and from
 * the animator's parameters. Hero adds the abilities while the character is still being built, and
 * its locomotion then lists them. Marker and Seeker serve the walking and the detection tests.
 */
#include "platform/character/Ability.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/character/CharacterFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// An ability whose answers a test sets, and which writes down what it is asked and told.
class Probe : public character::Ability {
  KORVIN_COMPONENT(Probe, character::Ability)

  bool canStart = true;
  bool canStop = true;
  // Compared by address in ShouldBlockAbilityStart; left null it matches no ability, so a probe
  // blocks nothing by default.
  const character::Ability* blocks = nullptr;
  // While this is empty an ability starts on the spot; with entries, StartAbility may first send
  // the character walking.
  std::vector<engine::Handle<character::StartLocation>> locations;
  // Start checks are counted here and not written into story, so the expected stories below begin
  // with Started.
  int evaluations = 0;
  std::vector<std::string> story;

  bool CanStartAbility() override {
    ++evaluations;
    return canStart;
  }
  bool CanStopAbility() override {
    story.push_back("CanStop");
    return canStop;
  }
  bool ShouldBlockAbilityStart(const character::Ability& starting) const override { return &starting == blocks; }
  std::vector<engine::Handle<character::StartLocation>> GetMoveTowardsLocations() override { return locations; }
  void AbilityStarted() override { story.push_back("Started"); }
  void WillTryStopAbility() override { story.push_back("WillTryStop"); }
  void AbilityStopped(bool force) override { story.push_back(force ? "Stopped(force)" : "Stopped"); }
  int AbilityIntData() const override { return 42; }
};
// A second type that is not concurrent, so it competes with Probe for the one exclusive place
// while GetComponent can still fetch it by its own type.
class OtherProbe final : public Probe {
  KORVIN_COMPONENT(OtherProbe, Probe)
};
// Setting concurrent in the constructor lets a SideProbe run beside an exclusive ability without
// the test having to ask for it.
class SideProbe final : public Probe {
  KORVIN_COMPONENT(SideProbe, Probe)
  SideProbe() { concurrent = true; }
};

// Narrows detection by name: an empty wanted accepts any candidate the base class offers, which is
// how the floor gets picked below.
class Seeker final : public character::DetectObjectAbility {
  KORVIN_COMPONENT(Seeker, character::DetectObjectAbility)
  std::string wanted;

 protected:
  bool IsValidObject(engine::GameObject& candidate) override {
    return wanted.empty() || candidate.name() == wanted;
  }
};

class AbilityTest : public testsupport::CharacterFixture {
 protected:
  // The extra callback runs inside the fixture's Build, after the locomotion has been added.
  // Passing false for playerInput leaves the PlayerInput component out.
  engine::GameObject& Hero(const std::function<void(engine::GameObject&)>& extra, bool playerInput = true) {
    return MakeCharacter("Hero", {0, 0, 0}, {playerInput, true, extra});
  }
  character::StartLocation& Marker(const Vector3& position, float yaw) {
    engine::GameObject& marker = Object("Marker", position);
    marker.transform().SetEulerAngles({0, yaw, 0});
    return marker.AddComponent<character::StartLocation>();
  }
};

TEST_F(AbilityTest, OnlyOneAbilityRunsAtATimeBesideConcurrentOnes) {
  engine::GameObject& hero = Hero([](engine::GameObject& h) {
    h.AddComponent<Probe>();
    h.AddComponent<OtherProbe>();
    h.AddComponent<SideProbe>();
  });
  auto& first = *hero.GetComponent<Probe>();
  auto& second = *hero.GetComponent<OtherProbe>();
  auto& side = *hero.GetComponent<SideProbe>();
  character::CharacterLocomotion& body = Locomotion(hero);
  ASSERT_EQ(body.abilities().size(), 3u);

  EXPECT_TRUE(first.StartAbility());
  EXPECT_FALSE(first.StartAbility());  // already running
  EXPECT_FALSE(second.StartAbility());
  EXPECT_EQ(second.evaluations, 0);  // refused before it was asked
  EXPECT_TRUE(side.StartAbility());
  // The block is set just before first stops. That second can start afterwards shows that the wish
  // of an ability which is not running does not count.
  first.blocks = &second;
  first.StopAbility();
  EXPECT_TRUE(second.StartAbility());

  // Being concurrent gets side past the exclusive place but not past a running ability's veto. It
  // is stopped first, because a start would also be refused while it still ran.
  second.blocks = &side;
  side.StopAbility();
  EXPECT_FALSE(side.StartAbility());
  EXPECT_TRUE(body.IsBlocked(side));
  second.StopAbility();
  EXPECT_TRUE(side.StartAbility());
}

TEST_F(AbilityTest, AStopRequestAsksTheAbilityAForcedStopDoesNot) {
  engine::GameObject& hero = Hero([](engine::GameObject& h) { h.AddComponent<Probe>(); });
  auto& probe = *hero.GetComponent<Probe>();
  probe.StartAbility();
  probe.canStop = false;
  EXPECT_FALSE(probe.StopAbility());
  EXPECT_TRUE(probe.IsActive());
  EXPECT_TRUE(probe.StopAbility(true));
  EXPECT_FALSE(probe.IsActive());
  // WillTryStop and CanStop appear once although two stops were made: the forced one went straight
  // to AbilityStopped, with force set.
  EXPECT_EQ(probe.story, (std::vector<std::string>{"Started", "WillTryStop", "CanStop", "Stopped(force)"}));

  probe.story.clear();
  probe.canStop = true;
  probe.StartAbility();
  Locomotion(hero).StopAllAbilities(false);
  EXPECT_EQ(probe.story, (std::vector<std::string>{"Started", "WillTryStop", "CanStop", "Stopped"}));
  probe.StartAbility();
  // The same stop is reachable by message name, without an argument. canStop is still true here,
  // so this does not tell a forced stop from an asked one.
  hero.SendMessage("StopAllAbilities");
  EXPECT_FALSE(probe.IsActive());
}

TEST_F(AbilityTest, ButtonsStartAndStopAbilitiesOnePressAtATime) {
  engine::GameObject& hero = Hero([](engine::GameObject& h) {
    auto& toggled = h.AddComponent<Probe>();
    toggled.startType = character::Ability::StartType::ButtonDown;
    toggled.stopType = character::Ability::StopType::ButtonToggle;
    auto& held = h.AddComponent<SideProbe>();
    held.startType = character::Ability::StartType::ButtonDown;
    held.stopType = character::Ability::StopType::ButtonUp;
    held.inputName = "Fire2";
  });
  auto& toggled = *hero.GetComponent<Probe>();
  auto& held = *hero.GetComponent<SideProbe>();

  // A player's input-started ability is evaluated every frame, pressed or not.
  Steps(3);
  // One evaluation for each of the three frames, with no key touched. The answer shows in
  // startable, while the start itself still waits for the button.
  EXPECT_EQ(toggled.evaluations, 3);
  EXPECT_TRUE(toggled.startable());
  EXPECT_FALSE(toggled.IsActive());

  Press("Action");
  EXPECT_TRUE(toggled.IsActive());  // the press that started it does not stop it
  Steps(2);
  EXPECT_TRUE(toggled.IsActive());
  Press("Action");
  EXPECT_FALSE(toggled.IsActive());  // nor does the press that stopped it start it again
  // Press lets go of the key after its step, so this frame is the one that sees it up; the next
  // Press then counts as a new press.
  Steps(1);
  Press("Action");
  EXPECT_TRUE(toggled.IsActive());

  // toggled is running at this point, and held can start beside it because SideProbe is
  // concurrent. It stays active over three frames of holding and ends in the first frame after the
  // release.
  engine->input().SetKey("Fire2", true);
  Steps(3);
  EXPECT_TRUE(held.IsActive());
  engine->input().SetKey("Fire2", false);
  Steps(1);
  EXPECT_FALSE(held.IsActive());
}

TEST_F(AbilityTest, WithoutPlayerInputButtonAbilitiesAreLeftAloneAndAutomaticOnesStartThemselves) {
  engine::GameObject& hero = Hero(
      [](engine::GameObject& h) {
        h.AddComponent<Probe>().startType = character::Ability::StartType::ButtonDown;
        auto& automatic = h.AddComponent<SideProbe>();
        automatic.startType = character::Ability::StartType::Automatic;
        automatic.stopType = character::Ability::StopType::Automatic;
        // Refusing at first keeps the automatic ability from starting during the step that Press
        // runs below.
        automatic.canStart = false;
      },
      false);
  auto& button = *hero.GetComponent<Probe>();
  auto& automatic = *hero.GetComponent<SideProbe>();
  Press("Action");
  EXPECT_EQ(button.evaluations, 0);
  EXPECT_FALSE(button.IsActive());
  automatic.canStart = true;
  // Start and stop are both automatic, so the stop is refused here to keep the ability from ending
  // as soon as it has begun. Below, the two answers are swapped, so that once stopped it cannot
  // start again in the same step.
  automatic.canStop = false;
  Steps(1);
  EXPECT_TRUE(automatic.IsActive());
  automatic.canStop = true;
  automatic.canStart = false;
  Steps(1);
  EXPECT_FALSE(automatic.IsActive());
}

TEST_F(AbilityTest, TheAnimatorShowsTheLeadingAbility) {
  engine::GameObject& hero = Hero([](engine::GameObject& h) {
    // The concurrent ability is both added and started first, so neither order explains why the
    // other one leads later on.
    h.AddComponent<SideProbe>().abilityIndexParameter = 3;
    h.AddComponent<OtherProbe>().abilityIndexParameter = 12;
  });
  engine::Animator& animator = *hero.GetComponent<engine::Animator>();
  hero.GetComponent<SideProbe>()->StartAbility();
  EXPECT_EQ(animator.GetInteger("AbilityIndex"), 3);
  hero.GetComponent<OtherProbe>()->StartAbility();
  EXPECT_EQ(animator.GetInteger("AbilityIndex"), 12);  // the one that is not concurrent leads
  EXPECT_EQ(animator.GetInteger("AbilityIntData"), 42);
  Locomotion(hero).StopAllAbilities();
  EXPECT_EQ(animator.GetInteger("AbilityIndex"), 0);
  EXPECT_EQ(animator.GetInteger("AbilityIntData"), 0);
}

// ---- Walking to a start location ----------------------------------------------------------

TEST_F(AbilityTest, AnAbilityWithAStartLocationWalksThereTurnsAndThenStarts) {
  engine::GameObject& hero = Hero([](engine::GameObject& h) { h.AddComponent<Probe>(); });
  auto& probe = *hero.GetComponent<Probe>();
  character::StartLocation& first = Marker({3, 0, 4}, -90);
  character::StartLocation& second = Marker({0.5f, 0, 0.5f}, 0);  // nearer, but second
  probe.locations = {first, second};

  // True means that the start was accepted, not that the ability runs: it is pending on the walker
  // until the character has arrived.
  EXPECT_TRUE(probe.StartAbility());
  EXPECT_FALSE(probe.IsActive());
  // The test adds no MoveTowards itself; it finds one on the hero once the walk has been asked
  // for.
  auto* walker = hero.GetComponent<character::MoveTowards>();
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(walker->target(), &first);
  EXPECT_EQ(walker->pendingAbility(), &probe);
  Seconds(4);
  EXPECT_TRUE(probe.IsActive());
  EXPECT_FALSE(walker->IsActive());
  EXPECT_TRUE(first.IsPositionValid(hero.transform().position()));
  EXPECT_TRUE(first.IsRotationValid(hero.transform().rotation()));
  EXPECT_EQ(probe.evaluations, 2);  // asked again on arrival
  EXPECT_EQ(probe.story, (std::vector<std::string>{"Started"}));

  // Standing there already, it starts at once.
  probe.StopAbility(true);
  EXPECT_TRUE(probe.StartAbility());
  EXPECT_TRUE(probe.IsActive());
}

TEST_F(AbilityTest, AWalkEndsWithoutStartingWhenTheLocationGoesOrTheAbilityMayNoLongerStart) {
  engine::GameObject& hero = Hero([](engine::GameObject& h) { h.AddComponent<Probe>(); });
  auto& probe = *hero.GetComponent<Probe>();
  character::StartLocation& far = Marker({0, 0, 3}, 0);
  probe.locations = {far};
  probe.StartAbility();
  // A few steps leave the hero still on its way over the 3 m, so the location disappears in the
  // middle of the walk.
  Steps(5);
  engine->Destroy(far.gameObject());
  Steps(2);
  auto* walker = hero.GetComponent<character::MoveTowards>();
  EXPECT_FALSE(walker->IsActive());
  EXPECT_FALSE(probe.IsActive());

  character::StartLocation& near = Marker({0, 0, -2}, 180);
  probe.locations = {near};
  probe.StartAbility();
  // Changed only after StartAbility has asked and the walk has begun. The walk has to end on the
  // later refusal, without starting the ability.
  probe.canStart = false;
  Seconds(2);
  EXPECT_FALSE(walker->IsActive());
  EXPECT_FALSE(probe.IsActive());
}

// ---- Object detection ---------------------------------------------------------------------

TEST_F(AbilityTest, DetectionFindsNearbyObjectsButNotTheCharacterItself) {
  engine::GameObject& hero = Hero([](engine::GameObject& h) { h.AddComponent<Seeker>(); });
  auto& seeker = *hero.GetComponent<Seeker>();
  seeker.wanted = "Crate";
  EXPECT_FALSE(seeker.CanStartAbility());
  EXPECT_EQ(seeker.detectedObject(), nullptr);
  seeker.wanted.clear();

  engine::GameObject* crate = nullptr;
  engine::GameObject* barrel = nullptr;
  Build([&] {
    crate = &Object("Crate", {1.5f, 0.5f, 0});
    crate->AddComponent<physics::BoxCollider>();
    barrel = &Object("Barrel", {-1.5f, 0.5f, 0});
    barrel->AddComponent<physics::SphereCollider>().SetIsTrigger(true);
  });
  EXPECT_TRUE(seeker.CanStartAbility());
  EXPECT_EQ(seeker.detectedObject()->name(), "Ground");  // the floor is near too, and came first
  seeker.wanted = "Crate";
  EXPECT_TRUE(seeker.CanStartAbility());
  EXPECT_EQ(seeker.detectedObject(), crate);
  seeker.wanted = "Barrel";
  EXPECT_TRUE(seeker.CanStartAbility());
  EXPECT_EQ(seeker.detectedObject(), barrel);

  // With an identifier asked for, only objects under one with that number count.
  seeker.wanted.clear();
  seeker.objectID = 14;
  EXPECT_FALSE(seeker.CanStartAbility());
  // The number sits on the parent and the collider on the child, so the search has to look up the
  // hierarchy. The crate and the floor have no such parent and drop out.
  engine::GameObject& holder = Object("Holder", {});
  holder.AddComponent<character::ObjectIdentifier>().ID = 14;
  barrel->transform().SetParent(&holder.transform());
  EXPECT_TRUE(seeker.CanStartAbility());
  EXPECT_EQ(seeker.detectedObject(), barrel);

  // objectID is still 14, so the floor cannot step in as a match; it is the barrel's distance that
  // decides.
  seeker.detectionRadius = 0.5f;
  EXPECT_FALSE(seeker.CanStartAbility());
}

TEST_F(AbilityTest, StartLocationsMeasureOnTheGroundPlaneAndByFacing) {
  character::StartLocation& marker = Marker({2, 0, 2}, 90);
  marker.offset = {0, 0, 1};  // a step in front of the marker, which faces +x
  marker.distance = 0.25f;
  marker.angle = 15;
  EXPECT_TRUE(engine::Approximately(marker.TargetPosition(), Vector3{3, 0, 2}, 1e-5f));
  // Only x and z are measured: 0.2 from the target is within 0.25 even at a height of 5, while 0.3
  // on the next line is too far.
  EXPECT_TRUE(marker.IsPositionValid({3.2f, 5, 2}));
  EXPECT_FALSE(marker.IsPositionValid({3.3f, 0, 2}));
  // The marker faces 90, so a yaw of 100 is 10 degrees off and passes the limit of 15, while 110
  // is 20 off and fails.
  EXPECT_TRUE(marker.IsRotationValid(Quaternion::Euler(0, 100, 0)));
  EXPECT_FALSE(marker.IsRotationValid(Quaternion::Euler(0, 110, 0)));
  // The offset turns the wanted facing to 90 + 180 = 270 degrees.
  marker.yawOffset = 180;
  EXPECT_TRUE(marker.IsRotationValid(Quaternion::Euler(0, 270, 0)));
}

}  // namespace
