/*
 * Drives the park's and city's props through loaded scenes and checks that they react to a hit and
 * return to rest on time. The first fixture slides a plain tagged body into park props, and the
 * second sends a car with a controller through hydrants, bins and lamp posts. Both read shared
 * objects, such as the light pool, the blast and the water stream, through the hub. Many checks
 * come in pairs, one shortly before a wait ends and one shortly after, so the length of each
 * helper's run is part of the timing.
 */
#include <gtest/gtest.h>

#include <string>

#include "city/SampleScript.h"
#include "city/StreetProps.h"
#include "core/hub/KorvinController.h"
#include "platform/character/Health.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/city/SteppedCityFixture.h"
#include "vehicles/MCarController.h"

// The park's props in a slim city, driven through its frames: knocked over, they stand again;
// the goal counts once per ball; mines and ramps act on what comes in.
namespace {

using engine::GameObject;
using engine::Vector3;

class StreetPropsTest : public testsupport::SteppedCityFixture {
 protected:
  void SetUp() override { hub = &LoadCityWith({"CityProps", "StreetProps"}); }

  // A traffic car's body sliding at 10 m/s into whatever stands at target, from 3 m south of it.
  void Knock(const Vector3& target) {
    GameObject& car = engine->activeScene()->CreateObject("Knocker");
    car.SetTag("TrafficCar");
    // From 3 m away at 10 m/s the body arrives within 0.3 s, so 0.6 s takes it well into the
    // target. Without gravity it does not drop or drag on the ground on the way.
    car.transform().SetPosition(target + Vector3{0, 0.3f, -3});
    car.AddComponent<physics::BoxCollider>().SetSize({1.5f, 1, 1.5f});
    auto& body = car.AddComponent<physics::Rigidbody>();
    body.SetMass(1000);
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 10});
    Seconds(0.6f);
    // The car is removed so that it neither touches the prop again nor stands in the way of its
    // return; the frame completes the removal.
    engine->Destroy(car);
    engine->RunFrame(kStep);
  }
  static float Moved(const GameObject& prop, const Vector3& from) {
    return Vector3::Distance(prop.transform().position(), from);
  }

  KorvinController* hub = nullptr;
};

TEST_F(StreetPropsTest, AKnockedBenchStaysDownUntilSevenSecondsAfterTheLastKnock) {
  GameObject& bench = At("Park/Bench0");
  // The bench settles first, so home is its resting place and not the spot where it was loaded.
  Seconds(0.5f);
  const Vector3 home = bench.transform().position();
  Knock(home);
  ASSERT_GT(Moved(bench, home), 0.3f);
  auto* keeper = bench.GetComponent<RigidObject>();
  EXPECT_TRUE(keeper->isRunning);

  Seconds(2.5f);
  Knock(bench.transform().position());  // 3.2 s into the first wait: the wait starts again
  Seconds(5.5f);                          // 7.3 s after the first knock, 6.1 s after the second
  // The first wait alone would have put the bench back by now, so a bench still away shows that
  // the second knock started it anew.
  EXPECT_GT(Moved(bench, home), 0.3f);
  EXPECT_TRUE(keeper->isRunning);
  // 6.1 s and 1.2 s make 7.3 s after the second knock, just past its 7 s.
  Seconds(1.2f);
  EXPECT_LT(Moved(bench, home), 0.05f);
  EXPECT_FALSE(keeper->isRunning);
}

TEST_F(StreetPropsTest, TheGoalCountsOnceUntilTheBallIsBackOnItsSpotFiveSecondsLater) {
  GameObject& ball = At("Park/SoccerBall");
  auto& goal = *At("Park/SoccerGoal/GoalTrigger").GetComponent<SoccerController>();
  const Vector3 spot = At("Park/SoccerBallSpawnPoint").transform().position();
  const Vector3 inNet = At("Park/SoccerGoal/GoalTrigger").transform().position();
  auto shoot = [&] {
    ball.transform().SetPosition(inNet);
    Seconds(0.2f);
  };
  auto clear = [&] {
    // The ball is taken 6 m out of the net, so the next shot is a new entry into the trigger and
    // not a continued stay.
    ball.transform().SetPosition(inNet + Vector3{0, 0, -6});
    Seconds(0.2f);
  };
  shoot();
  EXPECT_EQ(goal.goals, 1);
  EXPECT_TRUE(goal.isGoal);
  clear();
  shoot();  // in again before the ball was put back: no second goal
  EXPECT_EQ(goal.goals, 1);

  Seconds(4.7f);  // 5.1 s after the goal
  EXPECT_FALSE(goal.isGoal);
  // The ball may roll or settle a little after it is put back, hence the half metre of tolerance.
  EXPECT_LT(Vector3::Distance(ball.transform().position(), spot), 0.5f);
  shoot();
  EXPECT_EQ(goal.goals, 2);
}

