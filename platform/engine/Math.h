#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// The engine's maths. Coordinates are left-handed with X right, Y up and Z forward; angles are in
// degrees; everything is 32-bit float. Vectors and quaternions are plain aggregates: == is exact,
// use Approximately to compare results of arithmetic.
namespace engine {

// Vectors and quaternions shorter than this normalise to zero rather than to noise.
inline constexpr float kNormalizeMinimum = 1e-5f;

namespace mathf {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
// The smallest positive float. "x > Epsilon" means "strictly positive"; it is not a tolerance.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// For ints use std::clamp: an int overload here would make Clamp(speed, 0, 10) ambiguous.
float Clamp(float value, float min, float max);
float Clamp01(float value);
// Clamped; t >= 1 returns b exactly so a finished blend lands on its target.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
// Relative comparison (one part in a million). Near zero it is all but exact, so test small
// values against a tolerance of your own.
bool Approximately(float a, float b);
// t wrapped into [0, length]; length must be positive.
float Repeat(float t, float length);
// t bouncing between 0 and length.
float PingPong(float t, float length);
// The shortest signed turn from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerps along the shortest turn; the result is not wrapped (LerpAngle(350, 10, 0.5) is 360).
float LerpAngle(float a, float b, float t);
// A critically damped spring towards target that reaches it in about smoothTime seconds and never
// overshoots. The caller keeps currentVelocity between frames. deltaTime <= 0 changes nothing.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float deltaTime, float maxSpeed = Infinity);
// +1 for zero, so a stopped car still has a heading sign.
float Sign(float f);
// Ties go to the even neighbour (2.5 -> 2, 3.5 -> 4). Out-of-range values saturate, NaN gives 0:
// a float-to-int cast outside the int range is undefined behaviour.
int RoundToInt(float f);
int FloorToInt(float f);
int CeilToInt(float f);

}  // namespace mathf

// Coins, scores and counters clamp at the int32 limits instead of wrapping.
constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(sum > kMax ? kMax : sum < kMin ? kMin : sum);
}

constexpr std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  const std::int64_t difference = static_cast<std::int64_t>(a) - b;
  const std::int64_t clamped = difference > kMax ? kMax : difference < kMin ? kMin : difference;
  return static_cast<std::int32_t>(clamped);
}

struct Vector2 {
  float x = 0;
  float y = 0;

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 right() { return {1, 0}; }
  static constexpr Vector2 left() { return {-1, 0}; }

  float magnitude() const;
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const { return Normalize(*this); }

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b);
  static float Magnitude(const Vector2& v) { return v.magnitude(); }
  static constexpr float SqrMagnitude(const Vector2& v) { return v.sqrMagnitude(); }
  // Vectors shorter than 1e-5 normalise to zero rather than to noise.
  static Vector2 Normalize(const Vector2& v);
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target,
                             float maxDistanceDelta);
  // Unsigned, in [0, 180]; 0 when either vector is zero.
  static float Angle(const Vector2& from, const Vector2& to);
  // Positive when to lies counter-clockwise of from (right towards up).
  static float SignedAngle(const Vector2& from, const Vector2& to);
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
  }
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
  static Vector2 Min(const Vector2& a, const Vector2& b);
  static Vector2 Max(const Vector2& a, const Vector2& b);

  bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  float magnitude() const;
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const { return Normalize(*this); }

  static constexpr float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
  }
  // The usual formula; in our left-handed frame Cross(right, up) is forward and
  // Cross(up, forward) is right.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b);
  static float Magnitude(const Vector3& v) { return v.magnitude(); }
  static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
  // Vectors shorter than 1e-5 normalise to zero rather than to noise.
  static Vector3 Normalize(const Vector3& v);
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta);
  // Unsigned, in [0, 180]; 0 when either vector is zero.
  static float Angle(const Vector3& from, const Vector3& to);
  // Angle signed by the turn about axis: positive when rotating from by that angle about axis
  // (Quaternion::AngleAxis) heads towards to. SignedAngle(forward, right, up) is +90.
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  static Vector3 Project(const Vector3& v, const Vector3& onNormal);
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
  static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
  static Vector3 Min(const Vector3& a, const Vector3& b);
  static Vector3 Max(const Vector3& a, const Vector3& b);
  // mathf::SmoothDamp for points: follows target without overshooting; maxSpeed caps the speed.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float deltaTime, float maxSpeed = mathf::Infinity);

  bool operator==(const Vector3&) const = default;
};

