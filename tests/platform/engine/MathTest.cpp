/*
 * Pins down the conventions of the math types: left-handed axes, angles in degrees, clamped
 * blends, and defined results for degenerate input such as zero vectors, NaN or int32 overflow.
 * Most tests run a table of cases through one loop and stream the case into the failure message,
 * so a failing row can be identified. Results that pass through rounding are compared with a
 * tolerance by the small helpers at the top, while EXPECT_EQ marks places where landing exactly on
 * a value is part of the contract. The tests share only those helpers and two integer limits, so
 * they can run in any order.
 */
#include "platform/engine/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

std::string Describe(const Vector3& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

// Raw quaternion components are hard to picture, so the Euler angles are printed next to them.
std::string Describe(const Quaternion& q) {
  std::ostringstream out;
  out << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") euler "
      << Describe(q.eulerAngles());
  return out.str();
}

// Returning an AssertionResult instead of a bool lets EXPECT_TRUE print both vectors on failure.
// The tolerance is in the vector's own units, so callers comparing large or slowly converging
// values pass a wider one.
testing::AssertionResult SameVector(const Vector3& actual, const Vector3& expected,
                                    float tolerance = 1e-5f) {
  if (Approximately(actual, expected, tolerance)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << Describe(actual) << " is not " << Describe(expected);
}

// Here the tolerance is an angle in degrees, not a difference between components, and the failure
// message reports the actual angle between the two rotations.
testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                      float toleranceDegrees = 1e-2f) {
  if (Approximately(actual, expected, toleranceDegrees)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << Describe(actual) << " is not " << Describe(expected)
                                     << ", off by " << Quaternion::Angle(actual, expected)
                                     << " degrees";
}

// Distance between two angles with whole turns removed: 359.9999 and 0 are about 0.0001 apart,
// where plain subtraction would give almost 360.
float AngleGap(float a, float b) { return std::fabs(mathf::DeltaAngle(a, b)); }

// A quaternion and its negation describe the same rotation. Tests use this to check that code does
// not mistake the flipped sign for a long turn.
Quaternion Negated(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// --- Rotations ---

TEST(RotationTest, TurnsAxesTheLeftHandedWay) {
  struct Case {
    const char* name;
    Quaternion rotation;
    Vector3 input;
    Vector3 expected;
  };
  // Seen along the axes, positive yaw takes forward to right, positive pitch takes forward down,
  // and positive roll takes right to up. The last two rows cover the axis argument: {3, 0, 0} must
  // act like a unit axis, and a zero axis must give no rotation.
  const std::vector<Case> cases = {
      {"yaw right", Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
      {"yaw turns right to back", Quaternion::Euler(0, 90, 0), Vector3::right(), Vector3::back()},
      {"negative yaw", Quaternion::Euler(0, -90, 0), Vector3::forward(), Vector3::left()},
      {"pitch down", Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
      {"pitch turns up to forward", Quaternion::Euler(90, 0, 0), Vector3::up(), Vector3::forward()},
      {"roll", Quaternion::Euler(0, 0, 90), Vector3::right(), Vector3::up()},
      {"axis yaw", Quaternion::AngleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
      {"axis pitch, unnormalised axis", Quaternion::AngleAxis(90, {3, 0, 0}), Vector3::forward(),
       Vector3::down()},
      {"zero axis is no turn", Quaternion::AngleAxis(90, Vector3::zero()), Vector3::forward(),
       Vector3::forward()},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameVector(c.rotation * c.input, c.expected)) << c.name;
  }
}

// Example for {90, 90, 0}: pitching first takes forward to down, and the yaw about the vertical
// axis then leaves it there. Yawing first would take forward to right, which a pitch about that
// same axis cannot move, so the result would be right instead of down.
TEST(RotationTest, EulerAppliesZThenXThenY) {
  struct Case {
    const char* name;
    Vector3 angles;
    Vector3 input;
    Vector3 expected;
  };
  // Each case ends elsewhere if any two of the turns were applied in the other order.
  const std::vector<Case> cases = {
      {"pitch before yaw", {90, 90, 0}, Vector3::forward(), Vector3::down()},
      {"roll before yaw", {0, 90, 90}, Vector3::right(), Vector3::up()},
      {"roll before pitch", {90, 0, 90}, Vector3::right(), Vector3::forward()},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameVector(Quaternion::Euler(c.angles) * c.input, c.expected)) << c.name;
  }
}

// In the pole rows only the combination of yaw and roll survives. Looking down, {90, 30, 40} reads
// back with yaw 30 - 40 = -10, wrapped to 350; looking up, {270, 30, 40} gives 30 + 40 = 70. Roll
// is reported as 0 in both.
TEST(RotationTest, EulerAnglesReadBackWrappedIntoOneTurn) {
  struct Case {
    Vector3 built;
    Vector3 readBack;
  };
  const std::vector<Case> cases = {
      {{10, 20, 30}, {10, 20, 30}},
      {{0, 0, 0}, {0, 0, 0}},
      {{-30, 45, 370}, {330, 45, 10}},
      {{80, 300, 200}, {80, 300, 200}},
      {{300, 359.5f, 0.5f}, {300, 359.5f, 0.5f}},
      {{0, -0.01f, 0}, {0, 359.99f, 0}},
      // Pitching past vertical equals pitching less while facing the other way, upside down.
      {{120, 0, 0}, {60, 180, 180}},
      // Looking straight down or up, yaw and roll turn about one axis: it all reads back as yaw.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 40}, {90, 350, 0}},
      {{270, 30, 40}, {270, 70, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 angles = Quaternion::Euler(c.built).eulerAngles();
    const std::string context = Describe(c.built) + " read back as " + Describe(angles);
    // Compared through AngleGap so that rounding across the 0/360 seam is not counted as an error;
    // the strict range check is left to the next test.
    EXPECT_LT(AngleGap(angles.x, c.readBack.x), 1e-3f) << context;
    EXPECT_LT(AngleGap(angles.y, c.readBack.y), 1e-3f) << context;
    EXPECT_LT(AngleGap(angles.z, c.readBack.z), 1e-3f) << context;
  }
}

TEST(RotationTest, EulerAnglesStayInRangeAndRebuildTheSameRotation) {
  // Includes the poles (x at 90 and 270, where the angles are not unique) and angles so close to
  // zero from below that a careless wrap gives exactly 360.
  const std::vector<float> samples = {-360, -270, -180, -90,   -45, -1e-6f, -1e-4f, 0,
                                      1e-4f, 45,  89.99f, 90,  135, 180,    270,    359.9999f};
  // Sixteen samples on each axis give 4096 rotations. ASSERT rather than EXPECT ends the test at
  // the first bad one instead of flooding the output.
  for (float x : samples) {
    for (float y : samples) {
      for (float z : samples) {
        const Quaternion rotation = Quaternion::Euler(x, y, z);
        const Vector3 angles = rotation.eulerAngles();
        for (float component : {angles.x, angles.y, angles.z}) {
          // Negative zero compares equal to zero and would pass the range test, so the sign bit is
          // checked separately.
          ASSERT_TRUE(component >= 0.0f && component < 360.0f && !std::signbit(component))
              << Describe(Vector3{x, y, z}) << " read back as " << Describe(angles);
        }
        // Rebuilding and comparing rotations, not angles, is what makes this valid at the poles,
        // where many angle triples describe one rotation.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(angles), rotation, 2e-3f))
            << "built from " << Describe(Vector3{x, y, z});
      }
    }
  }
}

// Positive pitch looks down, so {0, -1, 1} expects +45 while the upward direction {-2, 1, -5}
// expects a negative pitch. The directions are not all unit length, so the expected forward is
// normalized before comparing.
TEST(RotationTest, LookRotationFacesTheDirectionWithoutRolling) {
  struct Case {
    Vector3 direction;
    Quaternion expected;
  };
  const std::vector<Case> cases = {
      {Vector3::forward(), Quaternion::identity()},
      {Vector3::right(), Quaternion::Euler(0, 90, 0)},
      {Vector3::back(), Quaternion::Euler(0, 180, 0)},
      {Vector3::left(), Quaternion::Euler(0, 270, 0)},
      {{0, -1, 1}, Quaternion::Euler(45, 0, 0)},
      {{3, 0, 3}, Quaternion::Euler(0, 45, 0)},
      // Heading atan2(x, z), pitched up by asin(1 / sqrt(30)).
      {{-2, 1, -5}, Quaternion::Euler(-10.51973f, -158.19859f, 0)},
  };
  for (const Case& c : cases) {
    const Quaternion look = Quaternion::LookRotation(c.direction);
    EXPECT_TRUE(SameRotation(look, c.expected)) << Describe(c.direction);
    EXPECT_TRUE(SameVector(look * Vector3::forward(), c.direction.normalized()));
    // A level right vector rules out a tilt but would still accept a half roll, so the next check
    // on the up vector is needed to catch upside-down results.
    EXPECT_NEAR((look * Vector3::right()).y, 0.0f, 1e-5f) << "rolled for " << Describe(c.direction);
    EXPECT_GT((look * Vector3::up()).y, 0.0f) << "upside down for " << Describe(c.direction);
  }
}

TEST(RotationTest, LookRotationHonoursTheGivenUpAndSurvivesDegenerateInput) {
  // With up given as left, the object still faces forward but lies on its side; both axes are
  // checked because the facing alone would not reveal an ignored up argument.
  const Quaternion onItsSide = Quaternion::LookRotation(Vector3::forward(), Vector3::left());
  EXPECT_TRUE(SameVector(onItsSide * Vector3::forward(), Vector3::forward()));
  EXPECT_TRUE(SameVector(onItsSide * Vector3::up(), Vector3::left()));

  // A zero direction has nothing to face and gives exactly the identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  // Looking straight along up has no right vector; it still has to face the direction.
  EXPECT_TRUE(
      SameVector(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
  EXPECT_TRUE(
      SameVector(Quaternion::LookRotation(Vector3::down()) * Vector3::forward(), Vector3::down()));
  // A zero up vector must not spoil the result: looking right still comes out as a plain 90 degree
  // yaw.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right(), Vector3::zero()),
                           Quaternion::Euler(0, 90, 0)));
}

TEST(RotationTest, FromToRotationTurnsOneDirectionOntoAnother) {
  struct Case {
    Vector3 from;
    Vector3 to;
  };
  // Lengths differ on purpose, since only direction should matter. The last three rows are exact
  // opposites, where the cross product of the two directions is zero and so offers no rotation
  // axis; a perpendicular one has to be chosen.
  const std::vector<Case> cases = {
      {Vector3::forward(), Vector3::right()}, {Vector3::up(), {1, 2, 3}},
      {{2, 0, 0}, {5, 0, 0}},                 {Vector3::forward(), Vector3::back()},
      {Vector3::up(), Vector3::down()},       {{1, 1, 1}, {-2, -2, -2}},
  };
  for (const Case& c : cases) {
    const Quaternion turn = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_TRUE(SameVector(turn * c.from.normalized(), c.to.normalized()))
        << Describe(c.from) << " -> " << Describe(c.to);
  }
  // Turning round on the ground must keep the car on its wheels, whatever its heading.
  for (const Vector3& heading : {Vector3::forward(), Vector3::right(), Vector3{1, 0, -1}}) {
    // Any axis perpendicular to the heading would satisfy the first check below. Requiring up to
    // stay up leaves only a half turn about the vertical axis.
    const Quaternion turnRound = Quaternion::FromToRotation(heading, -heading);
    EXPECT_TRUE(SameVector(turnRound * heading, -heading)) << Describe(heading);
    EXPECT_TRUE(SameVector(turnRound * Vector3::up(), Vector3::up())) << Describe(heading);
  }
}

TEST(RotationTest, InverseUndoesAndAngleMeasuresTheTurnBetween) {
  const Quaternion rotation = Quaternion::Euler(30, 60, 90);
  const Vector3 point{1, -2, 3};
  EXPECT_TRUE(SameVector(Quaternion::Inverse(rotation) * (rotation * point), point));
  EXPECT_TRUE(SameRotation(rotation * Quaternion::Inverse(rotation), Quaternion::identity()));

  struct Case {
    Quaternion a;
    Quaternion b;
    float degrees;
  };
  // The 0.01 degree row guards precision. The cosine of its half angle is about 1 - 4e-9, which
  // rounds to 1 in a float, so an angle taken from acos of the dot product alone would read 0 and
  // miss the 1e-4 tolerance.
  const std::vector<Case> cases = {
      {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 50, 0), 40},
      {Quaternion::identity(), Quaternion::Euler(0, 0, 0.01f), 0.01f},  // small stays accurate
      {rotation, Negated(rotation), 0},                                  // one rotation, two signs
      {Quaternion::identity(), Quaternion::Euler(0, 270, 0), 90},        // the short way round
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.degrees, 1e-4f)
        << Describe(c.a) << " to " << Describe(c.b);
  }
}

TEST(RotationTest, InterpolationsClampAndTakeTheShortWay) {
  const Quaternion quarterTurn = Quaternion::Euler(0, 90, 0);
  const Quaternion eighthTurn = Quaternion::Euler(0, 45, 0);
  const Quaternion identity = Quaternion::identity();
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(identity, quarterTurn, 0.5f), eighthTurn));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(identity, quarterTurn, 2.0f), quarterTurn));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(identity, quarterTurn, -1.0f), identity));
  // Blending straight towards the negated quaternion would go the long way, 270 degrees in the
  // other direction, and be at yaw -135 halfway. Flipping the sign first gives the expected 45.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(identity, Negated(quarterTurn), 0.5f), eighthTurn));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(identity, Negated(quarterTurn), 0.5f), eighthTurn));
  // Without the clamp, a factor of 2 carries on past the quarter turn to 180 degrees.
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(identity, quarterTurn, 2.0f),
                           Quaternion::Euler(0, 180, 0)));

  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(identity, quarterTurn, 30),
                           Quaternion::Euler(0, 30, 0)));
  // The allowed step of 100 exceeds the 90 remaining, so the result must equal the target exactly,
  // with no rounding left over. Callers can then detect arrival with ==.
  EXPECT_EQ(Quaternion::RotateTowards(identity, quarterTurn, 100), quarterTurn);

  EXPECT_EQ(Quaternion{}, identity);
  // A zero quaternion has no direction to scale, so normalizing it falls back to the identity
  // instead of dividing by zero.
  EXPECT_EQ((Quaternion{0, 0, 0, 0}).normalized(), identity);
}

