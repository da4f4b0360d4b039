/*
 * Tests the animator as a store that game code writes to and reads back: parameters, triggers,
 * layers with their current states, events and IK goals. It plays no real clips; a state is a name
 * on a layer plus a normalized time that advances with the engine's clock and the animator's
 * speed. The fixture's scene holds one animated object with an event handler, and a child with
 * another. States are reached by name or by the hash of their layer and state names. Tests that
 * depend on time run the engine between the writes and the reads.
 */
#include "platform/engine/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Animator;
using engine::AvatarIKGoal;
using engine::Component;
using engine::Scene;
using engine::Value;
using Lines = std::vector<std::string>;

// A game handler for animation events, as a walking character's sound script would have.
class Footsteps : public Component {
  KORVIN_COMPONENT(Footsteps, Component)
  static void Describe(engine::ClassBuilder<Footsteps>& c) {
    // Events arrive as strings, so a method can be heard only if it is registered here under that
    // name.
    c.Method("OnFootstep", &Footsteps::OnFootstep);
    c.Method("OnLand", &Footsteps::OnLand);
  }

  Lines heard;
  void OnFootstep(std::string foot) { heard.push_back("step " + foot); }
  void OnLand() { heard.push_back("land"); }
};

class AnimatorTest : public testsupport::EngineFixture {
 protected:
  AnimatorTest() {
    LoadScene([this](Scene& scene) {
      engine::GameObject& officer = scene.CreateObject("Officer");
      animator = &officer.AddComponent<Animator>();
      footsteps = &officer.AddComponent<Footsteps>();
      // A handler on a child must not hear its parent's animation.
      childFootsteps = &scene.CreateObject("Hat", &officer.transform()).AddComponent<Footsteps>();
    });
  }

  // The scene owns all three components; these pointers are filled while it loads, before a test
  // body runs.
  Animator* animator = nullptr;
  Footsteps* footsteps = nullptr;
  Footsteps* childFootsteps = nullptr;
};

TEST_F(AnimatorTest, ParametersReadBackAndUnsetOnesAreZero) {
  animator->SetBool("Running", true);
  animator->SetInteger("Weapon", 2);
  animator->SetFloat("Speed", 3.5f);
  animator->SetFloat("Speed", 4.5f);
  EXPECT_TRUE(animator->GetBool("Running"));
  EXPECT_EQ(animator->GetInteger("Weapon"), 2);
  EXPECT_EQ(animator->GetFloat("Speed"), 4.5f);
  // Speed was set as a float, so the bool of the same name is still unset.
  EXPECT_FALSE(animator->GetBool("Speed"));  // each kind has its own names
  EXPECT_EQ(animator->GetInteger("Missing"), 0);
  EXPECT_EQ(animator->GetFloat("Missing"), 0.f);
}

TEST_F(AnimatorTest, AFloatsPlaceSharesItsValueWithTheNameAndOutlivesLaterParameters) {
  animator->SetFloat("Speed", 2.f);
  const int speed = animator->FloatSlot("Speed");
  // Asking for an unknown name creates the parameter, so the slot can be used straight away.
  const int direction = animator->FloatSlot("Direction");  // made, at zero
  EXPECT_EQ(animator->GetFloatAt(direction), 0.f);
  animator->SetFloatAt(direction, -30.f);
  EXPECT_EQ(animator->GetFloat("Direction"), -30.f);
  for (int i = 0; i < 40; ++i) animator->SetFloat("Extra" + std::to_string(i), 1.f);  // the list grows
  // A slot is a place in the list and not an address, so it stays right when forty more entries
  // make the list grow.
  EXPECT_EQ(animator->FloatSlot("Speed"), speed);
  animator->SetFloat("Speed", 5.f);
  EXPECT_EQ(animator->GetFloatAt(speed), 5.f);
  // A place out of range reads zero and takes no write.
  for (const int wrong : {-1, 1000}) {
    animator->SetFloatAt(wrong, 9.f);
    EXPECT_EQ(animator->GetFloatAt(wrong), 0.f);
  }
}

TEST_F(AnimatorTest, TriggerStaysSetUntilResetOrConsumed) {
  EXPECT_FALSE(animator->IsTriggerSet("Jump"));
  animator->SetTrigger("Jump");
  // Passing frames do not clear a trigger; only a reset or a consumer does.
  engine->RunFrames(3);
  EXPECT_TRUE(animator->IsTriggerSet("Jump"));
  animator->ResetTrigger("Jump");
  EXPECT_FALSE(animator->IsTriggerSet("Jump"));

  EXPECT_TRUE(animator->CallMethod("SetTrigger", Value{std::string("Arrest")}));
  // Consuming reports whether the trigger was set and clears it in the same call, so a second
  // consumer gets false.
  EXPECT_TRUE(animator->ConsumeTrigger("Arrest"));
  EXPECT_FALSE(animator->ConsumeTrigger("Arrest"));
}

