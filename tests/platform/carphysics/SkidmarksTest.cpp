#include "platform/carphysics/Skidmarks.h"

#include <gtest/gtest.h>

#include "platform/engine/Math.h"
#include "tests/support/EngineFixture.h"

namespace {

using carphysics::Skidmarks;
using engine::Vector3;

class SkidmarksTest : public testsupport::EngineFixture {
 protected:
  SkidmarksTest() {
    LoadScene([this](engine::Scene& scene) { marks = &scene.CreateObject("Skidmarks").AddComponent<Skidmarks>(); });
  }
  // A strip along +z on flat ground, one mark a metre.
  int Strip(float x, int count, int last = -1) {
    for (int i = 0; i < count; ++i) last = marks->AddSkidMark({x, 0, static_cast<float>(i)}, Vector3::up(), 0.5f, last);
    return last;
  }

  Skidmarks* marks = nullptr;
};

TEST_F(SkidmarksTest, MarksChainIntoStripsWithTheirEdgesAcrossTheWayTheyRun) {
  const int first = marks->AddSkidMark({0, 0, 0}, Vector3::up(), 0.3f, -1);
  EXPECT_EQ(first, 0);
  const int second = marks->AddSkidMark({0, 0, 1}, Vector3::up(), 0.4f, first);
  EXPECT_EQ(second, 1);
  const Skidmarks::Mark* a = marks->MarkAt(first);
  const Skidmarks::Mark* b = marks->MarkAt(second);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->lastIndex, -1);
  EXPECT_EQ(b->lastIndex, first);
  EXPECT_FLOAT_EQ(b->intensity, 0.4f);
  EXPECT_NEAR(b->position.y, marks->groundOffset, 1e-6f);
  const float half = marks->markWidth / 2;
  // Running along +z with the ground's normal up, the edges lie along x; the strip's first mark
  // gets its edges from the second.
  for (const Skidmarks::Mark* mark : {a, b}) {
    EXPECT_NEAR(Vector3::Distance(mark->left, mark->right), marks->markWidth, 1e-5f);
    EXPECT_NEAR(std::fabs(mark->left.x - mark->position.x), half, 1e-5f);
    EXPECT_NEAR(mark->left.z, mark->position.z, 1e-5f);
  }
}

TEST_F(SkidmarksTest, WhatStartsANewStripAndWhatAddsNothing) {
  const int last = Strip(0, 3);
  ASSERT_EQ(last, 2);
  struct Case {
    const char* name;
    Vector3 at;
    float intensity;
    int lastIndex;
    int result;     // -2: a new index
    int chainedTo;  // the new mark's lastIndex
  };
  const Case cases[] = {
      {"no strip given", {5, 0, 0}, 0.5f, -1, -2, -1},
      {"an index past the marks", {6, 0, 0}, 0.5f, 99, -2, -1},
      {"a negative index", {7, 0, 0}, 0.5f, -7, -2, -1},
      {"too close to the last mark", {0, 0, 2.05f}, 0.5f, last, last, 0},
      {"no intensity", {0, 0, 3}, 0, last, -1, 0},
      {"a next mark", {0, 0, 3}, 0.5f, last, -2, last},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int64_t before = marks->addedCount();
    const int index = marks->AddSkidMark(c.at, Vector3::up(), c.intensity, c.lastIndex);
    if (c.result != -2) {
      EXPECT_EQ(index, c.result);
      EXPECT_EQ(marks->addedCount(), before);
      continue;
    }
    EXPECT_EQ(index, static_cast<int>(before));
    ASSERT_NE(marks->MarkAt(index), nullptr);
    EXPECT_EQ(marks->MarkAt(index)->lastIndex, c.chainedTo);
  }
}

TEST_F(SkidmarksTest, AFullRingReplacesTheOldestMarksAndCutsTheStripsThatFollowedThem) {
  marks->maxMarks = 8;
  const int a = Strip(0, 5);
  const int b = Strip(10, 5);  // two of these take the first two slots back
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(marks->marks().size(), 8u);
  EXPECT_EQ(marks->addedCount(), 10);
  EXPECT_EQ(marks->MarkAt(0)->position.x, 10.f);
  EXPECT_EQ(marks->MarkAt(1)->lastIndex, 0);
  EXPECT_EQ(marks->MarkAt(0)->lastIndex, 7);
  EXPECT_EQ(marks->MarkAt(2)->lastIndex, -1);  // its mark before was replaced
  EXPECT_EQ(marks->MarkAt(8), nullptr);

  // A strip whose last mark is the very slot to be taken next starts again.
  const int c = marks->AddSkidMark({20, 0, 0}, Vector3::up(), 0.5f, 2);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(marks->MarkAt(2)->lastIndex, -1);
  EXPECT_EQ(marks->MarkAt(3)->lastIndex, -1);
}

// A ring made larger after it came round grows on its end: each new mark is at the index it was
// given, and the strip runs on from the mark before it.
TEST_F(SkidmarksTest, ARingMadeLargerAfterComingRoundGivesEachNewMarkItsOwnIndex) {
  marks->maxMarks = 8;
  const int last = Strip(0, 10);
  ASSERT_EQ(last, 1);
  marks->maxMarks = 12;
  int before = last;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Vector3 at{0, 0, static_cast<float>(10 + i)};
    const int index = marks->AddSkidMark(at, Vector3::up(), 0.5f, before);
    ASSERT_EQ(index, 8 + i);
    const Skidmarks::Mark* mark = marks->MarkAt(index);
    ASSERT_NE(mark, nullptr);
    EXPECT_NEAR(mark->position.z, at.z, 1e-4f);
    EXPECT_EQ(mark->lastIndex, before);
    before = index;
  }
  EXPECT_EQ(marks->marks().size(), 12u);
  EXPECT_NEAR(marks->MarkAt(1)->position.z, 9, 1e-4f);  // the marks already there stay where they were
  // Full again, the next mark takes a slot of the ring.
  EXPECT_LT(marks->AddSkidMark({0, 0, 14}, Vector3::up(), 0.5f, before), 12);
  EXPECT_EQ(marks->marks().size(), 12u);
}

}  // namespace