// --- Vectors ---

TEST(VectorTest, NormalisingAVectorShorterThanTheMinimumGivesZero) {
  struct Case {
    Vector3 input;
    Vector3 expected;
  };
  const std::vector<Case> cases = {
      {{1e-6f, 0, 0}, Vector3::zero()},
      {{0, 3e-6f, 4e-6f}, Vector3::zero()},
      {Vector3::zero(), Vector3::zero()},
      {{0, 1.2e-5f, 1.6e-5f}, {0, 0.6f, 0.8f}},
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {{0, 0, -7}, Vector3::back()},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameVector(Vector3::Normalize(c.input), c.expected)) << Describe(c.input);
    // The member and the static form must agree exactly, hence no tolerance.
    EXPECT_EQ(c.input.normalized(), Vector3::Normalize(c.input));
  }
  EXPECT_EQ((Vector2{1e-6f, 0}).normalized(), Vector2::zero());
  EXPECT_EQ((Vector4{0, 0, 1e-6f, 0}).normalized(), Vector4::zero());
  EXPECT_TRUE(Approximately((Vector2{3, 4}).normalized(), Vector2{0.6f, 0.8f}));
}

// The sign follows the same convention as rotations: turning forward by a positive angle about up
// and then measuring it must return that angle. The samples stop at 170 because at 180 the two
// senses of rotation coincide.
TEST(VectorTest, SignedAngleFollowsTheSenseOfRotation) {
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-4);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-4);
  for (float degrees : {-170.0f, -45.0f, 0.5f, 10.0f, 90.0f, 170.0f}) {
    const Vector3 turned = Quaternion::AngleAxis(degrees, Vector3::up()) * Vector3::forward();
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), turned, Vector3::up()), degrees, 1e-3)
        << degrees;
  }
  // Tiny angles must not vanish in rounding.
  const Vector3 nudged = Quaternion::Euler(0, 0.001f, 0) * Vector3::forward();
  // 0.001 degrees is about 1.7e-5 radians, whose cosine rounds to 1 in a float, so a plain acos of
  // the dot product would return 0 here.
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), nudged), 0.001f, 1e-5);
  // A zero vector has no direction, and the angle to it is defined as 0 rather than NaN.
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::forward()), 0.0f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90, 1e-4);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), {1, -1}), -45, 1e-4);
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
}

