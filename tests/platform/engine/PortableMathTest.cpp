/*
 * Holds the mathf functions to a long double reference, to fixed answers at edge values, and to
 * their own exact bits. One table pairs the one-argument functions with their references and
 * ranges; the accuracy test and the digest test both walk it, taking their arguments from the same
 * sweep helper. Accuracy allows one float step of error, while the edge, SinCos and digest tests
 * compare bit patterns. Changing a table row, its place in the table or the sweep arithmetic
 * therefore can change the digest even when the functions are untouched.
 */
#include "platform/engine/PortableMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPi = 3.14159265358979323846f;

using Unary = std::function<float(float)>;
using Reference = std::function<long double(long double)>;

struct UnaryFunction {
  const char* name;
  Unary ours;
  Reference exact;
  // Both ends are inclusive. For Exp they keep the result a normal finite float: exp(-87) is about
  // 1.6e-38 and exp(88) about 1.7e38.
  float low;
  float high;
};

const std::vector<UnaryFunction>& UnaryFunctions() {
  // Built once on the first call, so the returned reference stays valid for the rest of the run.
  static const std::vector<UnaryFunction> functions{
      {"Sin", mathf::Sin, [](long double x) { return std::sin(x); }, -800, 800},
      {"Cos", mathf::Cos, [](long double x) { return std::cos(x); }, -800, 800},
      {"Tan", mathf::Tan, [](long double x) { return std::tan(x); }, -40, 40},
      {"Asin", mathf::Asin, [](long double x) { return std::asin(x); }, -1, 1},
      {"Acos", mathf::Acos, [](long double x) { return std::acos(x); }, -1, 1},
      {"Tanh", mathf::Tanh, [](long double x) { return std::tanh(x); }, -12, 12},
      {"Exp", mathf::Exp, [](long double x) { return std::exp(x); }, -87, 88},
  };
  return functions;
}

// How many float steps apart a result is from the true value.
double UlpsFrom(float actual, long double exact) {
  const float nearest = static_cast<float>(exact);
  // The gap to the next float above the rounded true value: for 1.0 it is 2^-23. A true value of
  // zero gives the smallest denormal, so the division below does not divide by zero.
  const float step = std::nextafter(std::fabs(nearest), kInf) - std::fabs(nearest);
  // The difference is taken against the unrounded value, so fractions such as 0.5 come out.
  return static_cast<double>(std::fabs(static_cast<long double>(actual) - exact) / step);
}

// Evenly spread arguments, every float below 2^-12 in size left to the edge cases.
std::vector<float> Sweep(float low, float high, int count) {
  std::vector<float> xs;
  for (int i = 0; i <= count; ++i) {
    // Gives count + 1 values with both ends: Sweep(-1, 1, 4) is -1, -0.5, 0, 0.5, 1. Rounding
    // depends on the order of these operations.
    xs.push_back(low + (high - low) * static_cast<float>(i) / static_cast<float>(count));
  }
  return xs;
}

TEST(PortableMathTest, EachFunctionIsWithinOneFloatStepOfTheTrueValue) {
  for (const UnaryFunction& f : UnaryFunctions()) {
    double worst = 0;
    float worstAt = 0;
    std::vector<float> xs = Sweep(f.low, f.high, 20000);
    // Arguments next to the multiples of pi/2, where the remainder keeps only the low bits.
    for (int k = -500; k <= 500; ++k) {
      // The product is rounded from double to float once, and its two neighbours catch results
      // that go wrong on only one side. At k = 500 it is about 785.4, still inside the range of
      // Sin and Cos.
      const float near = static_cast<float>(k * 1.57079632679489661923);
      xs.insert(xs.end(), {std::nextafter(near, -kInf), near, std::nextafter(near, kInf)});
    }
    for (float x : xs) {
      // The multiples of pi/2 are added for every function, so narrow ranges must drop most of
      // them: Asin keeps only zero and its two neighbours.
      if (x < f.low || x > f.high) continue;
      const double ulps = UlpsFrom(f.ours(x), f.exact(x));
      if (ulps > worst) {
        worst = ulps;
        worstAt = x;
      }
    }
    EXPECT_LE(worst, 1.0) << f.name << " at " << worstAt;
  }
}