TEST_F(AnimatorTest, LayersAndStatesAreBoundsChecked) {
  EXPECT_EQ(animator->layerCount(), 1);
  EXPECT_EQ(animator->GetLayerWeight(0), 1.f);
  const int upper = animator->AddLayer("UpperBody");
  EXPECT_EQ(upper, 1);
  EXPECT_EQ(animator->GetLayerIndex("UpperBody"), 1);
  EXPECT_EQ(animator->GetLayerIndex("Legs"), -1);
  animator->SetLayerWeight(upper, 1.4f);
  // Weights are held to the range 0 to 1, so 1.4 is stored as 1.
  EXPECT_EQ(animator->GetLayerWeight(upper), 1.f);

  animator->Play("Idle");
  animator->CrossFade("Aim", 0.25f, upper);
  EXPECT_EQ(animator->GetCurrentState(), "Idle");
  // A cross-fade reports its destination as the current state from the start, with the fade's
  // length kept beside it.
  EXPECT_EQ(animator->GetCurrentState(upper), "Aim");
  EXPECT_EQ(animator->GetCrossFadeDuration(upper), 0.25f);
  animator->CallMethod("Play", Value{std::string("Walk")});
  // Called with a name alone, Play falls back to layer 0 and leaves the upper layer as it was.
  EXPECT_EQ(animator->GetCurrentState(0), "Walk");

  engine::LogCapture log;
  animator->SetLayerWeight(7, 0.5f);
  animator->Play("Fly", -1);
  // Each write to a layer that does not exist logs one warning and changes nothing. The count is
  // taken before the reads below, which answer with 0 and an empty name.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
  EXPECT_EQ(animator->GetLayerWeight(7), 0.f);
  EXPECT_EQ(animator->GetCurrentState(-1), "");
  EXPECT_EQ(animator->layerCount(), 2);
}

TEST_F(AnimatorTest, AnimationEventReachesTheObjectsHandlerByName) {
  animator->FireEvent("OnFootstep", Value{std::string("left")});
  animator->FireEvent("OnLand");
  // An event without a listener is simply dropped and must not disturb the others.
  animator->FireEvent("NobodyListens");
  EXPECT_EQ(footsteps->heard, (Lines{"step left", "land"}));
  EXPECT_TRUE(childFootsteps->heard.empty());

  // A stopped animator plays no clip, so no events.
  animator->SetEnabled(false);
  animator->FireEvent("OnLand");
  EXPECT_EQ(footsteps->heard.size(), 2u);
}

TEST_F(AnimatorTest, InverseKinematicsGoalsKeepClampedWeights) {
  for (AvatarIKGoal goal : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftHand,
                            AvatarIKGoal::RightHand}) {
    SCOPED_TRACE(static_cast<int>(goal));
    // The goal's own number goes into its position and turn, so that each goal holds different
    // values and a mix-up between them would show.
    const float offset = static_cast<float>(goal);
    const auto turn = engine::Quaternion::Euler(0, 10 * offset, 0);
    animator->SetIKPosition(goal, {offset, 1, 2});
    animator->SetIKRotation(goal, turn);
    animator->SetIKPositionWeight(goal, 1.5f);
    animator->SetIKRotationWeight(goal, -0.5f);
    EXPECT_EQ(animator->GetIKPosition(goal), (engine::Vector3{offset, 1, 2}));
    EXPECT_TRUE(engine::Approximately(animator->GetIKRotation(goal), turn));
    EXPECT_EQ(animator->GetIKPositionWeight(goal), 1.f);
    EXPECT_EQ(animator->GetIKRotationWeight(goal), 0.f);
  }
  // Read again after the other goals were written: the left foot, number 0, still has its own x of
  // 0.
  EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftFoot), (engine::Vector3{0, 1, 2}));

  animator->SetLookAtPosition({0, 1.7f, 5});
  animator->SetLookAtWeight(0.6f);
  EXPECT_EQ(animator->lookAtPosition(), (engine::Vector3{0, 1.7f, 5}));
  EXPECT_EQ(animator->lookAtWeight(), 0.6f);
}

}  // namespace

