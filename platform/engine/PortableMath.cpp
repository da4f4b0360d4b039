#include "platform/engine/PortableMath.h"

#include <cmath>
#include <limits>

namespace engine::mathf {
namespace {

// Every constant below is a literal or a quotient the compiler rounds once, the same everywhere.
constexpr double kPi = 3.14159265358979323846264338327950288;
constexpr double kHalfPi = kPi / 2;
constexpr double kQuarterPi = kPi / 4;
constexpr double kTwoOverPi = 0.636619772367581343075535053490057448;
constexpr double kTanEighthPi = 0.414213562373095048801688724209698079;
// pi/2 in parts of at most 32 bits, so that k * part is exact for every |k| below 2^21 and the
// remainder keeps its precision even for an argument next to a multiple of pi/2.
constexpr double kHalfPiPart1 = 1.57079632673412561417e+00;
constexpr double kHalfPiPart2 = 6.07710050630396597660e-11;
constexpr double kHalfPiPart3 = 2.02226624871116645580e-21;
constexpr double kHalfPiPart4 = 8.47842766036889956997e-32;
constexpr double kLn2High = 6.93147180369123816490e-01;  // 32 bits: k * kLn2High is exact
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kInverseLn2 = 1.44269504088896340735992468100189214;
// Below this size sin, tan, asin and tanh round to their argument in float, signed zeros kept.
constexpr double kTiny = 0x1p-12;
constexpr double kFloatMax = std::numeric_limits<float>::max();
constexpr float kFloatInfinity = std::numeric_limits<float>::infinity();
constexpr float kFloatNaN = std::numeric_limits<float>::quiet_NaN();

// x = quadrant * pi/2 + remainder, |remainder| <= pi/4 (up to rounding), quadrant in 0..3.
struct HalfPiReduction {
  double remainder;
  int quadrant;
};

HalfPiReduction ReduceByHalfPi(double x) {
  const double k = std::nearbyint(x * kTwoOverPi);
  double r = x - k * kHalfPiPart1;
  r -= k * kHalfPiPart2;
  r -= k * kHalfPiPart3;
  r -= k * kHalfPiPart4;
  const int quadrant = static_cast<int>(std::fmod(k, 4.0));
  return {r, quadrant < 0 ? quadrant + 4 : quadrant};
}

// Taylor series on |r| <= pi/4; the first term left out is below 1e-16.
double SinKernel(double r) {
  const double z = r * r;
  constexpr double c3 = -1.0 / 6;
  constexpr double c5 = 1.0 / 120;
  constexpr double c7 = -1.0 / 5040;
  constexpr double c9 = 1.0 / 362880;
  constexpr double c11 = -1.0 / 39916800;
  constexpr double c13 = 1.0 / 6227020800;
  constexpr double c15 = -1.0 / 1307674368000;
  return r + r * z * (c3 + z * (c5 + z * (c7 + z * (c9 + z * (c11 + z * (c13 + z * c15))))));
}

double CosKernel(double r) {
  const double z = r * r;
  constexpr double c2 = -1.0 / 2;
  constexpr double c4 = 1.0 / 24;
  constexpr double c6 = -1.0 / 720;
  constexpr double c8 = 1.0 / 40320;
  constexpr double c10 = -1.0 / 3628800;
  constexpr double c12 = 1.0 / 479001600;
  constexpr double c14 = -1.0 / 87178291200;
  constexpr double c16 = 1.0 / 20922789888000;
  return 1 + z * (c2 + z * (c4 + z * (c6 + z * (c8 + z * (c10 + z * (c12 + z * (c14 + z * c16)))))));
}

// atan t for t in [0, 1]: moved to |t| <= tan(pi/8) about pi/4, then the angle halved once
// (atan t = 2 atan(t / (1 + sqrt(1 + t^2)))), leaving |h| <= tan(pi/16) for a short series.
double AtanOfUnit(double t) {
  double offset = 0;
  if (t > kTanEighthPi) {
    t = (t - 1) / (t + 1);
    offset = kQuarterPi;
  }
  const double h = t / (1 + std::sqrt(1 + t * t));
  const double z = h * h;
  // 1 - z/3 + z^2/5 - ... + z^10/21: the first term left out is below 1e-16.
  double series = 1.0 / 21;
  for (int n = 9; n >= 0; --n) series = (n % 2 == 0 ? 1.0 : -1.0) / (2 * n + 1) + z * series;
  return offset + 2 * h * series;
}

// The angle of (x, y) for finite x and y, signed zeros as the C library's.
double AtanOfPoint(double y, double x) {
  const double ay = std::fabs(y);
  const double ax = std::fabs(x);
  double angle = 0;
  if (ay == 0) {
    angle = std::signbit(x) ? kPi : 0;
  } else if (ax == 0) {
    angle = kHalfPi;
  } else {
    angle = ay <= ax ? AtanOfUnit(ay / ax) : kHalfPi - AtanOfUnit(ax / ay);
    if (std::signbit(x)) angle = kPi - angle;
  }
  return std::copysign(angle, y);
}

// e^z for z in double range: z = k ln 2 + r, |r| <= ln(2)/2, a series for e^r, scaled by 2^k.
double ExpOf(double z) {
  const double k = std::nearbyint(z * kInverseLn2);
  const double r = (z - k * kLn2High) - k * kLn2Low;
  // The first term left out, r^15/15!, is below 1e-18.
  double series = 1;
  for (int n = 14; n >= 1; --n) series = 1 + r * series / n;
  return std::ldexp(series, static_cast<int>(k));
}

// e^z - 1 for z >= 0, without the cancellation of e^z - 1 near zero.
double ExpMinusOne(double z) {
  if (z >= 0.5) return ExpOf(z) - 1;
  // z + z^2/2! + ... + z^17/17!: the first term left out is below 1e-17 of the sum.
  double series = 1;
  for (int n = 17; n >= 2; --n) series = 1 + z * series / n;
  return z * series;
}

float ToFloat(double value) {
  // A double beyond the float range has no float value (converting it is undefined).
  if (std::fabs(value) > kFloatMax) return std::signbit(value) ? -kFloatInfinity : kFloatInfinity;
  return static_cast<float>(value);
}

}  // namespace

float Sin(float radians) {
  if (!std::isfinite(radians)) return kFloatNaN;
  if (std::fabs(radians) < kTiny) return radians;
  const HalfPiReduction reduced = ReduceByHalfPi(radians);
  const double r = reduced.remainder;
  switch (reduced.quadrant) {
    case 0: return static_cast<float>(SinKernel(r));
    case 1: return static_cast<float>(CosKernel(r));
    case 2: return static_cast<float>(-SinKernel(r));
    default: return static_cast<float>(-CosKernel(r));
  }
}

float Cos(float radians) {
  if (!std::isfinite(radians)) return kFloatNaN;
  const HalfPiReduction reduced = ReduceByHalfPi(radians);
  const double r = reduced.remainder;
  switch (reduced.quadrant) {
    case 0: return static_cast<float>(CosKernel(r));
    case 1: return static_cast<float>(-SinKernel(r));
    case 2: return static_cast<float>(-CosKernel(r));
    default: return static_cast<float>(SinKernel(r));
  }
}

SineAndCosine SinCos(float radians) {
  if (!std::isfinite(radians)) return {kFloatNaN, kFloatNaN};
  const HalfPiReduction reduced = ReduceByHalfPi(radians);
  const double r = reduced.remainder;
  const double sine = SinKernel(r);
  const double cosine = CosKernel(r);
  SineAndCosine out{};
  switch (reduced.quadrant) {
    case 0: out = {static_cast<float>(sine), static_cast<float>(cosine)}; break;
    case 1: out = {static_cast<float>(cosine), static_cast<float>(-sine)}; break;
    case 2: out = {static_cast<float>(-sine), static_cast<float>(-cosine)}; break;
    default: out = {static_cast<float>(-cosine), static_cast<float>(sine)}; break;
  }
  // As Sin: a tiny angle is its own sine, its signed zero kept.
  if (std::fabs(radians) < kTiny) out.sin = radians;
  return out;
}

float Tan(float radians) {
  if (!std::isfinite(radians)) return kFloatNaN;
  if (std::fabs(radians) < kTiny) return radians;
  const HalfPiReduction reduced = ReduceByHalfPi(radians);
  const double s = SinKernel(reduced.remainder);
  const double c = CosKernel(reduced.remainder);
  // A float is never close enough to an odd multiple of pi/2 for s to be zero there.
  return ToFloat(reduced.quadrant % 2 == 0 ? s / c : -c / s);
}

float Asin(float x) {
  if (!(std::fabs(x) <= 1)) return kFloatNaN;
  if (std::fabs(x) < kTiny) return x;
  const double d = x;
  // (1 - x)(1 + x) rounds once, where 1 - x * x would lose the bits that matter near |x| = 1.
  return static_cast<float>(AtanOfPoint(d, std::sqrt((1 - d) * (1 + d))));
}

float Acos(float x) {
  if (!(std::fabs(x) <= 1)) return kFloatNaN;
  const double d = x;
  return static_cast<float>(AtanOfPoint(std::sqrt((1 - d) * (1 + d)), d));
}

float Atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return kFloatNaN;
  if (std::isinf(x) || std::isinf(y)) {
    // Only the directions are left: an infinite side counts as 1, a finite one as 0.
    const double unitY = std::isinf(y) ? std::copysign(1.0, y) : std::copysign(0.0, y);
    const double unitX = std::isinf(x) ? std::copysign(1.0, x) : std::copysign(0.0, x);
    return static_cast<float>(AtanOfPoint(unitY, unitX));
  }
  return static_cast<float>(AtanOfPoint(y, x));
}

float Tanh(float x) {
  if (std::isnan(x)) return kFloatNaN;
  const double size = std::fabs(x);
  if (size < kTiny) return x;
  // tanh is 1 in float long before this; it keeps e^(2x) far from overflowing.
  if (size > 20) return std::copysign(1.0f, x);
  const double e = ExpMinusOne(2 * size);
  return static_cast<float>(std::copysign(e / (e + 2), static_cast<double>(x)));
}

float Exp(float x) {
  if (std::isnan(x)) return kFloatNaN;
  // e^89 is beyond the float range and e^-104 below its smallest step.
  if (x > 89) return kFloatInfinity;
  if (x < -104) return 0;
  return ToFloat(ExpOf(x));
}

float Hypot(float x, float y) {
  if (std::isinf(x) || std::isinf(y)) return kFloatInfinity;
  const double dx = x;
  const double dy = y;
  // Each square is exact in double and cannot overflow there.
  return ToFloat(std::sqrt(dx * dx + dy * dy));
}

}  // namespace engine::mathf