TEST(VectorTest, ProjectionClampingAndStepping) {
  // The plane normal need not be unit length. The dot product is 10 and the normal's squared
  // length 25, so 10 / 25 * 5 = 2 is removed from y; leaving out the division would remove 50.
  EXPECT_TRUE(SameVector(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
  // A zero normal defines no plane, so the vector comes back unchanged.
  EXPECT_TRUE(SameVector(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::zero()), {1, 2, 3}));
  EXPECT_TRUE(SameVector(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
  // Length 5 is cut to 2 by scaling with 0.4, which keeps the direction; the next line stays below
  // its limit of 6 and must be returned untouched.
  EXPECT_TRUE(SameVector(Vector3::ClampMagnitude({3, 4, 0}, 2), {1.2f, 1.6f, 0}));
  EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 6), (Vector3{3, 4, 0}));

  const Vector3 target{10, 0, 0};
  EXPECT_TRUE(SameVector(Vector3::MoveTowards(Vector3::zero(), target, 3), {3, 0, 0}));
  // A step longer than the distance stops on the target exactly.
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), target, 20), target);
  EXPECT_EQ(Vector3::Lerp({0.7f, 0, 0}, {0.1f, 0, 0}, 2), (Vector3{0.1f, 0, 0}));
  EXPECT_TRUE(SameVector(Vector3::LerpUnclamped(Vector3::zero(), target, 2), {20, 0, 0}));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), (Vector3{4, 10, 18}));
  // The maximum is taken per component, not by choosing the longer vector.
  EXPECT_EQ(Vector3::Max({1, 5, -3}, {2, 4, -4}), (Vector3{2, 5, -3}));
}