TEST(PortableMathTest, Atan2IsWithinOneFloatStepAllRoundTheCircle) {
  double worst = 0;
  for (int i = 0; i < 20000; ++i) {
    const float angle = -kPi + 2 * kPi * static_cast<float>(i) / 20000;
    // Squaring the smallest and largest radius would leave the float range: 1e-60 underflows and
    // 4.9e41 overflows.
    for (float radius : {1e-30f, 0.5f, 3.0f, 7e20f}) {
      // Rounding here does no harm, because the reference is given these same rounded coordinates
      // and not the angle.
      const float y = radius * std::sin(angle);
      const float x = radius * std::cos(angle);
      worst = std::max(worst, UlpsFrom(mathf::Atan2(y, x), std::atan2(static_cast<long double>(y),
                                                                      static_cast<long double>(x))));
    }
  }
  EXPECT_LE(worst, 1.0);
}

TEST(PortableMathTest, HypotIsTheRoundedLengthAndNeverOverflowsOnTheWay) {
  EXPECT_EQ(mathf::Hypot(3, 4), 5.0f);
  // The squares, 9e60 and 1.6e61, do not fit a float though the length does; the next case is the
  // same at the small end.
  EXPECT_EQ(mathf::Hypot(-3e30f, 4e30f), 5e30f);
  EXPECT_EQ(mathf::Hypot(3e-30f, 4e-30f), 5e-30f);
  // Here the length itself, about 4.2e38, is above the largest float.
  EXPECT_EQ(mathf::Hypot(3e38f, 3e38f), kInf);
  // An infinite side wins over a NaN; with a finite side the NaN comes through.
  EXPECT_EQ(mathf::Hypot(kInf, kNaN), kInf);
  EXPECT_TRUE(std::isnan(mathf::Hypot(1, kNaN)));
}

struct EdgeCase {
  const char* call;
  float actual;
  float expected;  // NaN: any NaN
};

TEST(PortableMathTest, ZerosInfinitiesAndOutOfRangeArgumentsGiveWhatTheCLibraryGives) {
  // Small enough that x^3/6 is far below half a float step, so the rounded sine is the argument
  // itself.
  const float tiny = 1e-20f;
  // The calls run while the table is built; the loop below only compares. For Atan2 the signs of
  // both zeros count, giving 0, -0, pi or -pi.
  const EdgeCase cases[] = {
      {"Sin(-0)", mathf::Sin(-0.0f), -0.0f},
      {"Sin(tiny)", mathf::Sin(tiny), tiny},
      {"Sin(inf)", mathf::Sin(kInf), kNaN},
      {"Sin(NaN)", mathf::Sin(kNaN), kNaN},
      {"Cos(-0)", mathf::Cos(-0.0f), 1.0f},
      {"Cos(-inf)", mathf::Cos(-kInf), kNaN},
      {"Tan(-0)", mathf::Tan(-0.0f), -0.0f},
      {"Tan(inf)", mathf::Tan(kInf), kNaN},
      {"Asin(-0)", mathf::Asin(-0.0f), -0.0f},
      {"Asin(1)", mathf::Asin(1), kPi / 2},
      {"Asin(-1)", mathf::Asin(-1), -kPi / 2},
      {"Asin(1.0001)", mathf::Asin(1.0001f), kNaN},
      {"Acos(1)", mathf::Acos(1), 0.0f},
      {"Acos(-1)", mathf::Acos(-1), kPi},
      {"Acos(0)", mathf::Acos(0), kPi / 2},
      {"Acos(-2)", mathf::Acos(-2), kNaN},
      {"Acos(NaN)", mathf::Acos(kNaN), kNaN},
      {"Atan2(0, 0)", mathf::Atan2(0.0f, 0.0f), 0.0f},
      {"Atan2(-0, 0)", mathf::Atan2(-0.0f, 0.0f), -0.0f},
      {"Atan2(0, -0)", mathf::Atan2(0.0f, -0.0f), kPi},
      {"Atan2(-0, -0)", mathf::Atan2(-0.0f, -0.0f), -kPi},
      {"Atan2(0, -1)", mathf::Atan2(0.0f, -1), kPi},
      {"Atan2(-0, -1)", mathf::Atan2(-0.0f, -1), -kPi},
      {"Atan2(1, 0)", mathf::Atan2(1, 0.0f), kPi / 2},
      {"Atan2(-1, -0)", mathf::Atan2(-1, -0.0f), -kPi / 2},
      {"Atan2(1, 1)", mathf::Atan2(1, 1), kPi / 4},
      {"Atan2(-1, -1)", mathf::Atan2(-1, -1), -3 * kPi / 4},
      {"Atan2(inf, inf)", mathf::Atan2(kInf, kInf), kPi / 4},
      {"Atan2(-inf, -inf)", mathf::Atan2(-kInf, -kInf), -3 * kPi / 4},
      {"Atan2(inf, 5)", mathf::Atan2(kInf, 5), kPi / 2},
      {"Atan2(5, inf)", mathf::Atan2(5, kInf), 0.0f},
      {"Atan2(-5, -inf)", mathf::Atan2(-5, -kInf), -kPi},
      {"Atan2(NaN, 1)", mathf::Atan2(kNaN, 1), kNaN},
      {"Atan2(1, NaN)", mathf::Atan2(1, kNaN), kNaN},
      {"Tanh(-0)", mathf::Tanh(-0.0f), -0.0f},
      {"Tanh(30)", mathf::Tanh(30), 1.0f},
      {"Tanh(-inf)", mathf::Tanh(-kInf), -1.0f},
      {"Tanh(NaN)", mathf::Tanh(kNaN), kNaN},
      {"Exp(0)", mathf::Exp(0), 1.0f},
      {"Exp(-0)", mathf::Exp(-0.0f), 1.0f},
      {"Exp(1)", mathf::Exp(1), 2.71828182845904523536f},
      {"Exp(100)", mathf::Exp(100), kInf},
      {"Exp(-200)", mathf::Exp(-200), 0.0f},
      {"Exp(inf)", mathf::Exp(kInf), kInf},
      {"Exp(-inf)", mathf::Exp(-kInf), 0.0f},
      {"Exp(NaN)", mathf::Exp(kNaN), kNaN},
  };
  for (const EdgeCase& c : cases) {
    // A NaN has many bit patterns, so it cannot go through the bit comparison.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(c.actual)) << c.call << " = " << c.actual;
    } else {
      // Bit for bit, so that the sign of a zero counts.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(c.actual), std::bit_cast<std::uint32_t>(c.expected))
          << c.call << " = " << c.actual << ", expected " << c.expected;
    }
  }
}