namespace {

TEST_F(AnimatorTest, RebindSendsLayersToTheirDefaultsAndAPlayByHashPutsThemBackWhereTheyWere) {
  const int upper = animator->AddLayer("Upper", 1);
  // Only layer 0 gets a default, so after a rebind the upper layer is left with no state at all.
  animator->SetDefaultState(0, "Idle");
  animator->Play("Walk", 0);
  animator->Play("Wave", upper, 0.25f);
  engine->RunFor(0.5);  // scaled time runs on the simulated clock

  // Taken by value before the rebind, which wipes the live state they are later used to restore.
  const engine::AnimatorStateInfo walking = animator->GetCurrentAnimatorStateInfo(0);
  const engine::AnimatorStateInfo waving = animator->GetCurrentAnimatorStateInfo(upper);
  EXPECT_EQ(walking.name, "Walk");
  // The hash covers the layer's name, a dot and the state's name; the first layer is called Base
  // Layer.
  EXPECT_EQ(walking.fullPathHash, Animator::StringToHash("Base Layer.Walk"));
  EXPECT_NEAR(walking.normalizedTime, 0.5f, 0.05f);
  // It started at 0.25 and ran for half a second at one unit a second, which gives 0.75.
  EXPECT_NEAR(waving.normalizedTime, 0.75f, 0.05f);

  animator->Rebind();
  EXPECT_EQ(animator->rebindCount(), 1);
  EXPECT_EQ(animator->GetCurrentState(0), "Idle");
  EXPECT_EQ(animator->GetCurrentState(upper), "");
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0, 1e-4f);

  animator->Play(walking.fullPathHash, 0, walking.normalizedTime);
  animator->Play(waving.fullPathHash, upper, waving.normalizedTime);
  EXPECT_EQ(animator->GetCurrentState(0), "Walk");
  EXPECT_EQ(animator->GetCurrentState(upper), "Wave");
  // No frame runs after Play, so the restored time can be compared far more tightly than the times
  // above.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, walking.normalizedTime, 1e-4f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(upper).normalizedTime, waving.normalizedTime, 1e-4f);

  // A hash never entered changes nothing.
  animator->Play(Animator::StringToHash("Base Layer.Fly"), 0, 0);
  EXPECT_EQ(animator->GetCurrentState(0), "Walk");
}

TEST_F(AnimatorTest, AStateMadeKnownOnALayerCanBePlayedByItsHashBeforeItWasEverEntered) {
  const int upper = animator->AddLayer("Upper", 1);
  // Without a layer the state goes to layer 0. The dot belongs to the state's name, so the hashed
  // path below has two.
  animator->AddState("Locomotion.PlantNTurnLeft");
  animator->AddState("Wave", upper);
  animator->Play("Walk", 0);

  // Many states, more than an animator keeps room for at first, each found again by its hash.
  for (int i = 0; i < 40; ++i) animator->Play("Step" + std::to_string(i), upper);
  animator->Play(Animator::StringToHash("Upper.Step7"), upper, 0);
  EXPECT_EQ(animator->GetCurrentState(upper), "Step7");
  animator->Play(Animator::StringToHash("Upper.Wave"), upper, 0);
  EXPECT_EQ(animator->GetCurrentState(upper), "Wave");
  animator->Play(Animator::StringToHash("Base Layer.Locomotion.PlantNTurnLeft"), 0, 0);
  EXPECT_EQ(animator->GetCurrentState(0), "Locomotion.PlantNTurnLeft");
  // Known on its own layer only.
  animator->Play(Animator::StringToHash("Base Layer.Wave"), 0, 0);
  // Wave is known on the upper layer only, so its name under Base Layer matches nothing and the
  // earlier state stays.
  EXPECT_EQ(animator->GetCurrentState(0), "Locomotion.PlantNTurnLeft");
}

// A speed change in the middle of a state keeps the point reached and goes on at the new rate,
// however the speed was before: set by the game or by a scene's call by name.
TEST_F(AnimatorTest, ASpeedChangeMidStateGoesOnFromThePointReached) {
  struct Case {
    float before, after;
  };
  // The cases cover speeding up, stopping, starting from a standstill, slowing down and running
  // backwards.
  for (const Case c : {Case{1, 2}, Case{1, 0}, Case{0, 1}, Case{2, 0.5f}, Case{1, -1}}) {
    animator->gameObject().SendMessage("SetSpeed", Value{c.before});
    // Starting again at 0.25 clears what the previous case left behind.
    animator->Play("Walk", 0, 0.25f);
    engine->RunFor(0.5);
    // For the case 2 to 0.5 this is 0.25 + 0.5 * 2 = 1.25, and the later check expects 1.25 + 0.25
    // = 1.5: the time runs past 1 without wrapping.
    const float reached = 0.25f + 0.5f * c.before;
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, reached, 0.05f) << c.before;
    animator->gameObject().SendMessage("SetSpeed", Value{c.after});
    // No frame has passed since the change, so the time must not jump. Applying the new speed to
    // the time already played would turn 0.75 into 1.25 in the case 1 to 2.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, reached, 1e-4f) << c.before << " " << c.after;
    engine->RunFor(0.5);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, reached + 0.5f * c.after, 0.05f)
        << c.before << " " << c.after;
  }
}

}  // namespace