TEST(VectorTest, SmoothDampReachesTheTargetWithoutOvershoot) {
  Vector3 position = Vector3::zero();
  Vector3 velocity = Vector3::zero();
  const Vector3 target{10, 0, 5};
  // 180 frames of 1/60 s are three seconds, ten times the 0.3 s smoothing time. The velocity is
  // passed by reference and carries over between calls, so each moving object needs its own
  // variable.
  for (int frame = 0; frame < 180; ++frame) {
    position = Vector3::SmoothDamp(position, target, velocity, 0.3f, 1.0f / 60.0f);
    // The dot product is negative while the position is short of the target, -125 at the origin,
    // reaches 0 level with it, and turns positive once it is passed.
    ASSERT_LE(Vector3::Dot(position - target, target), 0.0f) << "overshot on frame " << frame;
  }
  EXPECT_TRUE(SameVector(position, target, 1e-2f));

  // Arriving too fast stops at the target instead of passing it.
  velocity = {1000, 0, 500};
  // Only {1, 0, 0.5} is left to cover, while 1000 units per second would cover about 16.7 in x
  // within one frame if undamped.
  EXPECT_EQ(Vector3::SmoothDamp({9, 0, 4.5f}, target, velocity, 0.3f, 1.0f / 60.0f), target);
  // The speed must be cleared too, or the next call would start by pushing past the target.
  EXPECT_EQ(velocity, Vector3::zero());
}

