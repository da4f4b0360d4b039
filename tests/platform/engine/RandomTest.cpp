/*
 * Replaces the process-wide random source with scripted or seeded ones and checks how Random turns
 * raw 64-bit numbers into ints, floats and points. A scripted source plays back a fixed list, so a
 * test can name the raw number behind a result and count the draws; a seeded Mersenne source
 * serves the statistical and replay checks. ScopedRandomSource owns the source it installs and
 * puts the earlier one back when it ends, so scopes have to nest.
 */
#include "platform/engine/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr std::uint64_t kRawMax = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kRawMiddle = std::uint64_t{1} << 63;
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr float kFloatMax = std::numeric_limits<float>::max();

// Every test installs its own source so the process-wide generator is left as it was found.
std::unique_ptr<RandomSource> Seeded(std::uint64_t seed) {
  return std::make_unique<MersenneRandomSource>(seed);
}

TEST(RandomTest, IntegerRangeMapsRawNumbersIntoTheHalfOpenRange) {
  struct Case {
    const char* name;
    int min;
    int max;
    std::vector<std::uint64_t> raw;
    int expected;
    // Raw numbers consumed, which tells a redraw (2) from a plain mapping (1) and an early return
    // (0).
    std::size_t draws;
  };
  // The result is min plus the raw number modulo the span: -5 + 3 = -2, and 10 over a span of 10
  // wraps to 0. The full int range has a span of 2^32 - 1, too large for an int. Dividing 2^64 by
  // 3 leaves 1, so kRawMax alone falls in an incomplete block; it is thrown away and the next
  // number gives 4 mod 3 = 1. A span of 2 divides 2^64 evenly, so there is nothing to throw away.
  const std::vector<Case> cases = {
      {"lowest", 0, 10, {0}, 0, 1},
      {"highest", 0, 10, {9}, 9, 1},
      {"wraps", 0, 10, {10}, 0, 1},
      {"negative bounds", -5, 5, {3}, -2, 1},
      {"full int range, lowest", kIntMin, kIntMax, {0}, kIntMin, 1},
      {"full int range, highest", kIntMin, kIntMax, {0xFFFFFFFEull}, kIntMax - 1, 1},
      {"full int range, wraps", kIntMin, kIntMax, {0xFFFFFFFFull}, kIntMin, 1},
      {"top partial block is redrawn", 0, 3, {kRawMax, 4}, 1, 2},
      {"power-of-two span redraws nothing", 0, 2, {kRawMax}, 1, 1},
      {"empty range gives min without drawing", 7, 7, {5}, 7, 0},
      {"reversed range gives min without drawing", 7, 3, {5}, 7, 0},
  };
  for (const Case& c : cases) {
    auto script = std::make_unique<SequenceRandomSource>(c.raw);
    // Taken before the move empties script. The scope then owns the object, whose address stays
    // the same, so the draw count is readable until the scope ends.
    const SequenceRandomSource& played = *script;
    const ScopedRandomSource scope(std::move(script));
    EXPECT_EQ(Random::Range(c.min, c.max), c.expected) << c.name;
    EXPECT_EQ(played.drawCount(), c.draws) << c.name;
  }
}

TEST(RandomTest, IntegerRangeIsEvenAndInBoundsWithTheRealGenerator) {
  const ScopedRandomSource scope(Seeded(11));
  std::array<int, 7> counts{};
  for (int i = 0; i < 70000; ++i) {
    const int value = Random::Range(-3, 4);
    ASSERT_GE(value, -3);
    ASSERT_LT(value, 4);
    // Shifts -3..3 to the indexes 0..6; the asserts above end the test before a stray value could
    // index outside the array.
    ++counts[static_cast<std::size_t>(value + 3)];
  }
  // Seven values share 70000 draws with a standard deviation of about 93, so 400 allows more than
  // four deviations.
  for (int count : counts) EXPECT_NEAR(count, 10000, 400);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_NE(Random::Range(kIntMin, kIntMax), kIntMax);
    ASSERT_EQ(Random::Range(kIntMax - 1, kIntMax), kIntMax - 1);
  }
}

TEST(RandomTest, FloatRangeCanGiveEitherBoundExactly) {
  struct Case {
    float a;
    float b;
  };
  // A naive a + (b - a) * t misses b on the first two and overflows on the third.
  const std::vector<Case> cases = {
      {0.7f, 0.1f}, {-0.2f, 0.9f}, {-kFloatMax, kFloatMax}, {-2.5f, 13}, {1, 1}, {0, 1e-30f},
  };
  for (const Case& c : cases) {
    const ScopedRandomSource scope(std::make_unique<SequenceRandomSource>(
        std::vector<std::uint64_t>{0, kRawMax, kRawMiddle}));
    EXPECT_EQ(Random::Range(c.a, c.b), c.a) << c.a << " .. " << c.b;
    EXPECT_EQ(Random::Range(c.a, c.b), c.b) << c.a << " .. " << c.b;
    const float middle = Random::Range(c.a, c.b);
    EXPECT_TRUE(std::isfinite(middle));
    // The bounds are sorted here because a may be the larger one, as in 0.7 to 0.1.
    EXPECT_GE(middle, std::fmin(c.a, c.b));
    EXPECT_LE(middle, std::fmax(c.a, c.b));
  }
}

TEST(RandomTest, ValueCoversZeroToOneInclusive) {
  const ScopedRandomSource scope(std::make_unique<SequenceRandomSource>(
      std::vector<std::uint64_t>{0, kRawMax, std::uint64_t{1} << 40, kRawMiddle}));
  EXPECT_EQ(Random::Value(), 0.0f);
  EXPECT_EQ(Random::Value(), 1.0f);
  // 2^40 out of 2^64 is 2^-24, about 6e-8, so a mapping that kept fewer than the top 24 bits would
  // return 0 here.
  EXPECT_GT(Random::Value(), 0.0f) << "the smallest step above zero";
  EXPECT_NEAR(Random::Value(), 0.5f, 1e-6);
}

