/*
 * Checks the helpers the jobs share: picking a point by distance, standing beside a stop, showing
 * pay, and tying a request to the common start and close buttons. The point tests work on indexes
 * into a list of handles, so a destroyed point keeps its place and the others keep their numbers.
 * The prompt tests press the hub's two real buttons, which serve one PromptBinding at a time: a
 * request stops acting once it is answered, replaced or unbound, or when its binding or owner is
 * gone.
 */
#include "jobs/JobKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/jobs/JobsFixture.h"

namespace {

using engine::Handle;
using engine::Transform;
using engine::Vector3;

class JobKitTest : public testsupport::JobsFixture {
 protected:
  JobKitTest() {
    hub = &LoadCity();
    engine->RunFrame();
  }

  // The result keeps the order given, so the indexes the tests expect are positions in that list,
  // counted from 0.
  std::vector<Handle<Transform>> Points(const std::vector<Vector3>& at) {
    std::vector<Handle<Transform>> points;
    for (const Vector3& p : at) {
      engine::GameObject& object = scene().CreateObject("Point" + std::to_string(points.size()));
      object.transform().SetPosition(p);
      points.emplace_back(object.transform());
    }
    return points;
  }
};

TEST_F(JobKitTest, NearestBeyondTakesTheNearestPointStrictlyPastTheLimit) {
  // Distances from the origin: 100, 250, 150, 150, 300.
  std::vector<Handle<Transform>> points = Points({{100, 0, 0}, {0, 0, 250}, {150, 0, 0}, {0, 0, -150}, {-300, 0, 0}});
  struct Case {
    const char* name;
    float limit;
    int ignore;
    // Mostly 9, no index of the five points, so falling back to it where a point qualifies would
    // show.
    int previous;
    int expected;
    float distance;  // left at -1 when nothing qualifies
  };
  // With limit 120 the point at 100 is out and the two at 150 tie, so index 2 wins over 3. With
  // limit 150 both drop out and 250 is next. With 300 even the farthest fails, since 300 is not
  // past 300.
  const Case cases[] = {
      {"a tie goes to the first in order", 120, -1, 9, 2, 150},
      {"exactly at the limit does not qualify", 150, -1, 9, 1, 250},
      {"the ignored point is skipped", 120, 2, 9, 3, 150},
      {"none qualifying keeps the previous index", 300, -1, 4, 4, -1},
      {"below every point the nearest wins", 0, -1, 9, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float distance = -1;
    EXPECT_EQ(jobs::NearestBeyond(points, Vector3::zero(), c.limit, c.ignore, c.previous, &distance), c.expected);
    EXPECT_FLOAT_EQ(distance, c.distance);
  }
  // A missing point is passed over.
  engine->Destroy(points[2]->gameObject());
  // Index 2 is gone, so the other point at 150, index 3, is taken. The distance argument may be
  // left out.
  EXPECT_EQ(jobs::NearestBeyond(points, Vector3::zero(), 120, -1, 9), 3);
}

TEST_F(JobKitTest, FarthestSkipsTheIgnoredAndMissingPoints) {
  std::vector<Handle<Transform>> points = Points({{100, 0, 0}, {0, 0, 250}, {-300, 0, 0}});
  EXPECT_EQ(jobs::Farthest(points, Vector3::zero(), -1), 2);
  // The distances are 100, 250 and 300: with index 2 ignored, 250 at index 1 is farthest, and once
  // that is destroyed 100 at index 0 remains.
  EXPECT_EQ(jobs::Farthest(points, Vector3::zero(), 2), 1);
  engine->Destroy(points[1]->gameObject());
  EXPECT_EQ(jobs::Farthest(points, Vector3::zero(), 2), 0);
  EXPECT_EQ(jobs::Farthest(points, Vector3::zero(), 0), 2);
  // With no usable point the answer is -1, which must not be used as an index.
  EXPECT_EQ(jobs::Farthest({points[1]}, Vector3::zero(), -1), -1);
  EXPECT_EQ(jobs::Farthest({}, Vector3::zero(), -1), -1);
}

TEST_F(JobKitTest, BesidePointStandsOnThePointsLeft) {
  engine::GameObject& point = scene().CreateObject("Stop");
  point.transform().SetPosition({10, 0, 5});
  point.transform().SetEulerAngles({0, 90, 0});  // facing +x, so its right is -z
  const Vector3 beside = jobs::BesidePoint(point.transform(), 2);
  // Left is +z here, so 2 units that way turn z from 5 into 7 and leave x at 10.
  EXPECT_NEAR(beside.x, 10, 1e-4f);
  EXPECT_NEAR(beside.z, 7, 1e-4f);
}

TEST_F(JobKitTest, ShowRewardShowsThePanelWithTheAmountInDollars) {
  engine::GameObject& panel = scene().CreateObject("Reward");
  auto& label = scene().CreateObject("Text", &panel.transform()).AddComponent<engine::Text>();
  panel.SetActive(false);
  jobs::ShowReward(&panel, &label, 175);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(label.text, "$175");
  jobs::ShowReward(nullptr, nullptr, 5);  // a job without a pay display
}

TEST_F(JobKitTest, APromptRequestIsAnsweredOnceAndALaterRequestReplacesIt) {
  engine::Button& start = *hub->jobStartButton;
  engine::Button& close = *hub->jobCloseButton;
  hub->jobPermissionDialog->SetActive(true);
  int busStarted = 0, busClosed = 0, craneStarted = 0, craneClosed = 0;

  jobs::PromptBinding bus;
  bus.Bind(&start, &close, [&] { ++busStarted; }, [&] { ++busClosed; });
  EXPECT_TRUE(bus.bound());
  start.Press();
  start.Press();  // the job has started: a second press does not start it again
  close.Press();  // nor does the close button close a request already answered
  EXPECT_EQ(busStarted, 1);
  EXPECT_EQ(busClosed, 0);
  EXPECT_FALSE(bus.bound());

  // Asked again and left unanswered, then the crane asks: only the crane's request acts.
  bus.Bind(&start, &close, [&] { ++busStarted; }, [&] { ++busClosed; });
  jobs::PromptBinding crane;
  crane.Bind(&start, &close, [&] { ++craneStarted; }, [&] { ++craneClosed; });
  // Binding the crane to the same buttons dropped the bus's request, though nothing was called on
  // bus itself.
  EXPECT_FALSE(bus.bound());
  EXPECT_TRUE(crane.bound());
  close.Press();
  start.Press();
  EXPECT_EQ(busStarted, 1);
  EXPECT_EQ(busClosed, 0);
  EXPECT_EQ(craneClosed, 1);
  EXPECT_EQ(craneStarted, 0);

  // Leaving a job unbinds it; an unbound request never acts.
  crane.Bind(&start, &close, [&] { ++craneStarted; }, [&] { ++craneClosed; });
  crane.Unbind();
  crane.Unbind();
  start.Press();
  EXPECT_EQ(craneStarted, 0);
  // Zero after all the bindings above: answering, replacing and unbinding each took their
  // listeners off again.
  EXPECT_EQ(start.onClick.runtimeListenerCount(), 0);
  EXPECT_EQ(close.onClick.runtimeListenerCount(), 0);
}

TEST_F(JobKitTest, ARequestOfADestroyedOwnerOrAGoneBindingDoesNothing) {
  engine::Button& start = *hub->jobStartButton;
  engine::Button& close = *hub->jobCloseButton;
  hub->jobPermissionDialog->SetActive(true);
  int started = 0;

  engine::GameObject& forklift = scene().CreateObject("Forklift");
  jobs::PromptBinding owned;
  // The close action may be empty. The binding stays in scope past the press, so it is the
  // forklift's end that silences it.
  owned.Bind(&start, &close, [&] { ++started; }, {}, &forklift);
  engine->Destroy(forklift);
  start.Press();
  EXPECT_EQ(started, 0);

  {
    jobs::PromptBinding shortLived;
    shortLived.Bind(&start, &close, [&] { ++started; }, [&] { ++started; });
  }
  start.Press();
  close.Press();
  EXPECT_EQ(started, 0);

  // The buttons going first leave the binding harmless.
  jobs::PromptBinding left;
  left.Bind(&start, &close, [&] { ++started; }, {});
  engine->Destroy(*hub->jobPermissionDialog);
  engine->RunFrame();
  left.Unbind();
  EXPECT_FALSE(left.bound());
}

}  // namespace