// --- Scalars ---

TEST(MathfTest, AnglesWrapTheShortWay) {
  struct Case {
    float current;
    float target;
    float delta;
  };
  // Differences land in the range above -180 up to and including 180. An exact half turn is
  // ambiguous and is reported as positive, so 0 to -180 gives 180, and 0 to 190 becomes -170.
  const std::vector<Case> cases = {
      {10, 350, -20}, {350, 10, 20}, {0, 180, 180},  {0, -180, 180},
      {0, 540, 180},  {720, 45, 45}, {0, 190, -170}, {-90, 90, 180},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4)
        << c.current << " -> " << c.target;
  }
  // The result is not wrapped back into one turn: 350 plus half of +20 is 360, not 0. In the
  // opposite direction, 10 plus half of -20 is 0.
  EXPECT_NEAR(mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4);
  EXPECT_NEAR(mathf::LerpAngle(10, 350, 0.5f), 0, 1e-4);
  EXPECT_NEAR(mathf::LerpAngle(0, 90, 2), 90, 1e-4);
}

TEST(MathfTest, RepeatAndPingPong) {
  struct Case {
    float t;
    float length;
    float repeated;
    float pingPonged;
  };
  // Repeat wraps downwards for negative input, so -1 over 3 is 2, not -1. PingPong has a period of
  // twice the length: 4 over 3 is one past the top and comes back to 2, and 7.5 over 2.5 is three
  // lengths, which ends at the top.
  const std::vector<Case> cases = {
      {0, 3, 0, 0}, {1, 3, 1, 1}, {4, 3, 1, 2}, {-1, 3, 2, 1}, {6, 3, 0, 0}, {7.5f, 2.5f, 0, 2.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(mathf::Repeat(c.t, c.length), c.repeated, 1e-5) << c.t << " over " << c.length;
    EXPECT_NEAR(mathf::PingPong(c.t, c.length), c.pingPonged, 1e-5) << c.t << " over " << c.length;
  }
}

TEST(MathfTest, RoundingToIntHalvesToEvenAndSaturates) {
  struct Case {
    float value;
    int rounded;
    int floored;
    int ceiled;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Ties go to the even neighbour, so 2.5 rounds to 2 but 3.5 to 4. Converting a float outside the
  // int range, or NaN, is undefined behaviour in C++, so those rows require clamping to the limits
  // and 0 for NaN. -2147483648 is the lowest value that still fits.
  const std::vector<Case> cases = {
      {2.5f, 2, 2, 3},
      {3.5f, 4, 3, 4},
      {-2.5f, -2, -3, -2},
      {-0.5f, 0, -1, 0},
      {1.4f, 1, 1, 2},
      {-1.6f, -2, -2, -1},
      {5, 5, 5, 5},
      {1e10f, kMax, kMax, kMax},
      {-1e10f, kMin, kMin, kMin},
      {-2147483648.0f, kMin, kMin, kMin},
      {mathf::Infinity, kMax, kMax, kMax},
      {nan, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mathf::RoundToInt(c.value), c.rounded) << c.value;
    EXPECT_EQ(mathf::FloorToInt(c.value), c.floored) << c.value;
    EXPECT_EQ(mathf::CeilToInt(c.value), c.ceiled) << c.value;
  }
}

TEST(MathfTest, BlendingAndStepping) {
  // a + (b - a) * 1 misses b for these; a finished blend must land exactly.
  EXPECT_EQ(mathf::Lerp(0.7f, 0.1f, 1), 0.1f);
  EXPECT_EQ(mathf::Lerp(-0.2f, 0.9f, 3), 0.9f);
  // A factor below 0 clamps to the start, whereas the unclamped form on the next line runs on to 2
  // + 2 * 2 = 6.
  EXPECT_EQ(mathf::Lerp(2, 4, -1), 2.0f);
  EXPECT_EQ(mathf::LerpUnclamped(2, 4, 2), 6.0f);
  EXPECT_EQ(mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_EQ(mathf::InverseLerp(10, 20, 30), 1.0f);
  // A range of zero width would divide by zero; the defined answer is 0.
  EXPECT_EQ(mathf::InverseLerp(5, 5, 7), 0.0f);
  EXPECT_EQ(mathf::MoveTowards(10, 0, 3), 7.0f);
  EXPECT_EQ(mathf::MoveTowards(0, 10, 20), 10.0f);
  // Zero counts as positive, including negative zero, so the result can be used as a multiplier
  // without wiping out the other factor.
  EXPECT_EQ(mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(mathf::Sign(-3.0f), -1.0f);
  EXPECT_TRUE(mathf::Approximately(1.0f, 1.0f + 1e-7f));
  // The tolerance grows with the operands: a gap of 0.5 is accepted at a million, while 0.001 is
  // rejected near 1.
  EXPECT_TRUE(mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(mathf::Approximately(1.0f, 1.001f));
  EXPECT_FALSE(mathf::Approximately(0.0f, 1e-7f)) << "near zero the comparison is all but exact";
}

TEST(MathfTest, SmoothDampSettlesWithoutOvershootAndRespectsItsLimits) {
  float value = 0;
  float velocity = 0;
  float previous = value;
  for (int frame = 0; frame < 180; ++frame) {
    value = mathf::SmoothDamp(value, 10, velocity, 0.3f, 1.0f / 60.0f);
    ASSERT_LE(value, 10.0f) << "overshot on frame " << frame;
    // Starting at rest below the target, the value must climb steadily; this catches oscillation
    // that stays under 10 and would pass the overshoot check.
    ASSERT_GE(value, previous) << "went backwards on frame " << frame;
    previous = value;
  }
  EXPECT_NEAR(value, 10, 1e-2);
  EXPECT_NEAR(velocity, 0, 1e-1);

  velocity = 1000;
  EXPECT_EQ(mathf::SmoothDamp(0, 10, velocity, 0.3f, 1.0f / 60.0f), 10.0f)
      << "arriving too fast stops at the target instead of passing it";
  EXPECT_EQ(velocity, 0.0f);

  // A paused frame must keep the velocity as well as the value, so motion resumes at the same
  // speed afterwards.
  velocity = 4;
  EXPECT_EQ(mathf::SmoothDamp(3, 10, velocity, 0.3f, 0), 3.0f) << "no time, no movement";
  EXPECT_EQ(velocity, 4.0f);

  value = 0;
  velocity = 0;
  for (int frame = 0; frame < 60; ++frame) {
    // The last argument caps the speed. Sixty steps of 1/60 s at 2 units per second allow at most
    // 2 units; the lower bound of 1.5 then shows that the cap slows the motion without stalling
    // it.
    value = mathf::SmoothDamp(value, 100, velocity, 0.1f, 1.0f / 60.0f, 2.0f);
  }
  EXPECT_LE(value, 2.0f + 1e-3f) << "one second at a top speed of 2";
  EXPECT_GT(value, 1.5f);
}

TEST(SaturatingTest, AddAndSubtractClampAtTheInt32Limits) {
  struct Case {
    std::int32_t a;
    std::int32_t b;
    std::int32_t sum;
    std::int32_t difference;
  };
  // Subtraction cannot be built by negating b, because -INT_MIN does not fit in int32. The rows
  // with b = kMin cover this: 0 - kMin is one too large and clamps to kMax, while -2 - kMin is
  // 2147483646 and must come out unclamped.
  const std::vector<Case> cases = {
      {5, -7, -2, 12},
      {kMax, 1, kMax, kMax - 1},
      {kMin, -1, kMin, kMin + 1},
      {kMin, 1, kMin + 1, kMin},
      {kMax, kMax, kMax, 0},
      {kMin, kMin, kMin, 0},
      {kMax, kMin, -1, kMax},
      {kMin, kMax, -1, kMin},
      {0, kMin, kMin, kMax},
      {-1, kMin, kMin, kMax},  // -1 - INT_MIN is exactly INT_MAX
      {-2, kMin, kMin, kMax - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
  // Usable in constant expressions, where any overflow inside would not compile.
  static_assert(SaturatingAdd(kMax, kMax) == kMax && SaturatingSub(kMin, kMax) == kMin);
}

TEST(ColorTest, DefaultsToOpaqueAndBlendsClamped) {
  EXPECT_EQ((Color{1, 0, 0}), Color::red());
  EXPECT_EQ(Color::clear().a, 0.0f);
  EXPECT_TRUE(Approximately(Color::Lerp(Color::black(), Color::white(), 0.5f), Color::grey()));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
  // Alpha is blended like the other channels: a quarter of the way from 0 to 1 is 0.25.
  EXPECT_NEAR(Color::Lerp(Color::clear(), Color::white(), 0.25f).a, 0.25f, 1e-6);
  // Colours multiply channel by channel, so white leaves the other colour unchanged.
  EXPECT_EQ(Color::white() * Color::yellow(), Color::yellow());
}

}  // namespace
}  // namespace engine