TEST_F(StreetPropsTest, AWaterMineKillsWhatHasHealthAndGoesWhileOtherThingsPassUnharmed) {
  GameObject& mine = At("Park/WaterMine0");
  // The handle turns false once its object is destroyed, so it can be tested after the mine has
  // gone, when the plain reference may not be used.
  const engine::Handle<GameObject> mineHandle = mine;
  GameObject& crate = engine->activeScene()->CreateObject("Crate");
  crate.transform().SetPosition(mine.transform().position());
  crate.AddComponent<physics::BoxCollider>();
  crate.AddComponent<physics::Rigidbody>().SetUseGravity(false);
  Seconds(0.2f);
  EXPECT_TRUE(mineHandle) << "a thing without health sets nothing off";

  GameObject& swimmer = engine->activeScene()->CreateObject("Swimmer");
  swimmer.transform().SetPosition(mine.transform().position());
  swimmer.AddComponent<physics::CapsuleCollider>();
  swimmer.AddComponent<physics::Rigidbody>().SetUseGravity(false);
  swimmer.AddComponent<character::AttributeManager>();
  auto& health = swimmer.AddComponent<character::Health>();
  Seconds(0.2f);
  EXPECT_FALSE(health.alive());
  EXPECT_FALSE(mineHandle);
  ASSERT_NE(hub->buoyDestroyed.get(), nullptr);
  EXPECT_TRUE(hub->buoyDestroyed->activeSelf());
  // The blast object belongs to the hub, so its place is checked too: it must have been moved to
  // the mine.
  EXPECT_LT(Vector3::Distance(hub->buoyDestroyed->transform().position(), swimmer.transform().position()), 1.5f);
  Seconds(2.2f);
  // It is switched off and not destroyed, since the hub's handle still reaches it.
  EXPECT_FALSE(hub->buoyDestroyed->activeSelf()) << "the blast goes out by itself";
}

TEST_F(StreetPropsTest, ARampsBoosterThrowsABodyOnAlongItsOwnHeading) {
  const Vector3 booster = At("Park/Ramp0/Booster").transform().position();
  GameObject& car = engine->activeScene()->CreateObject("Car");
  car.transform().SetPosition(booster + Vector3{0, 0, -3});
  car.transform().SetEulerAngles({0, 90, 0});  // heading east, driven north into the booster
  car.AddComponent<physics::BoxCollider>();
  auto& body = car.AddComponent<physics::Rigidbody>();
  body.SetUseGravity(false);
  body.SetMass(1200);
  engine->RunFrame(kStep);
  body.SetVelocity({0, 0, 10});
  Seconds(0.5f);
  // The body was driven along z only, so speed along x can come only from the booster: a turn of
  // 90 degrees points forward at +x.
  EXPECT_GT(body.velocity().x, 15.f) << "thrown along its own forward axis, whatever its mass";
}

TEST_F(StreetPropsTest, TheHubsPropSpawnerDropsAConeThirtyMetresAheadForFiveSeconds) {
  ASSERT_NE(hub->PropSpawner.get(), nullptr);
  // The cast is not checked at run time, so the hub's spawner must really be a PropSpawner.
  auto& spawner = static_cast<PropSpawner&>(*hub->PropSpawner);
  hub->SpawnProp();
  const engine::Handle<GameObject> cone = spawner.Sp_Prop;
  ASSERT_TRUE(cone);
  const engine::Transform& at = spawner.transform();
  // Compared before any frame runs, so the cone has not yet begun to fall.
  EXPECT_LT(Vector3::Distance(cone->transform().position(), at.position() + at.forward() * 30), 0.01f);
  Seconds(4.8f);
  EXPECT_TRUE(cone);
  Seconds(0.4f);
  EXPECT_FALSE(cone);
}