struct Vector4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
  static constexpr Vector4 one() { return {1, 1, 1, 1}; }

  float magnitude() const;
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  Vector4 normalized() const { return Normalize(*this); }

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(const Vector4& a, const Vector4& b);
  static Vector4 Normalize(const Vector4& v);
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static Vector4 Min(const Vector4& a, const Vector4& b);
  static Vector4 Max(const Vector4& a, const Vector4& b);

  bool operator==(const Vector4&) const = default;
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(const Vector2& v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }
constexpr Vector2 operator/(const Vector2& v, float s) { return {v.x / s, v.y / s}; }
constexpr Vector2& operator+=(Vector2& a, const Vector2& b) { return a = a + b; }
constexpr Vector2& operator-=(Vector2& a, const Vector2& b) { return a = a - b; }
constexpr Vector2& operator*=(Vector2& v, float s) { return v = v * s; }
constexpr Vector2& operator/=(Vector2& v, float s) { return v = v / s; }

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }
constexpr Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }

// Inline: the wheels and the walkers normalise every step, and a call hands the vector back
// through memory.
inline float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }
inline Vector3 Vector3::Normalize(const Vector3& v) {
  const float length = v.magnitude();
  return length < kNormalizeMinimum ? zero() : v / length;
}
constexpr Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
constexpr Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
constexpr Vector3& operator*=(Vector3& v, float s) { return v = v * s; }
constexpr Vector3& operator/=(Vector3& v, float s) { return v = v / s; }

// The vector on the ground plane: its height dropped.
constexpr Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4 operator*(const Vector4& v, float s) {
  return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }
constexpr Vector4 operator/(const Vector4& v, float s) {
  return {v.x / s, v.y / s, v.z / s, v.w / s};
}
constexpr Vector4& operator+=(Vector4& a, const Vector4& b) { return a = a + b; }
constexpr Vector4& operator-=(Vector4& a, const Vector4& b) { return a = a - b; }
constexpr Vector4& operator*=(Vector4& v, float s) { return v = v * s; }
constexpr Vector4& operator/=(Vector4& v, float s) { return v = v / s; }

// A rotation. Euler angles apply Z first, then X, then Y (roll, pitch, yaw), so
// Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
// A positive turn about Y takes forward to right; about X, forward to down; about Z, right to up.
struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // Angles that Euler() turns back into this rotation, each in [0, 360). Near straight up or
  // down (x at 90 or 270) the split is not unique; z is then 0 and y takes the whole turn.
  Vector3 eulerAngles() const;
  // A zero axis gives identity.
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  // Turns forward onto the given direction with up as close to the given up as possible. A zero
  // direction gives identity; a direction parallel to up gives the shortest turn from forward.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  // The shortest rotation taking from's direction onto to's; identity if either is zero.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

  static Quaternion Inverse(const Quaternion& q);
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // The turn between two rotations, in [0, 180].
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Interpolations take the short way round and return unit quaternions; t is clamped to [0, 1].
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  // Turns by at most maxDegrees; lands exactly on to once within reach.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
  // A zero quaternion normalises to identity.
  static Quaternion Normalize(const Quaternion& q);
  Quaternion normalized() const { return Normalize(*this); }

  bool operator==(const Quaternion&) const = default;
};

// a * b applies b first, then a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v; q must be a unit quaternion.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
  const Vector3 axis{q.x, q.y, q.z};
  const Vector3 twice = Vector3::Cross(axis, v) * 2.0f;
  return v + twice * q.w + Vector3::Cross(axis, twice);
}

struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 1, 0, 1}; }
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  // Clamped, alpha included.
  static Color Lerp(const Color& from, const Color& to, float t);
  static Color LerpUnclamped(const Color& from, const Color& to, float t);

  bool operator==(const Color&) const = default;
};

constexpr Color operator+(const Color& a, const Color& b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
constexpr Color operator-(const Color& a, const Color& b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
// Tinting: component-wise product.
constexpr Color operator*(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, const Color& c) { return c * s; }

// Closeness for results of arithmetic. Vectors and colours: distance within tolerance.
// Quaternions: the same rotation (q and -q included) within toleranceDegrees.
bool Approximately(const Vector2& a, const Vector2& b, float tolerance = 1e-5f);
bool Approximately(const Vector3& a, const Vector3& b, float tolerance = 1e-5f);
bool Approximately(const Vector4& a, const Vector4& b, float tolerance = 1e-5f);
bool Approximately(const Color& a, const Color& b, float tolerance = 1e-5f);
bool Approximately(const Quaternion& a, const Quaternion& b, float toleranceDegrees = 1e-3f);

}  // namespace engine