// The pair gives Sin's and Cos's own bits: over a wide sweep, next to multiples of pi/2, at the
// tiny angles Sin returns as they are (signed zeros too) and off the finite floats.
TEST(PortableMathTest, SinCosGivesTheBitsOfSinAndOfCos) {
  std::vector<float> angles = Sweep(-800, 800, 200001);
  for (int k = -8; k <= 8; ++k) {
    const float near = static_cast<float>(k) * kPi / 2;
    angles.insert(angles.end(), {near, std::nextafter(near, kInf), std::nextafter(near, -kInf)});
  }
  // 2^-12 and the float just below it test both sides of that bound, and zero and the denormal
  // test its far end.
  angles.insert(angles.end(), {0.f, -0.f, 1e-30f, -1e-30f, 0x1p-12f, -0x1p-12f, std::nextafter(0x1p-12f, 0.f),
                               std::numeric_limits<float>::denorm_min(), kInf, -kInf, kNaN});
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  for (const float angle : angles) {
    const mathf::SineAndCosine both = mathf::SinCos(angle);
    const float sine = mathf::Sin(angle);
    const float cosine = mathf::Cos(angle);
    // Infinite and NaN angles end here: both halves must be NaN, whatever their payload bits.
    if (std::isnan(sine)) {
      EXPECT_TRUE(std::isnan(both.sin) && std::isnan(both.cos)) << angle;
      continue;
    }
    EXPECT_EQ(bits(both.sin), bits(sine)) << "sin of " << angle;
    EXPECT_EQ(bits(both.cos), bits(cosine)) << "cos of " << angle;
  }
}

// A digest of the exact bits of every function over a fixed spread of arguments. Every machine
// must print the same: the cross-built suite checks this value under emulation. It changes only
// when the functions themselves are changed.
TEST(PortableMathTest, TheBitsAreTheSameOnEveryMachine) {
  std::uint64_t digest = 1469598103934665603u;
  const auto mix = [&digest](float value) {
    // Unsigned arithmetic wraps modulo 2^64, and the multiplication makes the order of the values
    // count.
    digest = (digest ^ std::bit_cast<std::uint32_t>(value)) * 1099511628211u;
  };
  for (const UnaryFunction& f : UnaryFunctions()) {
    for (float x : Sweep(f.low, f.high, 50000)) mix(f.ours(x));
  }
  // The 301 by 301 grid takes in both axes and the origin, since step 150 is exactly 0.
  for (float y : Sweep(-3, 3, 300)) {
    for (float x : Sweep(-3, 3, 300)) {
      mix(mathf::Atan2(y, x));
      mix(mathf::Hypot(y, x));
    }
  }
  // A mismatch prints the new digest in hex, the same form as the expected literal.
  EXPECT_EQ(digest, 0xbc71fe6cd9104d00u) << std::hex << "0x" << digest;
}

}  // namespace
}  // namespace engine