// A broken light from the pool: its parts fall, and 5 s later they are back in shape and the
// light is back, switched off, under the pool.
TEST_F(StreetPropsTest, ABrokenLightGathersItsPartsAndGoesBackToThePoolFiveSecondsLater) {
  engine::Transform* pool = hub->streeLightPool.get();
  ASSERT_NE(pool, nullptr);
  ASSERT_GT(pool->childCount(), 0);
  // The first child is used in place, so the light keeps the parts and settings it has in the
  // pool.
  GameObject& broken = pool->GetChild(0)->gameObject();
  auto* light = broken.GetComponent<StreetLightBreaked>();
  ASSERT_NE(light, nullptr);
  ASSERT_FALSE(light->breakedObjs.empty());
  GameObject& part = *light->breakedObjs[0];
  // The part's place is taken relative to its parent, so it still holds after the whole light is
  // moved.
  const Vector3 shape = part.transform().localPosition();

  broken.transform().SetParent(nullptr);
  broken.transform().SetPosition({-10, 0, -20});
  // Switching the light on starts its 5 s, so it is first taken out of the pool and set in place.
  broken.SetActive(true);
  // The part is moved by hand in place of a real fall, after the switch-on, so the component has
  // already started with the right shape.
  part.transform().SetLocalPosition(shape + Vector3{2, 0, 1});
  Seconds(4.8f);
  EXPECT_TRUE(broken.activeSelf());
  EXPECT_EQ(broken.transform().parent(), nullptr);
  Seconds(0.4f);
  EXPECT_FALSE(broken.activeSelf());
  EXPECT_EQ(broken.transform().parent(), pool);
  // By now the light hangs under the pool again, and the part's local place must be the one noted
  // at the start.
  EXPECT_LT(Vector3::Distance(part.transform().localPosition(), shape), 0.01f);
}

TEST_F(StreetPropsTest, TheBinOfATagsColourIsPutOutAndAnyOtherTagPutsOutNone) {
  ASSERT_NE(MRigidbodies::Instance.get(), nullptr);
  MRigidbodies& bins = *MRigidbodies::Instance;
  GameObject& place = engine->activeScene()->CreateObject("BinPlace");
  place.transform().SetPosition({-30, 0.5f, -20});
  // An unknown tag goes first, while the bins are still off, so any bin it put out would not be
  // masked by the valid call.
  bins.ActivateTrash(&place.transform(), "TrashPurple");
  EXPECT_FALSE(bins.redTrashRigidBody->activeSelf());
  bins.ActivateTrash(&place.transform(), "TrashRed");
  EXPECT_TRUE(bins.redTrashRigidBody->activeSelf());
  EXPECT_FALSE(bins.blueTrashRigidBody->activeSelf());
  EXPECT_LT(Vector3::Distance(bins.redTrashRigidBody->transform().position(), place.transform().position()), 0.01f);
}

}  // namespace

namespace {

// The city's own hydrants, bins and lamp posts, knocked by a city car sliding through them.
class CityKnockTest : public testsupport::CityFixture {
 protected:
  static constexpr float kStep = 1.f / 30;

  void SetUp() override { hub = &LoadCityWith({"StreetProps", "Environment"}); }
  void Seconds(float seconds) {
    // Adding 0.5 rounds to the nearest frame; a quotient a hair below a whole number would
    // otherwise lose one.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) engine->RunFrame(kStep);
  }
  // A city car at 12 m/s through what stands at target, from 6 m south of it, for half a second.
  void DriveThrough(const Vector3& target) {
    GameObject& root = engine->activeScene()->CreateObject("Car");
    // At 12 m/s half a second covers the 6 m. The box is 4 m long, so its front reaches the target
    // after about 4 m, a third of a second in.
    root.transform().SetPosition(target + Vector3{0, 0.6f, -6});
    auto& body = root.AddComponent<physics::Rigidbody>();
    body.SetMass(1200);
    body.SetUseGravity(false);
    root.AddComponent<physics::BoxCollider>().SetSize({1.8f, 1, 4});
    root.AddComponent<MCarController>();
    engine->RunFrame(kStep);
    body.SetVelocity({0, 0, 12});
    Seconds(0.5f);
    engine->Destroy(root);
    // With the two single frames, one drive takes about 0.57 s, which the waits in the tests have
    // to allow for.
    engine->RunFrame(kStep);
  }

