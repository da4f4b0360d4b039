/*
 * Provides the scalar, vector, quaternion and colour arithmetic behind the engine's math types.
 * Results depend on the arguments alone, and the SmoothDamp functions hand their velocity back
 * through a reference that the caller keeps between frames. The scalar, vector and colour Lerps
 * limit t and pass on to their unclamped forms, while the quaternion functions build on Normalize,
 * Inverse and Dot. Angles are taken and returned in degrees and become radians only around the
 * trigonometry. Inputs too short to have a direction generally give zero or identity instead of a
 * division by zero.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/PortableMath.h"

namespace engine {

namespace {

// Float-to-int conversion outside the int range is undefined, so clamp first.
int SaturatingToInt(float f) {
  // NaN fails both range comparisons below and would reach the cast, so it needs its own test.
  if (std::isnan(f)) return 0;
  // The bound is 2^31, which a float holds exactly. The largest int, 2^31 - 1, has no float of its
  // own and would round up to it.
  if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

// For angles read back from atan2: [0, 360), never 360 from rounding a tiny negative.
float WrapTo360(float degrees) {
  // For -90 the floor is -1, giving -90 + 360 = 270. For -1e-9 the sum rounds to 360 itself, which
  // the next line turns into 0.
  const float wrapped = degrees - std::floor(degrees / 360.0f) * 360.0f;
  return wrapped >= 360.0f || wrapped < 0.0f ? 0.0f : wrapped;
}

Quaternion Scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

Quaternion Sum(const Quaternion& a, const Quaternion& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

// The rotation whose matrix has the given columns (an orthonormal, left-handed basis).
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
  // The digits are row, then column: m01 is the x part of the second column, up.
  const float m00 = right.x, m01 = up.x, m02 = forward.x;
  const float m10 = right.y, m11 = up.y, m12 = forward.y;
  const float m20 = right.z, m21 = up.z, m22 = forward.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Divide by the largest component to keep precision.
  if (trace > 0) {
    // For a unit quaternion s is 4w and m21 - m12 is 4wx, so the division leaves x. The identity
    // has trace 3, which gives s = 4 and w = 1.
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    // Here x is the largest part and s is 4x. A half turn about x has the diagonal 1, -1, -1, so s
    // is 4 and q is (1, 0, 0, 0). The two branches below do the same for y and z.
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}

}  // namespace

namespace mathf {

float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) {
  // Returns b itself at the end, since a + (b - a) may round to a neighbouring value.
  if (t >= 1.0f) return b;
  return LerpUnclamped(a, b, Clamp01(t));
}

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 2.5 gives
  // -7.5 / -10 = 0.75.
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  // Landing on target within one step prevents swinging around it. A negative maxDelta fails this
  // test and moves away instead.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger operand, about 0.001 for values near 1000, and has a fixed
  // floor so that values near zero can still match.
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  return std::fabs(b - a) < tolerance;
}

float Repeat(float t, float length) {
  // Floor, unlike fmod, brings negatives into range: -30 with length 360 gives 330. The clamp
  // catches results that rounding puts just outside. The length must be positive.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  // One full cycle is up and back, so it spans twice the length. With length 5, t = 7 gives 5 - |7
  // - 5| = 3.
  const float wrapped = Repeat(t, length * 2.0f);
  return length - std::fabs(wrapped - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // Picks the shorter way round, in (-180, 180]: from 10 to 350 the repeated difference is 340,
  // which becomes -20.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// The result is not wrapped: going from 350 to 10 with t = 1 ends at 370.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float deltaTime, float maxSpeed) {
  // Written as a negation so that a NaN step returns here too, with the velocity untouched.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  // The motion is that of a critically damped spring with this angular frequency, so a smaller
  // smoothTime makes it stiffer. The minimum above keeps the division finite.
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A cheap, accurate stand-in for exp(-x) over the range frames produce.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // Speed is capped by chasing a nearer target. From 0 to 100 with maxSpeed 10 and smoothTime 1,
  // change is limited to -10 and reachableTarget becomes 10.
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float reachableTarget = current - change;
  // Must be worked out from the old velocity, before the next line replaces it, because the output
  // needs it as well.
  const float drift = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * drift) * decay;
  float output = reachableTarget + (change + drift) * decay;
  // Never overshoot: arriving past the target means arriving at it.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    currentVelocity = 0.0f;
  }
  return output;
}

// Zero counts as positive, so the result is never 0; the signed angles rely on this.
float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

int RoundToInt(float f) {
  const float below = std::floor(f);
  const float fraction = f - below;  // exact for floats
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. For -2.5, below is -3, which is
  // odd, so it rounds up to -2.
  const bool belowIsOdd = std::fmod(below, 2.0f) != 0.0f;
  const bool roundUp = fraction > 0.5f || (fraction == 0.5f && belowIsOdd);
  return SaturatingToInt(roundUp ? below + 1.0f : below);
}

// The cast alone would truncate towards zero and turn -1.5 into -1, where the floor is -2.
int FloorToInt(float f) { return SaturatingToInt(std::floor(f)); }

int CeilToInt(float f) { return SaturatingToInt(std::ceil(f)); }

}  // namespace mathf

// --- Vector2 ---

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

Vector2 Vector2::Normalize(const Vector2& v) {
  const float length = v.magnitude();
  // Very short vectors give zero, so callers cannot count on a result of length 1.
  return length < kNormalizeMinimum ? zero() : v / length;
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
  if (t >= 1.0f) return b;
  return LerpUnclamped(a, b, mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
  return a + (b - a) * t;
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target,
                             float maxDistanceDelta) {
  const Vector2 toTarget = target - current;
  const float sqrDistance = toTarget.sqrMagnitude();
  // Zero distance has its own test because a negative maxDistanceDelta skips the second one, and
  // the division below would then be 0 / 0.
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  // atan2 keeps small angles accurate where acos of the dot would not.
  const float cross = from.x * to.y - from.y * to.x;
  return mathf::Atan2(std::fabs(cross), Dot(from, to)) * mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  // Positive when the turn runs from x towards y: (1, 0) to (0, 1) gives 90. Opposite vectors have
  // a zero cross product, so they give +180.
  return Angle(from, to) * mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
  const float sqrLength = v.sqrMagnitude();
  // Comparing squares saves the root for vectors that already fit. Otherwise (3, 4) limited to 2.5
  // is scaled by 2.5 / 5 to (1.5, 2).
  if (sqrLength <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqrLength));
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y)};
}

Vector2 Vector2::Max(const Vector2& a, const Vector2& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

// --- Vector3 ---

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
  if (t >= 1.0f) return b;
  return LerpUnclamped(a, b, mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * t;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
  const Vector3 toTarget = target - current;
  const float sqrDistance = toTarget.sqrMagnitude();
  // The same two tests as in the Vector2 version: arrival returns target exactly, and zero
  // distance never reaches the division.
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

namespace {
// The angle in degrees between two vectors, from their cross product and their dot: atan2 keeps
// small angles accurate where acos of the dot would not.
float DegreesBetween(const Vector3& cross, float dot) { return mathf::Atan2(cross.magnitude(), dot) * mathf::Rad2Deg; }
}  // namespace

float Vector3::Angle(const Vector3& from, const Vector3& to) { return DegreesBetween(Cross(from, to), Dot(from, to)); }

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // The cross product worked out once, for both the size and the sign.
  const Vector3 cross = Cross(from, to);
  // The cross product's size carries no sign, so the axis supplies it: the angle is negative when
  // the cross product points against the axis.
  return DegreesBetween(cross, Dot(from, to)) * mathf::Sign(Dot(axis, cross));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  const float sqrLength = onNormal.sqrMagnitude();
  // Both sides are squared lengths, so the minimum is squared too.
  if (sqrLength < kNormalizeMinimum * kNormalizeMinimum) return zero();
  // Dividing by the squared length means onNormal need not be a unit vector: (2, 3, 0) onto (0, 2,
  // 0) is scaled by 6 / 4 and gives (0, 3, 0).
  return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  // With a zero planeNormal the projection is zero, so v comes back unchanged.
  return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
  // The normal must have length 1, or the factor 2 is off. (1, -1, 0) against (0, 1, 0) has dot -1
  // and becomes (1, 1, 0).
  return direction - normal * (2.0f * Dot(direction, normal));
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  const float sqrLength = v.sqrMagnitude();
  if (sqrLength <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqrLength));
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target,
                            Vector3& currentVelocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // Limits the length of the whole offset rather than each part, so a capped motion still heads
  // straight for the target. The rest follows the scalar SmoothDamp.
  const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vector3 reachableTarget = current - change;
  const Vector3 drift = (currentVelocity + change * omega) * deltaTime;
  currentVelocity = (currentVelocity - drift * omega) * decay;
  Vector3 output = reachableTarget + (change + drift) * decay;
  // A positive dot means that output lies beyond target as seen from current, so the motion stops
  // there and drops its velocity.
  if (Dot(target - current, output - target) > 0.0f) {
    output = target;
    currentVelocity = zero();
  }
  return output;
}

// --- Vector4 ---

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }

Vector4 Vector4::Normalize(const Vector4& v) {
  const float length = v.magnitude();
  return length < kNormalizeMinimum ? zero() : v / length;
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
  if (t >= 1.0f) return b;
  return LerpUnclamped(a, b, mathf::Clamp01(t));
}

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
  return a + (b - a) * t;
}

Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

// --- Quaternion ---

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  // A quaternion holds the sine and cosine of half the rotation angle.
  const float halfX = xDegrees * mathf::Deg2Rad * 0.5f;
  const float halfY = yDegrees * mathf::Deg2Rad * 0.5f;
  const float halfZ = zDegrees * mathf::Deg2Rad * 0.5f;
  const mathf::SineAndCosine x = mathf::SinCos(halfX);
  const mathf::SineAndCosine y = mathf::SinCos(halfY);
  const mathf::SineAndCosine z = mathf::SinCos(halfZ);
  const Quaternion pitch{x.sin, 0, 0, x.cos};
  const Quaternion yaw{0, y.sin, 0, y.cos};
  const Quaternion roll{0, 0, z.sin, z.cos};
  // The rightmost turn applies first: roll about z, then pitch about x, then yaw about y.
  // eulerAngles takes rotations apart in this same order, so the two must change together.
  return yaw * pitch * roll;
}

Vector3 Quaternion::eulerAngles() const {
  // The matrix formulas below hold only for unit length.
  const Quaternion q = normalized();
  // Rows of the rotation matrix Ry * Rx * Rz; row 1 is (cos x sin z, cos x cos z, -sin x).
  const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  // Being a root, this is never negative, so pitch comes out between -90 and 90 before wrapping:
  // -30 is returned as 330.
  const float cosX = std::sqrt(m10 * m10 + m11 * m11);
  const float xRadians = mathf::Atan2(-m12, cosX);
  float yRadians = 0;
  float zRadians = 0;
  // Below this cos x, roll and yaw share one axis and float noise (up to about 4e-7 at an exact
  // pole) would decide their split. Dropping the roll there costs at most this many radians.
  constexpr float kPoleCos = 3e-6f;
  if (cosX > kPoleCos) {
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    yRadians = mathf::Atan2(m02, m22);
    // Roll is what remains once yaw and pitch are undone, so near the poles it absorbs the
    // float noise in the yaw instead of adding its own.
    const Quaternion yaw{0, mathf::Sin(yRadians * 0.5f), 0, mathf::Cos(yRadians * 0.5f)};
    const Quaternion pitch{mathf::Sin(xRadians * 0.5f), 0, 0, mathf::Cos(xRadians * 0.5f)};
    // What is left is a pure turn about z, (0, 0, sin, cos) of half the roll, hence the doubled
    // atan2. If q has the opposite sign the result is a full turn off, which WrapTo360 removes.
    const Quaternion roll = Inverse(yaw * pitch) * q;
    zRadians = 2.0f * mathf::Atan2(roll.z, roll.w);
  } else {
    // With no roll, the first matrix column is (cos y, 0, -sin y). It does not contain cos x, so
    // yaw can still be read at the pole.
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    yRadians = mathf::Atan2(-m20, m00);
  }
  return {WrapTo360(xRadians * mathf::Rad2Deg), WrapTo360(yRadians * mathf::Rad2Deg),
          WrapTo360(zRadians * mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 unit = axis.normalized();
  if (unit == Vector3::zero()) return identity();
  const float half = degrees * mathf::Deg2Rad * 0.5f;
  const mathf::SineAndCosine turn = mathf::SinCos(half);
  const float s = turn.sin;
  return {unit.x * s, unit.y * s, unit.z * s, turn.cos};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 look = forward.normalized();
  if (look == Vector3::zero()) return identity();
  // Zero when up is parallel to look or has no length. No sideways direction exists then, so the
  // next line falls back to the shortest turn from forward.
  const Vector3 right = Vector3::Cross(up.normalized(), look).normalized();
  if (right == Vector3::zero()) return FromToRotation(Vector3::forward(), look);
  // Up is only a hint: the cross product rebuilds it at right angles to look, as FromBasis needs
  // an orthonormal basis.
  return FromBasis(right, Vector3::Cross(look, right), look);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  const float cosine = Vector3::Dot(a, b);
  // Near a half turn both the cross product and 1 + cosine approach zero, leaving nothing reliable
  // to normalise.
  if (cosine < -0.999999f) {
    // Opposite: any perpendicular axis does. Prefer turning about up, as a vehicle turns round.
    Vector3 axis = (Vector3::up() - a * a.y).normalized();
    if (axis == Vector3::zero()) axis = (Vector3::right() - a * a.x).normalized();
    // A half turn has w = cos 90 = 0, and the axis itself is the vector part.
    return {axis.x, axis.y, axis.z, 0};
  }
  const Vector3 c = Vector3::Cross(a, b);
  // This is the wanted quaternion scaled by twice the cosine of half the angle, so normalising
  // replaces any trigonometry. From x to y it is (0, 0, 1, 1), which becomes (0, 0, 0.7071,
  // 0.7071).
  return Normalize({c.x, c.y, c.z, 1.0f + cosine});
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  const float sqrLength = Dot(q, q);
  if (sqrLength == 0.0f) return identity();
  // Dividing the conjugate by the squared length also inverts quaternions that are not of unit
  // length: (0, 0, 0, 2) gives (0, 0, 0, 0.5).
  return Scaled({-q.x, -q.y, -q.z, q.w}, 1.0f / sqrLength);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  const Quaternion relative = Inverse(a) * b;
  const float sine = std::sqrt(relative.x * relative.x + relative.y * relative.y +
                               relative.z * relative.z);
  // q and -q are the same rotation, so the sign of w is dropped and the angle stays within 0 to
  // 180. A common scale cancels inside atan2.
  return 2.0f * mathf::Atan2(sine, std::fabs(relative.w)) * mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  const Quaternion start = Normalize(a);
  Quaternion end = Normalize(b);
  float cosine = Dot(start, end);
  // Negating one end keeps its rotation but puts both on the same side, so the blend takes the
  // shorter way.
  if (cosine < 0.0f) {
    end = Scaled(end, -1.0f);
    cosine = -cosine;
  }
  // Nearly equal: the sine below would divide by almost zero, and a straight blend is exact enough.
  if (cosine > 0.9995f) return Normalize(Sum(start, Scaled(Sum(end, Scaled(start, -1.0f)), t)));
  const float theta = mathf::Acos(std::min(cosine, 1.0f));
  const float sine = mathf::Sin(theta);
  // The weights keep the turning speed even. With theta at 90 degrees and t = 0.5, both are
  // 0.7071. A t outside 0 to 1 carries on along the same arc.
  const float startWeight = mathf::Sin((1.0f - t) * theta) / sine;
  const float endWeight = mathf::Sin(t * theta) / sine;
  return Normalize(Sum(Scaled(start, startWeight), Scaled(end, endWeight)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = mathf::Clamp01(t);
  // Flips b for the shorter way, as in Slerp. Between unit quaternions the normalised straight
  // blend follows the same arc without sines, but at an uneven speed.
  const Quaternion end = Dot(a, b) < 0.0f ? Scaled(b, -1.0f) : b;
  return Normalize(Sum(a, Scaled(Sum(end, Scaled(a, -1.0f)), t)));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegrees) {
  const float angle = Angle(from, to);
  // Covers arrival and keeps a zero angle out of the division. Otherwise a step of 30 on a 90
  // degree turn becomes t = 1/3.
  if (angle == 0.0f || maxDegrees >= angle) return to;
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  const float length = std::sqrt(Dot(q, q));
  // A quaternion of almost no length holds no usable rotation, so it counts as no turn.
  if (length < 1e-12f) return identity();
  return Scaled(q, 1.0f / length);
}

// --- Color ---

Color Color::Lerp(const Color& from, const Color& to, float t) {
  if (t >= 1.0f) return to;
  return LerpUnclamped(from, to, mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
  // All channels are blended alike and nothing is clamped, so t outside 0 to 1 can leave the range
  // between the two colours.
  return from + (to - from) * t;
}

// --- Approximately ---

bool Approximately(const Vector2& a, const Vector2& b, float tolerance) {
  // The tolerance limits the distance, not each part: a difference of (0.3, 0.4) needs about 0.5.
  // Squaring both sides avoids the root.
  return (a - b).sqrMagnitude() <= tolerance * tolerance;
}

bool Approximately(const Vector3& a, const Vector3& b, float tolerance) {
  return (a - b).sqrMagnitude() <= tolerance * tolerance;
}

bool Approximately(const Vector4& a, const Vector4& b, float tolerance) {
  return (a - b).sqrMagnitude() <= tolerance * tolerance;
}

bool Approximately(const Color& a, const Color& b, float tolerance) {
  // Alpha counts as a fourth part of the distance, so colours that differ only in opacity can
  // fail.
  return Approximately(Vector4{a.r, a.g, a.b, a.a}, Vector4{b.r, b.g, b.b, b.a}, tolerance);
}

bool Approximately(const Quaternion& a, const Quaternion& b, float toleranceDegrees) {
  // Compares rotations rather than components, so q and -q match. A zero quaternion is normalised
  // to identity and compares as such.
  return Quaternion::Angle(Quaternion::Normalize(a), Quaternion::Normalize(b)) <= toleranceDegrees;
}

}  // namespace engine