TEST(RandomTest, ShapesStayInsideTheirBounds) {
  const ScopedRandomSource scope(Seeded(5));
  float widest = 0;
  for (int i = 0; i < 2000; ++i) {
    const Vector3 inside = Random::InsideUnitSphere();
    const Vector2 flat = Random::InsideUnitCircle();
    const Vector3 on = Random::OnUnitSphere();
    ASSERT_LE(inside.sqrMagnitude(), 1.0f);
    ASSERT_LE(flat.sqrMagnitude(), 1.0f);
    ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
    widest = std::fmax(widest, std::fabs(inside.x));
  }
  EXPECT_GT(widest, 0.9f) << "points spread out to the surface";
}

TEST(RandomTest, ShapesRedrawPointsOutsideAndGiveUpOnSourcesThatNeverFit) {
  {
    // Raw 0 becomes -1 on an axis and the middle number about 0. The first point has a squared
    // length of 2 and is rejected, the second is accepted, and two points of two draws make 4.
    auto script = std::make_unique<SequenceRandomSource>(
        std::vector<std::uint64_t>{0, 0, kRawMiddle, kRawMiddle});
    const SequenceRandomSource& played = *script;
    const ScopedRandomSource scope(std::move(script));
    const Vector2 point = Random::InsideUnitCircle();  // (-1, -1) is outside, so it draws again
    EXPECT_TRUE(Approximately(point, Vector2::zero(), 1e-6f));
    EXPECT_EQ(played.drawCount(), 4u);
  }
  // Every point of this source is a corner of the cube.
  const ScopedRandomSource scope(
      std::make_unique<SequenceRandomSource>(std::vector<std::uint64_t>{0}));
  // The squared length is 3 here and 2 for the circle, so without a limit on retries these calls
  // would never return. OnUnitSphere falls back to forward, not zero, which keeps its result at
  // unit length.
  EXPECT_EQ(Random::InsideUnitSphere(), Vector3::zero());
  EXPECT_EQ(Random::InsideUnitCircle(), Vector2::zero());
  EXPECT_EQ(Random::OnUnitSphere(), Vector3::forward());
}

std::vector<float> Roll(int count) {
  std::vector<float> rolls;
  for (int i = 0; i < count; ++i) {
    rolls.push_back(static_cast<float>(Random::Range(0, 1000)));
    rolls.push_back(Random::Range(-5.0f, 5.0f));
    rolls.push_back(Random::OnUnitSphere().x);
  }
  return rolls;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  const ScopedRandomSource scope(Seeded(1));
  Random::Seed(42);
  const std::vector<float> first = Roll(50);
  Random::Seed(42);
  EXPECT_EQ(Roll(50), first);
  Random::Seed(43);
  EXPECT_NE(Roll(50), first);
}

TEST(RandomTest, SequencesAreTheSameOnEveryMachine) {
  // The check value the C++ standard gives for this engine.
  MersenneRandomSource standard(5489);
  for (int i = 1; i < 10000; ++i) standard.Next();
  EXPECT_EQ(standard.Next(), 9981545732273789042ull);

  // Pinned so that a change to the mapping, which would break saved replays, is noticed.
  const ScopedRandomSource scope(Seeded(2024));
  std::vector<int> rolls;
  for (int i = 0; i < 6; ++i) rolls.push_back(Random::Range(0, 1000));
  EXPECT_EQ(rolls, (std::vector<int>{974, 969, 181, 714, 12, 877}));
}

TEST(RandomTest, ReplacedSourceIsRestoredUntouched) {
  const ScopedRandomSource outer(Seeded(7));
  const float first = Random::Value();
  {
    const ScopedRandomSource inner(
        std::make_unique<SequenceRandomSource>(std::vector<std::uint64_t>{kRawMax}));
    EXPECT_EQ(Random::Value(), 1.0f);
    Random::Seed(99);  // a scripted source ignores seeding, and the outer one must not see it
    EXPECT_EQ(Random::Value(), 1.0f);
  }
  const float second = Random::Value();
  // Replays the outer sequence from its start. Matching second as well shows that it came right
  // after first, so neither the scripted draws nor Seed(99) moved the outer source.
  Random::Seed(7);
  EXPECT_EQ(Random::Value(), first);
  EXPECT_EQ(Random::Value(), second) << "the outer source went on where it left off";
}

TEST(RandomTest, SetSourceHandsBackThePreviousSource) {
  const ScopedRandomSource outer(Seeded(7));
  auto script = std::make_unique<SequenceRandomSource>(std::vector<std::uint64_t>{0});
  // Kept because script is empty after the move. It serves for comparison only, as the source dies
  // with the temporary that SetSource(nullptr) returns.
  const RandomSource* scriptAddress = script.get();
  std::unique_ptr<RandomSource> previous = Random::SetSource(std::move(script));
  EXPECT_EQ(Random::Value(), 0.0f);

  // Null puts a fresh default source in place.
  EXPECT_EQ(Random::SetSource(nullptr).get(), scriptAddress);
  const float fromFreshDefault = Random::Value();
  Random::SetSource(Seeded(Random::kDefaultSeed));
  EXPECT_EQ(Random::Value(), fromFreshDefault);

  // Gives the source seeded with 7 back before outer ends, so that scope closes on the source it
  // installed.
  Random::SetSource(std::move(previous));
}

}  // namespace
}  // namespace engine