  KorvinController* hub = nullptr;
};

TEST_F(CityKnockTest, AKnockedHydrantAndBinStandAgainTenSecondsAfterTheFirstKnockWhateverCameBetween) {
  GameObject* hydrant = engine->activeScene()->FindByPath("StreetProps/Hydrant0");
  GameObject* bin = engine->activeScene()->FindByPath("StreetProps/Bin0");
  ASSERT_TRUE(hydrant && bin);
  const Vector3 hydrantStood = hydrant->transform().position();
  const Vector3 binStood = bin->transform().position();
  DriveThrough(hydrantStood);
  DriveThrough(binStood);  // 0.6 s later
  EXPECT_GT(Vector3::Distance(hydrant->transform().position(), hydrantStood), 0.2f);
  EXPECT_GT(Vector3::Distance(bin->transform().position(), binStood), 0.2f);
  ASSERT_NE(hub->hydrantWaterStream.get(), nullptr) << "the city's one water stream";
  EXPECT_TRUE(hub->hydrantWaterStream->gameObject().activeSelf());

  Seconds(3);
  // Aimed at where the hydrant lies now and not at where it stood, so that the car does meet it.
  DriveThrough(hydrant->transform().position());  // knocked again during the wait
  Seconds(5);                                      // 9.3 s after the first knock
  EXPECT_GT(Vector3::Distance(hydrant->transform().position(), hydrantStood), 0.2f);
  Seconds(0.9f);  // the first knock came about 0.4 s in
  // The third drive struck it only about 6 s ago, so a wait begun anew would still be running; the
  // hydrant is back because the first knock's time counts.
  EXPECT_LT(Vector3::Distance(hydrant->transform().position(), hydrantStood), 0.01f);
  Seconds(0.5f);
  // The bin was hit one drive after the hydrant, so its 10 s end about 0.6 s later.
  EXPECT_LT(Vector3::Distance(bin->transform().position(), binStood), 0.01f);
}

TEST_F(CityKnockTest, KnockedLampPostsTakeTheBrokenLightsOfThePoolThenNewOnesFromTheTemplate) {
  engine::Transform* pool = hub->streeLightPool.get();
  ASSERT_NE(pool, nullptr);
  const int pooled = pool->childCount();
  ASSERT_GT(pooled, 0);
  int knocked = 0;
  // Runs until one post more than the pool holds has been knocked, so the last must get a new
  // light. The limit of 40 ends the search if the names run out.
  for (int i = 0; knocked <= pooled && i < 40; ++i) {
    GameObject* lamp = engine->Find("Lamp" + std::to_string(i));
    // Numbers without a lamp are passed over and do not count as knocked.
    if (!lamp) continue;
    DriveThrough(lamp->transform().position() + Vector3{0, 0, 0});
    EXPECT_FALSE(lamp->activeSelf()) << lamp->name();
    ++knocked;
  }
  // The first light returns 5 s after its knock and each drive takes about 0.57 s, so the pool is
  // empty here only while all the knocks fit into that time. With more than about eight pooled
  // lights the first would already be back.
  EXPECT_EQ(pool->childCount(), 0);
  int fromTemplate = 0;
  // Each match adds 1. Being active and without a parent marks a light lying in the street, apart
  // from the template and from any light in the pool.
  for (GameObject* object : engine->AllObjects()) fromTemplate += object->name() == "BreakedLight(Clone)" && object->activeSelf() && !object->transform().parent();
  EXPECT_EQ(fromTemplate, knocked);  // the pooled ones are copies of the template too, now out of the pool
  Seconds(5.2f);
  // The pool ends one larger than it began, because the extra light made from the template joins
  // it.
  EXPECT_EQ(pool->childCount(), knocked) << "every broken light, pooled or new, goes back to the pool";
}

TEST_F(CityKnockTest, AKnockedLampPostTakesItsBulbAndLightOutWithItNightAfterNight) {
  auto* cycle = engine->FindObjectOfType<SampleScript>(true);
  ASSERT_NE(cycle, nullptr);
  // The lights are switched on first; on a dark bulb, the later check that it went out would prove
  // nothing.
  cycle->TurnOnCityLight(0.3f);
  GameObject* knocked = engine->Find("Lamp0");
  GameObject* bulb = engine->Find("Lamp0Bulb");
  GameObject* shine = engine->Find("Lamp0Light");
  // The next lamp is the control: it must stay lit, so that a general switch-off cannot pass for
  // the knocked lamp's own.
  GameObject* standing = engine->Find("Lamp1Bulb");
  ASSERT_TRUE(knocked && bulb && shine && standing);
  ASSERT_TRUE(bulb->activeInHierarchy());

  DriveThrough(knocked->transform().position());
  ASSERT_FALSE(knocked->activeSelf());
  EXPECT_FALSE(bulb->activeInHierarchy()) << "no bulb left hanging where the post stood";
  EXPECT_FALSE(shine->activeInHierarchy());
  EXPECT_TRUE(standing->activeInHierarchy());

  cycle->TurnOnCityLight(0);  // a day, and the next night
  // Switching on again would relight a bulb that had merely been turned off, so this shows that
  // the knock lasts beyond the night.
  cycle->TurnOnCityLight(0.3f);
  engine->RunFrame(kStep);
  EXPECT_FALSE(bulb->activeInHierarchy());
  EXPECT_FALSE(shine->activeInHierarchy());
  EXPECT_TRUE(standing->activeInHierarchy());
}

}  // namespace
